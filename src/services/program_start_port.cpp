/*
 * Holds the one port through which other programs are started, and words the refusal to start one
 * as the worked-for account. Both wordings take the account's name and the system's reason for the
 * error code.
 */
#include "services/program_start_port.h"

#include "base/home_account.h"
#include "base/text_fields.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/system_reasons.h"
#include "services/text_keys.h"

namespace {
class NoStartPort : public ProgramStartPort {
 public:
  DetachedOutcome StartDetached(const std::string&, const std::vector<std::string>&) override { return {}; }
};
NoStartPort no_start_port;
ProgramStartPort* installed_program_start = &no_start_port;
}  // namespace

ProgramStartPort& ProgramStarter() { return *installed_program_start; }

void SetProgramStartPort(ProgramStartPort* port) { installed_program_start = port ? port : &no_start_port; }

void ShowNotStartedAsAccount(const std::string& program, int error) {
  MessageState& message = MessageGlobals();
  // The message is composed from this shared state, so the program, account and reason must be in
  // place before ShowMessage is called.
  message.MessageArgument = program;
  message.MessageFigures = {WorkedForAccount().Name, SystemErrorReason(error)};
  ShowMessage(message_code::kProgramNotStartedAsAccount);
}

std::string NotStartedAsAccountReason(int error) {
  return GetText(text_key::kReasonNotStartedAsAccount, QuoteText(WorkedForAccount().Name, true),
                 SystemErrorReason(error));
}
