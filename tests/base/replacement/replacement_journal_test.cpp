// A set of files replaced together (a design and the files beside it) is
// whole after a crash: the commit is written down in its instance's journal
// before its first rename, and the next start finishes it or undoes it,
// never leaving a new design beside old colours, nor the user's old files
// under hidden names. The start touches only what it can prove the set
// made or kept: a file the user saved since, at a freed name or in place,
// stays byte for byte and is named.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/replacement/crash_points.h"
#include "base/replacement/file_birth.h"
#include "base/replacement/file_identity.h"
#include "base/replacement/journal_records.h"
#include "base/replacement/rename_without_replacing.h"
#include "base/replacement/replacement_journal.h"
#include "base/replacement/replacement_recovery.h"
#include "base/replacement/replacing_file_writer.h"
#include "journal_folder_fixture.h"
#include "kit/other_instance.h"
#include "kit/replaced_sets.h"
#include "kit/test_files.h"
#include "kit/unprivileged_run.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kSetNames = {"shamrockin.exp", "shamrockin.edr", "shamrockin.rgb"};
constexpr const char* kUsersBytes = "the user's";

class ReplacementJournal : public JournalFolderTest {
 protected:
  static bool WriteSet(const fs::path& folder, const std::string& version,
                       const std::vector<std::string>& names = kSetNames) {
    return WriteReplacedSet(folder, version, names);
  }

  // The set's new version written over the old one (none without old
  // files) by another instance, which is killed after `renames` renames.
  static void KillDuringCommit(const fs::path& folder, int renames, bool had_old_files = true,
                               const std::vector<std::string>& names = kSetNames) {
    ASSERT_TRUE(KillDuringSetCommit(folder, renames, had_old_files, names));
  }

  static std::string SetVersion(const fs::path& folder, const std::vector<std::string>& names = kSetNames) {
    return ReplacedSetVersion(folder, names);
  }

  static std::vector<std::string> HiddenFiles(const fs::path& folder) { return HiddenFilesIn(folder); }

  // Another instance's start, after which the set is wholly `version`:
  // nothing named, no hidden file of ours and no ended journal left.
  void ExpectStartLeavesWholly(const fs::path& set, const std::string& version) const {
    const RecoveryReport report = StartAnotherInstance();
    EXPECT_TRUE(report.Left.empty() && report.Unsettled.empty() && report.SetAside.empty());
    EXPECT_EQ(SetVersion(set), version);
    EXPECT_TRUE(HiddenFiles(set).empty()) << testing::PrintToString(HiddenFiles(set));
    EXPECT_TRUE(OtherJournals().empty());
  }

  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  // The journals a start set aside are named by the next start as it named
  // them, with nothing else, and by none once the user removed them.
  static void ExpectSetAsideNamedAtEveryStart(const RecoveryReport& first) {
    const RecoveryReport again = StartAnotherInstance();
    EXPECT_TRUE(again.Left.empty() && again.Unsettled.empty());
    ASSERT_EQ(again.SetAside.size(), first.SetAside.size());
    for (std::size_t i = 0; i < first.SetAside.size(); ++i) {
      const SetAsideJournal& before = first.SetAside[i];
      const SetAsideJournal& now = again.SetAside[i];
      EXPECT_EQ(now.Path, before.Path);
      EXPECT_EQ(now.Trouble, before.Trouble);
      EXPECT_EQ(now.SetAsideAs, before.SetAsideAs);
      std::vector<std::string> files_before = before.Files;
      std::vector<std::string> files_now = now.Files;
      std::sort(files_before.begin(), files_before.end());
      std::sort(files_now.begin(), files_now.end());
      EXPECT_EQ(files_now, files_before);
      EXPECT_EQ(now.Shown.size(), before.Shown.size());
    }
    for (const SetAsideJournal& aside : first.SetAside) fs::remove_all(aside.SetAsideAs);
    const RecoveryReport after = StartAnotherInstance();
    EXPECT_TRUE(after.SetAside.empty() && after.Left.empty() && after.Unsettled.empty());
  }
};

// A crash after each rename of the set: before the start the folder holds
// what the crash left (a mixed set, hidden files); after it the set is
// wholly new, since every new file was still there, and the ended journal
// is gone.
TEST_F(ReplacementJournal, ACommitStoppedAfterEachRenameIsFinishedByTheStart) {
  for (const bool had_old_files : {true, false}) {
    for (int renames = 0; renames <= static_cast<int>(kSetNames.size()); ++renames) {
      SCOPED_TRACE(testing::Message() << "old files " << had_old_files << ", stopped after rename " << renames);
      TempFolder set;
      KillDuringCommit(set.Path(), renames, had_old_files);
      EXPECT_EQ(OpenSets(), 1u);
      if (had_old_files || renames < static_cast<int>(kSetNames.size())) {
        EXPECT_FALSE(HiddenFiles(set.Path()).empty());
      }
      if (renames > 0 && renames < static_cast<int>(kSetNames.size())) {
        EXPECT_EQ(SetVersion(set.Path()), "mixed");
      }

      ExpectStartLeavesWholly(set.Path(), "new");
    }
  }
}

// A new file gone before the start: the set cannot be finished, so it is
// undone, a set that had no old files by removing what the commit made.
TEST_F(ReplacementJournal, ACommitMissingANewFileIsUndoneByTheStart) {
  for (const bool had_old_files : {true, false}) {
    for (int renames = 0; renames < static_cast<int>(kSetNames.size()); ++renames) {
      SCOPED_TRACE(testing::Message() << "old files " << had_old_files << ", stopped after rename " << renames);
      TempFolder set;
      KillDuringCommit(set.Path(), renames, had_old_files);
      std::vector<fs::path> waiting;
      for (const std::string& hidden : HiddenFiles(set.Path()))
        if (hidden.ends_with(".tmp")) waiting.push_back(hidden);
      ASSERT_FALSE(waiting.empty());
      fs::remove(waiting.back());

      const RecoveryReport report = StartAnotherInstance();
      EXPECT_TRUE(report.Left.empty() && report.Unsettled.empty());
      EXPECT_EQ(SetVersion(set.Path()), had_old_files ? "old" : "none");
      EXPECT_TRUE(HiddenFiles(set.Path()).empty()) << testing::PrintToString(HiddenFiles(set.Path()));
      EXPECT_TRUE(OtherJournals().empty());
    }
  }
}

// What the user does with a file of the set after the crash and before the
// start: the freed inode, the same inode edited, or another file.
enum class UsersSave {
  kEditInPlace,   // the same file written over: same inode, other size and time
  kDeleteAndSave, // the file deleted and a new one saved (ext4 gives it the freed inode)
  kSaveOver,      // a new file renamed over the name, as an editor saves
};

void SaveUsersFile(const fs::path& path, UsersSave how) {
  switch (how) {
    case UsersSave::kEditInPlace: {
      const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
      ASSERT_GE(fd, 0) << path;
      ASSERT_EQ(::write(fd, kUsersBytes, 10), 10);
      ::close(fd);
      break;
    }
    case UsersSave::kDeleteAndSave:
      fs::remove(path);
      std::ofstream(path, std::ios::binary) << kUsersBytes;
      break;
    case UsersSave::kSaveOver:
      std::ofstream(path.string() + "-saving", std::ios::binary) << kUsersBytes;
      fs::rename(path.string() + "-saving", path);
      break;
  }
}

