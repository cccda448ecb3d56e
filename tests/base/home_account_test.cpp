// Root at work in another account's folders judges whose a place is by the
// folders on the way to it, wherever HOME points, and makes, replaces and
// removes there only as that account.
#include "base/home_account.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kit/started_with_home.h"
#include "kit/test_files.h"
#include "kit/unprivileged_run.h"

namespace fs = std::filesystem;

namespace home_account_test {

constexpr uid_t kAccount = 65534;

class AccountFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "acting for another account takes root";
    ASSERT_EQ(::chmod(temp_.Path().c_str(), 0755), 0);
    fs::create_directories(Roots());
    fs::create_directories(Account() / "own");
    ASSERT_TRUE(GiveToUnprivilegedUser(Account()));
    // A folder of root's inside the account's, as an earlier start as root
    // left it.
    fs::create_directory(Account() / "roots");
    // A link of the account's to a folder of root's, and one of root's to
    // the account's folder.
    fs::create_directory_symlink(Roots(), Account() / "to-roots");
    ASSERT_EQ(::lchown((Account() / "to-roots").c_str(), kAccount, kAccount), 0);
    fs::create_directory_symlink(Account() / "own", temp_.Path() / "roots-link");
    // The account's link to a folder of root's in a shared folder of
    // root's (as /tmp): nothing else on that way is the account's.
    fs::create_directory(Shared());
    ASSERT_EQ(::chmod(Shared().c_str(), 01777), 0);
    fs::create_directory_symlink(Roots(), Shared() / "accounts-link");
    ASSERT_EQ(::lchown((Shared() / "accounts-link").c_str(), kAccount, kAccount), 0);
  }
  void TearDown() override { NoteHomeAccount(""); }

  fs::path Roots() const { return temp_.Path() / "root-only"; }
  fs::path Account() const { return temp_.Path() / "account"; }
  fs::path Shared() const { return temp_.Path() / "shared"; }

  static uid_t OwnerOf(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_uid : static_cast<uid_t>(-1);
  }

  TempFolder temp_;
};

TEST_F(AccountFolders, TheOwnerOfAPlaceIsTheAccountOfTheFoldersOnTheWay) {
  const struct {
    const char* place;
    uid_t owner;
  } cases[] = {
      {"root-only", 0},
      {"root-only/missing/deeper", 0},
      {"account", kAccount},
      {"account/own/missing/deeper", kAccount},
      // Reached, and swapped, by the account: its own.
      {"account/roots", kAccount},
      // What lies beyond the account's link is reached on its say.
      {"account/to-roots/file", kAccount},
      {"shared/accounts-link/file", kAccount},
      // Root's links are followed.
      {"roots-link/file", kAccount},
      {"shared", 0},
  };
  for (const auto& each : cases)
    EXPECT_EQ(OwnerOfFolderWay((temp_.Path() / each.place).string()).User, each.owner) << each.place;
}

// With HOME root's own, a folder of the account's is still made in as the
// account; a folder of root's as root; and the account's link into a folder
// of root's writes nothing there.
TEST_F(AccountFolders, RootMakesInTheAccountsFoldersAsTheAccountWhereverHomePoints) {
  NoteHomeAccount(Roots().string());
  const auto make = [](const fs::path& file) {
    const ActingForPath acting(file.string());
    return acting.Ok() && std::ofstream(file).put('x').good();
  };
  ASSERT_TRUE(make(Account() / "own" / "new.txt"));
  EXPECT_EQ(OwnerOf(Account() / "own" / "new.txt"), kAccount);
  ASSERT_TRUE(make(Roots() / "new.txt"));
  EXPECT_EQ(OwnerOf(Roots() / "new.txt"), 0u);
  EXPECT_FALSE(make(Account() / "to-roots" / "through.txt"));
  EXPECT_FALSE(fs::exists(Roots() / "through.txt"));
  EXPECT_FALSE(make(Shared() / "accounts-link" / "shared.txt"));
  EXPECT_FALSE(fs::exists(Roots() / "shared.txt"));
  EXPECT_FALSE(make(Account() / "roots" / "inside.txt"));
  EXPECT_FALSE(fs::exists(Account() / "roots" / "inside.txt"));
}

// Before a start is noted (or after its end) root works as itself.
TEST_F(AccountFolders, NothingIsSwitchedWithoutAStart) {
  {
    const ActingForPath acting((Account() / "own").string());
    EXPECT_EQ(FileSystemUser(), 0u);
  }
  {
    const StartedWithHome home(Account());
    const ActingForPath acting((Account() / "own").string());
    EXPECT_EQ(FileSystemUser(), kAccount);
  }
  const ActingForPath acting((Account() / "own").string());
  EXPECT_EQ(FileSystemUser(), 0u);
}

// Whichever start folder is the account's decides for whom root works, not
// HOME alone (sudo with HOME reset keeps XDG_DATA_HOME, TMPDIR ...).
TEST_F(AccountFolders, AnyStartFolderOfTheAccountsMakesItTheAccountWorkedFor) {
  const std::string roots = Roots().string();
  const std::string accounts = (Account() / "own").string();
  const struct {
    const char* what;
    StartFolders folders;
  } cases[] = {
      {"home", {accounts, roots, roots, roots, roots}},
      {"configuration folder", {roots, accounts, roots, roots, roots}},
      {"data root", {roots, roots, accounts, roots, roots}},
      {"documents", {roots, roots, roots, accounts, roots}},
      {"temporary folder", {roots, roots, roots, roots, accounts}},
  };
  for (const auto& each : cases) {
    NoteStartFolders(each.folders);
    EXPECT_TRUE(HasHomeAccount()) << each.what;
    EXPECT_EQ(WorkedForAccount().User, kAccount) << each.what;
  }
  NoteStartFolders({roots, roots, roots, roots, roots});
  EXPECT_FALSE(HasHomeAccount());
}

}  // namespace home_account_test
