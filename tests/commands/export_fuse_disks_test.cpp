// The export run, with the real writers, onto disks of other systems as
// the user meets them: an image file of each mounted through its FUSE
// driver (exFAT through exfat-fuse, also mounted for another user with
// umask 0 as a shared partition in fstab is, FAT through fusefat, NTFS
// through ntfs-3g). None can exchange two names in one step, nor rename
// without replacing; only NTFS links files. An export over an old set
// writes the new set there; held at the step before a name of its set
// takes its file while another program saves a file there, it leaves that
// file whole, never says it replaced it, and puts back the old files as
// they were. Each disk is skipped, saying why, where this machine cannot
// mount it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/replacement/crash_points.h"
#include "base/replacement/hidden_names.h"
#include "base/replacement/replacement_journal.h"
#include "commands/export_run.h"
#include "commands/export_writers.h"
#include "export_fakes.h"
#include "kit/fuse_disk.h"
#include "kit/other_instance.h"
#include "kit/test_files.h"
#include "kit/unprivileged_run.h"
#include "model/export_state.h"
#include "model/format_catalog.h"
#include "services/message_catalog.h"
#include "services/message_test_texts.h"
#include "services/text_keys.h"

namespace fs = std::filesystem;
namespace tk = text_key;
namespace mc = message_code;

namespace export_fuse_disks_test {

constexpr int kExpSet = 2050;  // the design and the colour files beside it
constexpr int kJef = 2055;     // one file
constexpr uid_t kNobody = 65534;
// When the old files were saved: in whole seconds, as FAT keeps a time.
constexpr std::time_t kLongAgo = 1600000000;

struct Disk {
  FuseDiskKind Kind;
  std::optional<FuseDiskOwner> Owner;
};

// The files an export writes, by name, with their bytes.
using FileSet = std::map<std::string, std::string>;

FileSet FilesIn(const fs::path& folder) {
  FileSet files;
  for (const std::string& name : NamesIn(folder)) files[name] = ReadWholeFile(folder / name);
  return files;
}

// What a run showed at its end: its last message's code, then its lines.
std::string ToldAsText(const RecordingMessagePort& port) {
  std::string text = std::to_string(port.Shown.empty() ? 0 : port.Shown.back()) + "\n";
  for (const std::string& line : port.LastLines()) text += line + "\n";
  return text;
}

class ExportFuseDisks : public testing::TestWithParam<Disk> {
 protected:
  ExportFuseDisks() : writers_(BuiltInExportWriters()) { UseExportFolders(source_, exports_); }

  void SetUp() override {
    disk_.emplace(GetParam().Kind, GetParam().Owner);
    if (!disk_->WhyNot().empty()) {
      GTEST_SKIP() << FuseDiskName(GetParam().Kind, GetParam().Owner) << ": " << disk_->WhyNot();
    }
    // Another user exports onto a disk mounted for a third: the journal is
    // in that user's own data folder.
    if (Owner()) {
      ASSERT_TRUE(GiveToUnprivilegedUser(data_.Path()));
    }
    SetReplacementJournalFolder(data_.Path().string());
  }
  void TearDown() override {
    KillAtCrashPoint(-1);
    WatchCrashPoints({});
    SetReplacementJournalFolder("");
  }

  bool Owner() const { return GetParam().Owner.has_value(); }

  // A folder of its own on the disk.
  fs::path FolderOnDisk(const std::string& name) {
    const fs::path folder = disk_->Root() / name;
    fs::create_directory(folder);
    return folder;
  }

  // Exports rose.uxs (a small design) with the code into the folder, a file
  // there replaced: as this user, or as the other one where the disk is
  // mounted for a third.
  void Run(int code, const fs::path& folder) {
    Setting().ExportTo = folder.string();
    Setting().OverWrit = 2;
    FakeSource source(pattern_, {FakeItem{source_.File("rose.uxs"), std::make_shared<const PatternModel>(SmallDesign()),
                                          true, false, {}}});
    FakeView view(code);
    RunFormatChoice(pattern_, source, view);
    StartExportClicked(pattern_, source, view);
  }

