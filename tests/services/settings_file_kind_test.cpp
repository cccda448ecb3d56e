// A settings file that is a link stays one and its target takes the new
// values; one that leads to something other than a plain file of the user's
// is neither read (a pipe never holds the start) nor replaced, and a write
// that fails says why.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>

#include "base/replacement/crash_points.h"
#include "base/text_fields.h"
#include "kit/other_instance.h"
#include "kit/test_files.h"
#include "kit/unprivileged_run.h"
#include "message_test_texts.h"
#include "services/settings_file.h"
#include "services/system_reasons.h"
#include "settings_test_support.h"

namespace fs = std::filesystem;

namespace {

namespace tk = text_key;

constexpr char kNewFolder[] = "/home/u/new";

std::string Q(const fs::path& path) { return QuoteText(path.string(), true); }

constexpr char kOldSettings[] = "[Tolvarenne]\r\nReadPath=\"/home/u/old\"\r\n";

class SettingsFileKindTest : public SettingsFileTest {
 public:
  void SetUp() override {
    SettingsFileTest::SetUp();
    UseEchoTexts();
    default_folder_ = Setting().ReadPath;
  }
  fs::path Folder() const { return folder_.Path(); }
  fs::path SettingsName() const { return SettingsPath(); }
  fs::path Mine() const { return folder_.Path() / "mine"; }
  // A settings file as an older Quit wrote it, at `path`.
  void WriteOld(const fs::path& path, unsigned mode = 0640) const {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << kOldSettings;
    ::chmod(path.c_str(), mode);
  }

 protected:
  std::string default_folder_;
};

struct LinkCase {
  const char* name;
  // Makes the settings file's name and what it leads to; returns the file
  // that should take the values.
  std::function<fs::path(const SettingsFileKindTest&)> make;
};

// Quit replaces the file the link leads to, in its own folder with its own
// mode, and the link stays; the next start reads the new values through it.
TEST_F(SettingsFileKindTest, ALinkedSettingsFileStaysALinkAndItsTargetTakesTheValues) {
  const LinkCase cases[] = {
      {"relative", [](const SettingsFileKindTest& t) {
         t.WriteOld(t.Mine() / "settings.cfg", 0600);
         fs::create_symlink("mine/settings.cfg", t.SettingsName());
         return t.Mine() / "settings.cfg";
       }},
      {"absolute", [](const SettingsFileKindTest& t) {
         t.WriteOld(t.Mine() / "settings.cfg");
         fs::create_symlink(t.Mine() / "settings.cfg", t.SettingsName());
         return t.Mine() / "settings.cfg";
       }},
      {"chain", [](const SettingsFileKindTest& t) {
         t.WriteOld(t.Mine() / "deep/settings.cfg");
         fs::create_symlink("deep/settings.cfg", t.Mine() / "current.cfg");
         fs::create_symlink("mine/current.cfg", t.SettingsName());
         return t.Mine() / "deep/settings.cfg";
       }},
      {"dangling, in a folder of the user's", [](const SettingsFileKindTest& t) {
         fs::create_directories(t.Mine());
         fs::create_symlink("mine/settings.cfg", t.SettingsName());
         return t.Mine() / "settings.cfg";
       }},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Mine());
    fs::remove(SettingsName());
    const fs::path target = c.make(*this);
    const unsigned mode = fs::exists(target) ? FileModeOf(target) : 0;
    SetSettingsDefaults();
    ASSERT_TRUE(LoadSettings());
    if (mode != 0) {
      EXPECT_EQ(Setting().ReadPath, "/home/u/old");
    }
    Setting().ReadPath = kNewFolder;
    DataFileTrouble trouble;
    ASSERT_TRUE(SaveSettings(&trouble)) << DataFileTroubleReason(trouble);
    EXPECT_TRUE(fs::is_symlink(SettingsName()));
    EXPECT_NE(ReadWholeFile(target).find(std::string("ReadPath=\"") + kNewFolder + "\""), std::string::npos);
    if (mode != 0) {
      EXPECT_EQ(FileModeOf(target), mode);
    }
    SetSettingsDefaults();
    ASSERT_TRUE(LoadSettings());
    EXPECT_EQ(Setting().ReadPath, kNewFolder);
  }
}

