// The start after a kill, and the file rename, on disks of other systems
// mounted through their FUSE drivers (exFAT through exfat-fuse, FAT through
// fusefat, NTFS through ntfs-3g). NTFS keeps its file numbers on disk, so a
// set stopped there is settled as on ext4; exFAT and FAT number their files
// at each mount, so a start there only gives a file of the user's taken
// aside its free name back, and names the rest at every start. A rename
// held after its link or copy while another program saves at the old name
// keeps that file; one killed leaves the file whole at one of its names. Each disk is skipped, saying why, where this machine
// cannot mount it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/replacement/copy_to_free_name.h"
#include "base/replacement/crash_points.h"
#include "base/replacement/file_identity.h"
#include "base/replacement/file_rename.h"
#include "journal_folder_fixture.h"
#include "kit/fuse_disk.h"
#include "kit/other_instance.h"

namespace fs = std::filesystem;

namespace fuse_disk_start_test {

const std::vector<std::string> kRoses = {"rose.exp", "rose.txt", "rose.edr"};
const std::vector<std::string> kOneRose = {"rose.jef"};

std::string TextAt(const fs::path& path) { return fs::exists(fs::symlink_status(path)) ? ReadWholeFile(path) : ""; }

class FuseDiskStart : public JournalFolderTest, public testing::WithParamInterface<FuseDiskKind> {
 protected:
  void SetUp() override {
    JournalFolderTest::SetUp();
    disk_ = std::make_unique<FuseDisk>(GetParam());
    if (!disk_->WhyNot().empty()) GTEST_SKIP() << FuseDiskName(GetParam()) << ": " << disk_->WhyNot();
  }
  void TearDown() override {
    WatchCrashPoints({});
    JournalFolderTest::TearDown();
    disk_.reset();
  }
  bool KeepsNumbers() const { return GetParam() == FuseDiskKind::kNtfs; }
  fs::path Folder(const std::string& name) const {
    const fs::path folder = disk_->Root() / name;
    fs::create_directory(folder);
    return folder;
  }

  static dev_t DeviceOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_dev : 0;
  }

  // Two starts: on NTFS the files are wholly old or wholly new with no hidden
  // file of ours left; on every disk no old file is only under a hidden name
  // while its own is free, and what stays is named by each start.
  void ExpectSettledOrNamedAtEveryStart(const fs::path& set, const std::vector<std::string>& names) {
    for (int start = 1; start <= 2; ++start) {
      SCOPED_TRACE(testing::Message() << "start " << start);
      const RecoveryReport report = StartAnotherInstance();
      const std::vector<std::string> named = HiddenNamedBy(report);
      const std::vector<std::string> hidden = HiddenFilesIn(set);
      for (const std::string& file : hidden) {
        EXPECT_NE(std::find(named.begin(), named.end(), file), named.end()) << file << " is not named";
        for (const std::string& name : names)
          if (TextAt(file) == "old " + name) {
            EXPECT_TRUE(fs::exists(fs::symlink_status(set / name))) << "the old " << name << " is only at " << file;
          }
      }
      if (!KeepsNumbers()) continue;
      EXPECT_TRUE(hidden.empty());
      const std::string version = ReplacedSetVersion(set, names);
      EXPECT_TRUE(version == "old" || version == "new") << version;
    }
  }

  std::unique_ptr<FuseDisk> disk_;
};

// Whether the disk keeps its file numbers across a mount is its driver's
// doing: NTFS keeps them, exFAT and FAT through FUSE do not.
TEST_P(FuseDiskStart, OnlyNtfsKeepsItsFileNumbers) {
  const std::optional<FolderFileSystem> system = FileSystemOfFolder(Folder("designs").string());
  ASSERT_TRUE(system);
  EXPECT_EQ(system->StableInodes, KeepsNumbers());
}

