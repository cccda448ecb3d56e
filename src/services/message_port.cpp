#include "services/message_port.h"

namespace {

class SilentMessages final : public MessagePort {
 public:
  int ShowMessage(int, const std::vector<std::string>&) override { return kAnswerNo; }
  int AskQuestion(int, const std::vector<std::string>&) override { return kAnswerNo; }
};

SilentMessages silent_messages;
MessagePort* installed_messages = &silent_messages;

}  // namespace

MessagePort& Messages() { return *installed_messages; }

void SetMessagePort(MessagePort* port) { installed_messages = port ? port : &silent_messages; }
