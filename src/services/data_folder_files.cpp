#include "services/data_folder_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/path_helpers.h"
#include "base/replacement/replacing_file_writer.h"
#include "base/text_fields.h"
#include "services/language_texts.h"
#include "services/system_reasons.h"
#include "services/text_keys.h"

namespace {

// The owner and group of the folder holding a file; this user's when they
// cannot be told (the folder is not there, and nothing is replaced in it
// anyway).
struct FolderOwner {
  uid_t User;
  gid_t Group;
};

FolderOwner OwnerOfFolderHolding(const std::string& path) {
  struct stat info {};
  if (::stat(FolderHolding(path).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return {::geteuid(), ::getegid()};
  return {info.st_uid, info.st_gid};
}

}  // namespace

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
  // Whose the data is: the owner of the data folder, not who runs the
  // program (root started with the user's home).
  const uid_t owner = OwnerOfFolderHolding(path).User;
  if (end.Linked && end.Exists && end.Info.st_uid != owner) {
    refusal.ReasonKey = tk::kSettingsLinkToOthersFile;
  } else if (end.Linked && !end.Exists && !IsFolderOfUser(FolderHolding(end.Path), owner)) {
    refusal.ReasonKey = tk::kSettingsLinkFolderNotOwn;
  } else if (!end.Linked && end.Info.st_uid != ::geteuid() && end.Info.st_uid != owner && end.Info.st_uid != 0) {
    refusal.ReasonKey = tk::kSettingsOtherUsersFile;
    refusal.Detail = UserName(end.Info.st_uid);
  }
  return refusal;
}

bool IsRefused(const DataFileTrouble& trouble) { return trouble.ReasonKey != 0 || trouble.Error != 0; }

bool ReplaceDataFile(const std::string& path, std::string_view bytes, DataFileTrouble* trouble) {
  const LinkEnd end = FollowLinks(path);
  DataFileTrouble refusal = DataFileRefusal(path, end, true);
  if (!IsRefused(refusal)) {
    ClearReplacingWriteError();
    // A file of root's reached through a link is never the user's own.
    const RootsFile roots = end.Linked ? RootsFile::kProtected : RootsFile::kOursInOurFolder;
    // Root started with the folder owner's home saves the owner's files as
    // theirs.
    const FolderOwner owner = OwnerOfFolderHolding(path);
    ReplacingFileWriter writer(end.Path, kPlainFileMode, roots);
    if (writer.IsOpen() && writer.GiveTo(owner.User, owner.Group) && writer.Write(bytes) && writer.Commit())
      return true;
    // A file the writer may not replace gave no errno of its own.
    const int error = LastReplacingWriteError();
    refusal = {end.Path, 0, "", error != 0 ? error : EACCES};
  }
  if (trouble != nullptr) *trouble = refusal;
  return false;
}

std::string DataFileTroubleReason(const DataFileTrouble& trouble) {
  if (trouble.ReasonKey == 0) return SystemErrorReason(trouble.Error);
  if (trouble.ReasonKey == text_key::kSettingsNotAFile) return GetText(trouble.ReasonKey);
  if (trouble.ReasonKey == text_key::kSettingsLinkNotFollowed)
    return GetText(trouble.ReasonKey, SystemErrorReason(trouble.Error));
  if (trouble.ReasonKey == text_key::kSettingsOtherUsersFile) return GetText(trouble.ReasonKey, trouble.Detail);
  return GetText(trouble.ReasonKey, QuoteText(trouble.Detail, true));
}
