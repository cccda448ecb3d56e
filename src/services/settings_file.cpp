#include "services/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii_case.h"
#include "base/day_and_version.h"
#include "base/file_helpers.h"
#include "base/numbers.h"
#include "base/path_helpers.h"
#include "base/text_codec.h"
#include "base/text_fields.h"
#include "base/value_helpers.h"
#include "model/main_state.h"
#include "services/animation_delay.h"
#include "services/desktop_port.h"
#include "services/export_folder.h"
#include "services/language_texts.h"
#include "services/password_protection.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

// How a key's value is written and read.
enum class Kind {
  kGroup,            // a group's comment line; the key is the comment
  kFlag,             // YES / NO
  kNumber,           // 16-bit, limited to the row's range
  kText,             // in double quotes
  kReadPath,         // text; the browser's return folder while an archive is browsed
  kExportFolder,     // text; one that names no folder is written as the default
  kGridMode,         // the file holds the position in the grid-mode table
  kPageCount,        // 1, 2 or 4 pages; the file holds the exponent
  kMaximize,         // flag written from the window's state
  kWindowPlacement,  // "left;top;width;height", only while not maximised
  kColour24,         // 32-bit, low 24 bits kept
  kTypeBits,         // 32-bit, negative values become 0
  kSearchYear,       // 16-bit, 1990 .. the current year
  kSewDelay,         // 16-bit 1..8; sets the delay per stitch too
  kTrimmedText,      // text, blanks removed at both ends
  kLogo,             // text, emptied when its file is missing
  kPassword,         // protected text, only while remembered
};

// The setting a row reads and writes; only the pointer of its type is set.
struct Field {
  Field() = default;
  Field(bool* value) : flag(value) {}
  Field(std::int16_t* value) : number(value) {}
  Field(std::int32_t* value) : number32(value) {}
  Field(std::string* value) : text(value) {}
  bool* flag = nullptr;
  std::int16_t* number = nullptr;
  std::int32_t* number32 = nullptr;
  std::string* text = nullptr;
};

struct Row {
  const char* key;
  Kind kind;
  std::int16_t min = 0;
  std::int16_t max = 0;
  Field (*field)() = nullptr;
};

Settings& S() { return Setting(); }

// The Password value as the file held it, written back unchanged when its
// sealed password could not be opened (the key file refused, missing or
// another key) and none was given since, or when a password cannot be sealed
// at Quit, so that a password sealed under a key is never lost.
struct PasswordAsRead {
  std::string Text;
  PasswordUnread Unread = PasswordUnread::kNo;
};
PasswordAsRead& ReadPasswordLine() {
  static PasswordAsRead line;
  return line;
}