// A file the user saved since the crash, at the name of a file the set
// made or kept, is never removed or renamed over, whatever inode it has:
// it stays byte for byte and is named first, with the hidden versions of
// it that stay; the rest of the set is settled.
TEST_F(ReplacementJournal, AFileTheUserSavedSinceIsKeptAndNamed) {
  struct Case {
    const char* what;
    bool had_old_files;
    int renames;          // the set stopped after this many renames
    std::size_t changed;  // the file of the set the user saved
    std::vector<std::size_t> deleted;  // files of the set the user deleted
    const char* others;   // the version the other files end with
    std::size_t hidden_named;  // hidden versions named and left beside it
  };
  const Case cases[] = {
      {"a renamed new file, old files kept: undone", true, 1, 0, {}, "old", 1},
      {"a renamed new file, no old files: undone", false, 1, 0, {}, "none", 0},
      {"half-written files deleted, one saved again: undone", true, 2, 0, {1}, "old", 1},
      {"half-written files deleted, no old files", false, 2, 0, {1}, "none", 0},
      {"an old file not yet replaced: finished", true, 1, 2, {}, "new", 1},
      {"an old file not yet replaced, none renamed: finished", true, 0, 0, {}, "new", 1},
      {"a new file renamed over its kept old one: undone", true, 2, 1, {}, "old", 1},
  };
  for (const UsersSave how : {UsersSave::kEditInPlace, UsersSave::kDeleteAndSave, UsersSave::kSaveOver}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", saved as " << static_cast<int>(how));
      TempFolder set;
      KillDuringCommit(set.Path(), c.renames, c.had_old_files);
      for (const std::size_t gone : c.deleted) fs::remove(set.Path() / kSetNames[gone]);
      const fs::path changed = set.Path() / kSetNames[c.changed];
      SaveUsersFile(changed, how);
      const std::vector<std::string> hidden_before = HiddenFiles(set.Path());

      const RecoveryReport report = StartAnotherInstance();
      EXPECT_EQ(ReadWholeFile(changed), kUsersBytes);
      ASSERT_FALSE(report.Left.empty());
      EXPECT_EQ(report.Left.front(), changed.string());
      EXPECT_EQ(report.Left.size(), 1 + c.hidden_named) << testing::PrintToString(report.Left);
      // Each hidden version named is still there, and none else is.
      std::vector<std::string> named(report.Left.begin() + 1, report.Left.end());
      std::sort(named.begin(), named.end());
      EXPECT_EQ(HiddenFiles(set.Path()), named);
      for (const std::string& hidden : named)
        EXPECT_NE(std::find(hidden_before.begin(), hidden_before.end(), hidden), hidden_before.end()) << hidden;
      std::vector<std::string> others = kSetNames;
      others.erase(others.begin() + static_cast<std::ptrdiff_t>(c.changed));
      EXPECT_EQ(SetVersion(set.Path(), others), c.others);
      EXPECT_TRUE(OtherJournals().empty());
    }
  }
}

// An old file given its kept name (a second link of it) and edited in place
// before the new one took its name: the edit shows under both names, so the
// kept name holds no version of its own and goes; the user's file stays
// byte for byte and is named with the new version beside it, and the rest
// of the set is finished.
TEST_F(ReplacementJournal, AnOldFileEditedInPlaceBesideItsKeptNameIsKeptAndNamed) {
  // The points of a whole set over old files; from the end: the set's end,
  // the folder's sync, three kept names removed, then each file's proof
  // after its exchange, the exchange and its link, last first. The other
  // instance is killed before the first file's exchange, after its link.
  const std::int64_t points = CrashPointsOfAWholeSet(kSetNames, kSetNames);
  ASSERT_GT(points, 0);
  TempFolder set;
  ASSERT_TRUE(WriteSet(set.Path(), "old"));
  RunAsOtherInstance([&] {
    KillAtCrashPoint(points - 13);
    WriteSet(set.Path(), "new");
  });
  const fs::path changed = set.Path() / kSetNames[0];
  ASSERT_EQ(fs::hard_link_count(changed), 2u);
  SaveUsersFile(changed, UsersSave::kEditInPlace);

  const RecoveryReport report = StartAnotherInstance();
  EXPECT_EQ(ReadWholeFile(changed), kUsersBytes);
  EXPECT_EQ(fs::hard_link_count(changed), 1u);
  ASSERT_EQ(report.Left.size(), 2u) << testing::PrintToString(report.Left);
  EXPECT_EQ(report.Left[0], changed.string());
  EXPECT_EQ(HiddenFiles(set.Path()), std::vector<std::string>{report.Left[1]});
  EXPECT_EQ(ReadWholeFile(report.Left[1]), "new " + kSetNames[0]);
  EXPECT_EQ(SetVersion(set.Path(), {kSetNames[1], kSetNames[2]}), "new");
  EXPECT_TRUE(OtherJournals().empty());
}

// Killed between the exchange of its first new file with the file at the
// name and the proof of what came out, where that was a file another
// program had saved there meanwhile: the start gives that file its name
// back and names it with both hidden versions beside it; the rest of the
// set is finished.
TEST_F(ReplacementJournal, AFileAnExchangeTookOutOfItsNameGetsItBack) {
  // The points of a whole set over old files; from the end: the set's end,
  // the folder's sync, three kept names removed, then each file's proof
  // after its exchange, the exchange and its link, last first. Killed at the
  // first file's proof.
  const std::int64_t points = CrashPointsOfAWholeSet(kSetNames, kSetNames);
  ASSERT_GT(points, 0);
  TempFolder set;
  ASSERT_TRUE(WriteSet(set.Path(), "old"));
  RunAsOtherInstance([&] {
    KillAtCrashPoint(points - 12);
    WriteSet(set.Path(), "new");
  });
  const fs::path first = set.Path() / kSetNames[0];
  ASSERT_EQ(ReadWholeFile(first), "new " + kSetNames[0]);
  // What came out under the temporary's name stands for another program's
  // save there.
  std::string out;
  for (const std::string& hidden : HiddenFiles(set.Path()))
    if (hidden.ends_with(".tmp") && ReadWholeFile(hidden) == "old " + kSetNames[0]) out = hidden;
  ASSERT_FALSE(out.empty());
  Write(out + "~", kUsersBytes);
  fs::rename(out + "~", out);

  const RecoveryReport report = StartAnotherInstance();
  EXPECT_EQ(ReadWholeFile(first), kUsersBytes);
  ASSERT_EQ(report.Left.size(), 3u) << testing::PrintToString(report.Left);
  EXPECT_EQ(report.Left[0], first.string());
  std::vector<std::string> versions;
  for (std::size_t i = 1; i < report.Left.size(); ++i) versions.push_back(ReadWholeFile(report.Left[i]));
  std::sort(versions.begin(), versions.end());
  EXPECT_EQ(versions, (std::vector<std::string>{"new " + kSetNames[0], "old " + kSetNames[0]}));
  EXPECT_EQ(SetVersion(set.Path(), {kSetNames[1], kSetNames[2]}), "new");
  EXPECT_TRUE(OtherJournals().empty());
}

