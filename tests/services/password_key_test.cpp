// The key file of the remembered archive password through the real settings
// file: a key of the user's own that others may read is made owner-only and
// kept; one the program refuses is left as it is, its password is not taken
// from the sealed text, and the Password line comes back unchanged; a key is
// made only where none exists.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "services/password_protection.h"
#include "kit/started_with_home.h"
#include "kit/unprivileged_run.h"
#include "services/settings_file.h"
#include "settings_test_support.h"

namespace fs = std::filesystem;

namespace {

// What the key's name holds, as found without following a link.
struct KeyFileLook {
  bool exists = false;
  ino_t inode = 0;
  mode_t mode = 0;
  uid_t owner = 0;
  std::string content;  // the bytes of a file, the target of a link

  bool operator==(const KeyFileLook&) const = default;
};

KeyFileLook LookAtKeyFile(const std::string& path) {
  KeyFileLook look;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return look;
  look = {true, info.st_ino, info.st_mode, info.st_uid, ""};
  if (S_ISLNK(info.st_mode)) {
    look.content = fs::read_symlink(path).string();
  } else if (S_ISREG(info.st_mode)) {
    look.content = ReadWholeFile(path);
  }
  return look;
}

void WriteKeyBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  ::chmod(path.c_str(), 0600);
}

class PasswordKeyTest : public SettingsFileTest {
 protected:
  std::string KeyPath() const { return PasswordKeyPath(); }

  // Quit with the password remembered: the settings file's Password line.
  std::string SaveRemembered(const std::string& password) {
    Setting().RememberPassword = true;
    Setting().Password = password;
    EXPECT_TRUE(SaveSettings());
    return PasswordLineOfFile();
  }

