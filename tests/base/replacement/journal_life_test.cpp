// Whose a journal is and whether its instance lives: a start settles the
// journal of an instance of this machine that has ended, whatever the
// machine is called now; leaves a journal whose lock is held as it is,
// whoever starts and whatever the journal looks like; leaves another
// machine's and another user's where they are and names them once; and on
// a stick that keeps no permissions reads a journal as the user's.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/replacement/file_identity.h"
#include "base/replacement/hidden_names.h"
#include "base/replacement/instance_identity.h"
#include "base/replacement/journal_records.h"
#include "base/replacement/rename_without_replacing.h"
#include "base/replacement/replacement_journal.h"
#include "base/replacement/replacement_recovery.h"
#include "base/replacement/replacing_file_writer.h"
#include "journal_folder_fixture.h"
#include "kit/other_instance.h"
#include "kit/private_mount.h"
#include "kit/replaced_sets.h"
#include "kit/test_files.h"
#include "kit/unprivileged_run.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kLifeSetNames = {"shamrockin.exp", "shamrockin.edr", "shamrockin.rgb"};
// Killed at the rename of its .rgb: a new .exp and .edr beside the old .rgb.
constexpr int kRenamesBeforeTheRgb = 2;
constexpr std::uint32_t kNobody = 65534;
constexpr const char* kAnotherMachine = "0123456789abcdef0123456789abcdef";

// Whether a case that needs this system's machine id is skipped: a system
// has none before its first boot is done.
bool SkippedWithoutMachineId(const char* what, bool needs_machine_id) {
  if (!needs_machine_id || !ThisInstance().Machine.empty()) return false;
  std::cout << "[ SKIPPED  ] " << what << ": this system has no machine id\n";
  return true;
}

class JournalLife : public JournalFolderTest {
 protected:
  // The set killed at the rename of its .rgb, and the journal that killed
  // instance left.
  fs::path KillDuringCommit(const fs::path& set) const {
    EXPECT_TRUE(KillDuringSetCommit(set, kRenamesBeforeTheRgb, true, kLifeSetNames));
    EXPECT_EQ(ReplacedSetVersion(set, kLifeSetNames), "mixed");
    const std::vector<fs::path> journals = OtherJournals();
    EXPECT_EQ(journals.size(), 1u);
    return journals.empty() ? fs::path() : journals.front();
  }

  static std::vector<std::string> SetFiles(const fs::path& set) {
    std::vector<std::string> files;
    for (const std::string& name : kLifeSetNames) files.push_back((set / name).string());
    return files;
  }

  // The data folder (and `also`) on a file system that shows the same owner
  // and mode for every file, as a stick mounted with umask 0 (every folder
  // of the test lies on one file system).
  void DataFolderKeepsNoPermissions(const fs::path& also = {}, bool stable_inodes = true) const {
    AnswerFileSystem(also, std::optional<bool>(false), stable_inodes);
  }
  void AnswerFileSystem(const fs::path& also, std::optional<bool> keeps, bool stable_inodes) const {
    const std::optional<FolderFileSystem> real = FileSystemOfFolder(data_.Path().string());
    ASSERT_TRUE(real);
    FolderFileSystem stick = *real;
    stick.KeepsPermissions = keeps;
    stick.StableInodes = stable_inodes;
    const std::string data = data_.Path().string();
    const std::string other = also.string();
    AnswerFileSystemOfFolderForTests([=](const std::string& asked) -> std::optional<FolderFileSystem> {
      if (!fs::is_directory(asked)) return std::nullopt;
      return asked == data || (!other.empty() && asked == other) ? stick : *real;
    });
  }
};