// What the start of the earlier version did with an entry: each name it
// was given was acted on. Journals that name files of the user's, whoever
// wrote them, change nothing. No run of ours writes such an entry (it was
// planted, or is damage that still reads as a record), so the journal is
// not removed without a word: it is set aside and named as damaged, with
// the files its entries would replace. The earlier version's journal,
// which proves nothing and is acted on in nothing, goes as before once it
// names no hidden file of ours that is still there.
TEST_F(ReplacementJournal, AnEntryNamingFilesNotOursDoesNothingToThemAndSetsItsJournalAside) {
  TempFolder user;
  Write(user.Path() / "a.txt", "a");
  Write(user.Path() / "b.txt", "b");
  Write(user.Path() / "c.txt", "c");
  const auto proof = [&](const char* name) { return *ProofOfName((user.Path() / name).string()); };
  const std::string a = (user.Path() / "a.txt").string();
  const std::string b = (user.Path() / "b.txt").string();
  const std::string c = (user.Path() / "c.txt").string();
  const std::string fresh = (user.Path() / "new.txt").string();
  const std::string elsewhere = (data_.Path() / ".tolvarenne-abcdef.tmp").string();
  // Entries as a set of files would be, each with a name that is none of
  // ours: finishing would put b.txt at new.txt or a.txt, undoing would
  // remove a.txt or put b.txt over it.
  const std::vector<JournalSetFile> planted = {
      {fresh, b, "", proof("b.txt"), std::nullopt},
      {a, b, c, proof("b.txt"), proof("c.txt")},
      {a, (user.Path() / ".tolvarenne-abcdef.tmp").string(), b, proof("a.txt"), proof("b.txt")},
      {a, elsewhere, "", proof("a.txt"), std::nullopt},
  };
  JournalHead head{ThisInstance(), static_cast<std::uint32_t>(::geteuid())};
  head.Writer.BootId = "a boot long ago";
  std::string bytes = EncodeJournalHead(head);
  std::uint64_t id = 1;
  for (const JournalSetFile& file : planted) bytes += EncodeJournalSetBegins({id++, {file}});
  // Two files of one set with one hidden name, which a commit never gives
  // (each is created for one file alone): finishing would put it at a.txt
  // and remove c.txt.
  const std::string shared = (user.Path() / ".tolvarenne-sh4r3d.tmp").string();
  Write(shared, "one hidden file");
  const std::string kept = (user.Path() / ".tolvarenne-k3pt00.old").string();
  const std::string kept_too = (user.Path() / ".tolvarenne-k3pt01.old").string();
  bytes += EncodeJournalSetBegins({id++,
                                   {{a, shared, kept, *ProofOfName(shared), proof("a.txt")},
                                    {c, shared, kept_too, *ProofOfName(shared), proof("c.txt")}}});
  const fs::path journal = data_.Path() / "Tolvarenne-Pl4nt3.jnl";
  Write(journal, bytes);
  ::chmod(journal.c_str(), 0600);
  // The earlier version's journal naming them, device and inode.
  const auto old_identity = [](const std::string& path) {
    const FileIdentity identity = *IdentityOfName(path);
    return std::to_string(identity.Device) + " " + std::to_string(identity.Inode);
  };
  Write(data_.Path() / "Tolvarenne.jnl", "commit\nfile\t" + fresh + "\t" + b + "\t" + a + "\t" + old_identity(b) +
                                             "\t" + old_identity(a) + "\nend\n");
  ::chmod((data_.Path() / "Tolvarenne.jnl").c_str(), 0600);

  const RecoveryReport report = StartAnotherInstance();
  EXPECT_TRUE(report.Left.empty()) << testing::PrintToString(report.Left);
  EXPECT_TRUE(report.Unsettled.empty()) << testing::PrintToString(report.Unsettled);
  EXPECT_EQ(ReadWholeFile(a), "a");
  EXPECT_EQ(ReadWholeFile(b), "b");
  EXPECT_EQ(ReadWholeFile(c), "c");
  EXPECT_EQ(ReadWholeFile(shared), "one hidden file");
  EXPECT_FALSE(fs::exists(fresh));
  ASSERT_EQ(report.SetAside.size(), 1u);
  EXPECT_EQ(report.SetAside[0].Path, journal.string());
  EXPECT_EQ(report.SetAside[0].Trouble, JournalTrouble::kDamaged);
  EXPECT_EQ(report.SetAside[0].SetAsideAs, journal.string() + ".set-aside");
  std::vector<std::string> named = report.SetAside[0].Files;
  std::sort(named.begin(), named.end());
  EXPECT_EQ(named, (std::vector<std::string>{a, c, fresh}));
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_TRUE(fs::exists(journal.string() + ".set-aside"));
  EXPECT_FALSE(fs::exists(data_.Path() / "Tolvarenne.jnl"));
  ExpectSetAsideNamedAtEveryStart(report);
}

// The earlier version's journal proves nothing (device and inode alone): the
// hidden versions of ours it names that are still there are named at every
// start, and it is kept aside beside them; its lock and its copy go.
TEST_F(ReplacementJournal, TheEarlierJournalIsActedOnInNothingAndItsHiddenFilesAreNamed) {
  TempFolder set;
  Write(set.Path() / "a.exp", "new a.exp");
  Write(set.Path() / ".tolvarenne-q1w2e3.old", "old a.exp");
  Write(set.Path() / ".tolvarenne-a1s2d3.tmp", "new a.edr");
  Write(set.Path() / "a.edr", "old a.edr");
  const std::string folder = set.Path().string() + "/";
  Write(data_.Path() / "Tolvarenne.jnl",
        "commit\nfile\t" + folder + "a.exp\t" + folder + ".tolvarenne-z9x8c7.tmp\t" + folder +
            ".tolvarenne-q1w2e3.old\t1 2\t1 3\nfile\t" + folder + "a.edr\t" + folder + ".tolvarenne-a1s2d3.tmp\t" +
            folder + ".tolvarenne-r4t5y6.old\t1 4\t1 5\nend\n");
  Write(data_.Path() / "Tolvarenne.jnl.lock", "");
  Write(data_.Path() / "Tolvarenne.jnl.new", "commit\n");
  for (const char* name : {"Tolvarenne.jnl", "Tolvarenne.jnl.lock", "Tolvarenne.jnl.new"})
    ::chmod((data_.Path() / name).c_str(), 0600);

  const RecoveryReport report = StartAnotherInstance();
  EXPECT_EQ(report.Unsettled, (std::vector<std::string>{folder + ".tolvarenne-q1w2e3.old", folder + ".tolvarenne-a1s2d3.tmp"}));
  EXPECT_TRUE(report.Left.empty());
  EXPECT_TRUE(report.SetAside.empty());
  EXPECT_EQ(ReadWholeFile(set.Path() / "a.exp"), "new a.exp");
  EXPECT_EQ(ReadWholeFile(set.Path() / "a.edr"), "old a.edr");
  EXPECT_EQ(HiddenFiles(set.Path()).size(), 2u);
  EXPECT_FALSE(fs::exists(data_.Path() / "Tolvarenne.jnl"));
  EXPECT_TRUE(fs::exists(data_.Path() / "Tolvarenne.jnl.set-aside"));
  EXPECT_FALSE(fs::exists(data_.Path() / "Tolvarenne.jnl.lock"));
  EXPECT_FALSE(fs::exists(data_.Path() / "Tolvarenne.jnl.new"));
  const RecoveryReport again = StartAnotherInstance();
  EXPECT_EQ(again.Unsettled, report.Unsettled);
  EXPECT_TRUE(again.Left.empty() && again.SetAside.empty());
  fs::remove(data_.Path() / "Tolvarenne.jnl.set-aside");
  EXPECT_TRUE(StartAnotherInstance().Unsettled.empty());
}

