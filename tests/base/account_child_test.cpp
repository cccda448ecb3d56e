// What a program started by this one is given, through both starters (one
// whose output is read, one that runs on its own): no descriptor of ours
// but its input and outputs; and, while root works for an account, the
// account's groups alone, never root's own, and a session bus only where
// it is the account's.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/program_account.h"
#include "base/program_run.h"
#include "kit/scoped_environment.h"
#include "kit/started_with_home.h"
#include "kit/test_files.h"
#include "kit/unprivileged_run.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace account_child_test {

constexpr uid_t kAccount = 65534;

// A starter running `sh -c script`: what the script wrote to its output.
struct Starter {
  const char* name;
  std::function<std::string(const std::string& script, const fs::path& scratch)> run;
};

std::vector<Starter> Starters() {
  return {
      {"captured",
       [](const std::string& script, const fs::path&) {
         ProgramRun run;
         run.Arguments = {"/bin/sh", "-c", script};
         run.TimeLimit = 20s;
         const ProgramOutcome outcome = RunCapturedProgram(run);
         EXPECT_TRUE(outcome.Succeeded()) << outcome.Errors;
         return outcome.Output;
       }},
      {"detached",
       [](const std::string& script, const fs::path& scratch) {
         // Its outputs are /dev/null: it writes into a file given to it.
         const fs::path out = scratch / "detached.out";
         fs::remove(out);
         DetachedRun run;
         run.Arguments = {"/bin/sh", "-c", "{ " + script + "; } > '" + out.string() + "'"};
         run.VerdictWait = 20s;
         const DetachedOutcome outcome = StartDetachedProgram(run);
         EXPECT_TRUE(outcome.Ended && outcome.ExitCode == 0);
         return ReadWholeFile(out);
       }},
  };
}

// A descriptor of ours open without close-on-exec, as a library may leave
// one: the started program never has it.
TEST(ProgramsStarted, NoDescriptorOfOursReachesTheProgram) {
  TempFolder scratch;
  ASSERT_EQ(::chmod(scratch.Path().c_str(), 0777), 0);
  // Above the few numbers a starter places its own on.
  const int opened = ::open("/dev/null", O_RDONLY);
  const int ours = ::fcntl(opened, F_DUPFD, 40);  // no close-on-exec
  ::close(opened);
  ASSERT_GE(ours, 40);
  const std::string script = "if [ -e /proc/$$/fd/" + std::to_string(ours) + " ]; then echo open; else echo closed; fi";
  for (const Starter& starter : Starters()) EXPECT_EQ(starter.run(script, scratch.Path()), "closed\n") << starter.name;
  ::close(ours);
}

class ProgramsOfAnAccount : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "starting programs as another account takes root";
    ASSERT_EQ(::chmod(temp_.Path().c_str(), 0755), 0);
    fs::create_directories(Home());
    ASSERT_TRUE(GiveToUnprivilegedUser(Home()));
    fs::create_directories(RootsRuntime());
    ASSERT_EQ(::chmod(RootsRuntime().c_str(), 0700), 0);
    fs::create_directories(Home() / "runtime");
    ASSERT_TRUE(GiveToUnprivilegedUser(Home() / "runtime"));
  }
  fs::path Home() const { return temp_.Path() / "home"; }
  fs::path RootsRuntime() const { return temp_.Path() / "root-runtime"; }
  TempFolder temp_;
};

// Root's own supplementary groups (root's shell has some; the test gives
// itself a few first) never reach the account's program: it has the
// account's groups alone.
TEST_F(ProgramsOfAnAccount, TheProgramHasTheAccountsGroupsAloneNeverRoots) {
  std::vector<gid_t> own(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
  own.resize(static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(own.size()), own.data()), 0)));
  const std::vector<gid_t> roots = {4101, 4102};
  ASSERT_EQ(::setgroups(roots.size(), roots.data()), 0);
  const StartedWithHome started(Home());
  const ScopedEnvironment home("HOME", Home().string());
  std::set<std::string> expected = {std::to_string(WorkedForAccount().Group)};
  for (const gid_t group : WorkedForAccount().Groups) expected.insert(std::to_string(group));
  for (const Starter& starter : Starters()) {
    std::istringstream lines(starter.run("id -u; id -G | tr ' ' '\\n'", Home()));
    std::string user;
    std::getline(lines, user);
    EXPECT_EQ(user, std::to_string(kAccount)) << starter.name;
    std::set<std::string> groups;
    for (std::string group; std::getline(lines, group);) groups.insert(group);
    EXPECT_EQ(groups, expected) << starter.name;
  }
  ::setgroups(own.size(), own.data());
}

// The session bus is given only as the account's own: an address in the
// account's runtime folder, which it names. Root's bus (root's runtime
// folder, or root's bus named beside the account's runtime folder) is not.
TEST_F(ProgramsOfAnAccount, TheSessionBusIsGivenOnlyWhereItIsTheAccounts) {
  const std::string accounts_runtime = (Home() / "runtime").string();
  const std::string roots_runtime = RootsRuntime().string();
  const struct {
    const char* what;
    std::string runtime;
    std::string bus;
    bool given;
  } cases[] = {
      {"root's runtime folder and bus", roots_runtime, "unix:path=" + roots_runtime + "/bus", false},
      {"root's bus beside the account's runtime folder", accounts_runtime, "unix:path=" + roots_runtime + "/bus",
       false},
      {"root's bus after the account's", accounts_runtime,
       "unix:path=" + accounts_runtime + "/bus;unix:path=" + roots_runtime + "/bus", false},
      {"the account's runtime folder and bus", accounts_runtime, "unix:path=" + accounts_runtime + "/bus", true},
  };
  const StartedWithHome started(Home());
  for (const auto& each : cases) {
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", each.runtime);
    const ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS", each.bus);
    const std::vector<std::string> environment = IdentityOfStartedProgram().Environment;
    const bool given = std::find(environment.begin(), environment.end(), "DBUS_SESSION_BUS_ADDRESS=" + each.bus) !=
                       environment.end();
    EXPECT_EQ(given, each.given) << each.what;
    for (const std::string& variable : environment)
      if (variable.starts_with("DBUS_SESSION_BUS_ADDRESS=")) EXPECT_TRUE(each.given) << each.what << ": " << variable;
  }
}

}  // namespace account_child_test
