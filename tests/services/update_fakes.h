#pragma once
// Test doubles for the update check: a message port that answers and keeps
// what it was shown, an update panel that records, update lists built in
// code, and a fixture that installs them around each test.
#include <cstdint>
#include <string>
#include <vector>

#include "kit/byte_builder.h"
#include "kit/recording_busy_port.h"
#include "kit/test_files.h"
#include "model/message_inputs.h"
#include "model/main_state.h"
#include "services/http_port.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"
#include "services/update_check.h"
#include "services/update_port.h"

// What the dialog would have shown: the code and the composed text.
struct ShownMessage {
  bool question = false;
  int code = 0;
  std::string text;
};

class AnsweringMessages final : public MessagePort {
 public:
  int about_answer = kAnswerCheckForUpdates;
  int question_answer = kAnswerYes;
  std::vector<ShownMessage> shown;

  int ShowMessage(int code, ControlHandle) override {
    shown.push_back({false, code, ComposeMessage(code, GatherMessageInputs(code, false)).Text});
    return code == 1 ? about_answer : kAnswerNo;
  }
  int AskQuestion(int code, ControlHandle) override {
    shown.push_back({true, code, ComposeQuestion(code, GatherMessageInputs(code, true)).Text});
    return question_answer;
  }
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const auto& m : shown) codes.push_back(m.question ? 1000 + m.code : m.code);
    return codes;
  }
};

class RecordingPanel final : public UpdatePort {
 public:
  std::vector<std::string> progress_lines;
  std::vector<std::string> opened_folders;
  std::string download_folder;
  bool panel_shown = false;

  void ShowUpdatePanel(bool shown) override { panel_shown = shown; }
  void ShowProgressLine(const std::string& line) override { progress_lines.push_back(line); }
  void OpenFolder(const std::string& folder) override { opened_folders.push_back(folder); }
  std::string DownloadFolder() override { return download_folder; }
};

// Progress lines "download version|received|total" and "digest percent";
// the update question and the kept setup's message name their parameters;
// a check not made names the list and the reason, each reason in a word or
// two ("server error %1", "not fetched %1").
inline void UseProgressTexts() {
  Languages().LanguageTexts = ParseLanguageFile(
      "7344\ndownload %1|%2|%3\n7345\ndigest %1\n72FF\nupdate %1|%2|%4\n7348\nkept %1\n7343\nnewest\n"
      "7387\nnot checked %1|%2\n7388\nno network\n7389\nunknown host\n738A\nnot reached\n738B\ntimed out\n"
      "738C\nnot secure\n738D\nserver error %1\n738E\nunreadable list\n738F\nnot fetched %1\n73E9\ngone\n"
      "735D\ntoo slow %1\n");
}

struct ListEntry {
  std::int16_t channel = 1;
  std::int32_t version = 11900;
  std::string extra;  // the extra block as it stands in the file
  std::string english = "English notes";
  std::string french = "Notes en français";
};

// An extra block with a size and, when given, a digest.
inline std::string Extra(std::uint32_t size, const std::string& md5 = "") {
  ByteBuilder b;
  b.U32(size).Bytes(md5);
  return b.Data();
}

inline std::string UpdateList(const std::vector<ListEntry>& entries) {
  ByteBuilder b;
  b.I16(static_cast<std::int16_t>(entries.size()));
  for (const ListEntry& e : entries) {
    b.I16(e.channel).I32(e.version).I16(static_cast<std::int16_t>(e.extra.size())).Bytes(e.extra);
    b.Text16(e.english).Text16(e.french).Text16("skip").Text16("");
  }
  return b.Data();
}

inline void ResetUpdateTestState(const std::string& work_folder) {
  UpdateCheck() = UpdateCheckState{};
  Setting() = Settings{};
  MainState() = MainWindowState{};
  UseProgressTexts();
  MainState().InstanceTempFolder = work_folder;
}

// Fresh update state and settings, the work folder in a temporary folder,
// and the fakes (with the HTTP port `Http`) installed while a test runs.
template <class TestBase, class Http>
class UpdateFixture : public TestBase {
 protected:
  void SetUp() override {
    ResetUpdateTestState(work_.Path().string());
    SetHttpPort(&http_);
    SetMessagePort(&messages_);
    panel_.download_folder = downloads_.Path().string();
    SetUpdatePort(&panel_);
    SetBusyPort(&busy_);
  }
  void TearDown() override {
    SetHttpPort(nullptr);
    SetMessagePort(nullptr);
    SetUpdatePort(nullptr);
    SetBusyPort(nullptr);
  }

  TempFolder work_;
  TempFolder downloads_;  // the user's download folder
  Http http_;
  AnsweringMessages messages_;
  RecordingPanel panel_;
  RecordingBusyPort busy_;
};