// Keys in the order of the file.
const Row kRows[] = {
    {"$AutoChk", Kind::kFlag, 0, 0, [] { return Field{&S().AutoChk}; }},

    {"'-=- Import & Export -=-", Kind::kGroup},
    {"ReadPath", Kind::kReadPath, 0, 0, [] { return Field{&S().ReadPath}; }},
    {"ExportTo", Kind::kExportFolder, 0, 0, [] { return Field{&S().ExportTo}; }},
    {"ExportAs", Kind::kNumber, -32768, 32767, [] { return Field{&S().ExportAs}; }},
    {"FileName", Kind::kText, 0, 0, [] { return Field{&S().FileName}; }},
    {"KeepName", Kind::kFlag, 0, 0, [] { return Field{&S().KeepName}; }},
    {"WholeLib", Kind::kFlag, 0, 0, [] { return Field{&S().WholeLib}; }},
    {"AllFiles", Kind::kFlag, 0, 0, [] { return Field{&S().AllFiles}; }},
    {"FastLoad", Kind::kFlag, 0, 0, [] { return Field{&S().FastLoad}; }},
    {"CleanOut", Kind::kFlag, 0, 0, [] { return Field{&S().CleanOut}; }},
    {"CvQuaPCS", Kind::kFlag, 0, 0, [] { return Field{&S().CvQuaPCS}; }},
    {"CvHlfPCS", Kind::kFlag, 0, 0, [] { return Field{&S().CvHlfPCS}; }},
    {"OverWrit", Kind::kNumber, 0, 3, [] { return Field{&S().OverWrit}; }},
    {"RdUntDXF", Kind::kNumber, 0, 3, [] { return Field{&S().RdUntDXF}; }},
    {"WrUntDXF", Kind::kNumber, 0, 1, [] { return Field{&S().WrUntDXF}; }},

    {"'-=- Preview -=-", Kind::kGroup},
    {"Renderin", Kind::kNumber, 0, 6, [] { return Field{&S().RenderMode[0]}; }},
    {"3dPrvSfx", Kind::kNumber, 0, 3, [] { return Field{&S().EmbossEffect[0]}; }},
    {"BckTrans", Kind::kFlag, 0, 0, [] { return Field{&S().TransparentBackground[0]}; }},
    {"WideBsFk", Kind::kFlag, 0, 0, [] { return Field{&S().WideBackStitches[0]}; }},
    {"RenQua34", Kind::kFlag, 0, 0, [] { return Field{&S().QuartersAsThreeQuarters[0]}; }},
    {"Ren34Qua", Kind::kFlag, 0, 0, [] { return Field{&S().ThreeQuartersAsQuarters[0]}; }},
    {"ShowJump", Kind::kNumber, 0, 3, [] { return Field{&S().ShowStitchMarks[0]}; }},
    {"3dPrvEnh", Kind::kFlag, 0, 0, [] { return Field{&S().EmbossEnhanced[0]}; }},
    {"GridSize", Kind::kGridMode, 0, 6, [] { return Field{&S().GridLines[0]}; }},
    {"DashGrid", Kind::kFlag, 0, 0, [] { return Field{&S().DashedGridLines[0]}; }},
    {"ThumbSiz", Kind::kNumber, 1, 5, [] { return Field{&S().ThumbSiz}; }},

    {"'-=- Window -=-", Kind::kGroup},
    {"BckImage", Kind::kText, 0, 0, [] { return Field{&S().BckImage}; }},
    {"InColour", Kind::kFlag, 0, 0, [] { return Field{&S().InColour}; }},
    {"Maximize", Kind::kMaximize, 0, 0, [] { return Field{&S().Maximize}; }},
    {"WindowSz", Kind::kWindowPlacement},
    {"CtlFocus", Kind::kFlag, 0, 0, [] { return Field{&S().CtlFocus}; }},
    {"ShwHKeys", Kind::kFlag, 0, 0, [] { return Field{&S().ShwHKeys}; }},
    {"DesktopI", Kind::kNumber, 1, 7, [] { return Field{&S().DesktopI}; }},
    {"DesktopC", Kind::kColour24, 0, 0, [] { return Field{&S().DesktopC}; }},

    {"'-=- Options -=-", Kind::kGroup},
    {"ExpFoldr", Kind::kFlag, 0, 0, [] { return Field{&S().ExpFoldr}; }},
    // Written YES/NO although it is kept as a 16-bit value: the key is read
    // as a flag, and a number would read back as false.
    {"Versions", Kind::kFlag, 0, 0, [] { return Field{&S().Versions}; }},
    {"UsdFloss", Kind::kFlag, 0, 0, [] { return Field{&S().UsdFloss}; }},
    {"Archives", Kind::kNumber, 0, 2, [] { return Field{&S().Archives}; }},
    {"Password", Kind::kPassword, 0, 0, [] { return Field{&S().Password}; }},
    {"ScrollFx", Kind::kNumber, 0, 3, [] { return Field{&S().ScrollFx}; }},
    {"Language", Kind::kText, 0, 0, [] { return Field{&S().Language}; }},
    {"Help-Hlp", Kind::kFlag, 0, 0, [] { return Field{&S().HelpHlp}; }},
    {"PlaySnds", Kind::kFlag, 0, 0, [] { return Field{&S().PlaySnds}; }},
    {"FastView", Kind::kFlag, 0, 0, [] { return Field{&S().FastView}; }},
    {"LogoPCS8", Kind::kLogo, 0, 0, [] { return Field{&S().LogoPCS8}; }},

    {"'-=- Print -=-", Kind::kGroup},
    {"Printing", Kind::kNumber, -32768, 32767, [] { return Field{&S().PrintFlags}; }},
    {"PrintDev", Kind::kText, 0, 0, [] { return Field{&S().PrintDev}; }},
    {"PrintSpi", Kind::kNumber, 0, 15, [] { return Field{&S().PrintSpi}; }},
    {"PrintMin", Kind::kNumber, 0, 10, [] { return Field{&S().PrintMin}; }},
    {"PrintRdr", Kind::kNumber, 0, 6, [] { return Field{&S().RenderMode[1]}; }},
    {"3dPrnSfx", Kind::kNumber, 0, 3, [] { return Field{&S().EmbossEffect[1]}; }},
    {"PrintBck", Kind::kFlag, 0, 0, [] { return Field{&S().TransparentBackground[1]}; }},
    {"PrintWBs", Kind::kFlag, 0, 0, [] { return Field{&S().WideBackStitches[1]}; }},
    {"PrnQua34", Kind::kFlag, 0, 0, [] { return Field{&S().QuartersAsThreeQuarters[1]}; }},
    {"Prn34Qua", Kind::kFlag, 0, 0, [] { return Field{&S().ThreeQuartersAsQuarters[1]}; }},
    {"PrintJmp", Kind::kNumber, 0, 3, [] { return Field{&S().ShowStitchMarks[1]}; }},
    {"3dPrnEnh", Kind::kFlag, 0, 0, [] { return Field{&S().EmbossEnhanced[1]}; }},
    {"PrintGrd", Kind::kGridMode, 0, 6, [] { return Field{&S().GridLines[1]}; }},
    {"PrintDsh", Kind::kFlag, 0, 0, [] { return Field{&S().DashedGridLines[1]}; }},
    {"PrMargin", Kind::kNumber, 1, 7, [] { return Field{&S().PrMargin}; }},
    {"PrExtMrg", Kind::kNumber, 0, 4, [] { return Field{&S().PrExtMrg}; }},

    {"'-=- Print Preview -=-", Kind::kGroup},
    {"PPVisPag", Kind::kPageCount, 0, 2, [] { return Field{&S().PPVisPag}; }},
    {"PPGlsMgn", Kind::kNumber, 0, 5, [] { return Field{&S().PPGlsMgn}; }},
    {"PPGlsSiz", Kind::kNumber, 0, 4, [] { return Field{&S().PPGlsSiz}; }},
    {"PPGlsBar", Kind::kFlag, 0, 0, [] { return Field{&S().PPGlsBar}; }},
    {"PPFmtPag", Kind::kNumber, 0, 6, [] { return Field{&S().PPFmtPag}; }},

    {"'-=- Search -=-", Kind::kGroup},
    {"SrcQuick", Kind::kFlag, 0, 0, [] { return Field{&S().SrcQuick}; }},
    {"SrcPath1", Kind::kText, 0, 0, [] { return Field{&MainState().SearchFolders[0]}; }},
    {"SrcPath2", Kind::kText, 0, 0, [] { return Field{&MainState().SearchFolders[1]}; }},
    {"SrcBothP", Kind::kFlag, 0, 0, [] { return Field{&S().SrcBothP}; }},
    {"SrcMask1", Kind::kTypeBits, 0, 0, [] { return Field{&S().SearchTypeBits[0]}; }},
    {"SrcMask2", Kind::kTypeBits, 0, 0, [] { return Field{&S().SearchTypeBits[1]}; }},
    {"SrcRdArc", Kind::kFlag, 0, 0, [] { return Field{&S().SrcRdArc}; }},
    {"SrcOrder", Kind::kNumber, 0, 3, [] { return Field{&S().SrcOrder}; }},
    {"SrcGroup", Kind::kFlag, 0, 0, [] { return Field{&S().SrcGroup}; }},
    {"SrcPtOri", Kind::kNumber, 0, 4, [] { return Field{&S().SrcPtOri}; }},
    {"SrcPtSiz", Kind::kNumber, 0, 5, [] { return Field{&S().SearchSizeCriterion[0]}; }},
    {"SrcPtSz1", Kind::kNumber, 1, 4000, [] { return Field{&S().SearchSizeCriterion[1]}; }},
    {"SrcPtSz2", Kind::kNumber, 1, 4000, [] { return Field{&S().SearchSizeCriterion[2]}; }},
    {"SrcFiNam", Kind::kNumber, 0, 11, [] { return Field{&S().SrcFiNam}; }},
    {"SrcFiFlt", Kind::kTrimmedText, 0, 0, [] { return Field{&S().SrcFiFlt}; }},
    {"SrcFiDat", Kind::kNumber, 0, 6, [] { return Field{&S().SearchDateCriterion[0]}; }},
    {"SrcFiMon", Kind::kNumber, 1, 12, [] { return Field{&S().SearchDateCriterion[1]}; }},
    {"SrcFiYea", Kind::kSearchYear, 1990, 0, [] { return Field{&S().SearchDateCriterion[2]}; }},

    {"'-=- Sew -=-", Kind::kGroup},
    {"EmbBckTx", Kind::kText, 0, 0, [] { return Field{&S().EmbBckTx}; }},
    {"SewDelay", Kind::kSewDelay, 1, 8, [] { return Field{&S().SewDelay}; }},
    {"EmbStyle", Kind::kNumber, 0, 5, [] { return Field{&S().EmbStyle}; }},
    {"EmbLarge", Kind::kNumber, 1, 10, [] { return Field{&S().EmbLarge}; }},
    {"EmbPalID", Kind::kNumber, 0, 4, [] { return Field{&S().EmbPalID}; }},
    {"EmbStrdC", Kind::kNumber, 1, 5, [] { return Field{&S().ConversionPasses[0]}; }},
    {"EmbStrdB", Kind::kNumber, 1, 5, [] { return Field{&S().ConversionPasses[1]}; }},
    {"EmbStrdN", Kind::kNumber, 1, 5, [] { return Field{&S().ConversionPasses[2]}; }},
    {"EmbHidBS", Kind::kFlag, 0, 0, [] { return Field{&S().EmbHidBS}; }},
    {"EmbCurve", Kind::kText, 0, 0, [] { return Field{&S().EmbCurve}; }},
};

