// Whose the data folder's files are: the folder's owner. A plain file of
// root's there (a start as root with the user's home left it) is replaced at
// the user's Quit; another user's file is not, and Quit says whose it is; a
// link is written through only to a file of the folder's owner, so root
// started with the user's home leaves root's file at the link's end alone.
// Each case runs for the settings, the favourite folders and the external
// programs' options, through their own savers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "base/file_helpers.h"
#include "base/replacement/crash_points.h"
#include "base/text_fields.h"
#include "kit/other_instance.h"
#include "kit/started_with_home.h"
#include "kit/test_files.h"
#include "kit/unprivileged_run.h"
#include "message_test_texts.h"
#include "services/external_program_options.h"
#include "services/favorite_folders.h"
#include "services/settings_file.h"
#include "services/system_reasons.h"
#include "settings_test_support.h"

namespace fs = std::filesystem;

namespace {

namespace tk = text_key;

constexpr uid_t kRoot = 0;
constexpr uid_t kNobody = 65534;
// A user with no files of its own here, who may have no name.
constexpr uid_t kThirdUser = 4242;

// Ten bytes no saver writes.
constexpr char kOldBytes[] = "old bytes\n";

struct DataFile {
  const char* name;
  std::string MainWindowState::*path;
  // Saves the file as Quit does: "saved", or why not (the settings) or "not saved".
  std::function<std::string()> save;
};

const DataFile kDataFiles[] = {
    {"settings", &MainWindowState::SettingsFilePath,
     [] {
       DataFileTrouble trouble;
       return SaveSettings(&trouble) ? std::string("saved") : DataFileTroubleReason(trouble);
     }},
    {"favourite folders", &MainWindowState::FolderHistoryPath,
     [] { return std::string(SaveFavoriteFolders() ? "saved" : "not saved"); }},
    {"external programs' options", &MainWindowState::ExternalProgramsPath,
     [] { return std::string(SaveExternalProgramOptions() ? "saved" : "not saved"); }},
};

class DataFileOwnersTest : public SettingsFileTest {
 public:
  void SetUp() override {
    SettingsFileTest::SetUp();
    if (::geteuid() != kRoot) GTEST_SKIP() << "files of root's and of other users take root to make";
    UseEchoTexts();
    MainState().FolderHistoryPath = folder_.File("Tolvarenne.dat");
    MainState().ExternalProgramsPath = folder_.File("Tolvarenne2.dat");
    // The data folder is the user's, as their home is.
    ASSERT_TRUE(GiveToUnprivilegedUser(folder_.Path()));
  }

 protected:
  static std::string PathOf(const DataFile& file) { return MainState().*file.path; }
  // A plain file of the old bytes at the data file's name.
  static void WriteOld(const fs::path& path, uid_t owner, unsigned mode) {
    fs::remove(path);
    std::ofstream(path, std::ios::binary) << kOldBytes;
    ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
  }
  static uid_t OwnerOf(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_uid : static_cast<uid_t>(-1);
  }
  // What is said when the file is not saved: the settings give the reason.
  static std::string Refusal(const DataFile& file, const std::string& reason) {
    return file.path == &MainWindowState::SettingsFilePath ? reason : "not saved";
  }
  // The data files named inside `folder`, as the start names them.
  static void NameDataFilesIn(const fs::path& folder) {
    MainState().SettingsFilePath = (folder / "Tolvarenne.cfg").string();
    MainState().FolderHistoryPath = (folder / "Tolvarenne.dat").string();
    MainState().ExternalProgramsPath = (folder / "Tolvarenne2.dat").string();
  }
  // Each entry of the folder with its owner and bytes, to tell that nothing
  // there changed.
  static std::string Listing(const fs::path& folder) {
    std::string listing;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      listing += entry.path().filename().string() + " " + std::to_string(OwnerOf(entry.path())) + " " +
                 ReadWholeFile(entry.path()) + "\n";
    return listing;
  }
  bool NoHiddenFilesLeft() const {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_.Path()))
      if (entry.path().filename().string().ends_with(".tmp")) return false;
    return true;
  }
};

