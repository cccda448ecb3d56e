/*
 * Saves settings and reads the file back to show that both directions agree. The main test fills
 * the shared settings, saves, compares the lines with kGolden, puts the defaults back and loads;
 * the others cover the folder written for ReadPath, a maximised window, control characters in
 * texts and a save that fails.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "services/password_protection.h"
#include "services/settings_file.h"
#include "settings_test_support.h"

namespace {

// Every setting away from its default.
void SetEverySetting() {
  // A setting left at its default would come back right even if its line were not written or not
  // read.
  Settings& s = Setting();
  s.AutoChk = true;
  s.ReadPath = "/home/u/Stitch, Patterns/\u00e9t\u00e9";
  s.ExportTo = "/home/u/out";
  s.ExportAs = 1281;
  s.FileName = "chart";
  s.KeepName = true;
  s.AllFiles = true;
  s.CleanOut = true;
  s.CvQuaPCS = false;
  s.CvHlfPCS = true;
  s.OverWrit = 3;
  s.RdUntDXF = 2;
  s.WrUntDXF = 1;
  // In each pair the first value goes to the preview lines and the second to the print lines, here
  // Renderin=4 and PrintRdr=6.
  s.RenderMode = {4, 6};
  s.EmbossEffect = {2, 3};
  s.TransparentBackground = {true, true};
  s.WideBackStitches = {false, true};
  s.QuartersAsThreeQuarters = {true, false};
  s.ThreeQuartersAsQuarters = {false, true};
  s.ShowStitchMarks = {3, 1};
  s.EmbossEnhanced = {true, false};
  // Grid modes are written as their positions in the list of modes, so 10 and -3 become GridSize=3
  // and PrintGrd=6.
  s.GridLines = {10, -3};
  s.DashedGridLines = {true, false};
  s.ThumbSiz = 5;
  s.BckImage = "Linen.jpg";
  s.InColour = true;
  // The placement has to lie inside the fixture's work area and keep to the smallest size, or
  // loading would move or enlarge the window and the comparison would fail.
  s.WindowLeft = 1200;
  s.WindowTop = 900;
  s.WindowWidth = 9600;
  s.WindowHeight = 7200;
  s.CtlFocus = true;
  s.ShwHKeys = false;
  s.DesktopI = 7;
  s.DesktopC = 0xFF00FF;
  s.ExpFoldr = true;
  s.Versions = false;
  s.UsdFloss = true;
  s.Archives = 2;
  s.Password = "s3cret w\u00f6rd";
  s.RememberPassword = true;
  s.ScrollFx = 1;
  s.Language = "Deutsch";
  s.HelpHlp = true;
  s.PlaySnds = false;
  s.FastView = true;
  s.PrintFlags = -3;
  s.PrintDev = "Office Laser";
  s.PrintSpi = 15;
  s.PrintMin = 10;
  s.PrMargin = 7;
  s.PrExtMrg = 4;
  s.PPVisPag = 4;
  s.PPGlsMgn = 5;
  s.PPGlsSiz = 4;
  s.PPGlsBar = false;
  s.PPFmtPag = 6;
  s.SrcQuick = false;
  MainState().SearchFolders = {"/data/a", "/data/b"};
  s.SrcBothP = true;
  s.SearchTypeBits = {123456789, 4097};
  s.SrcRdArc = true;
  s.SrcOrder = 3;
  s.SrcGroup = true;
  s.SrcPtOri = 4;
  s.SearchSizeCriterion = {5, 20, 300};
  s.SrcFiNam = 11;
  s.SrcFiFlt = "rose";
  s.SearchDateCriterion = {6, 12, 2001};
  s.EmbBckTx = "Denim.bmp";
  // SewDelayMs has no line of its own. Loading derives it from SewDelay, so 3 and 20 have to match
  // for the settings to come back equal.
  s.SewDelay = 3;
  s.SewDelayMs = 20;
  s.EmbStyle = 5;
  s.EmbLarge = 10;
  s.EmbPalID = 4;
  s.ConversionPasses = {5, 2, 3};
  s.EmbHidBS = true;
  s.EmbCurve = "2:Star";
}

// The expected file in order. Password=* stands for the sealed line, whose text differs with each
// save. The accented path is spelt in UTF-8 bytes, the form in which FileLines gives it, and
// 16711935 is 0xFF00FF in decimal.
const char* const kGolden[] = {
    "[Tolvarenne]", "$Version=1.18.00", "$AutoChk=YES", "",
    "'-=- Import & Export -=-", "ReadPath=\"/home/u/Stitch, Patterns/\xc3\xa9t\xc3\xa9\"", "ExportTo=\"/home/u/out\"",
    "ExportAs=1281", "FileName=\"chart\"", "KeepName=YES", "WholeLib=NO", "AllFiles=YES", "FastLoad=NO",
    "CleanOut=YES", "CvQuaPCS=NO", "CvHlfPCS=YES", "OverWrit=3", "RdUntDXF=2", "WrUntDXF=1", "",
    "'-=- Preview -=-", "Renderin=4", "3dPrvSfx=2", "BckTrans=YES", "WideBsFk=NO", "RenQua34=YES",
    "Ren34Qua=NO", "ShowJump=3", "3dPrvEnh=YES", "GridSize=3", "DashGrid=YES", "ThumbSiz=5", "",
    "'-=- Window -=-", "BckImage=\"Linen.jpg\"", "InColour=YES", "Maximize=NO",
    "WindowSz=\"1200;900;9600;7200\"", "CtlFocus=YES", "ShwHKeys=NO", "DesktopI=7", "DesktopC=16711935", "",
    "'-=- Options -=-", "ExpFoldr=YES", "Versions=NO", "UsdFloss=YES", "Archives=2", "Password=*",
    "ScrollFx=1", "Language=\"Deutsch\"", "Help-Hlp=YES", "PlaySnds=NO", "FastView=YES",
    "LogoPCS8=\"internal\"", "",
    "'-=- Print -=-", "Printing=-3", "PrintDev=\"Office Laser\"", "PrintSpi=15", "PrintMin=10", "PrintRdr=6",
    "3dPrnSfx=3", "PrintBck=YES", "PrintWBs=YES", "PrnQua34=NO", "Prn34Qua=YES", "PrintJmp=1", "3dPrnEnh=NO",
    "PrintGrd=6", "PrintDsh=NO", "PrMargin=7", "PrExtMrg=4", "",
    "'-=- Print Preview -=-", "PPVisPag=2", "PPGlsMgn=5", "PPGlsSiz=4", "PPGlsBar=NO", "PPFmtPag=6", "",
    "'-=- Search -=-", "SrcQuick=NO", "SrcPath1=\"/data/a\"", "SrcPath2=\"/data/b\"", "SrcBothP=YES",
    "SrcMask1=123456789", "SrcMask2=4097", "SrcRdArc=YES", "SrcOrder=3", "SrcGroup=YES", "SrcPtOri=4",
    "SrcPtSiz=5", "SrcPtSz1=20", "SrcPtSz2=300", "SrcFiNam=11", "SrcFiFlt=\"rose\"", "SrcFiDat=6",
    "SrcFiMon=12", "SrcFiYea=2001", "",
    "'-=- Sew -=-", "EmbBckTx=\"Denim.bmp\"", "SewDelay=3", "EmbStyle=5", "EmbLarge=10", "EmbPalID=4",
    "EmbStrdC=5", "EmbStrdB=2", "EmbStrdN=3", "EmbHidBS=YES", "EmbCurve=\"2:Star\"", "",
    "'-=- End -=-",
};

TEST_F(SettingsFileTest, ACompleteFileIsWrittenLineByLineAndReadsBackWhole) {
  SetEverySetting();
  const Settings written = Setting();
  ASSERT_TRUE(SaveSettings());

  const std::vector<std::string> lines = FileLines();
  // Both counts are checked before the loop, which uses one index for the two lists. 114 is the
  // count with WindowSz and Password; the tests below that count lines lack one or both.
  ASSERT_EQ(lines.size(), 114u);
  ASSERT_EQ(lines.size(), std::size(kGolden));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (std::string(kGolden[i]) == "Password=*") {
      EXPECT_EQ(lines[i].rfind("Password=\"", 0), 0u) << lines[i];
      EXPECT_EQ(lines[i].back(), '"');
      continue;
    }
    EXPECT_EQ(lines[i], kGolden[i]) << "line " << i + 1;
  }

  SetSettingsDefaults();
  LoadSettings();
  EXPECT_TRUE(Setting() == written);
  EXPECT_EQ(Setting().Password, "s3cret w\u00f6rd");
  // The search folders live in the main state, so comparing Settings does not cover them.
  EXPECT_EQ(MainState().SearchFolders[0], "/data/a");
  EXPECT_EQ(MainState().SearchFolders[1], "/data/b");
}

TEST_F(SettingsFileTest, ReadPathIsWrittenAsTheFolderTheBrowserReturnsTo) {
  Setting().ReadPath = "/tmp/extract";
  // A previous folder, when there is one, is written in place of ReadPath.
  MainState().PreviousFolder = "/home/u/archives";
  ASSERT_TRUE(SaveSettings());
  // Cleared so that the folder found after the load has to come from the file.
  MainState().PreviousFolder.clear();
  SetSettingsDefaults();
  LoadSettings();
  EXPECT_EQ(Setting().ReadPath, "/home/u/archives");
}

TEST_F(SettingsFileTest, QuittingMaximisedWritesNoPlacementAndStartsCentredThenMaximised) {
  // Maximize=YES comes from asking the desktop at the save; the setting itself is not touched
  // here.
  desktop_.maximized = true;
  ASSERT_TRUE(SaveSettings());
  const std::vector<std::string> lines = FileLines();
  EXPECT_EQ(lines.size(), 112u);  // no WindowSz, no Password
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Maximize=YES"), lines.end());
  for (const std::string& line : lines) EXPECT_EQ(line.rfind("WindowSz", 0), std::string::npos);

  SetSettingsDefaults();
  const Settings defaults = Setting();
  LoadSettings();
  EXPECT_TRUE(Setting().Maximize);
  EXPECT_EQ(Setting().WindowLeft, defaults.WindowLeft);
  EXPECT_EQ(Setting().WindowWidth, 9600);
}

TEST_F(SettingsFileTest, TextValuesLoseLineBreaksSoTheyCannotAddKeyLines) {
  // Written as it stands, this name would end its line and start a second one that sets ThumbSiz
  // to 1. With the breaks gone it stays one value.
  Setting().FileName = "x\r\nThumbSiz=1\n";
  Setting().Language = "Eng\tlish\x7f";
  ASSERT_TRUE(SaveSettings());
  SetSettingsDefaults();
  LoadSettings();
  EXPECT_EQ(Setting().FileName, "xThumbSiz=1");
  EXPECT_EQ(Setting().Language, "English");
  EXPECT_EQ(Setting().ThumbSiz, 3);
  // One less than the complete file, for the missing password; no line was added.
  EXPECT_EQ(FileLines().size(), 113u);
}

TEST_F(SettingsFileTest, AFailedWriteLeavesTheOldFileWhole) {
  ASSERT_TRUE(SaveSettings());
  const std::string before = ReadWholeFile(SettingsPath());
  Setting().Language = "Fran\u00e7ais";

  // A disk that fills up part-way through the new file.
  bool saved = true;
  // saved starts as true, so false below shows that SaveSettings ran and reported the failure. The
  // limit of 512 bytes ends the write before the file is complete.
  ASSERT_TRUE(RunWithFileSizeLimit(512, [&] { saved = SaveSettings(); }));

  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadWholeFile(SettingsPath()), before);
  // The one entry is the settings file itself. With no password remembered there is no key file
  // beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()),
                          std::filesystem::directory_iterator()),
            1);  // no temporary file left behind

  // The folder in this path does not exist, and saving does not make it.
  MainState().SettingsFilePath = folder_.File("missing/Tolvarenne.cfg");
  EXPECT_FALSE(SaveSettings());
}

}  // namespace