// What is at a journal's name and cannot be a journal of ours is never read
// nor waited on: it is set aside under a name of its own (never removed),
// named at every start, and the next set is written with a journal of its own. The
// name is looked at without following a link (a link to a plain file of
// ours is no journal). Another user's journal is left where it is
// (journal_life_test.cpp).
TEST_F(ReplacementJournal, AJournalThatCannotBeOursIsSetAsideNamedAtEveryStartAndExportsGoOn) {
  struct Case {
    const char* what;
    const char* name;
    JournalTrouble trouble;
  };
  const Case cases[] = {
      {"a link to /dev/zero", "Tolvarenne-L1nk00.jnl", JournalTrouble::kNotPlainFile},
      {"a link to a plain file of ours", "Tolvarenne-L1nk01.jnl", JournalTrouble::kNotPlainFile},
      {"a pipe", "Tolvarenne-P1pe00.jnl", JournalTrouble::kNotPlainFile},
      {"a folder", "Tolvarenne-F0lder.jnl", JournalTrouble::kNotPlainFile},
      {"a file others may write", "Tolvarenne-Gr0up0.jnl", JournalTrouble::kWritableByOthers},
      {"a file larger than a journal", "Tolvarenne-Larg30.jnl", JournalTrouble::kTooLarge},
      {"garbage", "Tolvarenne-Garb4g.jnl", JournalTrouble::kDamaged},
      {"the earlier journal as a pipe", "Tolvarenne.jnl", JournalTrouble::kNotPlainFile},
  };
  TempFolder designs, ours;
  ASSERT_TRUE(WriteSet(designs.Path(), "old"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path journal = data_.Path() / c.name;
    switch (c.trouble) {
      case JournalTrouble::kNotPlainFile:
        if (std::string(c.what).find("plain file") != std::string::npos) {
          // A journal of ours elsewhere: read through the link, it would
          // look like one.
          Write(ours.Path() / c.name, "");
          ::chmod((ours.Path() / c.name).c_str(), 0600);
          fs::create_symlink(ours.Path() / c.name, journal);
        } else if (std::string(c.what).find("link") != std::string::npos) {
          fs::create_symlink("/dev/zero", journal);
        } else if (std::string(c.what).find("pipe") != std::string::npos) {
          ASSERT_EQ(::mkfifo(journal.c_str(), 0600), 0);
        } else {
          fs::create_directory(journal);
        }
        break;
      case JournalTrouble::kAnotherUsers:  // never set aside: see journal_life_test.cpp
        break;
      case JournalTrouble::kWritableByOthers:
        Write(journal, "");
        ::chmod(journal.c_str(), 0666);
        break;
      case JournalTrouble::kTooLarge:
        Write(journal, "");
        ::chmod(journal.c_str(), 0600);
        fs::resize_file(journal, kMaxJournalBytes + 1);
        break;
      case JournalTrouble::kDamaged:
        Write(journal, std::string(3000, 'g'));
        ::chmod(journal.c_str(), 0600);
        break;
    }
    const auto started = std::chrono::steady_clock::now();
    const RecoveryReport report = StartAnotherInstance();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    ASSERT_EQ(report.SetAside.size(), 1u);
    EXPECT_EQ(report.SetAside[0].Path, journal.string());
    EXPECT_EQ(report.SetAside[0].Trouble, c.trouble);
    EXPECT_EQ(report.SetAside[0].SetAsideAs, journal.string() + ".set-aside");
    EXPECT_FALSE(fs::exists(fs::symlink_status(journal)));
    EXPECT_TRUE(fs::exists(fs::symlink_status(journal.string() + ".set-aside")));
    ExpectSetAsideNamedAtEveryStart(report);
    // Exports of sets go on.
    EXPECT_TRUE(WriteSet(designs.Path(), "new"));
    EXPECT_EQ(SetVersion(designs.Path()), "new");
    ASSERT_TRUE(WriteSet(designs.Path(), "old"));
  }
}

// Damage at a journal's head, or in one of its records: every entry that is
// still readable is settled, and the damage is named at every start.
TEST_F(ReplacementJournal, DamageAtTheHeadOrInARecordLeavesLaterEntriesSettled) {
  for (const bool at_head : {true, false}) {
    SCOPED_TRACE(at_head ? "at the head" : "in a temporary's record");
    TempFolder set;
    KillDuringCommit(set.Path(), 1);
    const std::vector<fs::path> journals = OtherJournals();
    ASSERT_EQ(journals.size(), 1u);
    std::string bytes = ReadWholeFile(journals[0]);
    // The head is the first record; a temporary's record follows it.
    const std::size_t head_length = EncodeJournalHead({ThisInstance(), 0}).size();
    bytes.replace(at_head ? 0 : head_length + 20, 8, "garbage!");
    Write(journals[0], bytes);

    const RecoveryReport report = StartAnotherInstance();
    EXPECT_EQ(SetVersion(set.Path()), "new");
    EXPECT_TRUE(HiddenFiles(set.Path()).empty()) << testing::PrintToString(HiddenFiles(set.Path()));
    ASSERT_EQ(report.SetAside.size(), 1u);
    EXPECT_EQ(report.SetAside[0].Trouble, JournalTrouble::kDamaged);
    EXPECT_EQ(report.SetAside[0].SetAsideAs, journals[0].string() + ".set-aside");
    EXPECT_TRUE(report.Left.empty());
    ExpectSetAsideNamedAtEveryStart(report);
  }
}

// The last record cut short, as a stop of the system leaves an append: the
// temporaries the journal knew are removed, the user's old set stays whole,
// and nothing is named.
TEST_F(ReplacementJournal, AnEntryCutShortByAStopOfTheSystemIsNoDamage) {
  TempFolder set;
  KillDuringCommit(set.Path(), 0);
  const std::vector<fs::path> journals = OtherJournals();
  ASSERT_EQ(journals.size(), 1u);
  fs::resize_file(journals[0], fs::file_size(journals[0]) - 5);
  ExpectStartLeavesWholly(set.Path(), "old");
}

// The set's record is synced before its first rename: cut short or
// damaged once renames were done (hidden old versions of ours lie beside
// its files), it was lost to damage, not to a crash. Its temporaries, the
// only new versions left, are not removed, by the start nor by a later
// sweep; the journal is set aside and named with the files it names; the
// next start says nothing.
TEST_F(ReplacementJournal, ASetRecordLostAfterItsRenamesKeepsItsNewVersionsAndIsNamed) {
  // An EXP set over an old one without notes, killed at the rename of its
  // .rgb: a new .exp and .edr, each old one kept beside, the old .rgb, the
  // new .rgb and .txt at their temporary names.
  const std::vector<std::string> old_names = {"shamrockin.exp", "shamrockin.edr", "shamrockin.rgb"};
  const std::vector<std::string> new_names = {"shamrockin.exp", "shamrockin.edr", "shamrockin.rgb", "shamrockin.txt"};
  // Where the set's record lies in the journal: its magic and kind.
  const auto set_record = [](const std::string& bytes) {
    const std::size_t at = bytes.find(std::string("TvJr\x03", 5));
    std::size_t length = 0;
    for (std::size_t i = 0; i < 4; ++i) length |= static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 8 + i])) << (8 * i);
    return std::pair{at, 16 + length};
  };
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    bool all_named;  // its record still names every file of the set, else the first ones
  };
  const Case cases[] = {
      {"cut by 9 bytes", [](std::string& bytes) { bytes.resize(bytes.size() - 9); }, true},
      {"cut in the middle of the set's record",
       [&](std::string& bytes) {
         const auto [at, length] = set_record(bytes);
         bytes.resize(at + length / 2);
       },
       false},
      // In the checksum of the last new version: the names read as they were.
      {"a byte changed in the set's record",
       [&](std::string& bytes) {
         const auto [at, length] = set_record(bytes);
         bytes[at + length - 3] = static_cast<char>(bytes[at + length - 3] ^ 0x5A);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder set;
    ASSERT_TRUE(WriteSet(set.Path(), "old", old_names));
    RunAsOtherInstance([&] {
      StopCommitsAfterRenames(2);
      WriteSet(set.Path(), "new", new_names);
    });
    const std::vector<fs::path> journals = OtherJournals();
    ASSERT_EQ(journals.size(), 1u);
    std::string bytes = ReadWholeFile(journals[0]);
    ASSERT_EQ(set_record(bytes).first + set_record(bytes).second, bytes.size());
    c.damage(bytes);
    Write(journals[0], bytes);
    const std::vector<std::string> hidden = HiddenFiles(set.Path());
    ASSERT_EQ(hidden.size(), 4u);
    std::vector<std::string> before;
    for (const std::string& name : new_names)
      before.push_back(fs::exists(set.Path() / name) ? ReadWholeFile(set.Path() / name) : "none");

    const RecoveryReport report = StartAnotherInstance();
    EXPECT_TRUE(report.Left.empty() && report.Unsettled.empty());
    ASSERT_EQ(report.SetAside.size(), 1u);
    EXPECT_EQ(report.SetAside[0].Trouble, JournalTrouble::kDamaged);
    EXPECT_EQ(report.SetAside[0].SetAsideAs, journals[0].string() + ".set-aside");
    const std::vector<std::string>& named = report.SetAside[0].Files;
    ASSERT_FALSE(named.empty());
    EXPECT_EQ(named.size() == new_names.size(), c.all_named);
    for (std::size_t i = 0; i < named.size() && i < new_names.size(); ++i)
      EXPECT_EQ(named[i], (set.Path() / new_names[i]).string());
    EXPECT_EQ(HiddenFiles(set.Path()), hidden);
    for (std::size_t i = 0; i < new_names.size(); ++i) {
      EXPECT_EQ(fs::exists(set.Path() / new_names[i]) ? ReadWholeFile(set.Path() / new_names[i]) : "none", before[i]);
    }
    // Long after, a write into the folder sweeps its stale temporaries:
    // not these.
    const struct timeval long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
    for (const std::string& file : hidden) ::lutimes(file.c_str(), long_ago);
    SweepStaleTemporaries((set.Path() / ".").string());
    EXPECT_EQ(HiddenFiles(set.Path()), hidden);
    ExpectSetAsideNamedAtEveryStart(report);
  }
}

// A set's record cut inside its own head (no name of it left to read),
// killed as its .rgb was about to take its name: the journal is set aside,
// and what the files show is named as a stopped set on a stick is, each
// file by the version it holds (its temporary's recorded file at its name,
// or the same file as its kept name) and each hidden name with the file
// whose version it holds; the notes' temporary, which nothing ties to a
// name, is only listed. Nothing is touched.
TEST_F(ReplacementJournal, ASetRecordCutInItsHeadIsNamedAsItsFilesShowIt) {
  const std::vector<std::string> old_names = {"shamrockin.exp", "shamrockin.edr", "shamrockin.rgb"};
  const std::vector<std::string> new_names = {"shamrockin.exp", "shamrockin.edr", "shamrockin.rgb", "shamrockin.txt"};
  const std::int64_t points = CrashPointsOfAWholeSet(old_names, new_names);
  ASSERT_GT(points, 0);
  TempFolder set;
  ASSERT_TRUE(WriteSet(set.Path(), "old", old_names));
  // From the end: the set's end, the folder's sync, four names passed after
  // the renames, the .txt's rename, the .rgb's proof after its exchange,
  // then the exchange.
  RunAsOtherInstance([&] {
    KillAtCrashPoint(points - 9);
    WriteSet(set.Path(), "new", new_names);
  });
  const std::vector<fs::path> journals = OtherJournals();
  ASSERT_EQ(journals.size(), 1u);
  std::string bytes = ReadWholeFile(journals[0]);
  const std::size_t at = bytes.find(std::string("TvJr\x03", 5));
  ASSERT_NE(at, std::string::npos);
  bytes.resize(at + 8);
  Write(journals[0], bytes);
  const std::vector<std::string> hidden = HiddenFiles(set.Path());
  ASSERT_EQ(hidden.size(), 5u);
  std::map<std::string, std::string> hidden_holding;  // its text, and the hidden name
  for (const std::string& path : hidden) hidden_holding[ReadWholeFile(path)] = path;

  const RecoveryReport report = StartAnotherInstance();
  ASSERT_EQ(report.SetAside.size(), 1u);
  EXPECT_EQ(report.SetAside[0].Trouble, JournalTrouble::kDamaged);
  std::vector<std::string> listed = report.SetAside[0].Files;
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, hidden);
  const auto shown = [](const StoppedSetFile& file) {
    return file.Path + " holds " + std::to_string(static_cast<int>(file.Holds)) + ", earlier at " + file.EarlierAt +
           ", new at " + file.NewAt;
  };
  const auto in_set = [&](const std::string& name) { return (set.Path() / name).string(); };
  std::vector<std::string> told;
  for (const StoppedSetFile& file : report.SetAside[0].Shown) told.push_back(shown(file));
  EXPECT_EQ(told, (std::vector<std::string>{
                      shown({in_set("shamrockin.exp"), VersionHeld::kNew, hidden_holding["old shamrockin.exp"], ""}),
                      shown({in_set("shamrockin.edr"), VersionHeld::kNew, hidden_holding["old shamrockin.edr"], ""}),
                      shown({in_set("shamrockin.rgb"), VersionHeld::kEarlier, hidden_holding["old shamrockin.rgb"],
                             hidden_holding["new shamrockin.rgb"]}),
                  }));
  EXPECT_EQ(HiddenFiles(set.Path()), hidden);
  EXPECT_EQ(ReadWholeFile(set.Path() / "shamrockin.exp"), "new shamrockin.exp");
  EXPECT_EQ(ReadWholeFile(set.Path() / "shamrockin.rgb"), "old shamrockin.rgb");
  ExpectSetAsideNamedAtEveryStart(report);
}