constexpr const char* kEndComment = "'-=- End -=-";
// A settings file is a few kilobytes; anything beyond this is not one.
constexpr std::size_t kMostBytesRead = 1 << 20;

// --- small text and number helpers ------------------------------------------

// Blanks are spaces; a tab belongs to the key or value it stands beside.
std::string_view TrimSettingText(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string WithoutQuotes(std::string_view text) { return ReplaceAll("\"", "", text); }

// A line break inside a value would start a new key line at the next start.
std::string WithoutControls(std::string_view text) {
  std::string result;
  std::copy_if(text.begin(), text.end(), std::back_inserter(result),
               [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F; });
  return result;
}

std::string QuotedValue(std::string_view text) { return QuoteText(WithoutControls(text), false); }

bool IsYes(std::string_view value) { return ToUpperAscii(value) == "YES"; }

// Limited to min..max in one width; the minimum wins when the two cross.
std::int64_t Limited(std::int64_t value, std::int64_t min, std::int64_t max) { return ClampValue(value, min, max); }

double NumberOf(std::string_view value) {
  const double number = NumberAtStart(value);
  return std::isnan(number) ? 0 : number;
}

// The number at the start of a value as a 16-bit integer, limited first and
// then rounded halves to even.
std::int16_t Number16(std::string_view value) {
  const double number = std::clamp(NumberOf(value), -32768.0, 32767.0);
  return static_cast<std::int16_t>(RoundHalfEven(number));
}

// The number at the start of a text rounded to a 32-bit integer; nothing when
// it does not fit. Such a line is skipped and the reading goes on, so one bad
// value never drops the settings after it.
std::optional<std::int32_t> Number32(std::string_view text) {
  const double number = NumberOf(text);
  if (!(number > -2147483648.5 && number < 2147483647.5)) return std::nullopt;
  const std::int64_t whole = RoundHalfEven(number);
  if (whole < INT32_MIN || whole > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(whole);
}

int CurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  return today.tm_year + 1900;
}

// --- reading -----------------------------------------------------------------

const Row* FindRow(std::string_view key) {
  for (const Row& row : kRows)
    if (row.kind != Kind::kGroup && key == row.key) return &row;
  return nullptr;
}

void ReadWindowPlacement(std::string_view value) {
  const std::string text = WithoutQuotes(value);
  std::vector<std::string_view> parts;
  std::string_view rest = text;
  for (int i = 0; i < 3; ++i) {
    const std::size_t semicolon = rest.find(';');
    if (semicolon == std::string_view::npos) break;
    parts.push_back(rest.substr(0, semicolon));
    rest.remove_prefix(semicolon + 1);
  }
  parts.push_back(rest);

  // Every part must fit before any takes effect.
  std::vector<std::int32_t> numbers;
  for (std::string_view part : parts) {
    const std::optional<std::int32_t> number = Number32(part);
    if (!number) return;
    numbers.push_back(*number);
  }
  Settings& s = Setting();
  std::int32_t* const leading[] = {&s.WindowLeft, &s.WindowTop, &s.WindowWidth};
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) *leading[i] = numbers[i];
  s.WindowHeight = numbers.back();

  DesktopPort& desktop = Desktop();
  const MainWindowState& main = MainState();
  s.WindowWidth = static_cast<std::int32_t>(Limited(s.WindowWidth, main.MinWindowWidth, desktop.ScreenWidthTwips()));
  s.WindowHeight =
      static_cast<std::int32_t>(Limited(s.WindowHeight, main.MinWindowHeight, desktop.ScreenHeightTwips()));
  const LongRect area = desktop.WorkAreaTwips();
  s.WindowLeft = static_cast<std::int32_t>(
      Limited(s.WindowLeft, area.Left, static_cast<std::int64_t>(area.Right) - s.WindowWidth));
  s.WindowTop = static_cast<std::int32_t>(
      Limited(s.WindowTop, area.Top, static_cast<std::int64_t>(area.Bottom) - s.WindowHeight));
}