// Whether the instance that wrote a head lives: the head read as a whole,
// with what the lock said.
TEST(InstanceLife, TheHeadAndTheLockTellTogether) {
  const InstanceIdentity me = ThisInstance();
  struct Case {
    const char* what;
    std::function<void(InstanceIdentity&)> change;
    JournalLock lock;
    InstanceLife life;
    bool needs_machine_id;
  };
  const auto another_boot = [](InstanceIdentity& i) { i.BootId = "another boot"; };
  const Case cases[] = {
      {"this process, no locks", [](InstanceIdentity&) {}, JournalLock::kNotKept, InstanceLife::kRunning, false},
      {"another process under its number", [](InstanceIdentity& i) { ++i.StartTicks; }, JournalLock::kNotKept,
       InstanceLife::kEnded, false},
      {"no process number", [](InstanceIdentity& i) { i.Process = 0; }, JournalLock::kNotKept, InstanceLife::kEnded, false},
      {"another boot", another_boot, JournalLock::kNotKept, InstanceLife::kEnded, false},
      {"a free lock on this boot", [](InstanceIdentity&) {}, JournalLock::kFree, InstanceLife::kEnded, false},
      {"another host name, no locks", [](InstanceIdentity& i) { i.Host = "renamed"; }, JournalLock::kNotKept,
       InstanceLife::kElsewhere, false},
      {"another host name, a free lock on this boot", [](InstanceIdentity& i) { i.Host = "renamed"; }, JournalLock::kFree,
       InstanceLife::kEnded, false},
      {"renamed and booted again, a free lock",
       [](InstanceIdentity& i) {
         i.Host = "renamed";
         i.BootId = "another boot";
       },
       JournalLock::kFree, InstanceLife::kEnded, true},
      {"another machine, a free lock",
       [](InstanceIdentity& i) {
         i.Machine = kAnotherMachine;
         i.BootId = "another boot";
       },
       JournalLock::kFree, InstanceLife::kElsewhere, true},
      {"another machine of the same host name, no locks", [](InstanceIdentity& i) { i.Machine = kAnotherMachine; },
       JournalLock::kNotKept, InstanceLife::kElsewhere, true},
      {"an earlier head of another host and boot, a free lock",
       [](InstanceIdentity& i) {
         i.Machine.clear();
         i.Host = "workshop";
         i.BootId = "another boot";
       },
       JournalLock::kFree, InstanceLife::kElsewhere, false},
      {"an earlier head of this host, another boot",
       [](InstanceIdentity& i) {
         i.Machine.clear();
         i.BootId = "another boot";
       },
       JournalLock::kFree, InstanceLife::kEnded, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (SkippedWithoutMachineId(c.what, c.needs_machine_id)) continue;
    InstanceIdentity instance = me;
    c.change(instance);
    EXPECT_EQ(LifeOfInstance(instance, c.lock), c.life);
  }
}

// A system whose /etc/machine-id is not written yet (it says
// "uninitialized" until its first boot is done) has the copy D-Bus keeps:
// the machine is known by it, so a free lock of an earlier boot under
// another host name is this machine's instance's, ended.
TEST(InstanceLife, AMachineIdNotWrittenYetIsTakenFromTheCopyDBusKeeps) {
  const std::string id = "0123456789abcdef0123456789abcdef";
  TempFolder files;
  fs::create_directories(files.Path() / "lib" / "dbus");
  std::ofstream(files.Path() / "lib" / "dbus" / "machine-id") << id << "\n";
  std::ofstream(files.Path() / "machine-id") << "uninitialized\n";
  const std::string seen = RunInChild([&] {
    std::string why = fs::exists("/etc/machine-id") ? MountOver("/etc/machine-id", files.Path() / "machine-id") : "";
    if (why.empty()) why = MountOver("/var/lib", files.Path() / "lib");
    if (!why.empty()) return why;
    InstanceIdentity earlier = ThisInstance();
    const std::string machine = earlier.Machine;
    earlier.Host = "renamed";
    earlier.BootId = "another boot";
    return machine + (LifeOfInstance(earlier, JournalLock::kFree) == InstanceLife::kEnded ? " ended" : " not ended");
  });
  EXPECT_EQ(seen, id + " ended");
}

// The host name changed after the kill (a renamed computer, a name the
// network gives, a container's new one): the start settles the set of this
// machine's ended instance, as under its old name.
TEST_F(JournalLife, AStartUnderAnotherHostNameSettlesTheSet) {
  struct Case {
    const char* what;
    std::function<void(JournalHead&)> change;
    bool needs_machine_id;
  };
  const Case cases[] = {
      {"the host renamed", [](JournalHead& h) { h.Writer.Host = "renamed"; }, false},
      {"renamed and booted again",
       [](JournalHead& h) {
         h.Writer.Host = "renamed";
         h.Writer.BootId = "another boot";
       },
       true},
      {"an earlier head, a container of this system",
       [](JournalHead& h) {
         h.Writer.Machine.clear();
         h.Writer.Host = "c0ntainer";
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (SkippedWithoutMachineId(c.what, c.needs_machine_id)) continue;
    TempFolder set;
    const fs::path journal = KillDuringCommit(set.Path());
    ChangeJournalHead(journal, c.change);
    const RecoveryReport report = StartAnotherInstance();
    EXPECT_TRUE(report.Left.empty() && report.Unsettled.empty() && report.SetAside.empty() &&
                report.LeftToOthers.empty());
    EXPECT_EQ(ReplacedSetVersion(set.Path(), kLifeSetNames), "new");
    EXPECT_TRUE(HiddenFilesIn(set.Path()).empty());
    EXPECT_TRUE(OtherJournals().empty());
  }
}

// A journal another machine wrote (a folder on a stick used there too) is
// that machine's to settle: it waits, its set untouched, named once with
// the machine's name and its files; once it is this machine's again, it is
// settled.
TEST_F(JournalLife, AJournalOfAnotherMachineWaitsAndIsNamedOnce) {
  struct Case {
    const char* what;
    std::function<void(JournalHead&)> change;
    std::string host;
    bool needs_machine_id;
  };
  const Case cases[] = {
      {"another machine",
       [](JournalHead& h) {
         h.Writer.Machine = kAnotherMachine;
         h.Writer.Host = "workshop";
         h.Writer.BootId = "another boot";
       },
       "workshop", false},
      {"another machine of this host name",
       [](JournalHead& h) {
         h.Writer.Machine = kAnotherMachine;
         h.Writer.BootId = "another boot";
       },
       ThisInstance().Host, true},
      {"an earlier head of another host",
       [](JournalHead& h) {
         h.Writer.Machine.clear();
         h.Writer.Host = "workshop";
         h.Writer.BootId = "another boot";
       },
       "workshop", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (SkippedWithoutMachineId(c.what, c.needs_machine_id)) continue;
    TempFolder set;
    const fs::path journal = KillDuringCommit(set.Path());
    const std::string written = ReadWholeFile(journal);
    const std::vector<std::string> hidden = HiddenFilesIn(set.Path());
    ChangeJournalHead(journal, c.change);

    const RecoveryReport first = StartAnotherInstance();
    ASSERT_EQ(first.LeftToOthers.size(), 1u);
    EXPECT_EQ(first.LeftToOthers[0].Path, journal.string());
    EXPECT_EQ(first.LeftToOthers[0].Host, c.host);
    EXPECT_FALSE(first.LeftToOthers[0].User);
    EXPECT_EQ(first.LeftToOthers[0].Files, SetFiles(set.Path()));
    EXPECT_TRUE(first.Left.empty() && first.Unsettled.empty() && first.SetAside.empty());
    for (int start = 0; start < 2; ++start) {
      const RecoveryReport later = StartAnotherInstance();
      EXPECT_TRUE(later.LeftToOthers.empty() && later.Left.empty() && later.SetAside.empty());
    }
    EXPECT_TRUE(fs::exists(journal));
    EXPECT_EQ(ReplacedSetVersion(set.Path(), kLifeSetNames), "mixed");
    EXPECT_EQ(HiddenFilesIn(set.Path()), hidden);

    std::ofstream(journal, std::ios::binary | std::ios::trunc) << written;
    const RecoveryReport back = StartAnotherInstance();
    EXPECT_TRUE(back.LeftToOthers.empty() && back.Left.empty());
    EXPECT_EQ(ReplacedSetVersion(set.Path(), kLifeSetNames), "new");
    EXPECT_TRUE(HiddenFilesIn(set.Path()).empty());
    EXPECT_TRUE(OtherJournals().empty());
  }
}

// An instance held in the middle of a set (a debugger, a write hung on a
// dead stick) holds its journal's lock: no start reads, settles, sets aside
// or removes it, whoever starts (root with the user's home, another account
// on a shared folder) and however it looks (writable by others, another
// user's), and none says anything. Once it is killed, the next start
// settles its set whole.
TEST_F(JournalLife, ALiveJournalIsLeftAsItIsWhoeverStarts) {
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* what;
    bool another_users;  // the journal given to another user
    mode_t mode;
  };
  const Case cases[] = {
      {"a journal others may write", false, 0666},
      {"a journal of another user", true, 0600},
      {"a journal of another user that others may write", true, 0666},
  };
  ::chmod(data_.Path().c_str(), 0777);  // a folder shared by the accounts
  for (const Case& c : cases) {
    if (c.another_users && !root) continue;
    SCOPED_TRACE(c.what);
    TempFolder set;
    ::chmod(set.Path().c_str(), 0777);
    ASSERT_TRUE(WriteReplacedSet(set.Path(), "old", kLifeSetNames));
    const pid_t held = StartOtherInstance([&] {
      StopCommitsAfterRenames(kRenamesBeforeTheRgb);
      WriteReplacedSet(set.Path(), "new", kLifeSetNames);
      std::raise(SIGSTOP);
    });
    ASSERT_TRUE(WaitUntilStopped(held));
    const std::vector<fs::path> journals = OtherJournals();
    ASSERT_EQ(journals.size(), 1u);
    const fs::path journal = journals.front();
    if (c.another_users) {
      ASSERT_TRUE(GiveToUnprivilegedUser(journal));
    }
    ::chmod(journal.c_str(), c.mode);
    const std::string bytes = ReadWholeFile(journal);
    const std::vector<std::string> hidden = HiddenFilesIn(set.Path());

    std::vector<RecoveryReport> reports = {StartAnotherInstance()};
    if (root) {
      const std::optional<RecoveryReport> other = StartAnotherInstanceAsAnotherUser();
      ASSERT_TRUE(other);
      reports.push_back(*other);
    }
    for (const RecoveryReport& report : reports) {
      EXPECT_TRUE(report.Left.empty() && report.Unsettled.empty() && report.SetAside.empty() &&
                  report.LeftToOthers.empty());
    }
    EXPECT_EQ(ReadWholeFile(journal), bytes);
    EXPECT_EQ(FileModeOf(journal), c.mode);
    EXPECT_EQ(ReplacedSetVersion(set.Path(), kLifeSetNames), "mixed");
    EXPECT_EQ(HiddenFilesIn(set.Path()), hidden);

    EndOtherInstance(held);
    ::lchown(journal.c_str(), ::geteuid(), ::getegid());
    DataFolderKeepsNoPermissions();
    const RecoveryReport after = StartAnotherInstance();
    EXPECT_TRUE(after.Left.empty() && after.SetAside.empty() && after.LeftToOthers.empty());
    EXPECT_EQ(ReplacedSetVersion(set.Path(), kLifeSetNames), "new");
    EXPECT_TRUE(HiddenFilesIn(set.Path()).empty());
    AnswerFileSystemOfFolderForTests({});
    for (const fs::path& left : OtherJournals()) fs::remove(left);
  }
}

// An ended journal of another user (root starting with the user's home, or
// another account on a shared folder) is theirs to settle: left where it
// is, never renamed, its set untouched, and named once with its files.
TEST_F(JournalLife, AnEndedJournalOfAnotherUserIsLeftWhereItIsAndNamedOnce) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a journal to another user";
  ::chmod(data_.Path().c_str(), 0777);
  struct Case {
    const char* what;
    bool started_by_root;  // else by the other user, on root's journal
    std::uint32_t owner;
  };
  const Case cases[] = {
      {"the user's journal, root starting", true, kNobody},
      {"root's journal, another account starting", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder set;
    const fs::path journal = KillDuringCommit(set.Path());
    const std::vector<std::string> hidden = HiddenFilesIn(set.Path());
    if (c.started_by_root) {
      ASSERT_TRUE(GiveToUnprivilegedUser(journal));
    } else {
      ::chmod(journal.c_str(), 0644);  // readable, so that its lock is asked
    }
    const auto start = [&] {
      if (c.started_by_root) return StartAnotherInstance();
      return StartAnotherInstanceAsAnotherUser().value_or(RecoveryReport{});
    };
    const RecoveryReport first = start();
    ASSERT_EQ(first.LeftToOthers.size(), 1u);
    EXPECT_EQ(first.LeftToOthers[0].Path, journal.string());
    EXPECT_EQ(first.LeftToOthers[0].User, c.owner);
    EXPECT_EQ(first.LeftToOthers[0].Files, SetFiles(set.Path()));
    EXPECT_TRUE(first.SetAside.empty() && first.Left.empty());
    const RecoveryReport second = start();
    EXPECT_TRUE(second.LeftToOthers.empty() && second.SetAside.empty() && second.Left.empty());
    EXPECT_TRUE(fs::exists(journal));
    EXPECT_FALSE(fs::exists(journal.string() + ".set-aside"));
    EXPECT_EQ(ReplacedSetVersion(set.Path(), kLifeSetNames), "mixed");
    EXPECT_EQ(HiddenFilesIn(set.Path()), hidden);

    // Its own user's start settles it.
    ::lchown(journal.c_str(), 0, 0);
    ::chmod(journal.c_str(), 0600);
    StartAnotherInstance();
    EXPECT_EQ(ReplacedSetVersion(set.Path(), kLifeSetNames), "new");
    EXPECT_FALSE(fs::exists(journal));
    for (const auto& entry : fs::directory_iterator(data_.Path())) fs::remove(entry.path());
  }
}

// A start that has read an ended journal is held before it takes it to
// settle (a debugger, a slow disk); meanwhile the journal is moved away and
// a new instance makes its own under the name. The start acts on nothing
// by what it read and leaves the new journal to its instance, whose set is
// settled once it has ended.
TEST_F(JournalLife, AJournalWhoseNameIsTakenMeanwhileIsLeftToItsNewInstance) {
  TempFolder first_set, second_set;
  const fs::path journal = KillDuringCommit(first_set.Path());
  const std::string letters = journal.filename().string().substr(std::string("Tolvarenne-").size(), 6);
  const pid_t start = StartOtherInstance([] {
    StopAtCrashPoint(0);
    RecoverInterruptedReplacements();
    SetReplacementJournalFolder("");
  });
  ASSERT_TRUE(WaitUntilStopped(start));
  fs::rename(journal, data_.Path() / "moved away.jnl");
  ASSERT_TRUE(WriteReplacedSet(second_set.Path(), "old", kLifeSetNames));
  const pid_t live = StartOtherInstance([&] {
    TryJournalNamesForTests({letters});
    StopCommitsAfterRenames(kRenamesBeforeTheRgb);
    WriteReplacedSet(second_set.Path(), "new", kLifeSetNames);
    std::raise(SIGSTOP);
  });
  ASSERT_TRUE(WaitUntilStopped(live));
  const std::string live_bytes = ReadWholeFile(journal);
  ASSERT_FALSE(live_bytes.empty());
  ::kill(start, SIGCONT);
  int status = 0;
  ASSERT_EQ(::waitpid(start, &status, 0), start);
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(ReadWholeFile(journal), live_bytes);
  EXPECT_EQ(ReplacedSetVersion(first_set.Path(), kLifeSetNames), "mixed");
  EXPECT_EQ(ReplacedSetVersion(second_set.Path(), kLifeSetNames), "mixed");
  EndOtherInstance(live);
  StartAnotherInstance();
  EXPECT_EQ(ReplacedSetVersion(second_set.Path(), kLifeSetNames), "new");
  fs::remove(data_.Path() / "moved away.jnl");
}

// A journal the user may not read in the user's own data folder (root's,
// of an export root made with the user's home; or the user's own, given to
// root while held): whether it holds an export stopped in the user's
// folders, or is a live instance's, cannot be told. It is named once, with
// its owner, and left where it is; later starts say nothing. In a folder
// shared by the accounts, not the user's, it says nothing.
TEST_F(JournalLife, AJournalTheUserMayNotReadInTheUsersFolderIsNamedOnce) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the journal to root";
  struct Case {
    const char* what;
    std::uint32_t head_user;  // whose instance wrote it
    bool users_folder;        // else a folder shared by the accounts, root's
  };
  const Case cases[] = {
      {"root's journal", 0, true},
      {"the user's own journal given to root", kNobody, true},
      {"root's journal in a shared folder", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder set;
    const fs::path journal = KillDuringCommit(set.Path());
    SetReplacementJournalFolder(data_.Path().string());  // this instance's own goes: it is named too
    if (c.head_user != 0) ChangeJournalHead(journal, [&](JournalHead& h) { h.User = c.head_user; });
    ::chmod(journal.c_str(), 0600);
    ::chmod(data_.Path().c_str(), c.users_folder ? 0700 : 0777);
    if (c.users_folder) ASSERT_EQ(::lchown(data_.Path().c_str(), kNobody, kNobody), 0);
    const std::vector<std::string> hidden = HiddenFilesIn(set.Path());

    const std::optional<RecoveryReport> first = StartAnotherInstanceAsAnotherUser();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->Left.empty() && first->SetAside.empty() && first->Unsettled.empty());
    if (c.users_folder) {
      ASSERT_EQ(first->LeftToOthers.size(), 1u);
      EXPECT_EQ(first->LeftToOthers[0].Path, journal.string());
      EXPECT_TRUE(first->LeftToOthers[0].Unread);
      EXPECT_EQ(first->LeftToOthers[0].User, 0u);
      EXPECT_TRUE(first->LeftToOthers[0].Files.empty());
    } else {
      EXPECT_TRUE(first->LeftToOthers.empty());
    }
    for (int start = 0; start < 2; ++start) {
      const std::optional<RecoveryReport> later = StartAnotherInstanceAsAnotherUser();
      ASSERT_TRUE(later);
      EXPECT_TRUE(later->LeftToOthers.empty() && later->Left.empty() && later->SetAside.empty());
    }
    EXPECT_TRUE(fs::exists(journal));
    EXPECT_EQ(ReplacedSetVersion(set.Path(), kLifeSetNames), "mixed");
    EXPECT_EQ(HiddenFilesIn(set.Path()), hidden);
    ::lchown(data_.Path().c_str(), 0, 0);
    for (const auto& entry : fs::directory_iterator(data_.Path())) fs::remove(entry.path());
  }
}

// On a stick that keeps no permissions (FAT, exFAT, NTFS through FUSE,
// mounted with umask 0, or FAT without uid=), the mode and owner every file
// shows say nothing of other users: a killed instance's journal is read as
// the user's and its set settled whole, unless its head names another
// user, whose it then is.
TEST_F(JournalLife, OnAStickThatKeepsNoPermissionsAJournalIsTheUsers) {
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* what;
    mode_t mode;
    bool shown_as_another_users;
    bool head_of_another_user;
  };
  const Case cases[] = {
      {"every file 0777 (umask 0)", 0777, false, false},
      {"every file 0666", 0666, false, false},
      {"every file another user's (no uid=)", 0755, true, false},
      {"a head of another account on the stick", 0777, false, true},
  };
  for (const Case& c : cases) {
    if (c.shown_as_another_users && !root) continue;
    SCOPED_TRACE(c.what);
    TempFolder set;
    const fs::path journal = KillDuringCommit(set.Path());
    if (c.head_of_another_user) ChangeJournalHead(journal, [](JournalHead& h) { h.User = 4242; });
    ::chmod(journal.c_str(), c.mode);
    if (c.shown_as_another_users) {
      ASSERT_TRUE(GiveToUnprivilegedUser(journal));
    }
    DataFolderKeepsNoPermissions();
    const RecoveryReport report = StartAnotherInstance();
    EXPECT_TRUE(report.SetAside.empty() && report.Left.empty() && report.Unsettled.empty());
    if (c.head_of_another_user) {
      ASSERT_EQ(report.LeftToOthers.size(), 1u);
      EXPECT_EQ(report.LeftToOthers[0].User, 4242u);
      EXPECT_EQ(ReplacedSetVersion(set.Path(), kLifeSetNames), "mixed");
      EXPECT_TRUE(StartAnotherInstance().LeftToOthers.empty());
      EXPECT_TRUE(fs::exists(journal));
    } else {
      EXPECT_TRUE(report.LeftToOthers.empty());
      EXPECT_EQ(ReplacedSetVersion(set.Path(), kLifeSetNames), "new");
      EXPECT_TRUE(HiddenFilesIn(set.Path()).empty());
      EXPECT_TRUE(OtherJournals().empty());
    }
    AnswerFileSystemOfFolderForTests({});
    for (const auto& entry : fs::directory_iterator(data_.Path())) fs::remove(entry.path());
  }
}

// The data folder and the set on the same stick, which keeps no
// permissions and numbers its files at each mount (exFAT): nothing there
// can be proven, so nothing is removed or replaced; only the old .rgb, the
// user's file the commit took aside, gets its free name back. The killed
// set is named as it was found (which of its files hold the new version or
// the earlier one) with the file each hidden version belongs to, and named
// again by the next start, until nothing of it is hidden.
TEST_F(JournalLife, OnAStickAKilledSetIsNamedAtEveryStart) {
  TempFolder set;
  const fs::path journal = KillDuringCommit(set.Path());
  // Killed once the old .rgb had its kept name: without hard links it was
  // moved there.
  const fs::path rgb = set.Path() / "shamrockin.rgb";
  for (const std::string& file : HiddenFilesIn(set.Path()))
    if (ReadWholeFile(file) == "new shamrockin.rgb") fs::rename(rgb, KeptNameFor(file));
  ASSERT_EQ(HiddenFilesIn(set.Path()).size(), 4u);
  ::chmod(journal.c_str(), 0777);
  DataFolderKeepsNoPermissions(set.Path(), false);
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(testing::Message() << "start " << start);
    const RecoveryReport report = StartAnotherInstance();
    EXPECT_TRUE(report.Unsettled.empty() && report.SetAside.empty() && report.Left.empty() &&
                report.LeftToOthers.empty());
    EXPECT_EQ(ReadWholeFile(rgb), "old shamrockin.rgb");
    const std::vector<std::string> hidden = HiddenFilesIn(set.Path());
    ASSERT_EQ(hidden.size(), 3u);
    ASSERT_EQ(report.Unproven.size(), 1u);
    const StoppedSet& found = report.Unproven[0];
    ASSERT_EQ(found.size(), kLifeSetNames.size());
    const VersionHeld held[] = {VersionHeld::kNew, VersionHeld::kNew, VersionHeld::kEarlier};
    std::vector<std::string> versions;
    for (std::size_t i = 0; i < found.size(); ++i) {
      SCOPED_TRACE(kLifeSetNames[i]);
      EXPECT_EQ(found[i].Path, (set.Path() / kLifeSetNames[i]).string());
      EXPECT_EQ(found[i].Holds, held[i]);
      // Each hidden name is one of those left, and holds that file's version.
      for (const auto& [at, version] : {std::pair{&found[i].EarlierAt, "old "}, std::pair{&found[i].NewAt, "new "}}) {
        if (at->empty()) continue;
        EXPECT_EQ(ReadWholeFile(*at), version + kLifeSetNames[i]);
        versions.push_back(*at);
      }
    }
    std::sort(versions.begin(), versions.end());
    EXPECT_EQ(versions, hidden);
  }
}

