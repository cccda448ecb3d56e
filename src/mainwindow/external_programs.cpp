/*
 * Reads External.txt into a table of programs and picks from it those that suit the loaded
 * pattern. LoadExternalPrograms fills the table in MainState through ParseExternalPrograms;
 * BuildPopupProgramList then filters it with ProgramFits and a check that the executable exists,
 * and ProgramStartOf turns a chosen entry into a program and its argument. Until the table is
 * filled the popup list comes out empty. Format codes are compared as text, so the file's lists
 * and the pattern's keys both pass through CodeKeyOf.
 */
#include "mainwindow/external_programs.h"

#include <charconv>
#include <cstdlib>
#include <limits>

#include "base/ascii_case.h"
#include "base/file_bytes.h"
#include "base/file_helpers.h"
#include "base/path_helpers.h"
#include "base/text_codec.h"
#include "base/text_fields.h"
#include "base/value_helpers.h"
#include "services/external_program_options.h"
#include "services/registry_ini.h"

namespace {

std::string WithoutQuotes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '"') out += c;
  return out;
}

// The number at the start of the text: an optional sign and digits; no
// digits give 0; clamped to the given range.
std::int64_t LeadingNumber(std::string_view text, std::int64_t low, std::int64_t high) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Digits past the 32-bit maximum are skipped, not added, so the 64-bit value cannot overflow.
    // "99999999999" stops at 9999999999 and is then clamped to the range.
    if (value < std::numeric_limits<std::int32_t>::max()) value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  return ClampValue(value, low, high);
}

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  // A std::string must not be built from a null pointer, so an unset variable becomes "".
  return value ? value : "";
}

// Variables @1@ and @2@ of the file, set by their own lines.
struct Variables {
  std::string One;
  std::string Two;
};

// A text value: a plain text loses its double quotes; "REG(root, key, name)"
// is looked up in the registry (nothing on Linux) or an INI file.
std::string TextValue(std::string_view value, const Variables& variables, bool folder) {
  // Five is the length of "REG()", so the subtraction in the next line cannot wrap below zero.
  if (value.size() < 5 || value.substr(0, 4) != "REG(" || value.back() != ')') return WithoutQuotes(value);
  const std::string_view inner = value.substr(4, value.size() - 5);
  std::vector<std::string> arguments;
  std::size_t start = 0;
  while (true) {
    // Only a comma followed by a double quote separates arguments, so a comma inside a quoted key
    // stays. The inner text "A","B,C","D" gives A, then B,C, then D; unquoted arguments are not
    // split and fail the count below.
    const std::size_t comma = inner.find(",\"", start);
    if (comma == std::string_view::npos) {
      arguments.push_back(WithoutQuotes(inner.substr(start)));
      break;
    }
    arguments.push_back(WithoutQuotes(inner.substr(start, comma - start)));
    start = comma + 1;
  }
  if (arguments.size() != 3) return "";
  std::string key = ReplaceAll("@1@", variables.One, arguments[1]);
  // Variables are replaced in the key only, @1@ first, so an @2@ inside the value of @1@ is
  // replaced too.
  key = ReplaceAll("@2@", variables.Two, key);
  RegistryValue result = std::string();
  if (ReadRegistryOrIni(arguments[0], key, arguments[2], "S", std::string(), result) != kRegistryReadDone) return "";
  const std::string* read = std::get_if<std::string>(&result);
  if (read == nullptr) return "";
  std::string text = WithoutQuotes(*read);
  // Tested before the "%1" is removed, since afterwards nothing shows that the text was a command
  // line.
  const bool association = text.size() >= 3 && text.compare(text.size() - 3, 3, " %1") == 0;
  text = std::string(TrimBlanks(ReplaceAll("%1", "", text)));
  if (text.rfind("%SystemRoot%", 0) == 0) text = ReplaceAll("%SystemRoot%", EnvironmentValue("SystemRoot"), text);
  if (text.rfind("%ProgramFiles%", 0) == 0)
    text = ReplaceAll("%ProgramFiles%", EnvironmentValue("ProgramFiles"), text);
  const bool executable = text.size() >= 4 && text.compare(text.size() - 4, 4, ".exe") == 0;
  // A folder field may be read from a command line or an executable's path, and then only the part
  // before the last slash is kept: "/opt/app/run %1" gives "/opt/app". Without a slash the folder
  // is empty.
  if (folder && (association || executable)) {
    const std::size_t slash = text.rfind('/');
    text = slash == std::string::npos ? std::string() : text.substr(0, slash);
  }
  return text;
}

}  // namespace

