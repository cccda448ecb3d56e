// A set of files replaced together (a design and the files beside it) is
// whole after a crash: the commit is written down before its first rename,
// and the next start finishes it or undoes it, never leaving a new design
// beside old colours, nor the user's old files under hidden names.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/replacement_journal.h"
#include "base/replacing_file_writer.h"
#include "kit/test_files.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kSetNames = {"shamrockin.exp", "shamrockin.edr", "shamrockin.rgb"};

// Each test has a journal of its own and commits that run to their end
// unless it stops them.
class ReplacementJournal : public ::testing::Test {
 protected:
  void SetUp() override { SetReplacementJournal(Journal()); }
  void TearDown() override {
    StopCommitsAfterRenames(-1);
    SetReplacementJournal("");
  }
  std::string Journal() const { return data_.File("Tolvarenne.jnl"); }
  bool JournalHoldsEntries() const { return fs::exists(Journal()) && fs::file_size(Journal()) > 0; }

  // Writes the set into the folder (one file per name, each holding the
  // version's text and its name); true when the commit went through.
  static bool WriteSet(const fs::path& folder, const std::string& version,
                       const std::vector<std::string>& names = kSetNames) {
    std::vector<std::unique_ptr<ReplacingFileWriter>> writers;
    std::vector<ReplacingFileWriter*> all;
    for (const std::string& name : names) {
      writers.push_back(std::make_unique<ReplacingFileWriter>((folder / name).string()));
      if (!writers.back()->Write(version + " " + name)) return false;
      all.push_back(writers.back().get());
    }
    return CommitAll(all);
  }

  // The set's new version written over the old one (none without old
  // files), stopped after `renames` renames as a killed program stops.
  static void KillDuringCommit(const fs::path& folder, int renames, bool had_old_files = true) {
    if (had_old_files) ASSERT_TRUE(WriteSet(folder, "old"));
    StopCommitsAfterRenames(renames);
    EXPECT_FALSE(WriteSet(folder, "new"));
    StopCommitsAfterRenames(-1);
  }

  // "old" or "new" when every file of the set holds that version, "none"
  // when no file is there, else "mixed".
  static std::string SetVersion(const fs::path& folder, const std::vector<std::string>& names = kSetNames) {
    std::vector<std::string> versions;
    for (const std::string& name : names) {
      if (!fs::exists(folder / name)) {
        versions.push_back("none");
        continue;
      }
      const std::string text = ReadWholeFile(folder / name);
      versions.push_back(text == "old " + name ? "old" : text == "new " + name ? "new" : "other");
    }
    for (const std::string& version : versions)
      if (version != versions.front()) return "mixed";
    return versions.front();
  }

  static std::vector<std::string> HiddenFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename().string().starts_with(".tolvarenne-")) names.push_back(entry.path().filename());
    return names;
  }

  // The new versions not yet renamed when a commit stopped.
  static std::vector<fs::path> NewFilesNotRenamed(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".tmp") files.push_back(entry.path());
    return files;
  }

  TempFolder data_;
};

// A crash after each rename of the set: before the start the folder holds
// what the crash left (a mixed set, hidden files); after it the set is
// wholly new, since every new file was still there.
TEST_F(ReplacementJournal, ACommitStoppedAfterEachRenameIsFinishedByTheStart) {
  for (const bool had_old_files : {true, false}) {
    for (int renames = 0; renames <= static_cast<int>(kSetNames.size()); ++renames) {
      SCOPED_TRACE(testing::Message() << "old files " << had_old_files << ", stopped after rename " << renames);
      TempFolder set;
      KillDuringCommit(set.Path(), renames, had_old_files);
      EXPECT_TRUE(JournalHoldsEntries());
      if (had_old_files || renames < static_cast<int>(kSetNames.size())) EXPECT_FALSE(HiddenFiles(set.Path()).empty());
      if (renames > 0 && renames < static_cast<int>(kSetNames.size()))
        EXPECT_EQ(SetVersion(set.Path()), "mixed");

      EXPECT_TRUE(RecoverInterruptedReplacements().empty());
      EXPECT_EQ(SetVersion(set.Path()), "new");
      EXPECT_TRUE(HiddenFiles(set.Path()).empty()) << testing::PrintToString(HiddenFiles(set.Path()));
      EXPECT_FALSE(JournalHoldsEntries());
    }
  }
}

// A new file gone before the start (a sweep of another version took it):
// the set cannot be finished, so it is undone, a set that had no old files
// by removing what the commit made.
TEST_F(ReplacementJournal, ACommitMissingANewFileIsUndoneByTheStart) {
  for (const bool had_old_files : {true, false}) {
    for (int renames = 0; renames < static_cast<int>(kSetNames.size()); ++renames) {
      SCOPED_TRACE(testing::Message() << "old files " << had_old_files << ", stopped after rename " << renames);
      TempFolder set;
      KillDuringCommit(set.Path(), renames, had_old_files);
      const std::vector<fs::path> waiting = NewFilesNotRenamed(set.Path());
      ASSERT_FALSE(waiting.empty());
      fs::remove(waiting.back());

      EXPECT_TRUE(RecoverInterruptedReplacements().empty());
      EXPECT_EQ(SetVersion(set.Path()), had_old_files ? "old" : "none");
      EXPECT_TRUE(HiddenFiles(set.Path()).empty()) << testing::PrintToString(HiddenFiles(set.Path()));
      EXPECT_FALSE(JournalHoldsEntries());
    }
  }
}