// A set of three and a single file killed at each step of their commit,
// then started twice.
TEST_P(FuseDiskStart, ACommitKilledAtEachStepIsSettledOrNamedAtEveryStart) {
  for (const std::vector<std::string>* names : {&kRoses, &kOneRose}) {
    const std::int64_t points = CrashPointsOfAWholeSet(*names, *names);
    ASSERT_GT(points, 0);
    for (std::int64_t point = 0; point < points; ++point) {
      SCOPED_TRACE(testing::Message() << names->front() << " killed at point " << point << " of " << points);
      for (const fs::path& journal : OtherJournals()) fs::remove(journal);
      const fs::path set = Folder("set");
      for (const auto& entry : fs::directory_iterator(set)) fs::remove_all(entry.path());
      ASSERT_TRUE(WriteReplacedSet(set, "old", *names));
      RunAsOtherInstance([&] {
        KillAtCrashPoint(point);
        WriteReplacedSet(set, "new", *names);
      });
      ExpectSettledOrNamedAtEveryStart(set, *names);
    }
  }
}

// The same for a single file, the disk unmounted after the kill and mounted
// again under another device number (another disk took its number
// meanwhile): NTFS is known again by what its volume keeps, and settled as
// where it stayed mounted; exFAT and FAT, known by that number only, by the
// hidden names of the set's found there, and named as where they stayed.
TEST_P(FuseDiskStart, ACommitKilledAtEachStepIsSettledAfterTheDiskComesBackUnderAnotherNumber) {
  const std::int64_t points = CrashPointsOfAWholeSet(kOneRose, kOneRose);
  ASSERT_GT(points, 0);
  for (std::int64_t point = 0; point < points; ++point) {
    SCOPED_TRACE(testing::Message() << "killed at point " << point << " of " << points);
    for (const fs::path& journal : OtherJournals()) fs::remove(journal);
    const fs::path set = Folder("single");
    for (const auto& entry : fs::directory_iterator(set)) fs::remove_all(entry.path());
    ASSERT_TRUE(WriteReplacedSet(set, "old", kOneRose));
    RunAsOtherInstance([&] {
      KillAtCrashPoint(point);
      WriteReplacedSet(set, "new", kOneRose);
    });
    const std::optional<FolderFileSystem> before = FileSystemOfFolder(set.string());
    ASSERT_TRUE(before);
    const dev_t device = DeviceOf(set);
    ASSERT_EQ(disk_->RemountUnderAnotherDevice(), "");
    ASSERT_NE(DeviceOf(set), device) << "the disk came back under the number it had";
    const std::optional<FolderFileSystem> after = FileSystemOfFolder(set.string());
    ASSERT_TRUE(after);
    if (KeepsNumbers()) EXPECT_EQ(after->Id, before->Id);
    else EXPECT_TRUE(after->Id != before->Id && after->Id.FromDevice);
    ExpectSettledOrNamedAtEveryStart(set, kOneRose);
  }
}

// A rename held after its link (NTFS) or copy (exFAT, FAT) while another program
// saves at the old name: that file stays there, and the rename says so.
TEST_P(FuseDiskStart, ARenameHeldWhileAFileIsSavedAtTheOldNameKeepsIt) {
  const fs::path folder = Folder("renamed");
  const fs::path rose = folder / "rose.dst";
  std::ofstream(rose, std::ios::binary) << "mine";
  KillAtCrashPoint(-1);
  // Held at the first step after the new name holds the file.
  bool saved = false;
  WatchCrashPoints([&](std::int64_t) {
    if (saved || TextAt(folder / "tulip.dst") != "mine") return;
    saved = true;
    std::ofstream(folder / "rose.new", std::ios::binary) << "other";
    fs::rename(folder / "rose.new", rose);
  });
  std::vector<std::string> left;
  EXPECT_EQ(RenameFileSet(rose.string(), "tulip.dst", {}, nullptr, nullptr, &left), RenameSetResult::kRenamed);
  WatchCrashPoints({});
  ASSERT_TRUE(saved);
  EXPECT_EQ(TextAt(folder / "tulip.dst"), "mine");
  EXPECT_EQ(TextAt(rose), "other");
  EXPECT_EQ(left, std::vector<std::string>{rose.string()});
}

