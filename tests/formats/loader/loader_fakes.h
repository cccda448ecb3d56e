#pragma once
// Fake readers, window and archive handling for the loader's tests: each
// reader records its call and whether it found the model reset, and
// answers as the test sets it.
#include <array>
#include <string>
#include <vector>

#include "formats/loader_ports.h"
#include "formats/reader_table.h"
#include "model/pattern_model.h"
#include "services/message_port.h"

namespace loader_test {

// The fake readers by number.
enum FakeId : int {
  kPCStitchPat = 1, kPatternMakerPat, kQuiltPat, kQuiltTxt, kTextPage,
  kXsmProbe, kXsmRead, kXspProbe, kXspRead, kLibrary, kLibraryMember,
  kVelmorinLibrary, kVelmorinMember, kBorder, kUxs, kFakeCount
};

struct FakeReaders {
  std::array<bool, kFakeCount> answers{};
  std::vector<std::string> calls;  // "<id>" or "<id> dirty" when not reset
  std::vector<int> member_indexes;  // LibraryMemberIndex of each member read
  float container_version = 7;
  int container_members = 3;
};

FakeReaders& Fakes();

// The table of the fakes, in the loader's order.
std::span<const ExtensionReader> FakeTable();

class RecordingWindow final : public LoaderWindowPort {
 public:
  std::vector<std::string> calls;
  std::vector<MemberRow> member_rows;
  std::string member_label;
  int family_when_preview_label_cleared = 0;
  void ShowLoadedPattern() override { calls.push_back("ShowLoadedPattern"); }
  void BuildPatternInfo() override { calls.push_back("BuildPatternInfo"); }
  void ShowInfoPage(int mode, int) override { calls.push_back("ShowInfoPage " + std::to_string(mode)); }
  void EnablePreview(bool on) override { calls.push_back(on ? "EnablePreview on" : "EnablePreview off"); }
  void ShowMemberList(const std::vector<MemberRow>& rows) override {
    calls.push_back("ShowMemberList " + std::to_string(rows.size()));
    member_rows = rows;
  }
  void SetMemberLabel(const std::string& text) override {
    calls.push_back("SetMemberLabel");
    member_label = text;
  }
  void ClearPreviewLabel() override;
  void SetPreviousFolderCaption(const std::string& text) override {
    calls.push_back("SetPreviousFolderCaption");
    previous_caption = text;
  }
  void ShowSelectionBeforeQuestion() override { calls.push_back("ShowSelectionBeforeQuestion"); }
  std::string previous_caption;
};

class RecordingArchives final : public ArchivePort {
 public:
  std::vector<std::string> calls;
  int members = 0;
  bool extracts = true;  // false: the extraction keeps nothing
  bool CheckArchiveSignature(PatternModel& pattern, int kind, int mode) override;
  bool BrowseExtractedArchive() override {
    calls.push_back("BrowseExtractedArchive");
    return extracts;
  }
};

class AnsweringQuestions final : public MessagePort {
 public:
  int answer = kAnswerNo;
  std::vector<int> questions;
  // Where each question is also noted ("AskQuestion <code>") among the
  // window's calls, when set.
  std::vector<std::string>* log = nullptr;
  int ShowMessage(int, ControlHandle) override { return kAnswerYes; }
  int AskQuestion(int code, ControlHandle) override {
    questions.push_back(code);
    if (log != nullptr) log->push_back("AskQuestion " + std::to_string(code));
    return answer;
  }
};

}  // namespace loader_test