  // Runs `work` as the user who exports: this one, or the other one in a
  // process of its own; what it told.
  std::string AsTheExportingUser(const std::function<std::string()>& work) {
    if (!Owner()) return work();
    return RunUnprivileged(work);
  }

  // The set the code writes, as a plain disk holds it.
  FileSet NewSet(int code) {
    TempFolder plain;
    Run(code, plain.Path());
    EXPECT_EQ(ExportRun().ExportedCount, 1);
    return FilesIn(plain.Path());
  }

  // An old set at the names of the new one but the last (which the export
  // adds), each file of another program's bytes.
  static FileSet OldSetOf(const FileSet& set) {
    FileSet old;
    for (const auto& [name, bytes] : set)
      if (old.size() + 1 < set.size() || set.size() == 1) old[name] = "old " + name;
    return old;
  }

  // Writes the files, each saved long ago (in whole seconds, as FAT keeps
  // a time).
  static void Write(const fs::path& folder, const FileSet& files) {
    const struct timespec long_ago[2] = {{kLongAgo, 0}, {kLongAgo, 0}};
    for (const auto& [name, bytes] : files) {
      std::ofstream(folder / name, std::ios::binary) << bytes;
      ASSERT_EQ(::utimensat(AT_FDCWD, (folder / name).c_str(), long_ago, 0), 0) << name;
    }
  }