void ReadValue(const Row& row, std::string_view value) {
  const Field field = row.field ? row.field() : Field{};
  const std::int16_t number = Number16(value);
  Settings& s = Setting();
  switch (row.kind) {
    case Kind::kGroup:
      break;
    case Kind::kFlag:
    case Kind::kMaximize:
      *field.flag = IsYes(value);
      break;
    case Kind::kNumber:
      *field.number = static_cast<std::int16_t>(Limited(number, row.min, row.max));
      break;
    case Kind::kText:
    case Kind::kReadPath:
    case Kind::kExportFolder:
      *field.text = WithoutQuotes(value);
      break;
    case Kind::kGridMode:
      *field.number = GridModeAtPosition(number);
      break;
    case Kind::kPageCount:
      *field.number = static_cast<std::int16_t>(1 << Limited(number, 0, 2));
      break;
    case Kind::kWindowPlacement:
      ReadWindowPlacement(value);
      break;
    case Kind::kColour24:
      if (const std::optional<std::int32_t> colour = Number32(value))
        *field.number32 = *colour & 0xFFFFFF;
      break;
    case Kind::kTypeBits:
      if (NumberOf(value) < 0) {
        *field.number32 = 0;
      } else if (const std::optional<std::int32_t> bits = Number32(value)) {
        *field.number32 = *bits;
      }
      break;
    case Kind::kSearchYear:
      *field.number = static_cast<std::int16_t>(Limited(number, row.min, CurrentYear()));
      break;
    case Kind::kSewDelay:
      s.SewDelay = static_cast<std::int16_t>(Limited(number, row.min, row.max));
      s.SewDelayMs = GetAnimationDelay(1, s.SewDelay);
      break;
    case Kind::kTrimmedText:
      *field.text = std::string(TrimSettingText(WithoutQuotes(value)));
      break;
    case Kind::kLogo: {
      std::string logo = WithoutQuotes(value);
      if (!logo.empty() && logo != "internal" && !FileExists(logo)) logo.clear();
      s.LogoPCS8 = logo;
      break;
    }
    case Kind::kPassword: {
      s.RememberPassword = true;
      PasswordAsRead& read = ReadPasswordLine();
      read.Text = WithoutQuotes(value);
      const StoredPassword stored = ReadStoredPassword(read.Text);
      s.Password = stored.Password;
      read.Unread = stored.Unread;
      break;
    }
  }
}