struct RefusedCase {
  const char* name;
  // Makes the settings file's name; returns the reason Quit gives.
  std::function<std::string(const SettingsFileKindTest&)> make;
  bool read = true;  // whether the start reads it (a plain file) or refuses it
};

// Neither the link nor what it leads to is touched, and Quit says why.
TEST_F(SettingsFileKindTest, ASettingsFileThatIsNoPlainFileOfTheUsersIsNeitherReadNorReplaced) {
  const RefusedCase cases[] = {
      {"a link to /dev/zero", [](const SettingsFileKindTest& t) {
         fs::create_symlink("/dev/zero", t.SettingsName());
         return Echo(tk::kSettingsLinkToNoFile, {Q("/dev/zero")});
       }, false},
      {"a link to a folder", [](const SettingsFileKindTest& t) {
         fs::create_directories(t.Mine());
         fs::create_symlink("mine", t.SettingsName());
         return Echo(tk::kSettingsLinkToNoFile, {Q(t.Folder() / "mine")});
       }, false},
      {"a pipe", [](const SettingsFileKindTest& t) {
         ::mkfifo(t.SettingsName().c_str(), 0600);
         return Echo(tk::kSettingsNotAFile);
       }, false},
      {"a link to a pipe", [](const SettingsFileKindTest& t) {
         fs::create_directories(t.Mine());
         ::mkfifo((t.Mine() / "pipe").c_str(), 0600);
         fs::create_symlink("mine/pipe", t.SettingsName());
         return Echo(tk::kSettingsLinkToNoFile, {Q(t.Folder() / "mine/pipe")});
       }, false},
      {"dangling, in a folder that does not exist", [](const SettingsFileKindTest& t) {
         fs::create_symlink("gone/settings.cfg", t.SettingsName());
         return Echo(tk::kSettingsLinkFolderNotOwn, {Q(t.Folder() / "gone/settings.cfg")});
       }},
      {"a loop of links", [](const SettingsFileKindTest& t) {
         fs::create_symlink("Tolvarenne.cfg", t.SettingsName());
         return Echo(tk::kSettingsLinkNotFollowed, {SystemErrorReason(ELOOP)});
       }, false},
      {"a loop of two links", [](const SettingsFileKindTest& t) {
         fs::create_symlink("other.cfg", t.SettingsName());
         fs::create_symlink("Tolvarenne.cfg", t.Folder() / "other.cfg");
         return Echo(tk::kSettingsLinkNotFollowed, {SystemErrorReason(ELOOP)});
       }, false},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Mine());
    fs::remove(SettingsName());
    const std::string reason = c.make(*this);
    const std::string link = fs::is_symlink(SettingsName()) ? fs::read_symlink(SettingsName()).string() : "";

    SetSettingsDefaults();
    DataFileTrouble unread;
    // A pipe would hold a plain open until something writes to it.
    std::future<bool> reading = std::async(std::launch::async, [&unread] { return LoadSettings(&unread); });
    if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      const int writer = ::open(SettingsName().c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
      FAIL() << "the start waits on the settings file";
    }
    EXPECT_EQ(reading.get(), c.read);
    if (!c.read) {
      EXPECT_EQ(unread.File, SettingsName().string());
      EXPECT_EQ(DataFileTroubleReason(unread), reason);
    }
    EXPECT_EQ(Setting().ReadPath, default_folder_);

    Setting().ReadPath = kNewFolder;
    DataFileTrouble unsaved;
    EXPECT_FALSE(SaveSettings(&unsaved));
    EXPECT_EQ(unsaved.File, SettingsName().string());
    EXPECT_EQ(DataFileTroubleReason(unsaved), reason);
    EXPECT_EQ(fs::is_symlink(SettingsName()) ? fs::read_symlink(SettingsName()).string() : "", link);
    if (fs::is_directory(Mine())) {
      EXPECT_TRUE(fs::is_empty(Mine()) || fs::exists(Mine() / "pipe"));
    }
    EXPECT_FALSE(fs::exists(folder_.Path() / "gone"));
  }
}