  ExportStateScope state_;
  ScopedExportWriters writers_;
  TempFolder source_;
  TempFolder exports_;
  TempFolder data_;
  std::optional<FuseDisk> disk_;
  PatternModel& pattern_ = Pattern();
};

// An export over an old set of the design and the files beside it, and of
// one design file, writes the new set: every name holds its new bytes, the
// report names each old file replaced, and nothing hidden stays.
TEST_P(ExportFuseDisks, AnExportOverAnOldSetWritesTheNewSet) {
  for (const int code : {kExpSet, kJef}) {
    SCOPED_TRACE("export code " + std::to_string(code));
    const FileSet fresh = NewSet(code);
    ASSERT_FALSE(fresh.empty());
    const FileSet old = OldSetOf(fresh);
    const fs::path folder = FolderOnDisk("code-" + std::to_string(code));
    Write(folder, old);
    const std::string told = AsTheExportingUser([&] {
      Run(code, folder);
      return ToldAsText(state_.Port);
    });
    EXPECT_EQ(told.substr(0, told.find('\n')), std::to_string(mc::kExportReport)) << told;
    for (const auto& [name, bytes] : old)
      EXPECT_NE(told.find(Echo(tk::kFileReplaced, {Guillemets(name)})), std::string::npos) << name << "\n" << told;
    EXPECT_EQ(FilesIn(folder), fresh);
  }
}

// Held at a step found by a rehearsal on the same disk, while another
// program saves a file at a name of the set (its output's, or the name the
// old set did not have): before a file of the export's is at that name, or
// where the disk takes a copy, while that copy is there still empty. The
// other program's file stays whole, the export says another program saved
// there and never that it replaced the file, every hidden file of ours it
// leaves is named, and the old files it had replaced before are back at
// their names as they were, bytes and time.
TEST_P(ExportFuseDisks, AFileSavedAtANameWhileTheExportIsHeldStays) {
  const struct {
    int Code;
    bool AddedName;  // the name the old set lacks, else the output's
    bool CopyEmpty;  // held with the export's copy at the name, else before
  } cases[] = {{kJef, false, false}, {kExpSet, false, false}, {kExpSet, true, false}, {kJef, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("export code " + std::to_string(c.Code) + (c.AddedName ? ", the added name" : ", the output") +
                 (c.CopyEmpty ? ", its copy there empty" : ""));
    const FileSet fresh = NewSet(c.Code);
    const FileSet old = OldSetOf(fresh);
    const std::string output = "rose." + GetExportExtension(static_cast<std::int16_t>(c.Code));
    ASSERT_EQ(fresh.count(output), 1u);
    std::string saved = output;
    for (const auto& [name, bytes] : fresh)
      if (c.AddedName && old.count(name) == 0) saved = name;
    ASSERT_NE(saved == output, c.AddedName);
    const std::string case_name =
        std::to_string(c.Code) + (c.AddedName ? "-added" : "-output") + (c.CopyEmpty ? "-empty" : "");

    // The rehearsal: the last point passed while the name still holds the
    // old file or nothing, before a file of the export's is there; or the
    // last while it holds the export's copy, empty.
    const fs::path rehearsal = FolderOnDisk("rehearsal-" + case_name);
    Write(rehearsal, old);
    const std::string hold_text = AsTheExportingUser([&] {
      std::int64_t before = -1;
      bool placing = false;
      WatchCrashPoints([&](std::int64_t point) {
        std::error_code error;
        const bool there = fs::exists(fs::symlink_status(rehearsal / saved, error));
        const std::string now = there ? ReadWholeFile(rehearsal / saved) : "";
        if (c.CopyEmpty) {
          if (there && now.empty()) before = point;
          return;
        }
        placing = placing || (there && (old.count(saved) == 0 || now != old.at(saved)));
        if (!placing) before = point;
      });
      KillAtCrashPoint(-1);
      Run(c.Code, rehearsal);
      WatchCrashPoints({});
      const bool written = ExportRun().ExportedCount == 1 && FilesIn(rehearsal) == fresh;
      return std::to_string(written ? before : -1);
    });
    const std::int64_t hold = std::stoll(hold_text);
    // A disk that links files (NTFS) takes no copy.
    if (c.CopyEmpty && hold < 0 && GetParam().Kind == FuseDiskKind::kNtfs) continue;
    ASSERT_GE(hold, 0) << hold_text;

    const fs::path folder = FolderOnDisk("held-" + case_name);
    Write(folder, old);
    TempFolder notes;
    if (Owner()) {
      ASSERT_TRUE(GiveToUnprivilegedUser(notes.Path()));
    }
    const fs::path told_file = notes.Path() / "told";
    const pid_t exporting = StartOtherInstance([&] {
      if (Owner() && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) return;
      StopAtCrashPoint(hold);
      Run(c.Code, folder);
      std::ofstream(told_file, std::ios::binary) << ToldAsText(state_.Port);
    });
    ASSERT_TRUE(WaitUntilStopped(exporting));
    // Saved as an editor saves: a new file renamed over the name.
    const std::string theirs = "the other program's " + saved;
    std::ofstream(folder / (saved + "~"), std::ios::binary) << theirs;
    fs::rename(folder / (saved + "~"), folder / saved);
    const int status = ContinueOtherInstance(exporting);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    EXPECT_EQ(ReadWholeFile(folder / saved), theirs);
    const std::string told = ReadWholeFile(told_file);
    EXPECT_EQ(told.substr(0, told.find('\n')), std::to_string(mc::kExportFailed)) << told;
    EXPECT_NE(told.find(Echo(tk::kNameTakenMeanwhile, {Guillemets((folder / saved).string())})), std::string::npos)
        << told;
    EXPECT_EQ(told.find(Echo(tk::kFileReplaced, {Guillemets(saved)})), std::string::npos) << told;
    // The other names hold their old files again, as they were, or a
    // version the message names; nothing of ours stays unnamed.
    for (const auto& [name, bytes] : FilesIn(folder)) {
      if (name == saved) continue;
      const fs::path path = folder / name;
      const bool named = told.find(Guillemets(path.string())) != std::string::npos;
      if (IsOurHiddenName(name)) {
        EXPECT_TRUE(named) << name << " is not named:\n" << told;
      } else if (!named) {
        EXPECT_EQ(old.count(name) ? old.at(name) : "", bytes) << name << "\n" << told;
        // A disk mounted for a third user lets the one exporting give a
        // file no time: the copy that puts the old file back has its own.
        struct stat info {};
        EXPECT_TRUE(Owner() || (::stat(path.c_str(), &info) == 0 && info.st_mtime == kLongAgo))
            << name << " lost its time";
      }
    }
  }
}

// An export over an old set, and of one design file, killed at each step
// and then started twice: on NTFS, which keeps its file numbers, the folder
// is left as on ext4, wholly old or wholly new with nothing hidden of ours;
// on every disk no old file is left only under a hidden name while its own
// name is free, and each start names every hidden file of ours left.
TEST_P(ExportFuseDisks, AnExportKilledAtEachStepIsSettledOrNamedAtEveryStart) {
  if (Owner()) GTEST_SKIP() << "killed and started as the user the disk is mounted for only";
  for (const int code : {kExpSet, kJef}) {
    const FileSet fresh = NewSet(code);
    const FileSet old = OldSetOf(fresh);
    const fs::path rehearsal = FolderOnDisk("kill-rehearsal-" + std::to_string(code));
    Write(rehearsal, old);
    KillAtCrashPoint(-1);
    Run(code, rehearsal);
    const std::int64_t points = CrashPointsPassed();
    ASSERT_EQ(FilesIn(rehearsal), fresh);
    for (std::int64_t point = 0; point < points; ++point) {
      SCOPED_TRACE(testing::Message() << "export code " << code << " killed at point " << point << " of " << points);
      for (const auto& entry : fs::directory_iterator(data_.Path()))
        if (IsInstanceJournalName(entry.path().filename().string()) && entry.path() != ReplacementJournalPath())
          fs::remove(entry.path());
      const fs::path folder = FolderOnDisk("killed-" + std::to_string(code) + "-" + std::to_string(point));
      Write(folder, old);
      RunAsOtherInstance([&] {
        KillAtCrashPoint(point);
        Run(code, folder);
      });
      for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(testing::Message() << "start " << start);
        const RecoveryReport report = StartAnotherInstance();
        const std::vector<std::string> named = HiddenNamedBy(report);
        const FileSet now = FilesIn(folder);
        for (const auto& [name, bytes] : now) {
          if (!IsOurHiddenName(name)) continue;
          const std::string path = (folder / name).string();
          EXPECT_NE(std::find(named.begin(), named.end(), path), named.end()) << name << " is not named";
          for (const auto& [old_name, old_bytes] : old)
            if (bytes == old_bytes) {
              EXPECT_EQ(now.count(old_name), 1u) << "the old " << old_name << " is only at " << name;
            }
        }
        if (GetParam().Kind == FuseDiskKind::kNtfs) {
          EXPECT_TRUE(now == old || now == fresh) << "left mixed or with hidden files: " << now.size() << " files";
        }
      }
    }
  }
}

std::string DiskTestName(const testing::TestParamInfo<Disk>& info) {
  std::string name = info.param.Kind == FuseDiskKind::kExfat ? "Exfat" : info.param.Kind == FuseDiskKind::kFat ? "Fat" : "Ntfs";
  if (info.param.Owner) name += "OfAnotherUserWithUmask0";
  return name;
}

INSTANTIATE_TEST_SUITE_P(Disks, ExportFuseDisks,
                         testing::Values(Disk{FuseDiskKind::kExfat, std::nullopt},
                                         Disk{FuseDiskKind::kExfat, FuseDiskOwner{4242, 4242, 0}},
                                         Disk{FuseDiskKind::kFat, std::nullopt},
                                         Disk{FuseDiskKind::kNtfs, std::nullopt}),
                         DiskTestName);

}  // namespace export_fuse_disks_test