// The row a line sets and its value; no row for a comment, a line without
// '=' or a key the file does not know.
struct SettingsFileLine {
  const Row* row = nullptr;
  std::string_view value;
};

SettingsFileLine SplitSettingLine(std::string_view line) {
  line = TrimSettingText(line);
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos || line.front() == '\'') return {};
  const std::string_view key = TrimSettingText(line.substr(0, equals));
  if (key.empty()) return {};
  return {FindRow(key), TrimSettingText(line.substr(equals + 1))};
}

void ReadLine(std::string_view line) {
  const SettingsFileLine read = SplitSettingLine(line);
  if (read.row != nullptr) ReadValue(*read.row, read.value);
}

// A line that is not UTF-8 is read as an older version's 1252 text, but a
// folder's name is the bytes the system gave, which need not be UTF-8: a
// folder line keeps its bytes where they name a folder and its 1252 reading
// names none.
void ReadFolderLineAsWritten(std::string_view raw) {
  const SettingsFileLine read = SplitSettingLine(raw);
  if (read.row == nullptr || (read.row->kind != Kind::kReadPath && read.row->kind != Kind::kExportFolder)) return;
  std::string& folder = *read.row->field().text;
  const std::string bytes = WithoutQuotes(read.value);
  if (!FolderExists(folder) && FolderExists(bytes)) folder = bytes;
}

