/*
 * Renames a file and its companions inside one folder as a single change. RenameFileSet turns the
 * request into a list of steps, checks the target of each step, and only then lets DoStep move the
 * files in order. When a step fails, the ones done before it are undone last first, and the errno
 * of the failed step picks the result. The renames share one list of places where another
 * program's file stayed behind.
 */
#include "base/replacement/file_rename.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/ascii_case.h"
#include "base/file_helpers.h"
#include "base/path_helpers.h"
#include "base/replacement/rename_without_replacing.h"
#include "base/utf8_characters.h"

namespace fs = std::filesystem;

namespace {

// Compares the directory entries themselves: lstat does not follow a link, so a link and its
// target are two files. On a case-blind mount "rose.pes" and "Rose.pes" give the same device and
// inode. False when either cannot be read.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

struct Step {
  std::string From;
  std::string To;
  bool ThroughTemporary = false;  // the target is the file itself (case-blind mount)
};

// A rename to a free name; a file another program saved at the old name
// meanwhile stays, and where it stays is added to `left`.
bool RenameNoting(const std::string& from, const std::string& to, std::vector<std::string>& left) {
  std::optional<FileIdentity> copy;
  std::string stayed;
  const bool renamed = RenameOrCopyToFreeName(from, to, copy, &stayed);
  // Noted before the result is returned, so a file that stayed is told even when the rename
  // failed.
  if (!stayed.empty()) left.push_back(stayed);
  return renamed;
}

bool DoStep(const Step& step, std::vector<std::string>& left) {
  if (!step.ThroughTemporary) return RenameNoting(step.From, step.To, left);
  // The target already leads to this file, so a rename that refuses taken names could not go there
  // directly. The file first leaves for a name such as "rose.pes.rename-4711-0", which frees the
  // target.
  for (int n = 0; n < 100; ++n) {
    const std::string temporary = step.From + ".rename-" + std::to_string(::getpid()) + "-" + std::to_string(n);
    if (SomethingAt(temporary)) continue;
    if (!RenameNoting(step.From, temporary, left)) return false;
    if (RenameNoting(temporary, step.To, left)) return true;
    // The second half failed: the file goes back to its old name instead of staying under the
    // temporary one.
    RenameNoting(temporary, step.From, left);
    return false;
  }
  return false;
}

// The flag is kept with the names swapped, because on a case-blind mount the old name leads to the
// file as well.
void UndoStep(const Step& step, std::vector<std::string>& left) {
  Step back{step.To, step.From, step.ThroughTemporary};
  DoStep(back, left);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Cuts at the last dot: "rose.v2.pes" gives "rose.v2", and ".pes" gives "".
std::string WithoutExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string Inside(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string WithoutCase(std::string_view name) {
  std::string folded;
  for (std::string_view character : SplitCharacters(name)) folded += LowerCharacter(character);
  return folded;
}

// Another file of the folder whose name differs from the target's only in
// letter case: copied to a mount that ignores case (a memory stick, a
// Windows share), one would replace the other. The file renamed itself is
// no other; "" when there is none.
std::string CaseTwinOf(const Step& step) {
  const std::string folder = FolderHolding(step.To);
  const std::string wanted = WithoutCase(NameOf(step.To));
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string path = Inside(folder, it->path().filename().string());
    // The exact target is left to the caller's own check. With "ROSE.PES" in the folder, renaming
    // "a.pes" to "Rose.pes" finds it here, while renaming "ROSE.PES" itself does not.
    if (path != step.To && WithoutCase(NameOf(path)) == wanted && !SameFile(path, step.From)) return path;
  }
  return "";
}

}  // namespace

std::string FindCompanionFile(const std::string& path, const std::string& extension) {
  const std::string folder = FolderHolding(path);
  const std::string own = NameOf(path);
  const std::string wanted = WithoutExtension(own) + extension;
  // The exact name first, then any spelling of it.
  const std::string exact = Inside(folder, wanted);
  // A file is not its own companion: "rose.edr" asked for ".edr" must not find itself.
  if (wanted != own && SomethingAt(exact)) return exact;
  const std::string lower = ToLowerAscii(wanted);
  std::error_code error;
  std::string found;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name == own || ToLowerAscii(name) != lower) continue;
    // Of several spellings the first in byte order wins, "ROSE.EDR" before "rose.edr", so the
    // answer does not hang on the order in which the folder is listed.
    if (found.empty() || name < NameOf(found)) found = Inside(folder, name);
  }
  return found;
}

RenameSetResult RenameFileSet(const std::string& path, const std::string& new_name,
                              const std::vector<std::string>& companion_extensions, std::string* taken,
                              int* error, std::vector<std::string>* left) {
  std::vector<std::string> stayed;
  // Told whatever the outcome.
  struct Tell {
    std::vector<std::string>& From;
    std::vector<std::string>* To;
    // Runs at every return, and while `stayed` still exists, since `tell` is declared after it.
    // The caller's list is replaced, not added to.
    ~Tell() {
      if (To != nullptr) *To = std::move(From);
    }
  } tell{stayed, left};
  auto failed = [error](int why) {
    if (error) *error = why;
    return RenameSetResult::kFailed;
  };
  // A slash would lead out of the folder, and a NUL would cut the path short where it is passed to
  // the system.
  if (new_name.empty() || new_name == "." || new_name == ".." || new_name.find('/') != std::string::npos ||
      new_name.find('\0') != std::string::npos)
    return failed(EINVAL);
  const std::string folder = FolderHolding(path);
  std::vector<Step> steps;
  steps.push_back({path, Inside(folder, new_name), false});
  const std::string new_stem = WithoutExtension(new_name);
  for (const std::string& extension : companion_extensions) {
    const std::string companion = FindCompanionFile(path, extension);
    if (companion.empty()) continue;
    const std::string target = Inside(folder, new_stem + extension);
    // Renaming "rose.pes" to "rose.dst" leaves "rose.edr" where it is; as a step with equal names
    // it would make the whole set fail below.
    if (target == companion) continue;
    steps.push_back({companion, target, false});
  }
  // Every target is checked before anything moves.
  for (Step& step : steps) {
    if (step.From == step.To) return failed(EINVAL);
    const bool there = SomethingAt(step.To);
    std::string in_the_way = there && !SameFile(step.From, step.To) ? step.To : CaseTwinOf(step);
    if (!in_the_way.empty()) {
      if (taken) *taken = std::move(in_the_way);
      return RenameSetResult::kTargetExists;
    }
    // Something at the target can here only be the file itself, as anything else has returned
    // above.
    step.ThroughTemporary = there;
  }
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (DoStep(steps[i], stayed)) continue;
    // Kept now, because the undoing makes system calls that may change errno.
    const int why = errno;
    // Runs from i - 1 down to 0: when step 2 fails, step 1 is undone and then step 0.
    for (std::size_t j = i; j-- > 0;) UndoStep(steps[j], stayed);
    // The name was free when checked and was taken since, so the caller is told the same as if the
    // check had found it.
    if (why != EEXIST) return failed(why);
    if (taken) *taken = steps[i].To;
    return RenameSetResult::kTargetExists;
  }
  return RenameSetResult::kRenamed;
}