  std::string PasswordLineOfFile() const {
    const std::vector<std::string> lines = FileLines();
    const auto it = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& line) { return line.rfind("Password=", 0) == 0; });
    return it == lines.end() ? std::string() : *it;
  }

  // A new start: the defaults, then the file.
  static void Start() {
    SetSettingsDefaults();
    LoadSettings();
  }

  // What a start found, as text, for work done in another process.
  static std::string Found() {
    return std::string(Setting().RememberPassword ? "remembered" : "not remembered") + ", unread " +
           std::to_string(static_cast<int>(RememberedPasswordUnread())) + ", password \"" + Setting().Password + "\"";
  }

  // The data folder holds the settings, the key and what a case put there:
  // no temporary file of a key being made.
  std::vector<std::string> DataFolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.Path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(PasswordKeyTest, AKeyOthersMayReadIsMadeOwnerOnlyAndLosesNoPassword) {
  const std::string first_line = SaveRemembered("hunter2 \u00e9");
  const std::string key = ReadWholeFile(KeyPath());
  ASSERT_EQ(key.size(), 32u);
  for (const mode_t wide : {0644, 0666, 0640, 0604, 0660}) {
    SCOPED_TRACE(wide);
    ASSERT_EQ(::chmod(KeyPath().c_str(), wide), 0);
    Start();
    EXPECT_EQ(Setting().Password, "hunter2 \u00e9");
    EXPECT_EQ(RememberedPasswordUnread(), PasswordUnread::kNo);
    struct stat info {};
    ASSERT_EQ(::stat(KeyPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Quit seals it again under the same key, and the next start reads it.
    ASSERT_TRUE(SaveSettings());
    EXPECT_NE(PasswordLineOfFile(), first_line);
    EXPECT_EQ(ReadWholeFile(KeyPath()), key);
    Start();
    EXPECT_EQ(Setting().Password, "hunter2 \u00e9");
  }
  EXPECT_EQ(DataFolderNames(), (std::vector<std::string>{"Tolvarenne.cfg", "Tolvarenne.key"}));
}

// A key file the program refuses, and how the user puts it right again.
struct RefusedKeyCase {
  const char* name;
  std::function<void(const std::string& key, const std::string& aside)> refuse;
  std::function<void(const std::string& key, const std::string& aside, const std::string& bytes)> mend;
};

void PrintTo(const RefusedKeyCase& c, std::ostream* out) { *out << c.name; }

class RefusedKeys : public PasswordKeyTest, public testing::WithParamInterface<RefusedKeyCase> {};

TEST_P(RefusedKeys, LeaveThePasswordLineAsItWasAndAreNeverReplaced) {
  const RefusedKeyCase& c = GetParam();
  const std::string line = SaveRemembered("hunter2");
  const std::string bytes = ReadWholeFile(KeyPath());
  const std::string aside = folder_.File("aside.key");
  c.refuse(KeyPath(), aside);
  const KeyFileLook refused = LookAtKeyFile(KeyPath());
  const std::vector<std::string> names = DataFolderNames();

  Start();
  EXPECT_TRUE(Setting().RememberPassword);
  EXPECT_EQ(RememberedPasswordUnread(), PasswordUnread::kKeyRefused);
  // Not the sealed text: that would go to the archive tool as the password.
  EXPECT_EQ(Setting().Password, "");

  // Quit, once as read and once after the user typed another password: the
  // line stays as it was, the new password is not written in clear, and the
  // key is left alone.
  ASSERT_TRUE(SaveSettings());
  EXPECT_EQ(PasswordLineOfFile(), line);
  Setting().Password = "typed meanwhile";
  ASSERT_TRUE(SaveSettings());
  EXPECT_EQ(PasswordLineOfFile(), line);
  EXPECT_EQ(ReadWholeFile(SettingsPath()).find("typed meanwhile"), std::string::npos);
  EXPECT_EQ(LookAtKeyFile(KeyPath()), refused);
  EXPECT_EQ(DataFolderNames(), names);

  // Once the key is put right, the password comes back.
  c.mend(KeyPath(), aside, bytes);
  Start();
  EXPECT_EQ(RememberedPasswordUnread(), PasswordUnread::kNo);
  EXPECT_EQ(Setting().Password, "hunter2");
}

// The user puts the key right while the program runs, as the message asks:
// the password was never read this run, so Quit does not seal the empty
// one in its place; a password typed meanwhile is sealed under that key.
TEST_P(RefusedKeys, PutRightDuringTheRunLoseNoPasswordAtQuit) {
  const RefusedKeyCase& c = GetParam();
  const std::string line = SaveRemembered("hunter2");
  const std::string bytes = ReadWholeFile(KeyPath());
  const std::string aside = folder_.File("aside.key");
  c.refuse(KeyPath(), aside);
  Start();
  ASSERT_EQ(RememberedPasswordUnread(), PasswordUnread::kKeyRefused);
  c.mend(KeyPath(), aside, bytes);
  ASSERT_TRUE(SaveSettings());
  EXPECT_EQ(PasswordLineOfFile(), line);
  Start();
  EXPECT_EQ(Setting().Password, "hunter2");

  c.refuse(KeyPath(), aside);
  Start();
  c.mend(KeyPath(), aside, bytes);
  SaveRemembered("typed meanwhile");
  Start();
  EXPECT_EQ(Setting().Password, "typed meanwhile");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedKeys,
    testing::Values(
        RefusedKeyCase{"ALinkToAKey",
                       [](const std::string& key, const std::string& aside) {
                         fs::rename(key, aside);
                         fs::create_symlink(aside, key);
                       },
                       [](const std::string& key, const std::string& aside, const std::string&) {
                         fs::remove(key);
                         fs::rename(aside, key);
                       }},
        RefusedKeyCase{"AKeyTooLong",
                       [](const std::string& key, const std::string&) {
                         std::ofstream(key, std::ios::binary | std::ios::app) << 'x';
                       },
                       [](const std::string& key, const std::string&, const std::string& bytes) {
                         WriteKeyBytes(key, bytes);
                       }},
        RefusedKeyCase{"AKeyCutShort",
                       [](const std::string& key, const std::string&) { fs::resize_file(key, 31); },
                       [](const std::string& key, const std::string&, const std::string& bytes) {
                         WriteKeyBytes(key, bytes);
                       }},
        RefusedKeyCase{"AnEmptyKey", [](const std::string& key, const std::string&) { fs::resize_file(key, 0); },
                       [](const std::string& key, const std::string&, const std::string& bytes) {
                         WriteKeyBytes(key, bytes);
                       }},
        RefusedKeyCase{"AFolder",
                       [](const std::string& key, const std::string& aside) {
                         fs::rename(key, aside);
                         fs::create_directory(key);
                       },
                       [](const std::string& key, const std::string& aside, const std::string&) {
                         fs::remove(key);
                         fs::rename(aside, key);
                       }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The key of another user, as a home restored by root leaves it (root's,
// readable by all), met by an ordinary user: the program's part runs as the
// user nobody, whose data folder holds a key of the test's own user. The
// user puts it right by making a copy of their own.
TEST_F(PasswordKeyTest, AnotherUsersKeyIsRefusedAndPutRightByTheUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "a key of another user in one's own data folder takes root to make";
  ASSERT_TRUE(GiveToUnprivilegedUser(folder_.Path()));
  const std::string line = RunUnprivileged([this] { return SaveRemembered("hunter2"); });
  ASSERT_EQ(line.rfind("Password=\"", 0), 0u) << line;
  const std::string bytes = ReadWholeFile(KeyPath());
  ASSERT_EQ(bytes.size(), 32u);
  ASSERT_EQ(::chown(KeyPath().c_str(), ::geteuid(), ::getegid()), 0);
  ASSERT_EQ(::chmod(KeyPath().c_str(), 0644), 0);
  const KeyFileLook refused = LookAtKeyFile(KeyPath());
  const std::vector<std::string> names = DataFolderNames();
  const std::string unread = "remembered, unread " + std::to_string(static_cast<int>(PasswordUnread::kKeyRefused)) +
                             ", password \"\"";

  // Quit as read, and after the user typed another password: the line stays
  // and the new password is not written in clear.
  EXPECT_EQ(RunUnprivileged([this] {
              Start();
              std::string seen = Found();
              if (!SaveSettings()) return seen + "\nnot saved";
              seen += "\n" + PasswordLineOfFile();
              Setting().Password = "typed meanwhile";
              if (!SaveSettings()) return seen + "\nnot saved";
              seen += "\n" + PasswordLineOfFile();
              if (ReadWholeFile(SettingsPath()).find("typed meanwhile") != std::string::npos) seen += "\nin clear";
              return seen;
            }),
            unread + "\n" + line + "\n" + line);
  EXPECT_EQ(LookAtKeyFile(KeyPath()), refused);
  EXPECT_EQ(DataFolderNames(), names);

  // Put right during a run: Quit keeps the line the run never read, and the
  // next start opens it.
  EXPECT_EQ(RunUnprivileged([this, &bytes] {
              Start();
              std::string seen = Found();
              fs::remove(KeyPath());
              WriteKeyBytes(KeyPath(), bytes);
              if (!SaveSettings()) return seen + "\nnot saved";
              seen += "\n" + PasswordLineOfFile();
              Start();
              return seen + "\n" + Found();
            }),
            unread + "\n" + line + "\nremembered, unread 0, password \"hunter2\"");
}

// Root started with the user's home quits with the password remembered: the
// key is the user's, owner-only, and the user's next start opens the
// password and their Quit seals it again under that key.
TEST_F(PasswordKeyTest, RootWithTheUsersHomeMakesAKeyTheUserOpens) {
  if (::geteuid() != 0) GTEST_SKIP() << "a start as root with another account's home takes root";
  ASSERT_TRUE(GiveToUnprivilegedUser(folder_.Path()));
  std::string line;
  {
    const StartedWithHome home(folder_.Path());
    line = SaveRemembered("hunter2");
  }
  ASSERT_EQ(line.rfind("Password=\"", 0), 0u) << line;
  const KeyFileLook made = LookAtKeyFile(KeyPath());
  EXPECT_EQ(made.owner, 65534u);
  EXPECT_EQ(made.mode & 07777, 0600u);
  EXPECT_EQ(RunUnprivileged([this] {
              Start();
              std::string seen = Found();
              Setting().Password = "typed later";
              return seen + (SaveSettings() ? "\nsaved" : "\nnot saved");
            }),
            "remembered, unread 0, password \"hunter2\"\nsaved");
  EXPECT_EQ(LookAtKeyFile(KeyPath()), made);
}

// The key file gone (a data folder copied without it) or another key in its
// place (a home restored with an older key); the right key is put back later.
struct LostKeyCase {
  const char* name;
  std::function<void(const std::string& key)> replace;  // the right key is already moved away
};

void PrintTo(const LostKeyCase& c, std::ostream* out) { *out << c.name; }

class LostKeys : public PasswordKeyTest, public testing::WithParamInterface<LostKeyCase> {
 protected:
  // The right key, away from the data folder; the key file that replaces it.
  void LoseTheKey() {
    fs::rename(KeyPath(), away_.File("right.key"));
    GetParam().replace(KeyPath());
  }
  void PutTheRightKeyBack() {
    fs::remove(KeyPath());
    fs::rename(away_.File("right.key"), KeyPath());
  }

  TempFolder away_;
};

// The sealed text is never the password, is not sealed again (the line would
// grow at each Quit and the right key open nothing), and no key is made for
// it: the line stays as it was until the right key opens it.
TEST_P(LostKeys, KeepTheSealedLineUntilTheRightKeyIsBack) {
  const std::string line = SaveRemembered("hunter2");
  LoseTheKey();
  const KeyFileLook lost = LookAtKeyFile(KeyPath());
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    Start();
    EXPECT_TRUE(Setting().RememberPassword);
    EXPECT_EQ(RememberedPasswordUnread(), PasswordUnread::kKeyDoesNotOpen);
    EXPECT_EQ(Setting().Password, "");  // not the sealed text
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(PasswordLineOfFile(), line);
    EXPECT_EQ(LookAtKeyFile(KeyPath()), lost);
  }
  PutTheRightKeyBack();
  Start();
  EXPECT_EQ(RememberedPasswordUnread(), PasswordUnread::kNo);
  EXPECT_EQ(Setting().Password, "hunter2");
}

// A password the user gives in that run is sealed, under a key made where
// none exists, and replaces the kept line.
TEST_P(LostKeys, APasswordGivenMeanwhileReplacesTheKeptLine) {
  const std::string line = SaveRemembered("hunter2");
  LoseTheKey();
  Start();
  ASSERT_EQ(RememberedPasswordUnread(), PasswordUnread::kKeyDoesNotOpen);
  const std::string replaced = SaveRemembered("typed meanwhile");
  EXPECT_NE(replaced, line);
  EXPECT_EQ(ReadWholeFile(SettingsPath()).find("typed meanwhile"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(KeyPath()).size(), 32u);
  Start();
  EXPECT_EQ(RememberedPasswordUnread(), PasswordUnread::kNo);
  EXPECT_EQ(Setting().Password, "typed meanwhile");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LostKeys,
    testing::Values(LostKeyCase{"KeyMissing", [](const std::string&) {}},
                    LostKeyCase{"AnotherKey",
                                [](const std::string& key) { WriteKeyBytes(key, std::string(32, 'k')); }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(PasswordKeyTest, AKeyIsMadeOnlyWhereNoneExistsAndThenKept) {
  ASSERT_FALSE(fs::exists(KeyPath()));
  SaveRemembered("pw");
  const KeyFileLook made = LookAtKeyFile(KeyPath());
  ASSERT_TRUE(made.exists);
  EXPECT_TRUE(S_ISREG(made.mode));
  EXPECT_EQ(made.mode & 0777, 0600u);
  EXPECT_EQ(made.content.size(), 32u);
  EXPECT_EQ(DataFolderNames(), (std::vector<std::string>{"Tolvarenne.cfg", "Tolvarenne.key"}));
  // Every later seal uses that file, never a new one.
  for (int i = 0; i < 3; ++i) {
    SaveRemembered("pw");
    EXPECT_EQ(LookAtKeyFile(KeyPath()), made);
  }
  Start();
  EXPECT_EQ(Setting().Password, "pw");
}

// Instances that seal a password at once where no key exists yet (Quits a
// moment apart): one key is made and kept, and every instance's password
// opens under it.
TEST_F(PasswordKeyTest, InstancesSealingAtOnceShareOneKey) {
  constexpr int kInstances = 8;
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  struct Instance {
    pid_t pid = -1;
    int answer = -1;
  };
  std::vector<Instance> instances;
  for (int i = 0; i < kInstances; ++i) {
    int answer[2];
    ASSERT_EQ(::pipe(answer), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(go[1]);
      ::close(answer[0]);
      char start = 0;
      // All start sealing together, once the parent closes the pipe.
      if (::read(go[0], &start, 1) < 0) ::_exit(1);
      const std::string sealed = ProtectPassword("pw " + std::to_string(i));
      const bool sent = ::write(answer[1], sealed.data(), sealed.size()) == static_cast<ssize_t>(sealed.size());
      ::_exit(sent ? 0 : 1);
    }
    ::close(answer[1]);
    instances.push_back({pid, answer[0]});
  }
  ::close(go[0]);
  ::close(go[1]);
  for (int i = 0; i < kInstances; ++i) {
    std::string sealed;
    char block[256];
    for (ssize_t got; (got = ::read(instances[i].answer, block, sizeof block)) > 0;) sealed.append(block, got);
    ::close(instances[i].answer);
    int status = 0;
    ASSERT_EQ(::waitpid(instances[i].pid, &status, 0), instances[i].pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << i;
    EXPECT_EQ(UnprotectPassword(sealed), std::optional<std::string>("pw " + std::to_string(i))) << i;
  }
  EXPECT_EQ(DataFolderNames(), std::vector<std::string>{"Tolvarenne.key"});
}

}  // namespace
