#include "services/data_folder_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/home_account.h"
#include "base/path_helpers.h"
#include "base/replacement/replacing_file_writer.h"
#include "base/text_fields.h"
#include "model/main_state.h"
#include "services/language_texts.h"
#include "services/system_reasons.h"
#include "services/text_keys.h"

DataFileTrouble DataFileRefusal(const std::string& path, const LinkEnd& end, bool replacing) {
  namespace tk = text_key;
  DataFileTrouble refusal{path, 0, end.Path, 0};
  if (end.Error != 0) {
    // Links that cannot be followed (a loop, a folder on the way this user
    // may not search) are no missing file: the start says so as for a pipe.
    return {path, tk::kSettingsLinkNotFollowed, "", end.Error};
  }
  if (end.Exists && !S_ISREG(end.Info.st_mode)) {
    refusal.ReasonKey = end.Linked ? tk::kSettingsLinkToNoFile : tk::kSettingsNotAFile;
    return refusal;
  }
  if (!replacing || (!end.Exists && !end.Linked)) return refusal;
  // Whose the data is: the user the file work is done as (the home's
  // account, for root started with that home).
  const uid_t owner = FileSystemUser();
  if (end.Linked && end.Exists && end.Info.st_uid != owner) {
    refusal.ReasonKey = tk::kSettingsLinkToOthersFile;
  } else if (end.Linked && !end.Exists && !IsFolderOfUser(FolderHolding(end.Path), owner)) {
    refusal.ReasonKey = tk::kSettingsLinkFolderNotOwn;
  } else if (!end.Linked && end.Info.st_uid != owner && end.Info.st_uid != 0) {
    refusal.ReasonKey = tk::kSettingsOtherUsersFile;
    refusal.Detail = UserName(end.Info.st_uid);
  }
  return refusal;
}

bool IsRefused(const DataFileTrouble& trouble) { return trouble.ReasonKey != 0 || trouble.Error != 0; }

bool ReplaceDataFile(const std::string& path, std::string_view bytes, DataFileTrouble* trouble) {
  // Root started with another account's home follows the links, judges and
  // writes as that account: what the account may not write (a folder of
  // root's swapped in on the way after the judgement) the system refuses.
  const ActingForPath acting(path);
  if (!acting.Ok()) {
    if (trouble != nullptr) *trouble = {path, 0, "", EPERM};
    return false;
  }
  const LinkEnd end = FollowLinks(path);
  DataFileTrouble refusal = DataFileRefusal(path, end, true);
  if (!IsRefused(refusal)) {
    ClearReplacingWriteError();
    // At the link's end the judgement above has proven the file this
    // user's; a plain file of root's at the name is one a start as root
    // with this home left, in a folder of this user's.
    if (WriteFileReplacing(end.Path, bytes, kPlainFileMode, RootsFile::kOursInOurFolder)) return true;
    // A file the writer may not replace gave no errno of its own.
    const int error = LastReplacingWriteError();
    refusal = {end.Path, 0, "", error != 0 ? error : EACCES};
    // Another program saved a file at the name since the writer found the
    // old one there: that file stays.
    if (error == EEXIST) refusal.ReasonKey = text_key::kSettingsSavedMeanwhile;
    // The data folder is missing because the start could not make it (a
    // home on a read-only disk), not because it has gone: its reason then.
    const MainWindowState& main = MainState();
    if (error == ENOENT && !end.Linked && main.DataFolderError != 0 && !FolderExists(main.DataFolder))
      refusal = {path, text_key::kSettingsFolderNotMade, main.DataFolder, main.DataFolderError};
  }
  if (trouble != nullptr) *trouble = refusal;
  return false;
}

std::string DataFileTroubleReason(const DataFileTrouble& trouble) {
  if (trouble.ReasonKey == 0) return SystemErrorReason(trouble.Error);
  if (trouble.ReasonKey == text_key::kSettingsNotAFile || trouble.ReasonKey == text_key::kSettingsSavedMeanwhile)
    return GetText(trouble.ReasonKey);
  if (trouble.ReasonKey == text_key::kSettingsLinkNotFollowed)
    return GetText(trouble.ReasonKey, SystemErrorReason(trouble.Error));
  if (trouble.ReasonKey == text_key::kSettingsFolderNotMade)
    return GetText(trouble.ReasonKey, QuoteText(trouble.Detail, true), FolderErrorReason(trouble.Error));
  if (trouble.ReasonKey == text_key::kSettingsOtherUsersFile) return GetText(trouble.ReasonKey, trouble.Detail);
  return GetText(trouble.ReasonKey, QuoteText(trouble.Detail, true));
}
