/*
 * Follows a remembered password from the settings in memory into the file and back. SaveSettings
 * seals it into the Password line with a key kept in a file of its own, and LoadSettings opens it
 * again; without a key the line is left out. Tests put the defaults back before loading, so that
 * what they then find must come from the file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "services/password_protection.h"
#include "services/settings_file.h"
#include "settings_test_support.h"

namespace {

// Gives the first line that starts with the key, or an empty string when there is none. A line
// that is found has at least the nine characters of "Password=", so empty can stand for absent.
std::string PasswordLine(const std::vector<std::string>& lines) {
  const auto it = std::find_if(lines.begin(), lines.end(),
                               [](const std::string& line) { return line.rfind("Password=", 0) == 0; });
  return it == lines.end() ? std::string() : *it;
}

TEST_F(SettingsFileTest, ARememberedPasswordIsWrittenSealedAndReadBack) {
  Setting().RememberPassword = true;
  Setting().Password = "hunter2 \u00e9";
  ASSERT_TRUE(SaveSettings());
  const std::string line = PasswordLine(FileLines());
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(ReadWholeFile(SettingsPath()).find("hunter2"), std::string::npos);

  SetSettingsDefaults();
  LoadSettings();
  EXPECT_TRUE(Setting().RememberPassword);
  EXPECT_EQ(Setting().Password, "hunter2 \u00e9");

  // Each save seals afresh.
  ASSERT_TRUE(SaveSettings());
  EXPECT_NE(PasswordLine(FileLines()), line);
}

TEST_F(SettingsFileTest, TheKeyFileIsReadableOnlyByItsOwner) {
  Setting().RememberPassword = true;
  Setting().Password = "pw";
  ASSERT_TRUE(SaveSettings());
  struct stat info {};
  ASSERT_EQ(::stat(PasswordKeyPath().c_str(), &info), 0);
  EXPECT_EQ(PasswordKeyPath(), folder_.File("Tolvarenne.key"));
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_uid, ::geteuid());
}

TEST_F(SettingsFileTest, APlainPasswordIsAcceptedAndSealedAtTheNextSave) {
  Load({"Password=\"open sesame\""});
  EXPECT_TRUE(Setting().RememberPassword);
  EXPECT_EQ(Setting().Password, "open sesame");
  ASSERT_TRUE(SaveSettings());
  EXPECT_EQ(ReadWholeFile(SettingsPath()).find("open sesame"), std::string::npos);
  SetSettingsDefaults();
  LoadSettings();
  EXPECT_EQ(Setting().Password, "open sesame");

  // Valid Base64 too short to hold a sealed password is a plain password
  // too; one long enough that no key opens is no password at all.
  Load({"Password=\"QUAFZMZQP7rDAiqRJQ1FFRKPP8DNNhwIXHcoWgY=\""});
  // Base64 makes three bytes of four characters: these 40 with one pad hold 29 bytes, the 56 below
  // hold 42. The length from which a text passes for a sealed password therefore lies above 29
  // bytes and at most at 42.
  EXPECT_EQ(Setting().Password, "QUAFZMZQP7rDAiqRJQ1FFRKPP8DNNhwIXHcoWgY=");
  EXPECT_EQ(RememberedPasswordUnread(), PasswordUnread::kNo);
  Load({"Password=\"QUDUCYZCI7wBPclAGA1TTQWXZ2ETPlxXOMllQwSvJYFdiXlrt7sdpi2c\""});
  EXPECT_TRUE(Setting().RememberPassword);
  EXPECT_EQ(Setting().Password, "");
  EXPECT_EQ(RememberedPasswordUnread(), PasswordUnread::kKeyDoesNotOpen);
}

TEST_F(SettingsFileTest, WithoutAPasswordLineNothingIsRemembered) {
  Setting().RememberPassword = true;
  Setting().Password = "pw";
  ASSERT_TRUE(SaveSettings());
  // The password itself stays in memory, so it is the flag that makes this save drop the line.
  Setting().RememberPassword = false;
  ASSERT_TRUE(SaveSettings());
  EXPECT_TRUE(PasswordLine(FileLines()).empty());
  SetSettingsDefaults();
  Setting().RememberPassword = true;  // opening the file clears it
  LoadSettings();
  EXPECT_FALSE(Setting().RememberPassword);
  EXPECT_EQ(Setting().Password, "");
}

TEST_F(SettingsFileTest, TheKeyFileIsOwnerOnlyWhateverTheUmask) {
  // With a mask of 0 no permission bits are taken away, so the mode found below is the one the
  // file was made with. The mask belongs to the whole process and is put back before an assertion
  // can leave the test.
  const mode_t mask = ::umask(0);
  const std::string sealed = ProtectPassword("pw");
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat(PasswordKeyPath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(UnprotectPassword(sealed), "pw");
}

TEST_F(SettingsFileTest, WithoutAKeyThePasswordIsLeftOutRatherThanWrittenInClear) {
  // The key has nowhere to go, while the settings file has a path of its own and can still be
  // saved.
  MainState().DataFolder = folder_.File("no such folder");
  Setting().RememberPassword = true;
  Setting().Password = "pw";
  ASSERT_TRUE(SaveSettings());
  EXPECT_TRUE(PasswordLine(FileLines()).empty());
  EXPECT_EQ(UnprotectPassword("anything"), std::nullopt);
}

}  // namespace