// A file the user replaced since the crash (another file under its name) is
// left as it is and named, with the hidden version beside it; the rest of
// the set is settled.
TEST_F(ReplacementJournal, AFileTheUserChangedSinceIsLeftAndNamed) {
  struct Case {
    const char* what;
    std::size_t changed;  // the file of the set the user replaced
    const char* others;   // the version the other files end with
    bool named_hidden;    // its hidden version is named too
  };
  // Stopped after the first rename: the first file was renamed, the others
  // were not.
  const Case cases[] = {
      {"a renamed file: the set is undone", 0, "old", true},
      {"a file not yet renamed: the set is finished", 2, "new", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder set;
    KillDuringCommit(set.Path(), 1);
    const fs::path changed = set.Path() / kSetNames[c.changed];
    std::ofstream(set.File("edited")) << "the user's";
    fs::rename(set.File("edited"), changed);

    const std::vector<std::string> left = RecoverInterruptedReplacements();
    EXPECT_EQ(ReadWholeFile(changed), "the user's");
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(left.front(), changed.string());
    EXPECT_EQ(left.size(), c.named_hidden ? 2u : 1u) << testing::PrintToString(left);
    for (const std::string& path : left) EXPECT_TRUE(fs::exists(path)) << path;
    std::vector<std::string> others = kSetNames;
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(c.changed));
    EXPECT_EQ(SetVersion(set.Path(), others), c.others);
    EXPECT_EQ(HiddenFiles(set.Path()).size(), c.named_hidden ? 1u : 0u);
    EXPECT_FALSE(JournalHoldsEntries());
  }
}

// A set on a stick that is not plugged in at the start: its entry waits,
// its new files survive the sweep meanwhile, and a start with the folder
// back finishes it.
TEST_F(ReplacementJournal, AnEntryWhoseFolderIsAbsentWaitsForIt) {
  TempFolder stick;
  const fs::path folder = stick.Path() / "designs";
  const fs::path away = stick.Path() / "unplugged";
  fs::create_directory(folder);
  KillDuringCommit(folder, 1);

  fs::rename(folder, away);
  EXPECT_TRUE(RecoverInterruptedReplacements().empty());
  EXPECT_TRUE(JournalHoldsEntries());
  // Plugged in again during the run: the sweep takes stale temporaries of
  // ours, but not the new files the waiting entry needs.
  fs::rename(away, folder);
  const std::vector<fs::path> waiting = NewFilesNotRenamed(folder);
  ASSERT_EQ(waiting.size(), kSetNames.size() - 1);
  const struct timeval long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
  const fs::path stray = folder / ".tolvarenne-a1B2c3.tmp";
  std::ofstream(stray) << "a killed write's";
  for (const fs::path& file : {waiting.front(), waiting.back(), stray}) ::utimes(file.c_str(), long_ago);
  // (Each folder is swept once a run, and this one was when the set was
  // written: another spelling of it is swept again.)
  SweepStaleTemporaries((folder / ".").string());
  EXPECT_FALSE(fs::exists(stray));
  EXPECT_EQ(NewFilesNotRenamed(folder), waiting);

  EXPECT_TRUE(RecoverInterruptedReplacements().empty());
  EXPECT_EQ(SetVersion(folder), "new");
  EXPECT_TRUE(HiddenFiles(folder).empty());
  EXPECT_FALSE(JournalHoldsEntries());
}

// Several instances commit at once: each entry comes and goes whole, and a
// waiting entry of another's crash stays through all of them.
TEST_F(ReplacementJournal, CommitsAtOnceKeepTheJournalWhole) {
  TempFolder stick;
  const fs::path folder = stick.Path() / "designs";
  fs::create_directory(folder);
  KillDuringCommit(folder, 1, false);
  fs::rename(folder, stick.Path() / "unplugged");

  constexpr int kThreads = 4;
  constexpr int kCommits = 10;
  std::vector<std::unique_ptr<TempFolder>> folders;
  for (int i = 0; i < kThreads; ++i) folders.push_back(std::make_unique<TempFolder>());
  std::vector<int> failures(kThreads, 0);
  {
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&, i] {
        for (int n = 0; n < kCommits; ++n)
          if (!WriteSet(folders[static_cast<std::size_t>(i)]->Path(), (kCommits - 1 - n) % 2 == 0 ? "new" : "old")) ++failures[static_cast<std::size_t>(i)];
      });
    }
  }
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(failures[static_cast<std::size_t>(i)], 0);
    EXPECT_EQ(SetVersion(folders[static_cast<std::size_t>(i)]->Path()), "new");
  }
  fs::rename(stick.Path() / "unplugged", folder);
  EXPECT_TRUE(RecoverInterruptedReplacements().empty());
  EXPECT_EQ(SetVersion(folder), "new");
  EXPECT_FALSE(JournalHoldsEntries());
}

// A journal that is no file of ours (a pipe at its name) is never waited
// on: the start goes on at once, and a set is not replaced without its
// entry, so the user's old set stays whole.
TEST_F(ReplacementJournal, AJournalThatIsAPipeBlocksNothingAndReplacesNothing) {
  const fs::path folder = data_.Path() / "designs";
  fs::create_directories(folder);
  ASSERT_TRUE(WriteSet(folder, "old"));
  ASSERT_EQ(::mkfifo(Journal().c_str(), 0600), 0);
  EXPECT_TRUE(RecoverInterruptedReplacements().empty());
  EXPECT_FALSE(WriteSet(folder, "new"));
  EXPECT_EQ(SetVersion(folder), "old");
  EXPECT_TRUE(HiddenFiles(folder).empty());
  EXPECT_TRUE(fs::is_fifo(Journal()));
}

}  // namespace