// After a start as root with the user's home, the user's Quit saves: the
// plain file of root's is replaced by a rename in the user's folder and is
// the user's again.
TEST_F(DataFileOwnersTest, RootsPlainFileInTheUsersDataFolderIsReplacedAsTheUsersOwn) {
  for (const DataFile& file : kDataFiles) {
    SCOPED_TRACE(file.name);
    const fs::path path = PathOf(file);
    WriteOld(path, kRoot, 0644);
    EXPECT_EQ(RunUnprivileged([&file] { return file.save(); }), "saved");
    EXPECT_NE(ReadWholeFile(path), kOldBytes);
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(OwnerOf(path), kNobody);
    EXPECT_EQ(FileModeOf(path), 0644u);
    EXPECT_TRUE(NoHiddenFilesLeft());
  }
}

struct KeptCase {
  const char* name;
  uid_t owner;     // of the plain file at the name
  unsigned mode;
  bool as_root;    // the program runs as root with the user's home
  std::string reason;
};

// A file the user made read-only, and another user's file whatever its mode
// and whoever runs the program, stay as they are; Quit says why.
TEST_F(DataFileOwnersTest, ReadOnlyAndOtherUsersPlainFilesAreKept) {
  const std::string third = Echo(tk::kSettingsOtherUsersFile, {UserName(kThirdUser)});
  const KeptCase cases[] = {
      {"the user's own, read-only", kNobody, 0444, false, SystemErrorReason(EACCES)},
      {"another user's", kThirdUser, 0644, false, third},
      {"another user's, writable by all", kThirdUser, 0666, false, third},
      {"another user's, the program run as root", kThirdUser, 0644, true, third},
  };
  for (const KeptCase& c : cases) {
    for (const DataFile& file : kDataFiles) {
      SCOPED_TRACE(std::string(c.name) + ", " + file.name);
      const fs::path path = PathOf(file);
      WriteOld(path, c.owner, c.mode);
      const std::string said = c.as_root ? file.save() : RunUnprivileged([&file] { return file.save(); });
      EXPECT_EQ(said, Refusal(file, c.reason));
      EXPECT_EQ(ReadWholeFile(path), kOldBytes);
      EXPECT_EQ(OwnerOf(path), c.owner);
      EXPECT_EQ(FileModeOf(path), c.mode);
      EXPECT_TRUE(NoHiddenFilesLeft());
    }
  }
}