// A journal of this user's own whose temporary record names a file no run
// makes (not a hidden name of ours): nothing is done to that file, and the
// journal is set aside and named as damaged, not removed without a word.
TEST_F(ReplacementJournal, ATemporaryRecordNamingAFileNotOursSetsTheJournalAside) {
  TempFolder user;
  Write(user.Path() / "notes.txt", "the user's notes");
  JournalHead head{ThisInstance(), static_cast<std::uint32_t>(::geteuid())};
  head.Writer.BootId = "a boot long ago";
  const std::optional<FolderFileSystem> system = FileSystemOfFolder(user.Path().string());
  ASSERT_TRUE(system);
  const std::string notes = (user.Path() / "notes.txt").string();
  const JournalTemporary named{notes, system->Id, 0, static_cast<std::uint32_t>(::geteuid()), false};
  const fs::path journal = data_.Path() / "Tolvarenne-N0t0ur.jnl";
  Write(journal, EncodeJournalHead(head) + EncodeJournalTemporary(named));
  ::chmod(journal.c_str(), 0600);

  const RecoveryReport report = StartAnotherInstance();
  ASSERT_EQ(report.SetAside.size(), 1u);
  EXPECT_EQ(report.SetAside[0].Path, journal.string());
  EXPECT_EQ(report.SetAside[0].Trouble, JournalTrouble::kDamaged);
  EXPECT_EQ(report.SetAside[0].SetAsideAs, journal.string() + ".set-aside");
  EXPECT_TRUE(fs::exists(journal.string() + ".set-aside"));
  EXPECT_EQ(ReadWholeFile(notes), "the user's notes");
  EXPECT_TRUE(report.Left.empty() && report.Unsettled.empty());
}

