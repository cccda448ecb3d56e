// Root started with another account's home and folders (sudo -E) starts
// every program as that account, through the one starter: the desktop's
// opener (help, search report, documents, folders), the external programs,
// the sound player, the archive tool and the print spooler each run with
// the account's user, group and groups, its own environment and its home
// as their folder. Where the system refuses to start one so, it is not
// started and the user is told why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QThread>
#include <QUrl>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/program_account.h"
#include "kit/recording_message_port.h"
#include "kit/scoped_environment.h"
#include "kit/started_with_home.h"
#include "kit/test_files.h"
#include "kit/unprivileged_run.h"
#include "mainwindow/archives.h"
#include "model/main_state.h"
#include "platform/widgets/desktop_opener.h"
#include "platform/widgets/process_sound_port.h"
#include "platform/widgets/qt_program_starter.h"
#include "printing/print_queue_submit.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/program_start_port.h"

namespace fs = std::filesystem;

namespace program_account_test {

constexpr char kAccountIds[] = "65534\n65534\n65534\n";

// Each place that starts a program, started on a stand-in that reports who
// it runs as: `start` starts it (the stand-in's path given), and a start
// that is not waited for reports once it ran.
struct Place {
  const char* name;
  std::function<void(const std::string& stand_in)> start;
};

class ProgramsOfAnAccount : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "starting programs as another account takes root";
    ASSERT_EQ(::chmod(temp_.Path().c_str(), 0755), 0);
    fs::create_directories(Home() / ".config");
    ASSERT_TRUE(GiveToUnprivilegedUser(Home()));
    fs::create_directories(StandIns());
    fs::create_directories(RootsRuntime());
    ASSERT_EQ(::chmod(RootsRuntime().c_str(), 0700), 0);
    std::ofstream(Home() / "page.html") << "<p>help</p>";
    std::ofstream(Archive(), std::ios::binary) << "PK\x03\x04";
    SetMessagePort(&messages_);
    Languages().LanguageTexts =
        ParseLanguageFile(ReadWholeFile(SourceFolder() / "resources" / "Languages" / "English.lng"));
  }
  void TearDown() override {
    RefuseAccountSwitchForTests(0);
    SetPrintQueueProgram("");
    SetMessagePort(nullptr);
    Languages() = LanguageTextState{};
    MainState() = MainWindowState{};
  }

  fs::path Home() const { return temp_.Path() / "home"; }
  fs::path StandIns() const { return temp_.Path() / "programs"; }
  fs::path RootsRuntime() const { return temp_.Path() / "root-runtime"; }
  fs::path Archive() const { return Home() / "set.zip"; }
  fs::path Report(const std::string& name) const { return Home() / (name + ".report"); }

  // A program (named `name` in the stand-ins' folder) that writes, into a
  // report in the account's home, its user, group, groups, folder and
  // environment, sorted.
  std::string WriteStandIn(const std::string& name) {
    const fs::path path = StandIns() / name;
    const std::string report = Report(name).string();
    std::ofstream(path) << "#!/bin/sh\n{ id -u; id -g; id -G; pwd; env | LC_ALL=C sort; } > '" << report
                        << ".part'\nmv '" << report << ".part' '" << report << "'\n";
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    return path.string();
  }

  // The report, once written: a program not waited for writes it later.
  std::string AwaitReport(const std::string& name) const {
    QElapsedTimer clock;
    clock.start();
    while (!fs::exists(Report(name)) && clock.elapsed() < 20000) QThread::msleep(20);
    return ReadWholeFile(Report(name));
  }

  // What of the report is not the account's.
  std::string NotTheAccounts(const std::string& report) const {
    std::istringstream lines(report);
    std::string ids;
    std::string line;
    for (int i = 0; i < 3 && std::getline(lines, line); ++i) ids += line + "\n";
    std::string folder;
    std::getline(lines, folder);
    std::vector<std::string> environment;
    while (std::getline(lines, line)) environment.push_back(line);
    std::string wrong;
    if (ids != kAccountIds) wrong += "ids " + ids;
    if (folder != Home().string()) wrong += "folder " + folder + "\n";
    const auto has = [&environment](const std::string& variable) {
      return std::find(environment.begin(), environment.end(), variable) != environment.end();
    };
    for (const std::string& expected :
         {"HOME=" + Home().string(), std::string("USER=nobody"), std::string("LOGNAME=nobody"),
          std::string("PATH=") + kAccountProgramPath, "XDG_CONFIG_HOME=" + (Home() / ".config").string()})
      if (!has(expected)) wrong += "without " + expected + "\n";
    for (const std::string& variable : environment)
      for (const char* roots : {"LD_LIBRARY_PATH=", "TOLVARENNE_ROOTS_OWN=", "XDG_RUNTIME_DIR="})
        if (variable.starts_with(roots)) wrong += "with " + variable + "\n";
    return wrong;
  }

  std::vector<Place> Places() {
    return {
        {"xdg-open",
         [](const std::string&) {
           // Looked up in PATH, where the stand-ins' folder comes first.
           OpenWithDesktop(QUrl::fromLocalFile(QStringLiteral("/help/page.html")));
         }},
        {"external-program",
         [this](const std::string& stand_in) { QtProgramStarter().StartDetached(stand_in, {Archive().string()}); }},
        {"sound-player",
         [](const std::string& stand_in) {
           ProcessSoundPort(QString::fromStdString(stand_in)).PlaySound("/sounds/ding.wav", false);
         }},
        {"waited-sound-player",
         [](const std::string& stand_in) {
           ProcessSoundPort(QString::fromStdString(stand_in)).PlaySound("/sounds/ding.wav", true);
         }},
        {"archive-tool",
         [this](const std::string& stand_in) {
           MainState().SevenZipPath = stand_in;
           MainState().CurrentPatternPath = Archive().string();
           RunArchiveTool(kArchiveList, kArchiveZip, true, true, 2);
         }},
        {"print-spooler",
         [this](const std::string& stand_in) {
           SetPrintQueueProgram(stand_in);
           DeliverToPrintQueue("Office", "A4", Archive().string());
         }},
    };
  }

  // As sudo -E leaves it: the account's HOME and configuration folder, and
  // what of root's own a start must not hand on.
  void StartAsRootWithTheAccountsFolders(const std::function<void()>& body) {
    const ScopedEnvironment path("PATH", StandIns().string() + ":/usr/bin:/bin");
    const ScopedEnvironment home("HOME", Home().string());
    const ScopedEnvironment config("XDG_CONFIG_HOME", (Home() / ".config").string());
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", RootsRuntime().string());
    const ScopedEnvironment libraries("LD_LIBRARY_PATH", "/nonexistent/roots/libraries");
    const ScopedEnvironment own("TOLVARENNE_ROOTS_OWN", "1");
    const StartedWithHome started(Home());
    body();
  }

  TempFolder temp_;
  RecordingMessagePort messages_;
};

