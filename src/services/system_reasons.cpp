/*
 * Finds the reason for an errno value in a fixed table of language texts and falls back to the
 * system's wording for numbers it lacks. The folder form changes one case, then delegates.
 */
#include "services/system_reasons.h"

#include <cerrno>
#include <cstring>

#include "services/language_texts.h"
#include "services/text_keys.h"

namespace {

struct ReasonRow {
  int Error;
  text_key::Key Text;
};

constexpr ReasonRow kReasons[] = {
    {ENOSPC, text_key::kNoSpaceLeft},
    {EDQUOT, text_key::kReasonQuotaUsedUp},
    {EACCES, text_key::kReasonPermissionDenied},
    {EPERM, text_key::kReasonPermissionDenied},
    {EROFS, text_key::kReadOnlyDrive},
    {ENOENT, text_key::kReasonGone},
    {ENOTDIR, text_key::kReasonGone},
    {EFBIG, text_key::kReasonFileTooLarge},
    {EIO, text_key::kReasonDiskError},
    {ENAMETOOLONG, text_key::kReasonNameTooLong},
    {EXDEV, text_key::kReasonOtherDisk},
};

// The system's text, begun in lower case unless its first word is an
// abbreviation, so that it reads on after a colon.
std::string SystemsOwnText(int error) {
  char buffer[256] = {};
  // The GNU strerror_r may return a static string and leave the buffer unused, so the returned
  // pointer is what counts.
  std::string text = ::strerror_r(error, buffer, sizeof buffer);
  // Two letters decide: "Too many" becomes "too many", while a start in two capitals stays.
  if (text.size() > 1 && text[0] >= 'A' && text[0] <= 'Z' && text[1] >= 'a' && text[1] <= 'z')
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

}  // namespace

std::string SystemErrorReason(int error) {
  if (error == 0) return {};
  for (const ReasonRow& row : kReasons)
    if (row.Error == error) return GetText(row.Text);
  return SystemsOwnText(error);
}

std::string FolderErrorReason(int error) {
  return error == ENAMETOOLONG ? GetText(text_key::kReasonFolderPathTooLong) : SystemErrorReason(error);
}