// A journal of this user's own, its checksums valid, whose copy or
// written-proof records name the user's files: a copy record whose source
// is no hidden name of ours (a design and its copy of the same bytes), or
// whose copy is older than the journal; a written proof of the user's
// design noted for a file at a hidden-looking name, as of its temporary or
// not. No run writes such records: nothing they name is removed or
// replaced, and the journal is set aside and named as damaged, with the
// file each would have changed.
TEST_F(ReplacementJournal, ForgedCopyAndWrittenRecordsChangeNoFileAndSetTheJournalAside) {
  TempFolder user;
  const std::string design = (user.Path() / "rose.dst").string();
  const std::string copy = (user.Path() / "rose copy.dst").string();
  const std::string hidden_copy = (user.Path() / ".tolvarenne-c0py00.tmp").string();
  const std::string hidden = (user.Path() / ".tolvarenne-wr1tt3.tmp").string();
  const auto user_files = [&] {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(user.Path())) files[entry.path().string()] = ReadWholeFile(entry.path());
    return files;
  };
  const auto owner = static_cast<std::uint32_t>(::geteuid());
  const auto noted_copy = [&](const std::string& source, const std::string& target) {
    const std::optional<FileProof> made = ProofOfName(target);
    return EncodeJournalCopy({source, target, made->FileSystem, made->Inode, owner, true});
  };
  const auto noted_written = [&](const std::string& temporary, const std::string& as_made, const std::string& proven) {
    const std::optional<FileProof> made = ProofOfName(as_made);
    FileProof written = *ProofOfName(proven);
    written.Checksum = ChecksumOfName(proven, written);
    return EncodeJournalTemporary({temporary, made->FileSystem, made->Inode, owner, true, std::nullopt}) +
           EncodeJournalWritten(temporary, written);
  };
  struct Case {
    const char* what;
    std::function<std::string()> records;
    std::string named;  // the file the records would have changed
    bool by_birth;      // told from a record of ours only by the file's age
  };
  const Case cases[] = {
      {"a copy of the user's design", [&] { return noted_copy(design, copy); }, copy, false},
      {"a copy older than its journal", [&] { return noted_copy(hidden_copy, copy); }, copy, true},
      {"a written proof of the design as a temporary's", [&] { return noted_written(hidden, design, design); }, design,
       true},
      {"a written proof of the design for another file", [&] { return noted_written(hidden, hidden, design); },
       design, false},
  };
  JournalHead head{ThisInstance(), owner};
  head.Writer.BootId = "a boot long ago";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(design, "the user's design");
    Write(copy, "the user's design");
    Write(hidden_copy, "the user's design");
    Write(hidden, "a file of the user's");
    const std::map<std::string, std::string> before = user_files();
    // The journal is forged since: born later than the files, by the clock
    // files are born by (where the file system keeps no birth, only a
    // record's names tell, and an older copy is not known by its age).
    if (!BirthOfName(hidden)) {
      if (c.by_birth) {
        std::cout << "[ SKIPPED  ] " << c.what << ": the test's folder keeps no birth times\n";
        continue;
      }
    } else {
      const fs::path probe = data_.Path() / "probe";
      for (Write(probe, ""); BirthOfName(probe.string()) <= BirthOfName(hidden); Write(probe, "")) fs::remove(probe);
      fs::remove(probe);
    }
    const fs::path journal = data_.Path() / "Tolvarenne-F0rg3d.jnl";
    Write(journal, EncodeJournalHead(head) + c.records());
    ::chmod(journal.c_str(), 0600);

    const RecoveryReport report = StartAnotherInstance();
    EXPECT_EQ(user_files(), before);
    EXPECT_EQ(report.SetAside.size(), 1u);
    for (const SetAsideJournal& aside : report.SetAside) {
      EXPECT_EQ(aside.Path, journal.string());
      EXPECT_EQ(aside.Trouble, JournalTrouble::kDamaged);
      EXPECT_EQ(aside.SetAsideAs, journal.string() + ".set-aside");
      EXPECT_EQ(aside.Files, std::vector<std::string>{c.named});
    }
    EXPECT_TRUE(report.Left.empty() && report.Unsettled.empty() && report.Removed.empty());
    EXPECT_FALSE(fs::exists(journal));
    fs::remove(journal.string() + ".set-aside");
  }
}

// A set on a stick that is not plugged in at the start: its entry waits in
// the journal of the instance that started, and a later start with the
// folder back finishes it.
TEST_F(ReplacementJournal, AnEntryWhoseFolderIsAbsentWaitsForIt) {
  TempFolder stick;
  const fs::path folder = stick.Path() / "designs";
  const fs::path away = stick.Path() / "unplugged";
  fs::create_directory(folder);
  KillDuringCommit(folder, 1);

  fs::rename(folder, away);
  EXPECT_TRUE(StartAnotherInstance().Left.empty());
  EXPECT_EQ(OpenSets(), 1u);
  EXPECT_EQ(OtherJournals().size(), 1u);
  // Still away at the next start: it waits on.
  EXPECT_TRUE(StartAnotherInstance().Left.empty());
  EXPECT_EQ(OpenSets(), 1u);
  EXPECT_EQ(OtherJournals().size(), 1u);

  fs::rename(away, folder);
  EXPECT_TRUE(StartAnotherInstance().Left.empty());
  EXPECT_EQ(SetVersion(folder), "new");
  EXPECT_TRUE(HiddenFiles(folder).empty());
  EXPECT_TRUE(OtherJournals().empty());
}