// --- writing -----------------------------------------------------------------

// The value of a row as written, or nothing when the row has no line now.
std::optional<std::string> WrittenValue(const Row& row) {
  const Field field = row.field ? row.field() : Field{};
  const Settings& s = Setting();
  DesktopPort& desktop = Desktop();
  switch (row.kind) {
    case Kind::kGroup:
      return std::nullopt;
    case Kind::kFlag:
      return BoolToYesNo(*field.flag);
    case Kind::kNumber:
    case Kind::kSearchYear:
    case Kind::kSewDelay:
      return std::to_string(*field.number);
    case Kind::kText:
    case Kind::kTrimmedText:
    case Kind::kLogo:
      return QuotedValue(*field.text);
    case Kind::kReadPath: {
      const std::string& previous = MainState().PreviousFolder;
      return QuotedValue(previous.empty() ? s.ReadPath : previous);
    }
    case Kind::kExportFolder:
      // "NaN" or a relative path is no folder: it is not kept for the next run.
      return QuotedValue(NamesAnExportFolder(*field.text) ? *field.text : MainState().ExportsFolder);
    case Kind::kGridMode:
      return std::to_string(GridModePosition(*field.number));
    case Kind::kPageCount:
      return std::to_string(*field.number / 2);
    case Kind::kMaximize:
      return BoolToYesNo(desktop.MainWindowMaximized());
    case Kind::kWindowPlacement: {
      if (desktop.MainWindowMaximized()) return std::nullopt;
      const WindowBounds b = desktop.MainWindowBounds();
      return QuotedValue(std::to_string(b.Left) + ";" + std::to_string(b.Top) + ";" + std::to_string(b.Width) + ";" +
                    std::to_string(b.Height));
    }
    case Kind::kColour24:
    case Kind::kTypeBits:
      return std::to_string(*field.number32);
    case Kind::kPassword: {
      if (!s.RememberPassword) return std::nullopt;
      const PasswordAsRead& read = ReadPasswordLine();
      // A password no key opened was never known this run: its line stays,
      // even when the key was put right meanwhile, unless the user has given
      // another.
      if (read.Unread != PasswordUnread::kNo && s.Password.empty()) return QuotedValue(read.Text);
      const std::string protected_form = ProtectPassword(s.Password);
      if (!protected_form.empty()) return QuotedValue(protected_form);
      // Without a key the line stays as it was, and a password the file did
      // not hold is left out rather than written in clear.
      if (read.Text.empty()) return std::nullopt;
      return QuotedValue(read.Text);
    }
  }
  return std::nullopt;
}

