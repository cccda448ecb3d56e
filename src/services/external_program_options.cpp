/*
 * Moves option flags between the popup menu's program list, the table of external programs and the
 * options file. SaveExternalProgramOptions writes from the table alone, so flags changed in the
 * popup list must first go through ApplyPopupProgramFlags. Records are matched by USERID on
 * reading, so the table's order need not be the file's.
 */
#include "services/external_program_options.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "model/main_state.h"
#include "services/data_folder_files.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

std::string ExternalProgramRowText(const std::string& label, const std::string& version_label) {
  if (!version_label.empty()) return GetText(text_key::kProgramWithVersion, label, version_label);
  return GetText(text_key::kProgramLabel, label);
}

std::uint8_t FlagsOfChecks(bool short_program, bool short_file, bool quoted, bool minimize) {
  return static_cast<std::uint8_t>((short_program ? kShortProgramPath : 0) | (short_file ? kShortFilePath : 0) |
                                   (quoted ? kQuotedFilePath : 0) | (minimize ? kMinimizeOnStart : 0));
}

void ApplyPopupProgramFlags() {
  MainWindowState& main = MainState();
  for (const PopupProgram& program : main.PopupProgramList) {
    // TableEntry counts from 1; a program that refers to no table entry is skipped.
    if (program.TableEntry >= 1 && program.TableEntry <= main.ExternalProgramTable.Count())
      main.ExternalProgramTable.at(program.TableEntry).EXEMOD = program.Options;
  }
}

std::string ExternalProgramOptionBytes() {
  std::string bytes;
  ByteWriter out(bytes);
  for (const ExternalProgram& program : MainState().ExternalProgramTable) out.I16(program.USERID).U8(program.EXEMOD);
  return bytes;
}

void ApplyExternalProgramOptionBytes(std::string_view bytes) {
  auto& table = MainState().ExternalProgramTable;
  ByteReader in(bytes);
  // A record takes three bytes: of 7 bytes two records are applied and the last byte is ignored.
  while (in.Remaining() >= 3) {
    const std::int16_t id = in.I16();
    const std::uint8_t flags = in.U8();
    for (ExternalProgram& program : table) {
      if (program.USERID == id) {
        program.EXEMOD = flags;
        break;
      }
    }
  }
}

bool SaveExternalProgramOptions() {
  const std::string& path = MainState().ExternalProgramsPath;
  // An empty path counts as a failed save.
  return !path.empty() && ReplaceDataFile(path, ExternalProgramOptionBytes());
}
