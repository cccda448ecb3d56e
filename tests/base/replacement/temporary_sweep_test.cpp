// The temporary files of a write are the program's own, and the sweep of
// stale ones removes those alone: files of the user that look like
// temporaries survive every write into their folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/replacement/replacing_file_writer.h"
#include "kit/test_files.h"
#include "kit/unprivileged_run.h"

namespace fs = std::filesystem;

namespace {

// Last written long before this run and over an hour ago.
void MakeOld(const fs::path& path) {
  const struct timeval times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::lutimes(path.c_str(), times), 0) << path;
}

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

TEST(TemporarySweep, AWritesTemporaryIsHiddenAndNamedAfterTheProgram) {
  TempFolder dir;
  // A name of 255 bytes still gets a temporary file beside it.
  for (const std::string& name : {std::string("Machine.dst"), std::string(251, 'n') + ".dst"}) {
    ReplacingFileWriter writer(dir.File(name));
    ASSERT_TRUE(writer.IsOpen()) << name.size();
    const std::string temporary = fs::path(writer.TemporaryPath()).filename().string();
    EXPECT_EQ(temporary.rfind(".tolvarenne-", 0), 0u) << temporary;
    EXPECT_EQ(temporary.size(), 22u) << temporary;
    EXPECT_EQ(temporary.substr(18), ".tmp");
    EXPECT_EQ(fs::path(writer.TemporaryPath()).parent_path(), dir.Path());
    writer.Write("x");
    ASSERT_TRUE(writer.Commit());
  }
  EXPECT_EQ(NamesIn(dir.Path()).size(), 2u);
}

TEST(TemporarySweep, OnlyTheProgramsOwnStaleTemporariesGo) {
  TempFolder dir;
  struct Entry {
    const char* name;
    bool old;
    bool swept;
  };
  // Files of the user and of other programs, however much they look like
  // temporaries, and the program's own that are young or not plain files.
  const Entry entries[] = {
      {".tolvarenne-a1B2c3.tmp", true, true},     // ours, left by a killed write
      {".tolvarenne-Zz9yY8.tmp", false, false},   // ours, another instance still writing
      {"notes.tmp-backup", true, false},
      {"design.tmp-second", true, false},
      {"photo.tmp-abc123", true, false},
      {"Machine.dst.tmp-a1B2c3", true, false},    // what older versions named theirs
      {"tolvarenne-a1B2c3.tmp", true, false},     // not hidden
      {".tolvarenne-a1B2c.tmp", true, false},     // five letters
      {".tolvarenne-a1B2c!.tmp", true, false},
      {".tolvarenne-a1B2c3.tmp.bak", true, false},
      {".Tolvarenne-a1B2c3.tmp", true, false},
      {".tolvarenne-a1B2c3.old", true, false},    // an old file kept by a commit
  };
  for (const Entry& e : entries) {
    std::ofstream(dir.Path() / e.name) << "the user's";
    if (e.old) MakeOld(dir.Path() / e.name);
  }
  // A folder and a link of our name, and a file of another user.
  fs::create_directory(dir.Path() / ".tolvarenne-q1w2e3.tmp");
  MakeOld(dir.Path() / ".tolvarenne-q1w2e3.tmp");
  fs::create_symlink(dir.Path() / "notes.tmp-backup", dir.Path() / ".tolvarenne-link01.tmp");
  MakeOld(dir.Path() / ".tolvarenne-link01.tmp");
  const bool root = ::geteuid() == 0;
  if (root) {
    std::ofstream(dir.Path() / ".tolvarenne-other1.tmp") << "x";
    ASSERT_TRUE(GiveToUnprivilegedUser(dir.Path() / ".tolvarenne-other1.tmp"));
    MakeOld(dir.Path() / ".tolvarenne-other1.tmp");
  }

  ASSERT_TRUE(WriteFileReplacing(dir.File("Machine.dst"), "design"));
  // A second write into the folder sweeps nothing more.
  ASSERT_TRUE(WriteFileReplacing(dir.File("Machine.exp"), "design"));

  for (const Entry& e : entries) {
    EXPECT_EQ(fs::exists(dir.Path() / e.name), !e.swept) << e.name;
    if (!e.swept) {
      EXPECT_EQ(ReadWholeFile(dir.Path() / e.name), "the user's") << e.name;
    }
  }
  EXPECT_TRUE(fs::is_directory(dir.Path() / ".tolvarenne-q1w2e3.tmp"));
  EXPECT_TRUE(fs::is_symlink(dir.Path() / ".tolvarenne-link01.tmp"));
  if (root) {
    EXPECT_TRUE(fs::exists(dir.Path() / ".tolvarenne-other1.tmp"));
  }
  EXPECT_EQ(ReadWholeFile(dir.Path() / "Machine.dst"), "design");
}

// CommitAll keeps the old targets under names of ours until every rename is
// done, and leaves none behind.
TEST(TemporarySweep, ACommitOfSeveralFilesLeavesOnlyItsTargets) {
  TempFolder dir;
  ASSERT_TRUE(WriteFileReplacing(dir.File("Machine.dst"), "old design"));
  std::ofstream(dir.Path() / "Machine.dst.old-backup") << "the user's";
  ReplacingFileWriter design(dir.File("Machine.dst"));
  ReplacingFileWriter colours(dir.File("Machine.edr"));
  design.Write("new design");
  colours.Write("colours");
  ReplacingFileWriter* const both[] = {&design, &colours};
  ASSERT_TRUE(CommitAll(both));
  std::vector<std::string> names = NamesIn(dir.Path());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Machine.dst", "Machine.dst.old-backup", "Machine.edr"}));
  EXPECT_EQ(ReadWholeFile(dir.Path() / "Machine.dst"), "new design");
}

}  // namespace