// A rename by its link (NTFS) or copy (exFAT, FAT) killed at each of its
// steps, then started twice: no journal is set aside, and the file is whole
// at its old name or its new one; on NTFS at one of them alone with nothing
// of ours left, elsewhere with what stays named by each start.
TEST_P(FuseDiskStart, ARenameKilledAtEachStepLeavesTheFileWholeAtOneOfItsNames) {
  const std::string bytes(100000, 'r');
  bool killed = true;
  for (std::int64_t point = 0; killed; ++point) {
    SCOPED_TRACE(testing::Message() << "killed at point " << point);
    ASSERT_LT(point, 100);
    for (const fs::path& journal : OtherJournals()) fs::remove(journal);
    const fs::path folder = Folder("killed");
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    const fs::path rose = folder / "rose.dst";
    const fs::path tulip = folder / "tulip.dst";
    std::ofstream(rose, std::ios::binary) << bytes;
    killed = RunAsOtherInstance([&] {
      KillAtCrashPoint(point);
      RenameFileSet(rose.string(), "tulip.dst", {});
    }) != 0;
    for (int start = 1; start <= 2; ++start) {
      SCOPED_TRACE(testing::Message() << "start " << start);
      const RecoveryReport report = StartAnotherInstance();
      EXPECT_TRUE(report.SetAside.empty());
      const bool at_rose = fs::exists(fs::symlink_status(rose));
      const bool at_tulip = fs::exists(fs::symlink_status(tulip));
      ASSERT_TRUE(at_rose || at_tulip);
      EXPECT_EQ(TextAt(at_rose ? rose : tulip), bytes);
      std::vector<std::string> left = HiddenFilesIn(folder);
      if (at_rose && at_tulip) left.push_back(tulip.string());
      if (KeepsNumbers()) EXPECT_TRUE(left.empty()) << testing::PrintToString(left);
      const std::vector<std::string> named = HiddenNamedBy(report);
      for (const std::string& file : left)
        EXPECT_NE(std::find(named.begin(), named.end(), file), named.end()) << file << " is not named";
    }
  }
}

// A copy to a free name held once it is made, and once its bytes are in,
// while another program saves a file at its name: nothing more of the
// copy's goes there (on FAT through fusefat, which writes an open file by
// its name, the copy's bytes, time or mode would go into that file), and
// the copy's source stays.
TEST_P(FuseDiskStart, ACopyHeldWhileAFileIsSavedAtItsNameGivesThatFileNothing) {
  const std::string bytes(100000, 'r');
  for (const std::uintmax_t held_at : {std::uintmax_t{0}, std::uintmax_t{bytes.size()}}) {
    SCOPED_TRACE(testing::Message() << "held with " << held_at << " bytes in");
    const fs::path folder = Folder("copied" + std::to_string(held_at));
    const fs::path source = folder / ".tolvarenne-abc123.tmp";
    const fs::path target = folder / "rose.dst";
    std::ofstream(source, std::ios::binary) << bytes;
    const struct timespec long_ago[2] = {{1600000000, 0}, {1600000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), long_ago, 0), 0);
    KillAtCrashPoint(-1);
    bool saved = false;
    WatchCrashPoints([&](std::int64_t) {
      if (saved || !fs::exists(target) || fs::file_size(target) != held_at) return;
      saved = true;
      std::ofstream(folder / "rose.new", std::ios::binary) << "other";
      fs::rename(folder / "rose.new", target);
    });
    errno = 0;
    EXPECT_FALSE(CopyToFreeName(source.string(), target.string()));
    EXPECT_EQ(errno, EEXIST);
    WatchCrashPoints({});
    ASSERT_TRUE(saved);
    EXPECT_EQ(TextAt(target), "other");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_NE(info.st_mtim.tv_sec, 1600000000);
    EXPECT_EQ(TextAt(source), bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(EachDriver, FuseDiskStart,
                         testing::Values(FuseDiskKind::kExfat, FuseDiskKind::kFat, FuseDiskKind::kNtfs),
                         [](const testing::TestParamInfo<FuseDiskKind>& info) {
                           return info.param == FuseDiskKind::kExfat ? std::string("Exfat")
                                  : info.param == FuseDiskKind::kFat ? std::string("Fat")
                                                                     : std::string("Ntfs");
                         });

}  // namespace fuse_disk_start_test
