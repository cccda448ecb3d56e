/*
 * Probes each file of a search type once whole and once per prefix length, and reports where the
 * verdicts differ. Probe hands the path to the readers through MainState, so probes cannot run
 * side by side, and the last path stays set afterwards.
 */
#include "search_prefix_probe.h"

#include <algorithm>
#include <cstdio>

#include "formats/reader_table.h"
#include "mainwindow/search_criteria.h"
#include "model/main_state.h"
#include "model/pattern_model.h"

namespace search_test {

namespace {

// Holds what the comparison looks at; a difference in a field not copied here goes unseen.
struct Verdict {
  bool Read = false;
  int Width = 0;
  int Height = 0;
  std::string Version;
  bool Embroidery = false;
  int Picture = 0;
  bool operator==(const Verdict&) const = default;
};

// The search's probe: the rows of the search column in order, each on a
// fresh model; a prefix that did not settle it is read again whole.
Verdict Probe(const std::string& path, int prefix) {
  MainState().CurrentPatternPath = path;
  const std::string extension = UpperExtension(path);
  for (const ExtensionReader& row : ReaderTable()) {
    if (row.Extension != extension || !row.Searched) continue;
    PatternModel m;
    ResetPattern(m);
    m.SizeOnlyRead = true;
    m.SizeOnlyPrefix = prefix;
    bool read = row.Read(m);
    // A refusal that did not run out of prefix is final for this row, and the next one is tried.
    if (!read && m.SizeOnlyPrefixRanOut) {
      // The new model drops what the failed read left behind and the prefix length with it.
      m = PatternModel();
      ResetPattern(m);
      m.SizeOnlyRead = true;
      read = row.Read(m);
    }
    if (read) return {true, m.PatternWidth, m.PatternHeight, GetVersionLabel(m), m.IsEmbroideryPattern, m.PictureViewMode};
  }
  return {};
}

std::string Describe(const Verdict& v) {
  char text[160];
  // A long version text is cut to fit the buffer.
  std::snprintf(text, sizeof text, "%s %dx%d %s%s pic %d", v.Read ? "read" : "refused", v.Width, v.Height,
                v.Version.c_str(), v.Embroidery ? " emb" : "", v.Picture);
  return text;
}

}  // namespace

std::vector<std::string> ComparePrefixProbes(const std::filesystem::path& folder, int& checked) {
  std::vector<std::string> differences;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string extension = UpperExtension(entry.path().string());
    if (std::any_of(kSearchTypes.begin(), kSearchTypes.end(),
                    [&](const SearchType& type) { return type.Extension == extension; })) {
      files.push_back(entry.path());
    }
  }
  // Directory order is unspecified, so sorting keeps the report stable.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const Verdict whole = Probe(file.string(), 0);
    // Even a prefix of 1 byte must reach the same verdict, through the second read.
    for (int prefix : {1, 16, 100, 512, 4096}) {
      const Verdict part = Probe(file.string(), prefix);
      if (!(part == whole)) {
        differences.push_back(file.string() + ", prefix " + std::to_string(prefix) + ": " + Describe(part) +
                              " against " + Describe(whole));
      }
    }
    ++checked;
  }
  return differences;
}

}  // namespace search_test
