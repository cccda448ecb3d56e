// The rules of the logo, rename and external program dialogs, without a window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "services/external_program_options.h"
#include "services/language_texts.h"
#include "services/logo_choice.h"
#include "services/rename_rules.h"

namespace fs = std::filesystem;

namespace {

// Both results agree with an area 106 wide and 62 high, where the smaller of the two ratios is the
// scale. For 200 x 100 that is 106/200 = 0.53, giving 106 x 53; for 50 x 50 it is 62/50 = 1.24, so
// a small picture is enlarged to 62 x 62. The left edges 1 and 23 both put the middle at 54.
TEST(LogoPreview, FitsIntoTheArea) {
  const LogoPreviewFit wide = FitLogoPreview(200, 100);
  EXPECT_NEAR(wide.Scale, 0.53f, 1e-6);
  EXPECT_EQ(wide.Width, 106);
  EXPECT_EQ(wide.Height, 53);
  EXPECT_EQ(wide.X, 1);
  EXPECT_EQ(wide.Y, 10);
  const LogoPreviewFit small = FitLogoPreview(50, 50);
  EXPECT_NEAR(small.Scale, 1.24f, 1e-6);
  EXPECT_EQ(small.Width, 62);
  EXPECT_EQ(small.Height, 62);
  EXPECT_EQ(small.X, 23);
  EXPECT_EQ(small.Y, 5);
  // A picture without width yields an empty fit, as no ratio can be taken from it.
  EXPECT_EQ(FitLogoPreview(0, 10).Width, 0);
}

class LogoChoiceTest : public testing::Test {
 protected:
  void SetUp() override {
    MainState() = MainWindowState{};
    MainState().FlossFolder = (folder_.Path() / "Floss").string();
    // The folder has to exist before the next line, since opening an output stream creates a file
    // but no folders.
    fs::create_directory(MainState().FlossFolder);
    std::ofstream(BuiltInLogoPath()) << "BM";
  }
  void TearDown() override { MainState() = MainWindowState{}; }
  TempFolder folder_;
};

TEST_F(LogoChoiceTest, WhereTheDialogStarts) {
  const std::string start = folder_.File("Pictures") + "/";
  const std::string picture = folder_.File("logo.bmp");
  std::ofstream(picture) << "BM";
  // The word "internal" and an empty setting both lead to the built-in logo. A picture that still
  // exists is opened itself, while a deleted one falls back to the start folder.
  EXPECT_EQ(InitialLogoPath("internal", start), BuiltInLogoPath());
  EXPECT_EQ(InitialLogoPath("", start), BuiltInLogoPath());
  EXPECT_EQ(InitialLogoPath(picture, start), picture);
  EXPECT_EQ(InitialLogoPath(folder_.File("deleted.bmp"), start), start);
}

TEST_F(LogoChoiceTest, WhatAcceptingStores) {
  const std::string picture = folder_.File("logo.bmp");
  std::ofstream(picture) << "BM";
  EXPECT_EQ(AcceptedLogoSetting(picture), picture);
  EXPECT_EQ(AcceptedLogoSetting(BuiltInLogoPath()), "internal");
  // This spelling leads to the built-in file by a detour through ".." and ".", so comparing the
  // path texts alone would miss it.
  EXPECT_EQ(AcceptedLogoSetting(MainState().FlossFolder + "/../Floss/./PcsIco1.tbl"), "internal");
  EXPECT_EQ(AcceptedLogoSetting(folder_.Path().string() + "/"), "internal");  // a folder names no picture
  EXPECT_EQ(AcceptedLogoSetting(folder_.File("deleted.bmp")), "internal");
  // Two names that differ only in case are two files.
  const std::string upper = MainState().FlossFolder + "/PCSICO1.TBL";
  std::ofstream(upper) << "BM";
  EXPECT_EQ(AcceptedLogoSetting(upper), upper);
}

TEST_F(LogoChoiceTest, PicturesOfAFolder) {
  // The names cover each reason to be listed or left out: the extension's case does not matter,
  // while .png, .jpeg and .txt are not offered. Sorting ignores case too, as byte order would put
  // "C.gif" first.
  for (const char* name : {"b.JPG", "a.bmp", "C.gif", "d.png", "e.jpeg", "notes.txt"})
    std::ofstream(folder_.File(name)) << "x";
  // A folder whose name ends like a picture's must not be listed.
  fs::create_directory(folder_.File("folder.bmp"));
  bool listed = false;
  EXPECT_EQ(ListLogoPictures(folder_.Path().string(), &listed), (std::vector<std::string>{"a.bmp", "b.JPG", "C.gif"}));
  EXPECT_TRUE(listed);
  // The flag is still true from the call above, so the call must write false itself. It tells a
  // folder that cannot be listed from one that merely holds no pictures.
  EXPECT_TRUE(ListLogoPictures(folder_.File("missing"), &listed).empty());
  EXPECT_FALSE(listed);
}

TEST(RenameRules, BoxesAndRefusedCharacters) {
  // The name is split at the last dot, and the dot stays with the extension: "rose.v2.xsd" gives
  // "rose.v2" and ".xsd".
  EXPECT_EQ(RenameBoxesOf("/patterns/Garden.PAT").Name, "Garden");
  EXPECT_EQ(RenameBoxesOf("/patterns/Garden.PAT").Extension, ".PAT");
  EXPECT_EQ(RenameBoxesOf("/patterns/rose.v2.xsd").Name, "rose.v2");
  EXPECT_EQ(RenameBoxesOf("/patterns/rose.v2.xsd").Extension, ".xsd");
  // A file without an extension gets none added.
  EXPECT_EQ(RenameBoxesOf("/patterns/README").Name, "README");
  EXPECT_EQ(RenameBoxesOf("/patterns/README").Extension, "");
  for (char c : std::string("\\/:*?\"<>|")) EXPECT_TRUE(IsRefusedNameCharacter(c)) << c;
  for (char c : std::string("aZ09 ._-()")) EXPECT_FALSE(IsRefusedNameCharacter(c)) << c;
  // Only the two slashes, the bar and the question mark are dropped; the leading dots are allowed
  // characters and stay.
  EXPECT_EQ(WithoutRefusedCharacters("../a|b?c/d"), "..abcd");
  // A change of case alone counts as a new name.
  EXPECT_TRUE(RenameEnabled("Rose", "rose"));
  EXPECT_FALSE(RenameEnabled("rose", "rose"));
}

class ExternalProgramsTest : public testing::Test {
 protected:
  void SetUp() override {
    MainState() = MainWindowState{};
    MainState().ExternalProgramsPath = folder_.File("Tolvarenne2.dat");
    // The programs get table entries 1 to 3 in this order. Only id 7 starts with a flag value
    // other than zero, which a save must carry over unchanged.
    for (std::int16_t id : {7, -3, 12}) {
      ExternalProgram program;
      program.USERID = id;
      program.EXEMOD = static_cast<std::uint8_t>(id == 7 ? 4 : 0);
      MainState().ExternalProgramTable.Add(program);
    }
    // The first text serves a program without a version, the second one with a version.
    Languages().LanguageTexts = ParseLanguageFile("0101\n<%1>\n0102\n<%1|%2>\n");
  }
  void TearDown() override {
    MainState() = MainWindowState{};
    Languages() = LanguageTextState{};
  }
  TempFolder folder_;
};

TEST_F(ExternalProgramsTest, RowsAndFlags) {
  EXPECT_EQ(ExternalProgramRowText("Viewer", ""), "<Viewer>");
  EXPECT_EQ(ExternalProgramRowText("Viewer", "2.1"), "<Viewer|2.1>");
  // The results fit one bit for each check: the last two make 4 + 8 = 12, the first two 1 + 2 = 3.
  EXPECT_EQ(FlagsOfChecks(false, false, true, true), 12);
  EXPECT_EQ(FlagsOfChecks(true, true, false, false), 3);
}

TEST_F(ExternalProgramsTest, TheFileHoldsEveryProgramOfTheTable) {
  // A file with more records than the table has programs.
  std::ofstream(MainState().ExternalProgramsPath, std::ios::binary) << std::string(30, '\x01');
  // Entry 3 is the program with id 12. Its options reach the table through
  // ApplyPopupProgramFlags(), which therefore has to run before the save.
  PopupProgram offered;
  offered.TableEntry = 3;
  offered.Options = 9;
  MainState().PopupProgramList.Add(offered);
  ApplyPopupProgramFlags();
  ASSERT_TRUE(SaveExternalProgramOptions());
  ByteBuilder expected;
  // Each record is a 16-bit id and one flag byte, so three programs make 9 bytes. The 30 bytes
  // written earlier must be gone entirely, not just overwritten at the front.
  expected.I16(7).U8(4).I16(-3).U8(0).I16(12).U8(9);
  EXPECT_EQ(ReadWholeFile(MainState().ExternalProgramsPath), expected.Data());

  // Clearing the flags first means that any value found below came from the stored bytes.
  for (ExternalProgram& program : MainState().ExternalProgramTable) program.EXEMOD = 0;
  ByteBuilder stored;
  stored.I16(12).U8(8).I16(99).U8(1).I16(-3).U8(2).U8(0x7F);  // an unknown id and a torn record
  ApplyExternalProgramOptionBytes(stored.Data());
  // Records are matched by id, not by position: id 7 has none and keeps 0, -3 gets 2 and 12 gets
  // 8. Id 99 and the lone last byte change nothing.
  EXPECT_EQ(MainState().ExternalProgramTable[1].EXEMOD, 0);
  EXPECT_EQ(MainState().ExternalProgramTable[2].EXEMOD, 2);
  EXPECT_EQ(MainState().ExternalProgramTable[3].EXEMOD, 8);
}

}  // namespace
