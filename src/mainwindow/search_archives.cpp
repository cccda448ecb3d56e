#include "mainwindow/search_archives.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "mainwindow/archives.h"
#include "model/extension_classes.h"
#include "model/main_state.h"
#include "services/settings.h"

namespace {

// Points the tool at one archive and folder for one call; the destructor
// puts everything back.
class ToolScope {
 public:
  ToolScope(const std::string& archive, const std::string& folder)
      : path_(MainState().CurrentPatternPath),
        folder_(MainState().ArchiveTempFolder),
        archives_(Setting().Archives),
        cancel_(std::move(ArchiveTool().CancelTest)) {
    MainState().CurrentPatternPath = archive;
    MainState().ArchiveTempFolder = folder;
    // A stop click ends the tool's run as well as the walk.
    ArchiveTool().CancelTest = [] { return SearchRun().CancelRequested || MainState().Quitting; };
  }
  ~ToolScope() {
    MainState().CurrentPatternPath = path_;
    MainState().ArchiveTempFolder = folder_;
    Setting().Archives = archives_;
    ArchiveTool().CancelTest = std::move(cancel_);
  }
  ToolScope(const ToolScope&) = delete;
  ToolScope& operator=(const ToolScope&) = delete;

 private:
  std::string path_;
  std::string folder_;
  std::int16_t archives_;
  std::function<bool()> cancel_;
};

class ToolArchives final : public SearchArchivePort {
 public:
  bool HasArchiveSignature(const std::string& path, int kind) override { return FileHasArchiveSignature(path, kind); }

  std::vector<SearchResult> ListSearchCandidates(const std::string& archive, int kind,
                                                 const std::string& folder) override {
    std::vector<SearchResult> found;
    if (!ArchiveToolExists()) return found;
    ToolScope scope(archive, folder);
    ArchiveToolState& tool = ArchiveTool();
    tool.Candidates.clear();
    tool.CandidatesPending = false;
    // The search lists only the members of the chosen pattern types.
    RunArchiveTool(kArchiveList, kind, false, true, kClassSearchedPattern);
    for (ArchiveCandidate& candidate : tool.Candidates) {
      SearchResult result;
      result.Path = std::move(candidate.Path);
      result.ArchivePath = std::move(candidate.ArchivePath);
      found.push_back(std::move(result));
    }
    // Kept for the extraction, which records where each member arrived.
    return found;
  }

  void ExtractSearchCandidates(const std::string& archive, int kind, const std::string& folder,
                               std::vector<SearchResult>& candidates) override {
    ArchiveToolState& tool = ArchiveTool();
    if (ArchiveToolExists()) {
      ToolScope scope(archive, folder);
      RunArchiveTool(kArchiveExtract, kind, false, true, kClassSearchedPattern);
      // Two members of one name arrive as "NAME.PAT" and "NAME (2).PAT".
      if (tool.Candidates.size() == candidates.size()) {
        for (std::size_t i = 0; i < candidates.size(); ++i) candidates[i].Path = tool.Candidates[i].Path;
      }
    }
    tool.Candidates.clear();
    tool.CandidatesPending = false;
  }
};

}  // namespace

SearchArchivePort& ArchiveToolSearchArchives() {
  static ToolArchives port;
  return port;
}
