// The settings file keeps names in any script: it is written in UTF-8, and a
// file of an older version (Windows-1252) still loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "services/settings_file.h"
#include "settings_test_support.h"

namespace {

TEST_F(SettingsFileTest, FoldersAndNamesInAnyScriptAreWrittenAsUtf8AndReadBack) {
  Settings& s = Setting();
  s.ReadPath = "/home/u/\u0412\u044b\u0448\u0438\u0432\u043a\u0430/\u523a\u7e4d";  // Вышивка/刺繍
  s.ExportTo = "/home/u/\u0412\u044b\u0448\u0438\u0432\u043a\u0430/\u0413\u043e\u0442\u043e\u0432\u043e";
  MainState().SearchFolders = {"/data/\u523a\u7e4d", "/data/\u039a\u03ad\u03bd\u03c4\u03b7\u03bc\u03b1"};
  s.FileName = "\u30d0\u30e9 \u2116 1";  // a name with no Windows-1252 character
  s.PrintDev = "B\u00fcro \u20ac";        // one with 1252 characters
  ASSERT_TRUE(SaveSettings());

  const std::vector<std::string> lines = FileLines();
  const auto has = [&lines](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("ReadPath=\"/home/u/\xd0\x92\xd1\x8b\xd1\x88\xd0\xb8\xd0\xb2\xd0\xba\xd0\xb0/\xe5\x88\xba\xe7\xb9\x8d\""));
  EXPECT_TRUE(has("SrcPath1=\"/data/\xe5\x88\xba\xe7\xb9\x8d\""));
  EXPECT_TRUE(has("PrintDev=\"B\xc3\xbcro \xe2\x82\xac\""));
  for (const std::string& line : lines) EXPECT_EQ(line.find('?'), std::string::npos) << line;

  const Settings written = Setting();
  const auto folders = MainState().SearchFolders;
  SetSettingsDefaults();
  MainState().SearchFolders = {"", ""};
  LoadSettings();
  EXPECT_EQ(Setting().ReadPath, written.ReadPath);
  EXPECT_EQ(Setting().ExportTo, written.ExportTo);
  EXPECT_EQ(Setting().FileName, written.FileName);
  EXPECT_EQ(Setting().PrintDev, written.PrintDev);
  EXPECT_EQ(MainState().SearchFolders, folders);
}

// An older file holds Windows-1252; a line left in it by a hand edit of a
// newer file is read as 1252 too, and the UTF-8 lines beside it as UTF-8.
TEST_F(SettingsFileTest, EachLineThatIsNotUtf8IsReadAsWindows1252) {
  Load({"ReadPath=\"/home/u/\xe9t\xe9\"",                    // 1252: été
        "ExportTo=\"/home/u/\xc3\xa9t\xc3\xa9\"",            // UTF-8: été
        "SrcPath1=\"/data/\xe5\x88\xba\xe7\xb9\x8d\"",       // UTF-8: 刺繍
        "PrintDev=\"Caf\xe9 \x80\"",                         // 1252: Café €
        "FileName=\"\xc3\x28\""});                           // a broken sequence: 1252
  EXPECT_EQ(Setting().ReadPath, "/home/u/\u00e9t\u00e9");
  EXPECT_EQ(Setting().ExportTo, "/home/u/\u00e9t\u00e9");
  EXPECT_EQ(MainState().SearchFolders[0], "/data/\u523a\u7e4d");
  EXPECT_EQ(Setting().PrintDev, "Caf\u00e9 \u20ac");
  EXPECT_EQ(Setting().FileName, "\u00c3(");
}

// A folder's name is the bytes the system gave, which need not be UTF-8: a
// folder line that is not UTF-8 keeps its bytes where they name a folder,
// and is read as 1252 where its 1252 reading names one, or where neither does.
TEST_F(SettingsFileTest, AFolderNamedInBytesThatAreNotUtf8ComesBack) {
  const std::string root = folder_.Path().string();
  const std::string bytes_folder = root + "/caf\xe9";        // not UTF-8
  const std::string decoded_folder = root + "/\xc3\xa9t\xc3\xa9";  // été
  std::filesystem::create_directory(bytes_folder);
  std::filesystem::create_directory(decoded_folder);
  struct Case {
    std::string line_folder;
    std::string read;
  };
  for (const Case& c : {Case{bytes_folder, bytes_folder},
                        Case{root + "/\xe9t\xe9", decoded_folder},
                        Case{root + "/gone \xe9", root + "/gone \u00e9"}}) {
    SCOPED_TRACE(c.line_folder);
    Load({"ReadPath=\"" + c.line_folder + "\"", "ExportTo=\"" + c.line_folder + "\""});
    EXPECT_EQ(Setting().ReadPath, c.read);
    EXPECT_EQ(Setting().ExportTo, c.read);
  }

  // Saved as the bytes and read back so.
  Setting().ReadPath = bytes_folder;
  ASSERT_TRUE(SaveSettings());
  SetSettingsDefaults();
  LoadSettings();
  EXPECT_EQ(Setting().ReadPath, bytes_folder);
}

}  // namespace
