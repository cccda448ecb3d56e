#pragma once
// A message port that records the codes of the messages shown and of the
// questions asked, answers the messages Yes and every question No (or the
// answer a test gives), instead of opening a box.
#include <string>
#include <vector>

#include "services/message_port.h"
#include "services/settings.h"

class RecordingMessagePort final : public MessagePort {
 public:
  std::vector<int> codes;
  // The export folder as each message saw it (message 6 names it).
  std::vector<std::string> export_folders;
  int ShowMessage(int code, ControlHandle) override {
    codes.push_back(code);
    export_folders.push_back(Setting().ExportTo);
    return kAnswerYes;
  }
  std::vector<int> questions;
  int answer = kAnswerNo;
  int AskQuestion(int code, ControlHandle) override {
    questions.push_back(code);
    return answer;
  }
};
