// The program killed at any step of a write leaves nothing of ours once the
// next start has run; no instance waits on another, even one stopped in
// the middle of a set; and a set of N files costs at most N + 2 syncs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/replacement/crash_points.h"
#include "base/replacement/file_move.h"
#include "base/replacement/file_sync.h"
#include "base/replacement/rename_without_replacing.h"
#include "base/replacement/replacement_journal.h"
#include "base/replacement/replacement_recovery.h"
#include "base/replacement/replacing_file_writer.h"
#include "kit/other_instance.h"
#include "kit/replaced_sets.h"
#include "kit/test_files.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

class ReplacementCrash : public ::testing::Test {
 protected:
  void SetUp() override { SetReplacementJournalFolder(data_.Path().string()); }
  void TearDown() override {
    KillAtCrashPoint(-1);
    SetReplacementJournalFolder("");
  }

  static std::vector<std::string> SetNames(std::size_t count) {
    const std::vector<std::string> all = {"rose.exp", "rose.edr", "rose.rgb", "rose.txt"};
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count)};
  }

  static bool WriteSet(const fs::path& folder, const std::string& version, const std::vector<std::string>& names) {
    return WriteReplacedSet(folder, version, names);
  }

  static std::string SetVersion(const fs::path& folder, const std::vector<std::string>& names) {
    return ReplacedSetVersion(folder, names);
  }

  static std::vector<std::string> Hidden(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename().string().starts_with(".")) names.push_back(entry.path().filename().string());
    return names;
  }

  std::vector<std::string> OtherJournals() const {
    std::vector<std::string> journals;
    for (const auto& entry : fs::directory_iterator(data_.Path()))
      if (entry.path() != ReplacementJournalPath()) journals.push_back(entry.path().filename().string());
    return journals;
  }

  TempFolder data_;
};

// Killed before each step of a write (each temporary made, each record of
// the journal, each sync, link, rename and removal) of a set of files over
// old ones, of a new set, and of a single file: the next start leaves the
// set wholly old or wholly new and no hidden file of ours, and no journal
// but those of live instances.
TEST_F(ReplacementCrash, AKillAtAnyPointLeavesNothingOfOursAfterTheNextStart) {
  struct Case {
    const char* what;
    std::size_t files;
    bool had_old_files;
  };
  const Case cases[] = {
      {"three files over old ones", 3, true},
      {"three new files", 3, false},
      {"one file over an old one", 1, true},
      {"one new file", 1, false},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> names = SetNames(c.files);
    bool finished = false;
    for (std::int64_t point = 0; !finished; ++point) {
      SCOPED_TRACE(testing::Message() << c.what << ", killed at point " << point);
      ASSERT_LT(point, 100);
      TempFolder set;
      if (c.had_old_files) {
        ASSERT_TRUE(WriteSet(set.Path(), "old", names));
      }
      const int status = RunAsOtherInstance([&] {
        KillAtCrashPoint(point);
        WriteSet(set.Path(), "new", names);
      });
      finished = WIFEXITED(status);
      if (!finished) {
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
      }
      const RecoveryReport report = StartAnotherInstance();
      EXPECT_TRUE(report.Left.empty() && report.Unsettled.empty() && report.SetAside.empty());
      const std::string version = SetVersion(set.Path(), names);
      EXPECT_TRUE(version == "new" || version == (c.had_old_files ? "old" : "none")) << version;
      if (finished) {
        EXPECT_EQ(version, "new");
      }
      EXPECT_TRUE(Hidden(set.Path()).empty()) << testing::PrintToString(Hidden(set.Path()));
      EXPECT_TRUE(OtherJournals().empty()) << testing::PrintToString(OtherJournals());
    }
  }
}

