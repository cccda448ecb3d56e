#pragma once
// A message port that records the codes of the messages shown, answers them
// Yes and every question No, instead of opening a box.
#include <vector>

#include "services/message_port.h"

class RecordingMessagePort final : public MessagePort {
 public:
  std::vector<int> codes;
  int ShowMessage(int code, ControlHandle) override {
    codes.push_back(code);
    return kAnswerYes;
  }
  int AskQuestion(int, ControlHandle) override { return kAnswerNo; }
};