// A link to another user's file: read, but never replaced.
TEST_F(SettingsFileKindTest, ALinkToAnotherUsersFileIsNotReplaced) {
  WriteOld(Mine() / "settings.cfg", 0666);
  if (::geteuid() != 0 || !GiveToUnprivilegedUser(Mine() / "settings.cfg")) GTEST_SKIP() << "no other user";
  fs::create_symlink("mine/settings.cfg", SettingsName());
  ASSERT_TRUE(LoadSettings());
  EXPECT_EQ(Setting().ReadPath, "/home/u/old");
  Setting().ReadPath = kNewFolder;
  DataFileTrouble unsaved;
  EXPECT_FALSE(SaveSettings(&unsaved));
  EXPECT_EQ(DataFileTroubleReason(unsaved), Echo(tk::kSettingsLinkToOthersFile, {Q(Mine() / "settings.cfg")}));
  EXPECT_EQ(ReadWholeFile(Mine() / "settings.cfg"), kOldSettings);
  EXPECT_TRUE(fs::is_symlink(SettingsName()));
}

// A write cut short (a file size limit, a full disk) leaves the old file
// whole and names the file with the system's reason.
TEST_F(SettingsFileKindTest, AWriteThatFailsLeavesTheOldFileAndSaysWhy) {
  WriteOld(Mine() / "settings.cfg");
  fs::create_symlink("mine/settings.cfg", SettingsName());
  Setting().ReadPath = kNewFolder;
  DataFileTrouble unsaved;
  bool saved = true;
  ASSERT_TRUE(RunWithFileSizeLimit(100, [&] { saved = SaveSettings(&unsaved); }));
  EXPECT_FALSE(saved);
  EXPECT_EQ(unsaved.File, (Mine() / "settings.cfg").string());
  EXPECT_EQ(DataFileTroubleReason(unsaved), SystemErrorReason(EFBIG));
  EXPECT_EQ(ReadWholeFile(Mine() / "settings.cfg"), kOldSettings);
  EXPECT_TRUE(fs::is_symlink(SettingsName()));
}

// Quit held once the settings' writer is made, before its file is synced,
// while another instance saves its own settings file there: that file
// stays, no temporary is left, and Quit names the file and says that
// another program saved a file under that name meanwhile.
TEST_F(SettingsFileKindTest, AFileSavedAtTheNameWhileQuitWritesIsKept) {
  WriteOld(SettingsName());
  Setting().ReadPath = kNewFolder;
  // The points a save over an old file passes, counted in a rehearsal: its
  // last three are the temporary's sync, the exchange and its proof.
  KillAtCrashPoint(-1);
  ASSERT_TRUE(SaveSettings());
  const std::int64_t hold = CrashPointsPassed() - 3;
  WriteOld(SettingsName());
  TempFolder notes;
  const fs::path told = notes.Path() / "told";
  const pid_t quit = StartOtherInstance([&] {
    StopAtCrashPoint(hold);
    DataFileTrouble unsaved;
    const bool saved = SaveSettings(&unsaved);
    std::ofstream(told, std::ios::binary) << (saved ? "saved" : DataFileTroubleReason(unsaved)) << "\n" << unsaved.File;
  });
  ASSERT_TRUE(WaitUntilStopped(quit));
  const std::string others = "[Tolvarenne]\r\nReadPath=\"/home/u/another\"\r\n";
  std::ofstream(Folder() / "saved.new", std::ios::binary) << others;
  fs::rename(Folder() / "saved.new", SettingsName());
  const int status = ContinueOtherInstance(quit);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadWholeFile(told), Echo(tk::kSettingsSavedMeanwhile) + "\n" + SettingsName().string());
  EXPECT_EQ(ReadWholeFile(SettingsName()), others);
  for (const fs::directory_entry& entry : fs::directory_iterator(Folder()))
    EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
}

}  // namespace