std::string CodeKeyOf(std::string_view item) {
  if (item.size() >= 2) return std::string(item.substr(item.size() - 2));
  return std::string(2 - item.size(), '0') + std::string(item);
}

std::string CodeListOf(std::string_view value) {
  if (value.empty()) return "";
  // Each code stands between backslashes, which lets ProgramFits search for whole codes. An empty
  // item counts as "00", so "18," gives "\18\00\".
  std::string list = "\\";
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = value.find(',', start);
    const std::string_view item =
        value.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    list += CodeKeyOf(item);
    list += '\\';
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return list;
}

std::string VersionKeyOf(float version) {
  // The shortest fixed-point text that reads back as the same value; a
  // fraction below one loses its leading zero, as a version written by
  // Str would.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, version, std::chars_format::fixed);
  std::string text(buffer, result.ptr);
  if (text.rfind("0.", 0) == 0) text.erase(0, 1);
  if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
  // Only the last two characters count: 12.5 and 8.5 both give ".5", and 10 gives "10".
  return CodeKeyOf(text);
}

// Works line by line with two pieces of state: the record opened by the last USERID line, which
// takes the fields after it, and the variables, which act only on lines below their own.
std::vector<ExternalProgram> ParseExternalPrograms(std::string_view text) {
  std::vector<ExternalProgram> programs;
  Variables variables;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Lines are cut at "\n", so a file with Windows line ends leaves a "\r" that would otherwise
    // become part of the value.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '\'') continue;
    // The first "=" divides the line; later ones belong to the value.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string key = ToUpperAscii(TrimBlanks(line.substr(0, equals)));
    const std::string_view value = TrimBlanks(line.substr(equals + 1));
    if (key == "USERID") {
      ExternalProgram program;
      program.USERID = static_cast<std::int16_t>(LeadingNumber(value, -32768, 32767));
      programs.push_back(program);
      continue;
    }
    if (key == "@1@") {
      variables.One = TextValue(value, variables, false);
      continue;
    }
    if (key == "@2@") {
      variables.Two = TextValue(value, variables, false);
      continue;
    }
    // Fields above the first USERID line have no record to go to and are dropped. The variables
    // are handled earlier, so they may stand at the top of the file.
    if (programs.empty()) continue;
    ExternalProgram& program = programs.back();
    if (key == "FILTYP") {
      program.FILTYP = CodeListOf(value);
    } else if (key == "FILSUB") {
      program.FILSUB = CodeListOf(value);
    } else if (key == "FILVER") {
      program.FILVER = CodeListOf(value);
    } else if (key == "EXEFLD") {
      program.EXEFLD = TextValue(value, variables, true);
    } else if (key == "EXELBL") {
      program.EXELBL = TextValue(value, variables, false);
    } else if (key == "EXEVER") {
      program.EXEVER = TextValue(value, variables, false);
    } else if (key == "EXEFIL") {
      program.EXEFIL = TextValue(value, variables, false);
    } else if (key == "EXEMOD") {
      // An 8-bit field: a number outside 0..255 means no flags.
      const std::int64_t mode = LeadingNumber(value, -32768, 32767);
      program.EXEMOD = mode >= 0 && mode <= 255 ? static_cast<std::uint8_t>(mode) : 0;
    }
  }
  // Done after the last line because EXELBL may follow EXEVER within a record. With the label
  // "Paint", the version "Paint 5" becomes " 5". An empty label is skipped, as there is nothing to
  // search for.
  for (ExternalProgram& program : programs) {
    if (!program.EXEFLD.empty()) program.EXEFLD = AddBackslash(program.EXEFLD);
    if (!program.EXELBL.empty()) program.EXEVER = ReplaceAll(program.EXELBL, "", program.EXEVER);
  }
  return programs;
}