// A single file killed between the exchange that gave it its name and the
// proof of what came out: before the next start the user edits the file at
// the name where it is (same inode, size and time). The start does not take
// that file for the new version the kill left: it stays with the user's
// edit, and the old version under the hidden name stays too, named.
TEST_F(ReplacementCrash, AFileEditedAfterAKillBetweenExchangeAndProofIsNeverTakenBack) {
  const std::vector<std::string> names = SetNames(1);
  const fs::path target = names.front();
  bool found = false;
  for (std::int64_t point = 0; point < 100 && !found; ++point) {
    SCOPED_TRACE(testing::Message() << "killed at point " << point);
    TempFolder set;
    ASSERT_TRUE(WriteSet(set.Path(), "old", names));
    const int status = RunAsOtherInstance([&] {
      KillAtCrashPoint(point);
      WriteSet(set.Path(), "new", names);
    });
    if (WIFEXITED(status)) break;
    const std::vector<std::string> hidden = Hidden(set.Path());
    if (ReadWholeFile(set.Path() / target) != "new " + target.string() || hidden.size() != 1 ||
        ReadWholeFile(set.Path() / hidden.front()) != "old " + target.string())
      continue;
    found = true;
    // Edited where it is, within its size and keeping its time, as a tool
    // that restores the time does.
    const fs::path at = set.Path() / target;
    struct stat before {};
    ASSERT_EQ(::stat(at.c_str(), &before), 0);
    {
      std::fstream edit(at, std::ios::in | std::ios::out | std::ios::binary);
      edit << "NEW";
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, at.c_str(), times, 0), 0);
    const RecoveryReport report = StartAnotherInstance();
    EXPECT_EQ(ReadWholeFile(at), "NEW " + target.string());
    ASSERT_EQ(Hidden(set.Path()), hidden);
    EXPECT_EQ(ReadWholeFile(set.Path() / hidden.front()), "old " + target.string());
    EXPECT_EQ(report.Unsettled, std::vector<std::string>{(set.Path() / hidden.front()).string()});
  }
  EXPECT_TRUE(found) << "no point left the new file at its name and the old one hidden";
}

// The same on a disk with neither an exchange of names nor a rename that
// never replaces nor hard links (exFAT, FAT through FUSE), where each
// version takes its name by a copy created there: killed at any step (a
// copy made and not yet noted, cut short, whole with its source still
// there), the next start knows its copies from the journal and leaves the
// set wholly old or wholly new, with no hidden file of ours and nothing to
// name.
TEST_F(ReplacementCrash, OnADiskWithoutExchangeOrLinksAKillLeavesTheSetWhole) {
  RenameTestSeams() = RenameSeams{EINVAL, EPERM, EINVAL};
  const std::vector<std::string> names = SetNames(4);
  for (const bool had_old_files : {true, false}) {
    bool finished = false;
    for (std::int64_t point = 0; !finished; ++point) {
      SCOPED_TRACE(testing::Message() << (had_old_files ? "over old files" : "new files") << ", killed at point "
                                      << point);
      ASSERT_LT(point, 200);
      TempFolder set;
      if (had_old_files) {
        ASSERT_TRUE(WriteSet(set.Path(), "old", names));
      }
      const int status = RunAsOtherInstance([&] {
        KillAtCrashPoint(point);
        WriteSet(set.Path(), "new", names);
      });
      finished = WIFEXITED(status);
      const RecoveryReport report = StartAnotherInstance();
      EXPECT_TRUE(report.Left.empty() && report.Unsettled.empty() && report.SetAside.empty())
          << testing::PrintToString(report.Left);
      const std::string version = SetVersion(set.Path(), names);
      EXPECT_TRUE(version == "new" || version == (had_old_files ? "old" : "none")) << version;
      if (finished) {
        EXPECT_EQ(version, "new");
      }
      EXPECT_TRUE(Hidden(set.Path()).empty()) << testing::PrintToString(Hidden(set.Path()));
      EXPECT_TRUE(OtherJournals().empty()) << testing::PrintToString(OtherJournals());
    }
  }
  RenameTestSeams() = {};
}

// A printed document moved into the documents folder across file systems:
// killed while it is copied there, the copy's hidden file goes at the next
// start.
TEST_F(ReplacementCrash, AMoveKilledWhileItCopiesLeavesNothingAfterTheNextStart) {
  FileMoveTestSeams().LinkError = EXDEV;  // another file system
  bool finished = false;
  for (std::int64_t point = 0; !finished; ++point) {
    SCOPED_TRACE(point);
    ASSERT_LT(point, 20);
    TempFolder work, documents;
    std::ofstream(work.Path() / "rose-print.pdf") << std::string(100000, 'p');
    const int status = RunAsOtherInstance([&] {
      KillAtCrashPoint(point);
      MoveFileToFreeName(work.File("rose-print.pdf"), documents.Path().string());
    });
    finished = WIFEXITED(status);
    StartAnotherInstance();
    EXPECT_TRUE(Hidden(documents.Path()).empty()) << testing::PrintToString(Hidden(documents.Path()));
    if (finished) {
      EXPECT_EQ(ReadWholeFile(documents.Path() / "rose-print.pdf"), std::string(100000, 'p'));
    }
  }
  FileMoveTestSeams().LinkError = 0;
}

