// What a start does with the copy an ended instance was making when it was
// killed: it removes the copy at a name the user sees only where the record
// is of a copy of ours (its source a hidden name of ours beside it) and the
// name holds a beginning of the source's bytes; anything else stays.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/replacement/crash_points.h"
#include "base/replacement/file_identity.h"
#include "base/replacement/file_rename.h"
#include "base/replacement/hidden_names.h"
#include "base/replacement/rename_without_replacing.h"
#include "journal_folder_fixture.h"
#include "kit/other_instance.h"
#include "kit/replaced_sets.h"

namespace fs = std::filesystem;

namespace journal_copy_test {

struct Case {
  const char* what;
  bool hidden_source;     // the record's source is a hidden name of ours
  const char* copy_text;  // what the copy's name holds, against "whole rose"
  bool removed;
};

class JournalCopy : public JournalFolderTest, public testing::WithParamInterface<Case> {};

TEST_P(JournalCopy, AStartRemovesOnlyAHalfMadeCopyOfOurs) {
  const Case& c = GetParam();
  TempFolder folder;
  const std::string target = folder.File("rose.exp");
  const std::string source = c.hidden_source ? FreshHiddenNameBeside(target, kHiddenTemporarySuffix)
                                             : folder.File("rose.bak");
  std::ofstream(source, std::ios::binary) << "whole rose";
  // Killed while its bytes went in.
  RunAsOtherInstance([&] {
    ASSERT_TRUE(NoteCopyNamed(source, target));
    const int copy = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(copy, 0);
    ASSERT_TRUE(NoteCopyMade(source, target, copy));
    const std::string text = c.copy_text;
    ASSERT_EQ(::write(copy, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    std::raise(SIGKILL);
  });
  StartAnotherInstance();
  EXPECT_EQ(!fs::exists(target), c.removed);
  EXPECT_EQ(ReadWholeFile(source), "whole rose");
}

INSTANTIATE_TEST_SUITE_P(
    Records, JournalCopy,
    testing::Values(Case{"HalfMade", true, "whole", true},
                    // Written into since by another program: not the source's bytes.
                    Case{"ChangedSince", true, "other", false},
                    // A record naming a user's file as its source is none of ours.
                    Case{"SourceNotOurs", false, "whole", false}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

// The file rename command on a disk that renames by a copy (FAT, exFAT) or
// by a link (NTFS through its driver), killed at each of its steps and then
// started: the file is whole at its old name or at its new one, and nothing
// of ours is left. Where file numbers prove nothing (FAT and exFAT through
// FUSE, which have no links), what stays is named at every start.
struct RenameDisk {
  const char* what;
  int link_error;  // 0: the disk links
  bool numbers_last;
};

class KilledRename : public JournalFolderTest, public testing::WithParamInterface<RenameDisk> {
 protected:
  void SetUp() override {
    JournalFolderTest::SetUp();
    RenameTestSeams() = RenameSeams{EINVAL, GetParam().link_error, EINVAL, false};
    const std::optional<FolderFileSystem> real = FileSystemOfFolder(data_.Path().string());
    ASSERT_TRUE(real);
    FolderFileSystem disk = *real;
    disk.StableInodes = GetParam().numbers_last;
    AnswerFileSystemOfFolderForTests([disk](const std::string& folder) -> std::optional<FolderFileSystem> {
      struct stat info {};
      if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
      return disk;
    });
  }
  void TearDown() override {
    AnswerFileSystemOfFolderForTests({});
    RenameTestSeams() = {};
    JournalFolderTest::TearDown();
  }
};

TEST_P(KilledRename, TheStartLeavesTheFileWholeAtOneOfItsNames) {
  const std::string bytes(200000, 'r');
  bool killed = true;
  for (std::int64_t point = 0; killed; ++point) {
    SCOPED_TRACE(testing::Message() << "killed at point " << point);
    ASSERT_LT(point, 100);
    for (const fs::path& journal : OtherJournals()) fs::remove(journal);
    TempFolder folder;
    const fs::path rose = folder.Path() / "rose.dst";
    const fs::path tulip = folder.Path() / "tulip.dst";
    std::ofstream(rose, std::ios::binary) << bytes;
    const int status = RunAsOtherInstance([&] {
      KillAtCrashPoint(point);
      RenameFileSet(rose.string(), "tulip.dst", {});
    });
    killed = WIFSIGNALED(status);
    const RecoveryReport report = StartAnotherInstance();
    EXPECT_TRUE(report.SetAside.empty()) << "the journal is set aside";
    // Whole at its old name, the new one free or (where nothing proves
    // it a copy of ours) named; or at its new name alone.
    const bool at_rose = fs::exists(fs::symlink_status(rose));
    const bool at_tulip = fs::exists(fs::symlink_status(tulip));
    ASSERT_TRUE(at_rose || at_tulip);
    EXPECT_EQ(ReadWholeFile(at_rose ? rose : tulip), bytes);
    const std::vector<std::string> named = HiddenNamedBy(report);
    const auto is_named = [&](const std::string& path) {
      return std::find(named.begin(), named.end(), path) != named.end();
    };
    if (at_rose && at_tulip) {
      EXPECT_FALSE(GetParam().numbers_last) << "the copy is left";
      EXPECT_TRUE(is_named(tulip.string())) << "the copy is not named";
      const std::vector<std::string> again = HiddenNamedBy(StartAnotherInstance());
      EXPECT_NE(std::find(again.begin(), again.end(), tulip.string()), again.end()) << "the copy is named once";
    }
    for (const std::string& hidden : HiddenFilesIn(folder.Path())) {
      EXPECT_FALSE(GetParam().numbers_last) << hidden << " is left";
      EXPECT_TRUE(is_named(hidden)) << hidden << " is not named";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Disks, KilledRename,
                         testing::Values(RenameDisk{"CopyNumbersLast", EPERM, true},
                                         RenameDisk{"LinkNumbersLast", 0, true},
                                         RenameDisk{"CopyNumbersAtMount", EPERM, false}),
                         [](const testing::TestParamInfo<RenameDisk>& info) { return std::string(info.param.what); });

}  // namespace journal_copy_test