void LoadExternalPrograms() {
  MainWindowState& main = MainState();
  if (main.ExternalProgramTable.Count() != 0) return;
  const std::string path = AddBackslash(main.SettingsFolder) + "External.txt";
  std::string bytes;
  if (!FileExists(path) || !ReadSmallFile(path, bytes)) return;
  main.ExternalProgramTable.Clear();
  // The file's bytes are Windows-1252 and are decoded before parsing.
  for (ExternalProgram& program : ParseExternalPrograms(DecodeWindows1252(bytes)))
    main.ExternalProgramTable.Add(program);
  main.ExternalProgramsLoaded = main.ExternalProgramTable.Count() != 0;
  std::string options;
  // The options come after the table is filled, since they are flags for the programs in it.
  if (!main.ExternalProgramsPath.empty() && FileExists(main.ExternalProgramsPath) &&
      ReadSmallFile(main.ExternalProgramsPath, options))
    ApplyExternalProgramOptionBytes(options);
}

bool ProgramFits(const ExternalProgram& program, const std::string& family_key, const std::string& variant_key,
                 const std::string& version_key) {
  auto contains = [](const std::string& list, const std::string& key) {
    // With its backslashes the key "05" is found in "\18\05\", but not as part of a longer run of
    // characters.
    return list.find("\\" + key + "\\") != std::string::npos;
  };
  // An empty FILTYP fits no file, while an empty FILSUB or FILVER sets no limit.
  if (program.FILTYP.empty() || !contains(program.FILTYP, family_key)) return false;
  if (!program.FILSUB.empty() && !contains(program.FILSUB, variant_key)) return false;
  return program.FILVER.empty() || contains(program.FILVER, version_key);
}

void BuildPopupProgramList(const PatternModel& pattern) {
  MainWindowState& main = MainState();
  main.PopupProgramList.Clear();
  const std::string family = CodeKeyOf(std::to_string(pattern.LoadedFormatFamily));
  const std::string variant = CodeKeyOf(std::to_string(pattern.LoadedFormatVariant));
  const std::string version = VersionKeyOf(pattern.FileVersionReal);
  // The table counts from 1, and this index is kept in the entry as TableEntry.
  for (int index = 1; index <= main.ExternalProgramTable.Count(); ++index) {
    const ExternalProgram& program = main.ExternalProgramTable.at(index);
    if (!ProgramFits(program, family, variant, version)) continue;
    std::size_t start = 0;
    // The "<=" lets an empty EXEFIL or a trailing comma give one last empty name, which is skipped
    // below. For "a,b" the start goes 0, 2, 4 and the loop ends.
    while (start <= program.EXEFIL.size()) {
      std::size_t comma = program.EXEFIL.find(',', start);
      if (comma == std::string::npos) comma = program.EXEFIL.size();
      const std::string name = program.EXEFIL.substr(start, comma - start);
      start = comma + 1;
      const std::string path = program.EXEFLD + name;
      // An empty name would leave the bare folder as the path, so it is skipped before the disk is
      // asked.
      if (name.empty() || !FileExists(path)) continue;
      // Checked before adding, so a full list ends the whole search and keeps the entries found
      // first, in table order.
      if (main.PopupProgramList.Count() >= kMaxPopupPrograms) return;
      PopupProgram entry;
      entry.TableEntry = static_cast<std::int16_t>(index);
      entry.Label = program.EXELBL;
      entry.VersionLabel = program.EXEVER;
      entry.ExecutablePath = path;
      entry.Options = program.EXEMOD;
      main.PopupProgramList.Add(entry);
    }
  }
}

ProgramStart ProgramStartOf(const PopupProgram& entry, const std::string& file) {
  ProgramStart start;
  start.Program = entry.ExecutablePath;
  // "-x" becomes "./-x" and an absolute path stays as it is; an empty file name is passed on as an
  // empty argument.
  start.Arguments.push_back(!file.empty() && file.front() != '/' ? "./" + file : file);
  start.MinimizeFirst = (entry.Options & kMinimizeOnStart) != 0;
  return start;
}
