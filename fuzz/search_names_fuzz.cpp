// Feeds the search's name matcher a pattern and a name taken from the bytes
// (split at the first line feed), as typed and through every name mode.
#include <string>

#include "fuzz_files.h"
#include "mainwindow/search_criteria.h"
#include "model/pattern_model.h"
#include "services/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = FuzzBytes(data, size);
  const std::size_t split = bytes.find('\n');
  const std::string_view pattern = bytes.substr(0, split);
  const std::string_view name = split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1);
  WildcardPattern(pattern).Matches(name);
  for (int mode = 1; mode <= 10; ++mode) WildcardPattern::ForNameMode(mode, pattern).Matches(name);

  static PatternModel probed;
  Settings settings;
  settings.SrcFiFlt = std::string(pattern);
  const std::string path = "/fuzz/" + std::string(name) + ".pat";
  for (int mode = 1; mode <= 11; ++mode) {
    settings.SrcFiNam = static_cast<std::int16_t>(mode);
    MatchesSearchCriteria(PrepareSearchCriteria(settings), probed, path, {2020, 1, 1});
  }
  return 0;
}
