#include "services/system_reasons.h"

#include <cerrno>
#include <cstdint>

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

std::string WithWriteFailureReason(std::string text, int error) {
  std::uint16_t reason = 0;
  switch (error) {
    case ENOSPC:
    case EDQUOT: reason = text_key::kNoSpaceLeft; break;
    case EACCES:
    case EPERM: reason = text_key::kWriteNotPermitted; break;
    case EROFS: reason = text_key::kReadOnlyDrive; break;
    default: return text;
  }
  return text + " " + GetText(reason);
}
