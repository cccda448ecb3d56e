// patdump <pattern file>: reads the file with the reader of its extension
// and prints the canonical dump of the model, for golden-file tests.
#include <cstdio>
#include <string>
#include <string_view>

#include "base/ascii_case.h"
#include "base/path_helpers.h"
#include "formats/embroidery/dst_reader.h"
#include "formats/uxs/uxs_reader.h"
#include "kit/pattern_dump.h"
#include "model/main_state.h"

namespace {

struct ExtensionReader {
  std::string_view extension;  // upper case
  bool (*read)(PatternModel& pattern);
};

// One row per reader.
constexpr ExtensionReader kReaders[] = {
    {"UXS", ReadUxsFile},
    {"DST", ReadDSTFile},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: patdump <pattern file>\n", stderr);
    return 2;
  }
  const std::string path = argv[1];
  const std::string extension = ToUpperAscii(SplitPath(kSplitFileName | kSplitExtension, path));
  for (const ExtensionReader& reader : kReaders) {
    if (reader.extension != extension) continue;
    MainState().CurrentPatternPath = path;
    ResetPattern();
    if (!reader.read(Pattern())) {
      std::fprintf(stderr, "patdump: %s was not read\n", path.c_str());
      return 1;
    }
    std::fputs(DumpPattern(Pattern()).c_str(), stdout);
    return 0;
  }
  std::fprintf(stderr, "patdump: no reader for the extension \"%s\"\n", extension.c_str());
  return 2;
}