std::string SettingsText() {
  std::string text = "[Tolvarenne]\r\n$Version=" + FormatVersionNumber(TOLVARENNE_VERSION_NUMBER) + "\r\n";
  for (const Row& row : kRows) {
    if (row.kind == Kind::kGroup) {
      text += "\r\n" + std::string(row.key) + "\r\n";
    } else if (const std::optional<std::string> value = WrittenValue(row)) {
      text += std::string(row.key) + "=" + *value + "\r\n";
    }
  }
  text += "\r\n" + std::string(kEndComment) + "\r\n";
  return text;
}

}  // namespace

bool LoadSettings(DataFileTrouble* trouble) {
  const std::string& path = MainState().SettingsFilePath;
  ReadPasswordLine() = {};
  // Judged before it is opened, and again once open without waiting: a pipe
  // would hold the start until something writes to it.
  DataFileTrouble refusal = DataFileRefusal(path, FollowLinks(path), false);
  const int fd = IsRefused(refusal) ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  struct stat info {};
  if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) refusal.ReasonKey = text_key::kSettingsNotAFile;
  if (IsRefused(refusal)) {
    if (fd >= 0) ::close(fd);
    if (trouble != nullptr) *trouble = refusal;
    return false;
  }
  if (fd < 0) return true;
  Setting().RememberPassword = false;

  // Only the bytes the file holds, up to the bound.
  std::string bytes;
  char block[16384];
  while (bytes.size() < kMostBytesRead) {
    const ssize_t n = ::read(fd, block, std::min(sizeof block, kMostBytesRead - bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(block, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // Lines end in CR LF; a lone LF or CR of a file edited by hand ends one too.
  // Each line is UTF-8, or Windows-1252 when it is not valid UTF-8: older
  // versions wrote the file in 1252, and a line a hand edit left in another
  // encoding spoils no other line.
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of("\r\n");
    const std::string_view raw = rest.substr(0, end);
    const std::string line = DecodeUtf8OrWindows1252(raw);
    ReadLine(line);
    if (line != raw) ReadFolderLineAsWritten(raw);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + (rest.compare(end, 2, "\r\n") == 0 ? 2 : 1));
  }

  // The custom size range always runs from the smaller to the larger side.
  std::array<std::int16_t, 3>& size = Setting().SearchSizeCriterion;
  if (size[2] < size[1]) SwapValues(size[1], size[2]);
  return true;
}

PasswordUnread RememberedPasswordUnread() { return ReadPasswordLine().Unread; }

bool SaveSettings(DataFileTrouble* trouble) {
  // UTF-8, as the system writes names: a folder named in any script comes back.
  return ReplaceDataFile(MainState().SettingsFilePath, SettingsText(), trouble);
}
