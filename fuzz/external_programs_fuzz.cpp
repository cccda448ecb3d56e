// Arbitrary bytes as External.txt and Tolvarenne2.dat (split at the first
// NUL byte): the table is loaded, the options merged and the programs for a
// few kinds of file chosen.
#include <string>

#include "fuzz_files.h"
#include "mainwindow/external_programs.h"
#include "model/main_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = FuzzBytes(data, size);
  const std::size_t split = bytes.find('\0');
  const std::string_view text = bytes.substr(0, split);
  const std::string_view options = split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1);
  MainWindowState& main = MainState();
  main.ExternalProgramTable.Clear();
  main.SettingsFolder = FuzzFolder();
  WriteFuzzFile("External.txt", text);
  main.ExternalProgramsPath = WriteFuzzFile("Tolvarenne2.dat", options);
  LoadExternalPrograms();
  PatternModel pattern;
  for (const float version : {0.0f, 7.0f, 8.5f}) {
    for (const std::int16_t family : {1, 14, 18}) {
      pattern.LoadedFormatFamily = family;
      pattern.FileVersionReal = version;
      BuildPopupProgramList(pattern);
      for (const PopupProgram& entry : main.PopupProgramList) ProgramStartOf(entry, "/p/rose.pat");
    }
  }
  return 0;
}
