#pragma once
// Fakes of what the search asks of the window, the archive tool and the
// message dialog, and a temporary tree to search.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kit/test_files.h"
#include "mainwindow/search_walk.h"
#include "services/message_port.h"

namespace search_test {

class FakeSearchWindow final : public SearchWindowPort {
 public:
  std::vector<std::string> calls;
  std::vector<double> progress;
  std::vector<SearchRow> rows;
  // Called at each progress step above 0 (where events run): a click on the
  // stop button lands here.
  std::function<void(double)> on_progress;
  void ShowProgressBox(bool visible) override { calls.push_back(visible ? "box on" : "box off"); }
  void ShowProgress(double fraction) override {
    progress.push_back(fraction);
    if (fraction > 0 && on_progress) on_progress(fraction);
  }
  void ShowResults(const std::vector<SearchRow>& shown) override {
    calls.push_back("results " + std::to_string(shown.size()));
    rows = shown;
  }
  void SelectFirstResult() override { calls.push_back("select first"); }
};

// Archives whose members the test names; a member of a chosen type becomes
// a candidate, and extracting writes the listed members' bytes.
class FakeSearchArchives final : public SearchArchivePort {
 public:
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> members;  // archive name -> (member, bytes)
  std::vector<std::string> calls;
  bool HasArchiveSignature(const std::string& path, int kind) override {
    calls.push_back("signature " + std::filesystem::path(path).filename().string());
    return FileHasArchiveSignature(path, kind);
  }
  std::vector<SearchResult> ListSearchCandidates(const std::string& archive, int kind,
                                                 const std::string& folder) override;
  void ExtractSearchCandidates(const std::string& archive, int kind, const std::string& folder,
                               std::vector<SearchResult>& candidates) override;
};

class RecordingMessages final : public MessagePort {
 public:
  std::vector<int> codes;
  int ShowMessage(int code, ControlHandle) override {
    codes.push_back(code);
    return kAnswerYes;
  }
  int AskQuestion(int code, ControlHandle) override {
    codes.push_back(code);
    return kAnswerNo;
  }
};

// Writes a file (creating its folders) and returns its path.
std::string WriteTreeFile(const std::filesystem::path& path, const std::string& bytes);

// The found files relative to `root`, in the order found.
std::vector<std::string> FoundRelative(const std::filesystem::path& root);

}  // namespace search_test
