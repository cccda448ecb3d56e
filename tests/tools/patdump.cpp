// patdump <pattern file>: reads the file with the readers of its extension,
// tried as the loader tries them, and prints the canonical dump of the model read by
// the first that succeeds, for golden-file tests.
#include <cstdio>
#include <string>
#include <string_view>

#include "base/ascii_case.h"
#include "base/path_helpers.h"
#include "formats/pattern_loader.h"
#include "formats/reader_table.h"
#include "kit/pattern_dump.h"
#include "kit/test_files.h"
#include "model/floss_tables.h"
#include "model/main_state.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: patdump <pattern file>\n", stderr);
    return 2;
  }
  const std::string path = argv[1];
  const std::string extension = ToUpperAscii(SplitPath(kSplitFileName | kSplitExtension, path));
  if (FindReader(extension) == nullptr) {
    std::fprintf(stderr, "patdump: no reader for the extension \"%s\"\n", extension.c_str());
    return 2;
  }
  // Drawings take their layer colours from the AutoCAD colour table the
  // build installs.
  MainState().FlossFolder = (ProgramFolder() / "Floss").string();
  LoadAciColourTable();
  MainState().CurrentPatternPath = path;
  ResetPattern();
  if (TryExtensionReaders(Pattern(), extension) != 0) {
    std::fputs(DumpPattern(Pattern()).c_str(), stdout);
    return 0;
  }
  std::fprintf(stderr, "patdump: %s was not read\n", path.c_str());
  return 1;
}