// A user-space file system may keep permissions or not: a probe tells.
// Where it keeps them (as the folder of the test does), a journal others
// may write is not read as the user's.
TEST_F(JournalLife, AUserSpaceFileSystemIsProbedForPermissions) {
  TempFolder probe;
  const fs::path file = probe.Path() / "probe";
  std::ofstream(file) << "";
  ::chmod(file.c_str(), 0644);
  const int fd = ::open(file.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(FileKeepsPermissions(fd));
  ::close(fd);
  EXPECT_EQ(FileModeOf(file), 0600u);

  TempFolder set;
  const fs::path journal = KillDuringCommit(set.Path());
  ::chmod(journal.c_str(), 0666);
  AnswerFileSystem({}, std::nullopt, true);
  const RecoveryReport report = StartAnotherInstance();
  ASSERT_EQ(report.SetAside.size(), 1u);
  EXPECT_EQ(report.SetAside[0].Trouble, JournalTrouble::kWritableByOthers);
  EXPECT_EQ(ReplacedSetVersion(set.Path(), kLifeSetNames), "mixed");
  // Not acted on, but the stopped export it names is told.
  std::vector<std::string> named;
  for (const std::string& name : kLifeSetNames) named.push_back((set.Path() / name).string());
  EXPECT_EQ(report.SetAside[0].Files, named);
}

// Where the probe finds that the user-space file system keeps no modes (a
// change of mode refused: the mount shows another owner, as kernel NTFS or
// an SMB share mounted for one user may too), a journal others may write is
// the user's, and its set is settled.
TEST_F(JournalLife, AUserSpaceFileSystemWithoutPermissionsIsProbedSo) {
  TempFolder set;
  const fs::path journal = KillDuringCommit(set.Path());
  ::chmod(journal.c_str(), 0666);
  AnswerFileSystem({}, std::nullopt, true);
  AnswerModeChangesForTests(EPERM);
  const RecoveryReport report = StartAnotherInstance();
  EXPECT_TRUE(report.SetAside.empty() && report.Left.empty() && report.Unsettled.empty());
  EXPECT_EQ(ReplacedSetVersion(set.Path(), kLifeSetNames), "new");
  EXPECT_TRUE(HiddenFilesIn(set.Path()).empty());
  EXPECT_TRUE(OtherJournals().empty());
}

// Where the file system has neither hard links nor renames that never
// replace, a journal is still set aside: under a name seen free.
TEST_F(JournalLife, ASetAsideNeedsNeitherHardLinksNorRenamesThatNeverReplace) {
  RenameTestSeams() = {EINVAL, EPERM};
  const fs::path journal = data_.Path() / "Tolvarenne-Garb4g.jnl";
  std::size_t named = 0;
  for (const char* expected : {".set-aside", ".2.set-aside"}) {
    std::ofstream(journal, std::ios::binary) << std::string(3000, 'g');
    ::chmod(journal.c_str(), 0600);
    const RecoveryReport report = StartAnotherInstance();
    // (The one set aside before is named again.)
    ASSERT_EQ(report.SetAside.size(), ++named);
    EXPECT_EQ(report.SetAside.back().SetAsideAs, journal.string() + expected);
    EXPECT_EQ(ReadWholeFile(journal.string() + expected), std::string(3000, 'g'));
    EXPECT_FALSE(fs::exists(journal));
  }
}

// What cannot be set aside (every name for it taken) is named at every
// start, and set aside by the first that finds a name free.
TEST_F(JournalLife, WhatCannotBeSetAsideIsNamedAtEveryStart) {
  const fs::path journal = data_.Path() / "Tolvarenne-Garb4g.jnl";
  std::ofstream(journal, std::ios::binary) << std::string(3000, 'g');
  ::chmod(journal.c_str(), 0600);
  for (int n = 1; n <= 100; ++n)
    std::ofstream(journal.string() + (n > 1 ? "." + std::to_string(n) : std::string()) + ".set-aside") << "taken";
  const auto not_set_aside = [&](const RecoveryReport& report) {
    return std::count_if(report.SetAside.begin(), report.SetAside.end(), [&](const SetAsideJournal& aside) {
      return aside.Path == journal.string() && aside.SetAsideAs.empty() && aside.Error == EEXIST;
    });
  };
  EXPECT_EQ(not_set_aside(StartAnotherInstance()), 1);
  EXPECT_EQ(not_set_aside(StartAnotherInstance()), 1);
  fs::remove(journal.string() + ".7.set-aside");
  const RecoveryReport set_aside = StartAnotherInstance();
  EXPECT_EQ(not_set_aside(set_aside), 0);
  EXPECT_EQ(ReadWholeFile(journal.string() + ".7.set-aside"), std::string(3000, 'g'));
  EXPECT_FALSE(fs::exists(journal));
}

// The instance's own journal is a new file: never one already at its name,
// never through a link there (which could lead to any file of the user's);
// another name is taken instead.
TEST_F(JournalLife, TheInstancesJournalIsANewFileNeverThroughALink) {
  TempFolder elsewhere, set;
  const fs::path users = elsewhere.Path() / "notes.txt";
  std::ofstream(users) << "the user's";
  ::chmod(users.c_str(), 0600);
  fs::create_symlink(users, data_.Path() / "Tolvarenne-L1nkAA.jnl");
  const fs::path someones = data_.Path() / "Tolvarenne-F1l3BB.jnl";
  std::ofstream(someones) << "someone's";
  ::chmod(someones.c_str(), 0600);
  TryJournalNamesForTests({"L1nkAA", "F1l3BB", "N3wCCC"});
  ASSERT_TRUE(WriteReplacedSet(set.Path(), "new", kLifeSetNames));
  EXPECT_EQ(ReplacementJournalPath(), (data_.Path() / "Tolvarenne-N3wCCC.jnl").string());
  EXPECT_EQ(ReadWholeFile(users), "the user's");
  EXPECT_EQ(ReadWholeFile(someones), "someone's");
  EXPECT_TRUE(fs::is_symlink(data_.Path() / "Tolvarenne-L1nkAA.jnl"));
}

}  // namespace