// A single file's temporary left by a kill, its folder away at the start:
// nothing waits for it (a folder deleted would keep it in the journals for
// ever); back, the folder's sweep takes it once it is stale.
TEST_F(ReplacementJournal, ATemporaryWhoseFolderIsAwayIsLeftToTheSweep) {
  TempFolder stick;
  const fs::path folder = stick.Path() / "designs";
  const fs::path away = stick.Path() / "unplugged";
  fs::create_directory(folder);
  RunAsOtherInstance([&] {
    ReplacingFileWriter writer((folder / "rose.dst").string());
    writer.Write("half a design");
    ::_exit(0);
  });
  ASSERT_EQ(HiddenFiles(folder).size(), 1u);
  fs::rename(folder, away);
  const RecoveryReport report = StartAnotherInstance();
  EXPECT_TRUE(report.Left.empty() && report.Unsettled.empty() && report.SetAside.empty());
  EXPECT_TRUE(OtherJournals().empty());
  fs::rename(away, folder);
  const std::string left = HiddenFiles(folder).front();
  const struct timeval long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
  ::lutimes(left.c_str(), long_ago);
  SweepStaleTemporaries(folder.string());
  EXPECT_TRUE(HiddenFiles(folder).empty());
}

// The sweep of stale temporaries, of any instance, reads every journal
// without waiting on any: it takes a killed write's file that no journal
// knows, and leaves the new files of a set that waits.
TEST_F(ReplacementJournal, TheSweepLeavesTheFilesAWaitingEntryNeeds) {
  TempFolder stick;
  const fs::path folder = stick.Path() / "designs";
  const fs::path away = stick.Path() / "unplugged";
  fs::create_directory(folder);
  KillDuringCommit(folder, 1);
  fs::rename(folder, away);
  StartAnotherInstance();
  fs::rename(away, folder);
  const std::vector<std::string> waiting = HiddenFiles(folder);
  ASSERT_EQ(waiting.size(), 3u);  // a kept old file and two new ones
  const struct timeval long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
  const fs::path stray = folder / ".tolvarenne-a1B2c3.tmp";
  Write(stray, "a killed write's");
  for (const std::string& file : waiting) ::lutimes(file.c_str(), long_ago);
  ::lutimes(stray.c_str(), long_ago);
  // (Each folder is swept once a run, and this one was when the set was
  // written: another spelling of it is swept again.)
  SweepStaleTemporaries((folder / ".").string());
  EXPECT_FALSE(fs::exists(stray));
  EXPECT_EQ(HiddenFiles(folder), waiting);
}

// A folder that is there but on another file system than the set's (a
// fixed mount point with its stick away, or another stick there): the
// entry waits and nothing there is touched; with its own file system back,
// the set is settled. On its own file system with none of its files left
// (the user cleaned up), the entry goes silently.
TEST_F(ReplacementJournal, AnEntryWaitsWhileAnotherFileSystemIsAtItsFolder) {
  TempFolder mount_point;
  KillDuringCommit(mount_point.Path(), 1);
  const std::vector<std::string> hidden = HiddenFiles(mount_point.Path());
  const std::string folder = mount_point.Path().string();
  const std::optional<FolderFileSystem> real = FileSystemOfFolder(folder);
  ASSERT_TRUE(real);
  AnswerFileSystemOfFolderForTests([folder, real](const std::string& asked) -> std::optional<FolderFileSystem> {
    if (!fs::is_directory(asked)) return std::nullopt;
    if (asked == folder) return FolderFileSystem{{0x5715C2, false}, true};
    return real;
  });
  const RecoveryReport other = StartAnotherInstance();
  AnswerFileSystemOfFolderForTests({});
  EXPECT_TRUE(other.Left.empty() && other.Unsettled.empty());
  EXPECT_EQ(SetVersion(mount_point.Path()), "mixed");
  EXPECT_EQ(HiddenFiles(mount_point.Path()), hidden);
  EXPECT_EQ(OpenSets(), 1u);

  EXPECT_TRUE(StartAnotherInstance().Left.empty());
  EXPECT_EQ(SetVersion(mount_point.Path()), "new");
  EXPECT_TRUE(HiddenFiles(mount_point.Path()).empty());
  EXPECT_EQ(OpenSets(), 0u);

  TempFolder cleaned;
  KillDuringCommit(cleaned.Path(), 1);
  for (const auto& entry : fs::directory_iterator(cleaned.Path())) fs::remove(entry.path());
  const RecoveryReport report = StartAnotherInstance();
  EXPECT_TRUE(report.Left.empty() && report.Unsettled.empty());
  EXPECT_EQ(OpenSets(), 0u);
  EXPECT_TRUE(OtherJournals().empty());
}

// A file system that numbers its files at each mount (FAT, exFAT) proves
// nothing by them: the set is named as it was found, each hidden version
// with the file it belongs to, all left where they are (no name of the set
// is free here), and the entry is carried for the next start to name it
// again.
TEST_F(ReplacementJournal, AnEntryThatCanNeverBeProvenIsNamedAtEveryStart) {
  TempFolder stick;
  KillDuringCommit(stick.Path(), 1);
  const std::vector<std::string> hidden = HiddenFiles(stick.Path());
  ASSERT_FALSE(hidden.empty());
  const std::string folder = stick.Path().string();
  const std::optional<FolderFileSystem> real = FileSystemOfFolder(folder);
  ASSERT_TRUE(real);
  AnswerFileSystemOfFolderForTests([folder, real](const std::string& asked) -> std::optional<FolderFileSystem> {
    if (!fs::is_directory(asked)) return std::nullopt;
    return FolderFileSystem{real->Id, asked != folder};
  });
  const RecoveryReport report = StartAnotherInstance();
  EXPECT_TRUE(report.Unsettled.empty());
  // Stopped after its .exp: what each file holds, and each hidden version
  // with the file it belongs to.
  ASSERT_EQ(report.Unproven.size(), 1u);
  const StoppedSet& found = report.Unproven[0];
  ASSERT_EQ(found.size(), kSetNames.size());
  const std::pair<VersionHeld, const char*> held[] = {
      {VersionHeld::kNew, "old"}, {VersionHeld::kEarlier, "new"}, {VersionHeld::kEarlier, "new"}};
  std::vector<std::string> versions;
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(kSetNames[i]);
    EXPECT_EQ(found[i].Path, (stick.Path() / kSetNames[i]).string());
    EXPECT_EQ(found[i].Holds, held[i].first);
    const std::string& other = held[i].first == VersionHeld::kNew ? found[i].EarlierAt : found[i].NewAt;
    EXPECT_EQ(ReadWholeFile(other), std::string(held[i].second) + " " + kSetNames[i]);
    EXPECT_TRUE((held[i].first == VersionHeld::kNew ? found[i].NewAt : found[i].EarlierAt).empty());
    versions.push_back(other);
  }
  std::sort(versions.begin(), versions.end());
  EXPECT_EQ(versions, hidden);
  EXPECT_EQ(HiddenFiles(stick.Path()), hidden);
  EXPECT_EQ(SetVersion(stick.Path()), "mixed");
  // Carried, to be named again.
  EXPECT_EQ(OpenSets(), 1u);
  const RecoveryReport next = StartAnotherInstance();
  AnswerFileSystemOfFolderForTests({});
  EXPECT_TRUE(next.Unsettled.empty());
  ASSERT_EQ(next.Unproven.size(), 1u);
  ASSERT_EQ(next.Unproven[0].size(), found.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(next.Unproven[0][i].Path, found[i].Path);
    EXPECT_EQ(next.Unproven[0][i].EarlierAt, found[i].EarlierAt);
    EXPECT_EQ(next.Unproven[0][i].NewAt, found[i].NewAt);
  }
}

