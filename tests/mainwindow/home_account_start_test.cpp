// Root started with the home of another account that has no data folder
// yet (sudo -E, a root shell that kept HOME): the start and Quit leave
// nothing of root's under that home, so the account's own next Quit saves,
// its key opens and its journal can be written; root's own journal is kept
// in root's own data folder, where root's next start settles it and the
// account's starts never meet it. Root's home is a file system of the
// test's own, so that the test touches nothing of the machine's root.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "base/replacement/replacement_journal.h"
#include "base/replacement/replacing_file_writer.h"
#include "kit/other_instance.h"
#include "kit/private_mount.h"
#include "kit/scoped_environment.h"
#include "kit/unprivileged_run.h"
#include "mainwindow/quit_command.h"
#include "model/main_state.h"
#include "services/message_catalog.h"
#include "services/settings.h"
#include "services/settings_file.h"
#include "startup_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kAccount = 65534;
const fs::path kRootsDataFolder = "/root/.local/share/Tolvarenne";

class RootWithAFreshHome : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "a start as root with another account's home takes root";
    ASSERT_EQ(roots_home_.Mount("/root", 8u << 20), "");
    ASSERT_EQ(::chmod(temp_.Path().c_str(), 0711), 0);
    fs::create_directories(Home() / "tmp");
    ASSERT_EQ(::chmod(Home().c_str(), 0755), 0);
    ASSERT_TRUE(GiveToUnprivilegedUser(Home()));
    WriteDmcTables();
  }

  fs::path Home() const { return temp_.Path() / "home"; }
  fs::path DataFolder() const { return Home() / ".local/share/Tolvarenne"; }
  StartupInputs HomeInputs() const {
    StartupInputs inputs = Inputs();
    inputs.Folders.HomeFolder = Home().string();
    inputs.Folders.UserDataRoot = (Home() / ".local/share").string();
    inputs.Folders.DocumentsFolder = Home().string();
    // A TMPDIR kept from the account: the work root lies in its home.
    inputs.Folders.TemporaryFolder = (Home() / "tmp").string();
    inputs.Folders.WorkRoot = (Home() / "tmp" / "Tolvarenne-65534").string();
    return inputs;
  }
  // Everything under the home that is not the account's, and every journal
  // there.
  std::string NotTheAccounts() const {
    std::string found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Home())) {
      struct stat info {};
      if (::lstat(entry.path().c_str(), &info) != 0 || info.st_uid != kAccount || info.st_gid != kAccount)
        found += entry.path().string() + " of " + std::to_string(info.st_uid) + "\n";
      if (IsInstanceJournalName(entry.path().filename().string())) found += entry.path().string() + "\n";
    }
    return found;
  }

  PrivateMount roots_home_;
};

TEST_F(RootWithAFreshHome, LeavesNothingOfRootsThereAndTheAccountSavesAfter) {
  RunStartup(window_, HomeInputs());
  ASSERT_TRUE(MainState().MainWindowReady);
  ASSERT_TRUE(fs::is_directory(DataFolder()));
  EXPECT_EQ(ReplacementJournalFolder(), kRootsDataFolder.string());
  Setting().RememberPassword = true;
  Setting().Password = "hunter2";
  RunQuitCommand(window_);
  EXPECT_TRUE(fs::exists(DataFolder() / "Tolvarenne.cfg"));
  EXPECT_TRUE(fs::exists(DataFolder() / "Tolvarenne.key"));
  EXPECT_EQ(NotTheAccounts(), "");

  // The account's next start reads the password, its Quit saves, and its
  // journal is made in its data folder.
  EXPECT_EQ(RunUnprivileged([] {
              SetSettingsDefaults();
              LoadSettings();
              std::string seen = "password \"" + Setting().Password + "\"";
              seen += SaveSettings() ? ", saved" : ", not saved";
              SetReplacementJournalFolder(MainState().DataFolder);
              seen += OwnJournalKeepsPermissions() ? ", journal made" : ", no journal";
              return seen;
            }),
            "password \"hunter2\", saved, journal made");
}

// The work root under a TMPDIR kept from the account, and what the run
// makes and removes in it, are the account's.
TEST_F(RootWithAFreshHome, MakesTheWorkRootUnderTheAccountsTemporaryFolderAsTheAccount) {
  RunStartup(window_, HomeInputs());
  ASSERT_TRUE(MainState().MainWindowReady);
  ASSERT_NE(MainState().InstanceTempFolder, "");
  ASSERT_TRUE(WriteFileReplacing(InstanceWorkFile("Prv1.bmp"), "BM"));
  EXPECT_EQ(NotTheAccounts(), "");
  RunQuitCommand(window_);
  EXPECT_FALSE(fs::exists(MainState().InstanceTempFolder));
  EXPECT_EQ(NotTheAccounts(), "");
}

