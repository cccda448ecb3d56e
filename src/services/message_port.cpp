/*
 * Passes messages and questions by code to one installed port and records the answer in the shared
 * dialog state. A silent port that answers No stands in until another is installed, so there is an
 * object to call without a null test.
 */
#include "services/message_port.h"

#include "services/dialog_state.h"
#include "services/message_catalog.h"
#include "services/work_lists.h"

namespace {

class SilentMessages final : public MessagePort {
 public:
  int ShowMessage(int, ControlHandle) override { return kAnswerNo; }
  int AskQuestion(int, ControlHandle) override { return kAnswerNo; }
};

SilentMessages silent_messages;
MessagePort* installed_messages = &silent_messages;

int Answered(int answer) {
  DialogState& dialog = Dialog();
  dialog.DialogResult = static_cast<std::int16_t>(answer);
  dialog.DialogClosed = true;
  return answer;
}

}  // namespace

MessagePort& Messages() { return *installed_messages; }

void SetMessagePort(MessagePort* port) { installed_messages = port ? port : &silent_messages; }

int ShowMessage(int code, ControlHandle owner) {
  // Set before the port runs, so the mode can be read from DialogResult while the message is open;
  // Answered replaces it afterwards.
  Dialog().DialogResult = kAnswerNo;  // message mode
  Dialog().DialogClosed = true;
  const int answer = Messages().ShowMessage(code, owner);
  // Emptied only once the port has returned, since the message shows this list.
  if (code == message_code::kPageNotes) WorkLists().PlainWorkList.clear();
  if (code == message_code::kAbout) WorkLists().SortedWorkList.clear();
  return Answered(answer);
}

int AskQuestion(int code, ControlHandle owner) {
  Dialog().DialogResult = kAnswerYes;  // question mode
  Dialog().DialogClosed = true;
  return Answered(Messages().AskQuestion(code, owner));
}