// Root started with the user's home, whose data file is a link to a file of
// root's elsewhere: Quit refuses it, and the linked file and the link stay
// byte for byte.
TEST_F(DataFileOwnersTest, RootWithTheUsersDataFolderNeverWritesThroughTheUsersLinkToRootsFile) {
  const StartedWithHome home(folder_.Path());
  TempFolder elsewhere;
  for (const DataFile& file : kDataFiles) {
    SCOPED_TRACE(file.name);
    const fs::path path = PathOf(file);
    const fs::path roots = elsewhere.Path() / (std::string(file.name) + ".bin");
    WriteOld(roots, kRoot, 0644);
    fs::remove(path);
    fs::create_symlink(roots, path);
    ASSERT_EQ(::lchown(path.c_str(), kNobody, kNobody), 0);
    EXPECT_EQ(file.save(), Refusal(file, Echo(tk::kSettingsLinkToOthersFile, {QuoteText(roots.string(), true)})));
    EXPECT_EQ(ReadWholeFile(roots), kOldBytes);
    EXPECT_EQ(OwnerOf(roots), kRoot);
    ASSERT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(fs::read_symlink(path), roots);
    EXPECT_TRUE(NoHiddenFilesLeft());
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(elsewhere.Path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
}

// Root started with the user's home saves the user's files as the user's:
// a plain file at the name, and the user's own file at the end of a link,
// stay theirs, so that the user's next Quit saves through the link too.
TEST_F(DataFileOwnersTest, RootWithTheUsersDataFolderLeavesTheUsersFilesTheirs) {
  const StartedWithHome home(folder_.Path());
  TempFolder elsewhere;
  ASSERT_TRUE(GiveToUnprivilegedUser(elsewhere.Path()));
  for (const bool linked : {false, true}) {
    for (const DataFile& file : kDataFiles) {
      SCOPED_TRACE(std::string(file.name) + (linked ? ", through a link" : ""));
      const fs::path path = PathOf(file);
      const fs::path end = linked ? elsewhere.Path() / (std::string(file.name) + ".bin") : path;
      WriteOld(end, kNobody, 0644);
      if (linked) {
        fs::remove(path);
        fs::create_symlink(end, path);
        ASSERT_EQ(::lchown(path.c_str(), kNobody, kNobody), 0);
      }
      EXPECT_EQ(file.save(), "saved");
      EXPECT_NE(ReadWholeFile(end), kOldBytes);
      EXPECT_EQ(OwnerOf(end), kNobody);
      EXPECT_EQ(fs::is_symlink(path), linked);
      WriteOld(end, kNobody, 0644);
      EXPECT_EQ(RunUnprivileged([&file] { return file.save(); }), "saved");
      EXPECT_NE(ReadWholeFile(end), kOldBytes);
      EXPECT_TRUE(NoHiddenFilesLeft());
    }
  }
}

// Root started with the user's home, whose data folder is a link to the
// data folder of a third account or to a folder of root's: Quit changes none
// of the files there and makes none, whatever their modes.
TEST_F(DataFileOwnersTest, RootWithTheUsersHomeChangesNothingWhereTheUsersDataFolderLinks) {
  struct LinkedCase {
    const char* name;
    uid_t owner;             // of the folder the link leads to, and of its files
    unsigned file_mode;      // 0: no files there
  };
  const LinkedCase cases[] = {
      {"a third account's data folder", kThirdUser, 0644},
      {"a third account's data folder, its files writable by all", kThirdUser, 0666},
      {"a third account's empty data folder", kThirdUser, 0},
      {"a folder of root's", kRoot, 0644},
      {"an empty folder of root's", kRoot, 0},
  };
  const StartedWithHome home(folder_.Path());
  for (const LinkedCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder target;
    ASSERT_EQ(::chmod(target.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chown(target.Path().c_str(), c.owner, c.owner), 0);
    const fs::path data = folder_.Path() / "Tolvarenne";
    fs::remove(data);
    fs::create_symlink(target.Path(), data);
    ASSERT_EQ(::lchown(data.c_str(), kNobody, kNobody), 0);
    NameDataFilesIn(data);
    for (const DataFile& file : kDataFiles)
      if (c.file_mode != 0) WriteOld(PathOf(file), c.owner, c.file_mode);
    const std::string before = Listing(target.Path());
    for (const DataFile& file : kDataFiles) {
      SCOPED_TRACE(file.name);
      EXPECT_NE(file.save(), "saved");
    }
    EXPECT_EQ(Listing(target.Path()), before);
  }
}

// Root started with the user's home, whose settings file is a link into a
// folder of theirs: that folder swapped for a link to a folder of root's
// once Quit has judged the link (held at the writer's first step) leaves
// root's file there as it was, and nothing new there.
TEST_F(DataFileOwnersTest, RootWithTheUsersHomeLeavesRootsFolderAloneWhenAFolderOnTheWayIsSwapped) {
  const StartedWithHome home(folder_.Path());
  const fs::path users = folder_.Path() / "kept";
  fs::create_directory(users);
  ASSERT_EQ(::chown(users.c_str(), kNobody, kNobody), 0);
  WriteOld(users / "settings.bin", kNobody, 0644);
  fs::create_symlink(users / "settings.bin", SettingsPath());
  ASSERT_EQ(::lchown(SettingsPath().c_str(), kNobody, kNobody), 0);
  TempFolder roots;
  ASSERT_EQ(::chmod(roots.Path().c_str(), 0755), 0);
  WriteOld(roots.Path() / "settings.bin", kRoot, 0644);
  const std::string before = Listing(roots.Path());

  const pid_t quit = StartOtherInstance([] {
    StopAtCrashPoint(0);
    SaveSettings();
  });
  ASSERT_GT(quit, 0);
  ASSERT_TRUE(WaitUntilStopped(quit));
  fs::rename(users, folder_.Path() / "kept.old");
  fs::create_symlink(roots.Path(), users);
  ContinueOtherInstance(quit);
  EXPECT_EQ(Listing(roots.Path()), before);
}

}  // namespace
