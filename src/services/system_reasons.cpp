#include "services/system_reasons.h"

#include <cerrno>

#include "services/language_texts.h"
#include "services/text_keys.h"

std::string SystemErrorReason(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return GetText(text_key::kReasonPermissionDenied);
    case ENOENT:
    case ENOTDIR: return GetText(text_key::kReasonGone);
    default: return GetText(text_key::kReasonSystemError);
  }
}

std::string WriteFailureReason(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return GetText(text_key::kNoSpaceLeft);
    case EACCES:
    case EPERM: return GetText(text_key::kWriteNotPermitted);
    case EROFS: return GetText(text_key::kReadOnlyDrive);
    default: return {};
  }
}

std::string WithWriteFailureReason(std::string text, int error) {
  const std::string reason = WriteFailureReason(error);
  return reason.empty() ? text : text + " " + reason;
}