TEST_F(ProgramsOfAnAccount, EveryProgramStartedRunsAsTheAccount) {
  StartAsRootWithTheAccountsFolders([this] {
    for (const Place& place : Places()) {
      place.start(WriteStandIn(place.name));
      EXPECT_EQ(NotTheAccounts(AwaitReport(place.name)), "") << place.name;
    }
  });
  EXPECT_EQ(messages_.codes, std::vector<int>{}) << "no place told of a program not started";
}

TEST_F(ProgramsOfAnAccount, AProgramTheSystemWillNotStartAsTheAccountIsNotStartedAndTheUserIsTold) {
  StartAsRootWithTheAccountsFolders([this] {
    RefuseAccountSwitchForTests(EPERM);
    for (const Place& place : Places()) {
      messages_.codes.clear();
      const std::string stand_in = WriteStandIn(place.name);
      place.start(stand_in);
      EXPECT_FALSE(fs::exists(Report(place.name))) << place.name;
      const std::string name = place.name;
      if (name == "external-program") {
        // The popup's entry tells it from the starter's outcome.
        EXPECT_TRUE(QtProgramStarter().StartDetached(stand_in, {}).AccountRefused);
      } else if (name == "archive-tool") {
        // Its page says why, as it says why the tool could not start.
        EXPECT_NE(ListingTroubleText(ArchiveTool().MemberListing).find(NotStartedAsAccountReason(EPERM)),
                  std::string::npos)
            << ListingTroubleText(ArchiveTool().MemberListing);
      } else {
        EXPECT_NE(std::find(messages_.codes.begin(), messages_.codes.end(),
                            message_code::kProgramNotStartedAsAccount),
                  messages_.codes.end())
            << name;
      }
    }
  });
}

}  // namespace program_account_test