// In a folder with the sticky bit that is not the user's, a hard link of a
// file that is not the user's could not be removed again: no second name
// is made, the set is refused and nothing of ours stays there.
TEST_F(ReplacementJournal, NoSecondNameThatCouldNotBeRemovedIsMade) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the folder and its files to root";
  TempFolder shared;
  ::chmod(shared.Path().c_str(), 01777);
  for (const std::string& name : kSetNames) {
    Write(shared.Path() / name, "old " + name);
    ::chmod((shared.Path() / name).c_str(), 0666);
  }
  const std::string result = RunUnprivileged([&] {
    SetReplacementJournalFolder("");
    std::vector<std::unique_ptr<ReplacingFileWriter>> writers;
    std::vector<ReplacingFileWriter*> all;
    for (const std::string& name : kSetNames) {
      writers.push_back(std::make_unique<ReplacingFileWriter>((shared.Path() / name).string()));
      writers.back()->Write("new " + name);
      all.push_back(writers.back().get());
    }
    const bool committed = CommitAll(all);
    bool told = false;
    for (const ReplacingFileWriter* writer : all) told = told || writer->TargetProtected();
    return std::string(committed ? "committed" : "refused") + (told ? " protected" : "");
  });
  EXPECT_EQ(result, "refused protected");
  EXPECT_TRUE(HiddenFiles(shared.Path()).empty()) << testing::PrintToString(HiddenFiles(shared.Path()));
  EXPECT_EQ(SetVersion(shared.Path()), "old");
}

// Threads of one instance commit at once: each entry comes and goes whole,
// and a waiting entry of another's crash stays through all of them.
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
          if (!WriteSet(folders[static_cast<std::size_t>(i)]->Path(), (kCommits - 1 - n) % 2 == 0 ? "new" : "old"))
            ++failures[static_cast<std::size_t>(i)];
      });
    }
  }
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(failures[static_cast<std::size_t>(i)], 0);
    EXPECT_EQ(SetVersion(folders[static_cast<std::size_t>(i)]->Path()), "new");
    EXPECT_TRUE(HiddenFiles(folders[static_cast<std::size_t>(i)]->Path()).empty());
  }
  // Nothing under way here: this instance's journal is its head alone.
  const JournalContent own = ReadJournalContent(ReadWholeFile(ReplacementJournalPath()));
  EXPECT_TRUE(own.Head && own.Temporaries.empty() && own.OpenSets.empty() && !own.Damaged);
  EXPECT_EQ(OpenSets(), 1u);
  fs::rename(stick.Path() / "unplugged", folder);
  EXPECT_TRUE(StartAnotherInstance().Left.empty());
  EXPECT_EQ(SetVersion(folder), "new");
  EXPECT_EQ(OpenSets(), 0u);
}

// The renames of the start never replace a file: one that is at the name
// (a link to nothing too) stays, and the renamed file stays where it was;
// so too where the file system takes no RENAME_NOREPLACE (a hard link and
// a removal), and where it has no hard links either: to a free name by a
// copy created there, and to a name only the program gives by a rename
// once the name is seen free.
TEST_F(ReplacementJournal, TheStartsRenamesNeverReplace) {
  struct Case {
    const char* what;
    RenameSeams seams;
  };
  const Case cases[] = {
      {"renames that never replace", {}},
      {"no RENAME_NOREPLACE", {EINVAL, 0}},
      {"neither RENAME_NOREPLACE nor hard links", {EINVAL, EPERM}},
  };
  TempFolder folder;
  const std::string from = folder.File(".tolvarenne-abc123.old");
  const std::string to = folder.File("a.exp");
  for (const Case& c : cases) {
    for (const auto rename : {&RenameWithoutReplacing, &RenameToFreeName, &RenameToOwnFreeName}) {
      SCOPED_TRACE(testing::Message() << c.what << (rename == &RenameToFreeName ? ", to a free name" : "")
                                      << (rename == &RenameToOwnFreeName ? ", to a name of ours" : ""));
      RenameTestSeams() = c.seams;
      // Without either, RenameWithoutReplacing moves nothing and says why.
      const bool can = rename != &RenameWithoutReplacing || c.seams.LinkError == 0;
      const int refused = can ? EEXIST : c.seams.LinkError;
      Write(from, "old");
      Write(to, "the user's");
      errno = 0;
      EXPECT_FALSE(rename(from, to));
      EXPECT_EQ(errno, refused);
      EXPECT_EQ(ReadWholeFile(to), "the user's");
      EXPECT_EQ(ReadWholeFile(from), "old");
      fs::remove(to);
      fs::create_symlink(folder.Path() / "nothing", to);
      errno = 0;
      EXPECT_FALSE(rename(from, to));
      EXPECT_EQ(errno, refused);
      EXPECT_TRUE(fs::is_symlink(to));
      EXPECT_EQ(ReadWholeFile(from), "old");
      fs::remove(to);
      EXPECT_EQ(rename(from, to), can);
      EXPECT_EQ(ReadWholeFile(can ? to : from), "old");
      EXPECT_NE(fs::exists(from), can);
      EXPECT_EQ(fs::exists(to), can);
      fs::remove(to);
      fs::remove(from);
    }
  }
  RenameTestSeams() = {};
}

// Where the file system has neither, the copy that takes the free name is
// the file as it was: its bytes, its modification time to the nanosecond
// and its mode; the source goes.
TEST_F(ReplacementJournal, ACopyTakingAFreeNameKeepsTheFilesBytesTimeAndMode) {
  RenameTestSeams() = {EINVAL, EPERM};
  TempFolder folder;
  const std::string from = folder.File(".tolvarenne-abc123.tmp");
  const std::string to = folder.File("a.exp");
  Write(from, std::string(200000, 'd'));
  ::chmod(from.c_str(), 0640);
  const struct timespec times[2] = {{1700000000, 123456789}, {1700000001, 987654321}};
  ASSERT_EQ(::utimensat(AT_FDCWD, from.c_str(), times, 0), 0);
  const std::optional<FileProof> before = ProofOfName(from);
  std::optional<FileIdentity> copy;
  ASSERT_TRUE(RenameOrCopyToFreeName(from, to, copy));
  ASSERT_TRUE(copy);
  EXPECT_EQ(IdentityOfName(to), copy);
  EXPECT_FALSE(fs::exists(from));
  EXPECT_EQ(ReadWholeFile(to), std::string(200000, 'd'));
  EXPECT_EQ(FileModeOf(to), 0640u);
  const std::optional<FileProof> after = ProofOfName(to);
  ASSERT_TRUE(before && after);
  EXPECT_EQ(after->ModifiedSeconds, 1700000001);
  EXPECT_EQ(after->ModifiedNanoseconds, 987654321u);
  EXPECT_EQ(after->Size, before->Size);
  RenameTestSeams() = {};
}

// A clean end leaves no journal (one that keeps what waits stays: see the
// waiting entries above).
TEST_F(ReplacementJournal, ACleanEndRemovesTheJournal) {
  TempFolder designs;
  ASSERT_TRUE(WriteSet(designs.Path(), "new"));
  const std::string own = ReplacementJournalPath();
  ASSERT_TRUE(fs::exists(own));
  EXPECT_EQ(FileModeOf(own), 0600u);
  SetReplacementJournalFolder(data_.Path().string());
  EXPECT_FALSE(fs::exists(own));
}

}  // namespace
