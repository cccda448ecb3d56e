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