// Root with the account's HOME and root's own runtime folder (sudo -E)
// takes TMPDIR/Tolvarenne-<uid> for the account's work root; in a shared
// temporary folder a third account, or root, may have made that name first.
// Such a folder is never worked in nor changed: the run works in a fresh
// private root of the account's beside it, which its Quit removes.
TEST_F(RootWithAFreshHome, NeverWorksInAWorkRootAnotherMadeFirstInASharedFolder) {
  const fs::path shared = temp_.Path() / "shared";
  fs::create_directories(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const ScopedEnvironment tmpdir("TMPDIR", shared.string());
  const fs::path taken = shared / "Tolvarenne-65534";
  struct Maker {
    const char* who;
    uid_t user;
    unsigned mode;
  };
  for (const Maker maker : {Maker{"a third account", 4242, 0700}, Maker{"a third account, open", 4242, 0777},
                            Maker{"root", 0, 0700}, Maker{"the account, open to others", kAccount, 0777}}) {
    SCOPED_TRACE(maker.who);
    ASSERT_EQ(::mkdir(taken.c_str(), maker.mode), 0);
    ASSERT_EQ(::chmod(taken.c_str(), maker.mode), 0);
    ASSERT_EQ(::chown(taken.c_str(), maker.user, maker.user), 0);
    StartupInputs inputs = HomeInputs();
    inputs.Folders.TemporaryFolder = shared.string();
    inputs.Folders.WorkRoot = taken.string();
    RunStartup(window_, inputs);
    ASSERT_TRUE(MainState().MainWindowReady);
    const fs::path instance = MainState().InstanceTempFolder;
    ASSERT_NE(instance, "");
    EXPECT_EQ(instance.parent_path().parent_path(), shared);
    EXPECT_NE(instance.parent_path(), taken);
    struct stat info {};
    ASSERT_EQ(::lstat(instance.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kAccount);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::lstat(instance.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kAccount);
    // The taken name is as it was made: nothing in it, nothing changed.
    EXPECT_TRUE(fs::is_empty(taken));
    ASSERT_EQ(::lstat(taken.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, maker.user);
    EXPECT_EQ(info.st_mode & 0777, maker.mode);
    RunQuitCommand(window_);
    // The private root goes with the run: no empty one is left behind.
    EXPECT_FALSE(fs::exists(instance.parent_path()));
    fs::remove_all(taken);
    fs::remove_all(instance.parent_path());
    EXPECT_EQ(NotTheAccounts(), "");
  }
}

// With HOME root's own and the data root in the account's home (sudo with
// XDG_DATA_HOME kept), the data folder and its files are the account's,
// made as the owner of the folders on the way to it.
TEST_F(RootWithAFreshHome, MakesTheDataFolderInTheAccountsHomeAsTheAccountWithRootsOwnHome) {
  StartupInputs inputs = HomeInputs();
  inputs.Folders.HomeFolder = "/root";
  inputs.Folders.DocumentsFolder = "/root";
  RunStartup(window_, inputs);
  ASSERT_TRUE(MainState().MainWindowReady);
  EXPECT_EQ(ReplacementJournalFolder(), kRootsDataFolder.string());
  RunQuitCommand(window_);
  EXPECT_TRUE(fs::exists(DataFolder() / "Tolvarenne.cfg"));
  EXPECT_EQ(NotTheAccounts(), "");
}

// The account's journal, left by a killed instance of theirs with a set
// under way, is the account's to settle: root's start with the home names
// nothing of it and leaves no journal of its own beside it.
TEST_F(RootWithAFreshHome, LeavesTheAccountsJournalToTheAccount) {
  fs::create_directories(DataFolder());
  ASSERT_TRUE(GiveToUnprivilegedUser(Home()));
  ASSERT_EQ(RunUnprivileged([this] {
              SetReplacementJournalFolder(DataFolder().string());
              JournalledSet set;
              if (!set.Begin({})) return "no journal";
              set.LeaveAsACrashDoes();
              return "";
            }),
            "");
  std::vector<fs::path> before;
  for (const fs::directory_entry& entry : fs::directory_iterator(DataFolder())) before.push_back(entry.path());
  ASSERT_EQ(before.size(), 1u);

  RunStartup(window_, HomeInputs());
  ASSERT_TRUE(MainState().MainWindowReady);
  RunQuitCommand(window_);
  std::vector<fs::path> journals;
  for (const fs::directory_entry& entry : fs::directory_iterator(DataFolder()))
    if (IsInstanceJournalName(entry.path().filename().string())) journals.push_back(entry.path());
  EXPECT_EQ(journals, before);
  for (int named : {message_code::kStoppedForOtherUser, message_code::kUnreadJournalOfOtherUser})
    EXPECT_EQ(std::count(messages_->shown.begin(), messages_->shown.end(), named), 0) << named;
}

// Root's start with the home whose journal holds a set under way when it is
// killed: the journal is in root's own data folder, never under the home,
// and root's own next start settles it.
TEST_F(RootWithAFreshHome, KeepsRootsJournalInRootsOwnDataFolder) {
  RunAsOtherInstance([this] {
    RunStartup(window_, HomeInputs());
    JournalledSet set;
    if (set.Begin({})) set.LeaveAsACrashDoes();
  });
  EXPECT_EQ(NotTheAccounts(), "");
  std::vector<fs::path> journals;
  for (const fs::directory_entry& entry : fs::directory_iterator(kRootsDataFolder))
    if (IsInstanceJournalName(entry.path().filename().string())) journals.push_back(entry.path());
  ASSERT_EQ(journals.size(), 1u);

  SetReplacementJournalFolder(kRootsDataFolder.string());
  StartAnotherInstance();
  EXPECT_FALSE(fs::exists(journals.front()));
}

}  // namespace