// Another instance stopped in the middle of a set (a debugger, a write hung
// on a dead stick) holds its journal: a start and a set of this instance
// finish within a second, as does a single file into a folder holding a
// stale temporary; the stopped one's set is left alone until it has ended,
// and then settled.
TEST_F(ReplacementCrash, NoInstanceWaitsOnAnotherStoppedInTheMiddleOfASet) {
  const std::vector<std::string> names = SetNames(3);
  TempFolder stopped_set, own_set, single;
  ASSERT_TRUE(WriteSet(stopped_set.Path(), "old", names));
  // The points of a whole set over old files, counted here; the other
  // instance stops at the one before its second file takes its name (its
  // first renamed, its second's old file given its kept name): from the end,
  // the set's end, the folder's sync, three kept names removed, the third
  // file's proof after its exchange, the exchange and its link, then the
  // second's proof and its exchange.
  const std::int64_t points = CrashPointsOfAWholeSet(names, names);
  ASSERT_GT(points, 12);
  const pid_t other = StartOtherInstance([&] {
    StopAtCrashPoint(points - 10);
    WriteSet(stopped_set.Path(), "new", names);
  });
  ASSERT_TRUE(WaitUntilStopped(other));
  ASSERT_EQ(SetVersion(stopped_set.Path(), names), "mixed");
  const std::vector<std::string> hidden = Hidden(stopped_set.Path());

  const Clock::time_point start = Clock::now();
  const RecoveryReport report = StartAnotherInstance();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
  EXPECT_TRUE(report.Left.empty() && report.SetAside.empty());
  EXPECT_EQ(SetVersion(stopped_set.Path(), names), "mixed");
  EXPECT_EQ(Hidden(stopped_set.Path()), hidden);
  EXPECT_EQ(OtherJournals().size(), 1u);

  const Clock::time_point own = Clock::now();
  EXPECT_TRUE(WriteSet(own_set.Path(), "new", names));
  EXPECT_LT(Clock::now() - own, std::chrono::seconds(1));

  const fs::path stale = single.Path() / ".tolvarenne-St4l3x.tmp";
  std::ofstream(stale) << "a killed write's";
  const struct timeval long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
  ::lutimes(stale.c_str(), long_ago);
  const Clock::time_point one = Clock::now();
  EXPECT_TRUE(WriteFileReplacing(single.File("rose.dst"), "design"));
  EXPECT_LT(Clock::now() - one, std::chrono::seconds(1));
  EXPECT_FALSE(fs::exists(stale));

  EndOtherInstance(other);
  EXPECT_TRUE(StartAnotherInstance().Left.empty());
  EXPECT_EQ(SetVersion(stopped_set.Path(), names), "new");
  EXPECT_TRUE(Hidden(stopped_set.Path()).empty()) << testing::PrintToString(Hidden(stopped_set.Path()));
  EXPECT_TRUE(OtherJournals().empty());
}

// Each new file synced, the set's entry synced once, its folder synced
// once: the journal costs two syncs a set, however many files it has (its
// own file made once at its first need, outside the count).
TEST_F(ReplacementCrash, ASetOfNFilesCostsAtMostNPlusTwoSyncs) {
  TempFolder folder;
  ASSERT_TRUE(WriteSet(folder.Path(), "old", SetNames(2)));
  for (std::size_t files = 1; files <= 4; ++files) {
    for (const bool over_old : {false, true}) {
      SCOPED_TRACE(testing::Message() << files << " files, over old ones " << over_old);
      TempFolder set;
      if (over_old) {
        ASSERT_TRUE(WriteSet(set.Path(), "old", SetNames(files)));
      }
      const std::int64_t before = SyncsSoFar();
      ASSERT_TRUE(WriteSet(set.Path(), "new", SetNames(files)));
      const std::int64_t syncs = SyncsSoFar() - before;
      EXPECT_LE(syncs, static_cast<std::int64_t>(files == 1 ? 1 : files + 2));
      EXPECT_GE(syncs, static_cast<std::int64_t>(files));
    }
  }
}

}  // namespace
