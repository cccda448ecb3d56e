/*
 * Keeps the installed disk-answer port, with a fallback that says yes for every path, and uses it
 * to choose the reason shown when a drive cannot be listed.
 */
#include "services/disk_answers.h"

#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/text_keys.h"

namespace {
class EveryDiskAnswers final : public DiskAnswerPort {
 public:
  bool Answers(const std::string&) override { return true; }
};
EveryDiskAnswers every_disk_answers;
DiskAnswerPort* installed_disk_answers = &every_disk_answers;
}  // namespace

DiskAnswerPort& DiskAnswers() { return *installed_disk_answers; }

void SetDiskAnswerPort(DiskAnswerPort* port) { installed_disk_answers = port ? port : &every_disk_answers; }

void ShowDriveUnreadable(const std::string& root, ControlHandle owner) {
  const std::string reason = DiskAnswers().Answers(root) ? "" : GetText(text_key::kReasonDiskNotAnswering);
  // Both figures are overwritten on each call, so none from an earlier message stays in them.
  MessageGlobals().MessageFigures = {reason, ""};
  ShowMessage(message_code::kDriveUnreadable, owner);
}
