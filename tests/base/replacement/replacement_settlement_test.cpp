// What the start proves before it touches a file a stopped set made or
// kept, and what it tells: a file whose time says only its second is proven
// by the checksum of its bytes, one whose time differs in its nanoseconds
// is not the one seen, a hidden name in another folder than its target is
// never acted on; a set whose folder is gone is named once and then waits
// silently; a set not made whole is told with what the start put in place.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/home_account.h"
#include "base/replacement/file_identity.h"
#include "base/replacement/journal_records.h"
#include "base/replacement/replacement_journal.h"
#include "base/replacement/replacement_recovery.h"
#include "base/replacement/replacing_file_writer.h"
#include "journal_folder_fixture.h"
#include "kit/first_layout_journal.h"
#include "kit/other_instance.h"
#include "kit/replaced_sets.h"
#include "kit/started_with_home.h"
#include "kit/test_files.h"
#include "kit/unprivileged_run.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kRoseNames = {"rose.10o", "rose.edr", "rose.rgb"};
// A second long past, as a file system keeping whole seconds gives times.
constexpr std::time_t kWholeSecond = 1700000000;

void SetFileTimeTo(const fs::path& path, std::time_t seconds, long nanoseconds) {
  const struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

struct timespec FileTimeOf(const fs::path& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mtim;
}

// The user's save over the file itself: the same inode, the bytes given.
void RewriteFileInPlace(const fs::path& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

void WriteSettlementFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The file a set not made whole names first: the user's.
std::string FirstNamed(const RecoveryReport& report) { return report.Left.empty() ? "" : report.Left.front(); }

// One of the set's new versions still at its hidden name goes (as a crash
// of the system may lose it): the set can only be undone.
void RemoveANewFile(const fs::path& folder) {
  std::vector<std::string> waiting = HiddenFilesIn(folder);
  std::erase_if(waiting, [](const std::string& path) { return !path.ends_with(".tmp"); });
  ASSERT_FALSE(waiting.empty());
  fs::remove(waiting.front());
}

class ReplacementSettlement : public JournalFolderTest {
 protected:

  // The set's new version written over its old one by another instance,
  // which is killed after `renames` renames. With whole seconds, every
  // file of both versions has a time of whole seconds when the set is
  // planned, as a file system that keeps no finer time gives it.
  static void KillDuringCommit(const fs::path& folder, int renames, bool whole_seconds = false,
                               const std::vector<std::string>& names = kRoseNames, bool last_is_new = false) {
    ASSERT_TRUE(WriteReplacedSet(folder, "old", {names.begin(), names.end() - (last_is_new ? 1 : 0)}));
    if (whole_seconds)
      for (const std::string& name : names)
        if (fs::exists(folder / name)) SetFileTimeTo(folder / name, kWholeSecond, 0);
    RunAsOtherInstance([&] {
      std::vector<std::unique_ptr<ReplacingFileWriter>> writers;
      std::vector<ReplacingFileWriter*> all;
      for (const std::string& name : names) {
        writers.push_back(std::make_unique<ReplacingFileWriter>((folder / name).string()));
        writers.back()->Write("new " + name);
        writers.back()->Finish();
        if (whole_seconds) SetFileTimeTo(writers.back()->TemporaryPath(), kWholeSecond + 1, 0);
        all.push_back(writers.back().get());
      }
      StopCommitsAfterRenames(renames);
      CommitAll(all);
    });
  }

  // The journal of an ended instance holding these records after its head.
  void LeaveJournalHolding(const std::string& records) const {
    RunAsOtherInstance([&] {
      NoteTemporaryNamed((data_.Path() / ".tolvarenne-n0th1n.tmp").string());  // makes its journal
      const int fd = ::open(ReplacementJournalPath().c_str(), O_WRONLY | O_APPEND);
      if (fd >= 0 && ::write(fd, records.data(), records.size()) == static_cast<ssize_t>(records.size())) ::fsync(fd);
    });
  }
};

// On a file system that keeps whole seconds, the user's edit in place with
// the same length within the second of the program's write shows the same
// inode, size and time: the checksum of the bytes tells it, and it stays,
// byte for byte, named with the versions of ours beside it.
TEST_F(ReplacementSettlement, AnEditOfTheSameLengthWithinTheSecondIsKeptWhereTimesAreWholeSeconds) {
  struct Case {
    const char* what;
    std::size_t edited;         // the file of the set the user edits
    bool new_file_gone;         // a new file gone before the start: the set is undone
    std::vector<std::string> others;  // what the other files hold after the start
  };
  const Case cases[] = {
      // The set undone: the new design, edited, would go and its old one
      // come back over it.
      {"the new design edited, the set undone", 0, true, {"old rose.edr", "old rose.rgb"}},
      // The set finished: the old colours, edited, would be taken for the
      // old ones and replaced.
      {"an old file not yet replaced edited, the set finished", 2, false, {"new rose.10o", "new rose.edr"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder set;
    KillDuringCommit(set.Path(), 1, true);
    if (c.new_file_gone) RemoveANewFile(set.Path());
    const fs::path edited = set.Path() / kRoseNames[c.edited];
    const std::string before = ReadWholeFile(edited);
    const struct timespec time = FileTimeOf(edited);
    ASSERT_EQ(time.tv_nsec, 0);
    std::string users = before;
    users[0] = static_cast<char>(std::toupper(users[0]));  // "New rose.10o", "Old rose.rgb"
    RewriteFileInPlace(edited, users);
    SetFileTimeTo(edited, time.tv_sec, 0);

    const RecoveryReport report = StartAnotherInstance();
    EXPECT_EQ(ReadWholeFile(edited), users);
    EXPECT_EQ(FirstNamed(report), edited.string());
    std::vector<std::string> others;
    for (std::size_t i = 0; i < kRoseNames.size(); ++i)
      if (i != c.edited) others.push_back(ReadWholeFile(set.Path() / kRoseNames[i]));
    EXPECT_EQ(others, c.others);
  }
}

// Where times are whole seconds, a set stopped halfway and left alone is
// still made whole: its new files are proven by the checksums of the bytes
// written, its old ones by the checksums read when the set was planned.
TEST_F(ReplacementSettlement, ASetStoppedWhereTimesAreWholeSecondsIsStillMadeWhole) {
  TempFolder set;
  KillDuringCommit(set.Path(), 1, true);
  EXPECT_EQ(ReplacedSetVersion(set.Path(), kRoseNames), "mixed");
  const RecoveryReport report = StartAnotherInstance();
  EXPECT_TRUE(report.Left.empty() && report.Unsettled.empty()) << testing::PrintToString(report.Left);
  EXPECT_EQ(ReplacedSetVersion(set.Path(), kRoseNames), "new");
  EXPECT_TRUE(HiddenFilesIn(set.Path()).empty());
}

// A journal of the landed version proves without checksums: where a
// proof's time is whole seconds it proves nothing, and nothing is touched
// by it (the new file is neither removed nor renamed over); where its time
// has nanoseconds, it proves what it proved, and the set is settled.
TEST_F(ReplacementSettlement, AJournalWithoutChecksumsActsOnlyOnTimesFinerThanASecond) {
  for (const bool whole_seconds : {true, false}) {
    SCOPED_TRACE(whole_seconds ? "whole seconds" : "nanoseconds");
    TempFolder set;
    const fs::path target = set.Path() / "rose.10o";
    const fs::path kept = set.Path() / ".tolvarenne-k3pt0l.old";
    const fs::path companion = set.Path() / "rose.edr";
    WriteSettlementFile(target, "new rose.10o");
    WriteSettlementFile(kept, "old rose.10o");
    WriteSettlementFile(companion, "old rose.edr");
    if (whole_seconds)
      for (const fs::path& file : {target, kept, companion}) SetFileTimeTo(file, kWholeSecond, 0);
    // The design renamed, its companion's new version gone: undone.
    JournalSet planted{1, {{target.string(), (set.Path() / ".tolvarenne-k3pt0l.tmp").string(), kept.string(),
                            *ProofOfName(target.string()), ProofOfName(kept.string())},
                           {companion.string(), (set.Path() / ".tolvarenne-g0neab.tmp").string(),
                            (set.Path() / ".tolvarenne-g0neab.old").string(), *ProofOfName(companion.string()),
                            ProofOfName(companion.string())}}};
    planted.Files[1].New.Size = 12345;
    LeaveJournalHolding(FirstLayoutSetRecord(planted));

    const RecoveryReport report = StartAnotherInstance();
    if (whole_seconds) {
      EXPECT_EQ(ReadWholeFile(target), "new rose.10o");
      EXPECT_EQ(ReadWholeFile(kept), "old rose.10o");
      EXPECT_EQ(report.Left, (std::vector<std::string>{target.string(), kept.string(), companion.string()}));
    } else {
      EXPECT_EQ(ReadWholeFile(target), "old rose.10o");
      EXPECT_TRUE(report.Left.empty());
    }
    EXPECT_EQ(ReadWholeFile(companion), "old rose.edr");
    EXPECT_EQ(OpenSets(), 0u);
  }
}

// The proof's time is to the nanosecond: a file of the set rewritten with
// its own bytes and its time moved within the same second is not the file
// seen before, and stays, named.
TEST_F(ReplacementSettlement, AFileWhoseTimeMovedOnlyWithinItsSecondIsNotTheOneSeen) {
  struct Case {
    const char* what;
    std::size_t touched;
    bool new_file_gone;
  };
  const Case cases[] = {
      {"the renamed new design, the set undone", 0, true},
      {"an old file not yet replaced, the set finished", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder set;
    KillDuringCommit(set.Path(), 1);
    if (c.new_file_gone) RemoveANewFile(set.Path());
    const fs::path touched = set.Path() / kRoseNames[c.touched];
    const std::string bytes = ReadWholeFile(touched);
    struct timespec time = FileTimeOf(touched);
    RewriteFileInPlace(touched, bytes);
    SetFileTimeTo(touched, time.tv_sec, time.tv_nsec == 999999999 ? time.tv_nsec - 1 : time.tv_nsec + 1);

    const RecoveryReport report = StartAnotherInstance();
    EXPECT_EQ(ReadWholeFile(touched), bytes);
    EXPECT_EQ(FirstNamed(report), touched.string());
  }
}

// Only a hidden name of ours in its target's own folder is ever acted on:
// an entry whose hidden version lies in another folder (another set's, a
// folder the user keeps) moves nothing from there, whether the set would
// be finished (its new version renamed to the target) or undone (its old
// one put back). No commit of ours writes such an entry: its journal is set
// aside and named as damaged.
TEST_F(ReplacementSettlement, AHiddenNameInAnotherFolderThanItsTargetIsNeverActedOn) {
  TempFolder user, other;
  const fs::path elsewhere_new = other.Path() / ".tolvarenne-abcdef.tmp";
  const fs::path elsewhere_old = other.Path() / ".tolvarenne-ghijkl.old";
  WriteSettlementFile(elsewhere_new, "another set's new file");
  WriteSettlementFile(elsewhere_old, "another set's old file");
  FileProof fresh = *ProofOfName(elsewhere_new.string());
  fresh.Checksum = ExtendFileChecksum(0, "another set's new file", 22);
  FileProof gone = fresh;
  gone.Inode += 1000;
  const std::vector<JournalSetFile> entries = {
      // Finished: its new version would take the name a.exp.
      {(user.Path() / "a.exp").string(), elsewhere_new.string(), "", fresh, std::nullopt},
      // Undone: its new version is gone, its old one would take b.exp.
      {(user.Path() / "b.exp").string(), (user.Path() / ".tolvarenne-mnopqr.tmp").string(), elsewhere_old.string(),
       gone, ProofOfName(elsewhere_old.string())},
  };
  std::string records;
  std::uint64_t id = 1;
  for (const JournalSetFile& file : entries) records += EncodeJournalSetBegins({id++, {file}});
  LeaveJournalHolding(records);

  const RecoveryReport report = StartAnotherInstance();
  EXPECT_TRUE(report.Left.empty() && report.Unsettled.empty() && report.PutBack.empty() && report.Finished.empty());
  EXPECT_FALSE(fs::exists(user.Path() / "a.exp"));
  EXPECT_FALSE(fs::exists(user.Path() / "b.exp"));
  EXPECT_EQ(ReadWholeFile(elsewhere_new), "another set's new file");
  EXPECT_EQ(ReadWholeFile(elsewhere_old), "another set's old file");
  EXPECT_EQ(OpenSets(), 0u);
  ASSERT_EQ(report.SetAside.size(), 1u);
  EXPECT_EQ(report.SetAside[0].Trouble, JournalTrouble::kDamaged);
}

// A set not made whole is told with every file the start put in place
// around what stays: the old versions it put back, the new ones it
// finished, the new ones it removed where the set had found none. A set
// made whole tells nothing.
TEST_F(ReplacementSettlement, ASetNotMadeWholeTellsWhatTheStartPutInPlace) {
  enum class UsersAct { kNothing, kSaveDesign, kDeleteSetAndSaveDesign, kEditColoursInPlace };
  struct Case {
    const char* what;
    int renames;
    UsersAct act;
    std::vector<std::string> left;  // file names, hidden ones as "hidden"
    std::vector<std::string> put_back;
    std::vector<std::string> finished;
    std::vector<std::string> removed;
    bool new_notes = false;  // the export adds notes where the set had none
  };
  const Case cases[] = {
      // Every file had taken its name, each old one kept beside it; the
      // user deleted the set and saved their own design at its name.
      {"undone around the user's design", 3, UsersAct::kDeleteSetAndSaveDesign, {"rose.10o", "hidden"},
       {"rose.edr", "rose.rgb"}, {}, {}},
      // The same with notes the export had added: they go again.
      {"undone around the user's design, its new notes removed", 4, UsersAct::kSaveDesign, {"rose.10o", "hidden"},
       {"rose.edr", "rose.rgb"}, {}, {"rose.txt"}, true},
      // The design renamed; the old colours not yet replaced were edited.
      {"finished around the user's colours", 1, UsersAct::kEditColoursInPlace, {"rose.rgb", "hidden"}, {},
       {"rose.edr"}, {}},
      {"made whole", 1, UsersAct::kNothing, {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder set;
    std::vector<std::string> set_names = kRoseNames;
    if (c.new_notes) set_names.push_back("rose.txt");
    KillDuringCommit(set.Path(), c.renames, false, set_names, c.new_notes);
    switch (c.act) {
      case UsersAct::kNothing: break;
      case UsersAct::kSaveDesign:
        fs::remove(set.Path() / "rose.10o");
        WriteSettlementFile(set.Path() / "rose.10o", "the user's design");
        break;
      case UsersAct::kDeleteSetAndSaveDesign:
        for (const std::string& name : kRoseNames) fs::remove(set.Path() / name);
        WriteSettlementFile(set.Path() / "rose.10o", "the user's design");
        break;
      case UsersAct::kEditColoursInPlace: RewriteFileInPlace(set.Path() / "rose.rgb", "the user's colours"); break;
    }
    const RecoveryReport report = StartAnotherInstance();
    const auto names = [](const std::vector<std::string>& paths) {
      std::vector<std::string> out;
      for (const std::string& path : paths) {
        const std::string name = fs::path(path).filename().string();
        out.push_back(name.starts_with(".tolvarenne-") ? "hidden" : name);
      }
      return out;
    };
    EXPECT_EQ(names(report.Left), c.left);
    EXPECT_EQ(names(report.PutBack), c.put_back);
    EXPECT_EQ(names(report.Finished), c.finished);
    EXPECT_EQ(names(report.Removed), c.removed);
    for (const std::string& path : report.Removed) EXPECT_FALSE(fs::exists(path));
    for (const std::string& path : report.PutBack) EXPECT_EQ(ReadWholeFile(path), "old " + fs::path(path).filename().string());
    for (const std::string& path : report.Finished) EXPECT_EQ(ReadWholeFile(path), "new " + fs::path(path).filename().string());
  }
}

// A set whose folder is not where it was after the crash: renamed by the
// user, deleted, or another file system at its place (a snapshot rolled
// back). The first start names the folder and the set's files once; the
// entry is carried from start to start and waits silently.
TEST_F(ReplacementSettlement, ASetWhoseFolderIsGoneIsNamedOnceThenWaitsSilently) {
  enum class Gone { kRenamed, kDeleted, kAnotherFileSystem };
  for (const Gone gone : {Gone::kRenamed, Gone::kDeleted, Gone::kAnotherFileSystem}) {
    SCOPED_TRACE(static_cast<int>(gone));
    TempFolder data;
    SetReplacementJournalFolder(data.Path().string());
    TempFolder place;
    const fs::path folder = place.Path() / "designs";
    fs::create_directory(folder);
    KillDuringCommit(folder, 1);
    switch (gone) {
      case Gone::kRenamed: fs::rename(folder, place.Path() / "designs before"); break;
      case Gone::kDeleted: fs::remove_all(folder); break;
      case Gone::kAnotherFileSystem: {
        const std::string asked_for = folder.string();
        const std::optional<FolderFileSystem> real = FileSystemOfFolder(asked_for);
        ASSERT_TRUE(real);
        AnswerFileSystemOfFolderForTests([asked_for, real](const std::string& asked) -> std::optional<FolderFileSystem> {
          if (!fs::is_directory(asked)) return std::nullopt;
          if (asked == asked_for) return FolderFileSystem{{real->Id.Value + 1, false}, true};
          return real;
        });
        break;
      }
    }
    const RecoveryReport first = StartAnotherInstance();
    ASSERT_EQ(first.Away.size(), 1u);
    EXPECT_EQ(first.Away[0].Folder, folder.string());
    EXPECT_EQ(first.Away[0].Files, (std::vector<std::string>{(folder / kRoseNames[0]).string(),
                                                             (folder / kRoseNames[1]).string(),
                                                             (folder / kRoseNames[2]).string()}));
    EXPECT_TRUE(first.Left.empty() && first.Unsettled.empty() && first.SetAside.empty());
    for (int later = 0; later < 2; ++later) {
      const RecoveryReport again = StartAnotherInstance();
      EXPECT_TRUE(again.Away.empty() && again.Left.empty() && again.Unsettled.empty());
      EXPECT_EQ(OpenJournalSetsIn(data.Path()), 1u);
    }
    AnswerFileSystemOfFolderForTests({});
    if (gone == Gone::kRenamed) {
      // Back at its place, the set is made whole.
      fs::rename(place.Path() / "designs before", folder);
      EXPECT_TRUE(StartAnotherInstance().Left.empty());
      EXPECT_EQ(ReplacedSetVersion(folder, kRoseNames), "new");
      EXPECT_EQ(OpenJournalSetsIn(data.Path()), 0u);
    }
    SetReplacementJournalFolder(data_.Path().string());
  }
}

// The folder back at its place holding none of the set's hidden versions
// and none of its files (another folder given its name, with the user's own
// design at the set's design name): nothing there is the set's, and the
// entry goes without naming the user's file.
TEST_F(ReplacementSettlement, AFolderBackWithNothingOfTheSetLetsItsEntryGoSilently) {
  TempFolder place;
  const fs::path folder = place.Path() / "designs";
  fs::create_directory(folder);
  KillDuringCommit(folder, 1);
  fs::rename(folder, place.Path() / "designs before");
  EXPECT_EQ(StartAnotherInstance().Away.size(), 1u);
  fs::create_directory(folder);
  WriteSettlementFile(folder / "rose.10o", "the user's design");

  const RecoveryReport report = StartAnotherInstance();
  EXPECT_TRUE(report.Left.empty()) << testing::PrintToString(report.Left);
  EXPECT_TRUE(report.Unsettled.empty() && report.Away.empty());
  EXPECT_EQ(ReadWholeFile(folder / "rose.10o"), "the user's design");
  EXPECT_FALSE(fs::exists(folder / "rose.edr"));
  EXPECT_EQ(OpenSets(), 0u);
}

// Root started with another account's home settles what an export stopped
// under that home as that account, as it wrote it: where the account may
// not act (here a folder of its own it has made read-only since) the
// system refuses what root could do, and the files stay as they were,
// named; where it may, the set is finished and its temporary removed, and
// everything there stays the account's. A set stopped after its first
// rename, and a single file's temporary.
TEST_F(ReplacementSettlement, RootWithAnAccountsHomeSettlesThereAsThatAccount) {
  if (::geteuid() != 0) GTEST_SKIP() << "a start as root with another account's home takes root";
  constexpr uid_t kAccount = 65534;
  for (const bool read_only : {true, false}) {
    SCOPED_TRACE(read_only ? "a folder the account made read-only" : "a folder the account may write");
    TempFolder place;
    ASSERT_EQ(::chmod(place.Path().c_str(), 0711), 0);
    const fs::path home = place.Path() / "home";
    const fs::path folder = home / "designs";
    fs::create_directories(folder);
    ASSERT_TRUE(GiveToUnprivilegedUser(home));
    const StartedWithHome started(home);
    {
      const ActingForPath acting(folder.string());
      ASSERT_TRUE(acting.Ok());
      KillDuringCommit(folder, 1);
      RunAsOtherInstance([&] {
        ReplacingFileWriter writer((folder / "notes.dst").string());
        writer.Write("half a design");
        ::_exit(0);
      });
    }
    const auto contents = [&] {
      std::map<std::string, std::string> found;
      for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        struct stat info {};
        ::lstat(entry.path().c_str(), &info);
        found[entry.path().string()] = ReadWholeFile(entry.path()) + " of " + std::to_string(info.st_uid);
      }
      return found;
    };
    const std::map<std::string, std::string> before = contents();
    for (const auto& [path, text] : before) ASSERT_TRUE(text.ends_with(" of " + std::to_string(kAccount))) << path;
    if (read_only) {
      ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    }

    const RecoveryReport report = StartAnotherInstance();
    if (read_only) {
      EXPECT_EQ(contents(), before);
      // Named: every file there but the design that took its new version
      // before the stop, the set's files with the versions beside them and
      // the hidden files that could not be removed.
      std::vector<std::string> named = report.Left;
      named.insert(named.end(), report.Unsettled.begin(), report.Unsettled.end());
      std::sort(named.begin(), named.end());
      std::vector<std::string> there;
      for (const auto& [path, text] : before)
        if (path != (folder / "rose.10o").string()) there.push_back(path);
      EXPECT_EQ(named, there);
    } else {
      EXPECT_TRUE(report.Left.empty() && report.Unsettled.empty());
      EXPECT_EQ(ReplacedSetVersion(folder, kRoseNames), "new");
      EXPECT_TRUE(HiddenFilesIn(folder).empty());
      for (const auto& [path, text] : contents()) EXPECT_TRUE(text.ends_with(" of " + std::to_string(kAccount))) << path;
    }
    ::chmod(folder.c_str(), 0755);
  }
}

}  // namespace
