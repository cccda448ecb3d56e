// The start-up over a temporary program folder with a fake window: its
// folders, defaults, order, command line and floss tables.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "kit/byte_builder.h"
#include "base/path_helpers.h"
#include "mainwindow/command_line.h"
#include "mainwindow/program_folders.h"
#include "mainwindow/work_folders.h"
#include "model/floss_tables.h"
#include "model/main_state.h"
#include "services/message_catalog.h"
#include "services/settings.h"
#include "startup_fixture.h"

namespace fs = std::filesystem;

namespace {

// Only the paths are built here, with no start-up run, so most of these folders need not exist.
// The user's own files go into a Tolvarenne folder under the user data root, while what ships with
// the program stays beside it.
TEST_F(StartupTest, FolderTableWithoutPortableMarker) {
  BuildProgramFolders(Inputs().Folders);
  const MainWindowState& main = MainState();
  const std::string program = ProgramDir().string();
  const std::string data = (UserData() / "Tolvarenne").string();
  // The value is a reference into the program state, so each row pairs the live field with the
  // path expected for it.
  const struct {
    const std::string& value;
    std::string expected;
  } table[] = {
      {main.ProgramFolder, program},
      {main.DataFolder, data},
      {main.SettingsFilePath, data + "/Tolvarenne.cfg"},
      {main.FolderHistoryPath, data + "/Tolvarenne.dat"},
      {main.ExternalProgramsPath, data + "/Tolvarenne2.dat"},
      {main.WallpaperPath, data + "/Tolvarenne.bmp"},
      {main.SevenZipPath, "/usr/bin/7z"},
      {main.DocumentsFolder, (temp_.Path() / "documents").string()},
      {main.ExportsFolder, (temp_.Path() / "documents/Tolvarenne Exports").string()},
      {main.SearchReportsFolder, (temp_.Path() / "documents/Tolvarenne Search Reports").string()},
      {main.HelpFolder, program + "/Help"},
      {main.LanguagesFolder, program + "/Languages"},
      {main.SamplesFolder, program + "/Samples"},
      {main.SettingsFolder, program + "/Settings"},
      {main.ShapesFolder, program + "/Shapes"},
      {main.SoundsFolder, program + "/Sounds"},
      {main.FlossFolder, program + "/Floss"},
      {main.TexturesFolder, program + "/Textures"},
      {main.WebFolder, program + "/Web"},
      {main.MachineTexturesFolder, program + "/Textures/Machine"},
      {main.DmcTablePath, program + "/Floss/DmcFls1.tbl"},
      {main.DmcCodesPath, program + "/Floss/DmcFls3.tbl"},
      {main.WorkRoot, WorkRoot().string()},
  };
  for (const auto& row : table) EXPECT_EQ(row.value, row.expected);
}

// The presence of the marker file turns the data folder into the program folder, and the settings,
// history and wallpaper paths follow from that one change. The program's own folders, such as
// Floss, stay where they were.
TEST_F(StartupTest, PortableMarkerKeepsTheUserFilesInTheProgramFolder) {
  std::ofstream(ProgramDir() / "Tolvarenne.$$$").put('x');
  BuildProgramFolders(Inputs().Folders);
  const std::string program = ProgramDir().string();
  EXPECT_EQ(MainState().DataFolder, program);
  EXPECT_EQ(MainState().SettingsFilePath, program + "/Tolvarenne.cfg");
  EXPECT_EQ(MainState().FolderHistoryPath, program + "/Tolvarenne.dat");
  EXPECT_EQ(MainState().WallpaperPath, program + "/Tolvarenne.bmp");
  EXPECT_EQ(MainState().FlossFolder, program + "/Floss");
}

// The fresh user data folder holds no settings file, so what is read here after a complete
// start-up are the defaults alone.
TEST_F(StartupTest, DefaultsBeforeTheSettingsFile) {
  WriteDmcTables();
  RunStartup(window_, Inputs());
  const Settings& s = Setting();
  const MainWindowState& main = MainState();
  EXPECT_EQ(s.ReadPath, main.SamplesFolder);
  EXPECT_EQ(s.ExportTo, main.ExportsFolder);
  EXPECT_EQ(s.BckImage, "_Default.jpg");
  EXPECT_EQ(s.EmbBckTx, "_Default.bmp");
  // Window measures run at 15 units to a pixel: 1920 x 15 = 28800 and 1080 x 15 = 16200. Centring
  // the smallest window therefore gives a left of 9660 and a top of 4755.
  EXPECT_EQ(main.MinWindowWidth, 9480);
  EXPECT_EQ(main.MinWindowHeight, 6690);
  // The default desktop is 1920 x 1080 pixels: the window is centred in it.
  EXPECT_EQ(s.WindowLeft, (28800 - 9480) / 2);
  EXPECT_EQ(s.WindowTop, (16200 - 6690) / 2);
  EXPECT_EQ(s.WindowWidth, 9480);
  EXPECT_EQ(s.WindowHeight, 6690);
  for (bool on : {s.CvQuaPCS, s.Versions, s.ShwHKeys, s.PPGlsBar, s.PlaySnds, s.SrcQuick}) EXPECT_TRUE(on);
  EXPECT_EQ(s.PrintFlags, 1);
  EXPECT_EQ(s.ScrollFx, 3);
  EXPECT_EQ(s.LogoPCS8, "internal");
  EXPECT_EQ(s.Language, "English");
  // Both search folders start from the current folder of the process, not from the CurrentFolder
  // given in the inputs, which is the temporary folder.
  EXPECT_EQ(main.SearchFolders[0], fs::current_path().string());
  EXPECT_EQ(main.SearchFolders[1], fs::current_path().string());
  // The type bits are all set across two values: 2147483647 is the low 31 bits and 262143 the low
  // 18.
  EXPECT_EQ(s.SearchTypeBits[0], 2147483647);
  EXPECT_EQ(s.SearchTypeBits[1], 262143);
  EXPECT_EQ(s.SearchSizeCriterion[1], 1);
  EXPECT_EQ(s.SearchSizeCriterion[2], 4000);
  // The month and the year are checked as ranges, not as fixed values: 1 to 12, and 2024 or later.
  EXPECT_GE(s.SearchDateCriterion[1], 1);
  EXPECT_LE(s.SearchDateCriterion[1], 12);
  EXPECT_GE(s.SearchDateCriterion[2], 2024);
  EXPECT_EQ(s.PPVisPag, 1);
  EXPECT_EQ(s.PPGlsMgn, 1);
  EXPECT_EQ(s.PPGlsSiz, 1);
  EXPECT_EQ(s.PrMargin, 4);
  EXPECT_EQ(s.SewDelay, 1);
  EXPECT_EQ(s.SewDelayMs, 100);
  EXPECT_EQ(s.EmbLarge, 1);
  EXPECT_EQ(s.ConversionPasses, (std::array<std::int16_t, 3>{1, 1, 1}));
  EXPECT_EQ(s.ThumbSiz, 3);
  // Everything else starts at 0, false or "".
  EXPECT_FALSE(s.AutoChk);
  EXPECT_FALSE(s.Maximize);
  EXPECT_EQ(s.ExportAs, 0);
  EXPECT_EQ(s.FileName, "");
  EXPECT_EQ(s.RenderMode[0], 0);
}

// Checks the sequence of a start with nothing wrong: other calls may come between the listed ones,
// but none of these may be missing or early, and no message may appear.
TEST_F(StartupTest, RunsItsStepsInOrderAndReadiesTheWindow) {
  WriteDmcTables();
  RunStartup(window_, Inputs());
  const std::vector<std::string> order = {
      "InstallWindowProcedure", "SetCaption Tolvarenne", "PlaceSidePanels",  "PublishControls",
      "ApplyTextureOptions",    "MoveWindowToSettings",  "SkinWindow",       "RegisterSymbolFonts off",
      "RegisterSymbolFonts on", "ShowWindow",            "PointAtQuitButton", "ListFolder",
      "EnableTimer on"};
  // A call that was not recorded has index -1, which is not greater than the starting value, so a
  // missing first step fails as surely as a misplaced later one.
  int last = -1;
  for (const std::string& call : order) {
    const int at = window_.IndexOf(call);
    EXPECT_GT(at, last) << call;
    last = at;
  }
  EXPECT_TRUE(MainState().MainWindowReady);
  EXPECT_FALSE(MainState().Quitting);
  EXPECT_TRUE(messages_->shown.empty());
  // The pointer on Quit, the keys on the file list: no key press quits
  // unless the user chose Quit.
  EXPECT_EQ(window_.calls.back(), "FocusFileList");
  // The pointer is put on Quit at least twice: the list above has it before ListFolder, and here
  // it is again as the last call but one. The keyboard focus must come after it.
  EXPECT_EQ(window_.calls.at(window_.calls.size() - 2), "PointAtQuitButton");
  EXPECT_EQ(window_.Count("SetToolTip cBtn(32)= Thumbnail size "), 1);
  EXPECT_EQ(window_.Count("SetBrowserLists " + MainState().SamplesFolder), 1);
  // The fade-in took its first step from 90.
  EXPECT_EQ(WindowEffects().FadeAlpha, 105);
  // The folders of step 6 and the instance's work folder, private.
  for (const char* folder : {"Help", "Floss/Palettes", "Languages", "Samples", "Settings", "Shapes", "Sounds",
                             "Textures/Machine", "Web"}) {
    // The fixture makes only Languages, Samples and, with the tables, Floss; the others, nested
    // ones included, have to come from the start-up itself.
    EXPECT_TRUE(fs::is_directory(ProgramDir() / folder)) << folder;
  }
  EXPECT_TRUE(fs::is_directory(UserData() / "Tolvarenne"));
  // The instance folder is named after the process id in the inputs, and the archive folder lies
  // inside it.
  EXPECT_EQ(MainState().InstanceTempFolder, (WorkRoot() / "4242").string());
  EXPECT_EQ(MainState().ArchiveTempFolder, (WorkRoot() / "4242/Archive").string());
  struct stat info {};
  ASSERT_EQ(::stat(MainState().InstanceTempFolder.c_str(), &info), 0);
  // The mask drops the file type bits from the mode. What remains must be access for the owner
  // alone, on the instance folder and on the root above it.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(WorkRoot().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // The array counts from 0 and the file names from 1, so index 3 is Prv4.bmp.
  EXPECT_EQ(MainState().PreviewLayerPaths[3], (WorkRoot() / "4242/Prv4.bmp").string());
  EXPECT_EQ(MainState().PageImagePattern, (WorkRoot() / "4242/Prn?.bmp").string());
}

// An instance whose work folder cannot be had (here another holds its
// lock) names no work file: its previews and pages are written nowhere else,
// not at the root nor in the current folder.
TEST_F(StartupTest, WithoutAWorkFolderNoWorkFileIsNamed) {
  WriteDmcTables();
  const fs::path taken = WorkRoot() / "4242";
  fs::create_directories(taken);
  // Both folders get owner-only access first, so that the lock is the one thing left that can keep
  // the start-up from taking the folder.
  fs::permissions(WorkRoot(), fs::perms::owner_all, fs::perm_options::replace);
  fs::permissions(taken, fs::perms::owner_all, fs::perm_options::replace);
  const int lock = ::open((taken / kInstanceLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(lock, 0);
  // A flock belongs to the open file description, so this one conflicts with the start-up's own
  // attempt even though both are in the same process. It has to stay open until RunStartup
  // returns.
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  RunStartup(window_, Inputs());
  ::close(lock);
  EXPECT_EQ(MainState().InstanceTempFolder, "");
  for (const std::string& path : MainState().PreviewLayerPaths) EXPECT_EQ(path, "");
  EXPECT_EQ(MainState().PageImagePattern, "");
  // The lock is already closed at this point: the answer follows from what the start-up found, and
  // a folder that has come free since is not taken up later.
  EXPECT_EQ(InstanceWorkFile("Prn1.bmp"), "");
}

TEST_F(StartupTest, TransparentPreviewTakesTheBackgroundOnlyWhenSet) {
  WriteDmcTables();
  RunStartup(window_, Inputs());
  // With the default settings no such call may be recorded.
  EXPECT_EQ(window_.Count("CopyPreviewBackground"), 0);
}

// The command line.

struct CommandLineCase {
  // Becomes the last part of the test's name, so it may hold letters, digits and underscores only.
  const char* name;
  std::string argument;     // "{}" stands for the temporary folder
  // Makes the patterns folder before the start; the file itself is not made in any case.
  bool make_folder;
  bool select;              // the folder and the file are taken
  // Expected with its letters and quotes exactly as typed; when nothing is taken, no file may be
  // left waiting for selection.
  std::string file_to_select;
};

class CommandLineStartup : public StartupTest, public ::testing::WithParamInterface<CommandLineCase> {};

// An argument that leads to no existing folder is passed over without a message, and the start
// falls back to the samples folder.
TEST_P(CommandLineStartup, ChoosesTheFirstFolder) {
  const CommandLineCase& c = GetParam();
  WriteDmcTables();
  std::string argument = c.argument;
  // The cases are built before the temporary folder exists, so its path can be put in only here.
  if (const auto at = argument.find("{}"); at != std::string::npos) argument.replace(at, 2, temp_.Path().string());
  if (c.make_folder) fs::create_directories(temp_.Path() / "patterns");
  RunStartup(window_, Inputs(argument));
  ASSERT_TRUE(MainState().MainWindowReady);
  EXPECT_TRUE(messages_->shown.empty());
  if (c.select) {
    EXPECT_EQ(Setting().ReadPath, (temp_.Path() / "patterns").string());
  } else {
    EXPECT_EQ(Setting().ReadPath, MainState().SamplesFolder);
  }
  EXPECT_EQ(MainState().FileToSelect, c.file_to_select);
}

// The relative path is taken from CurrentFolder, here the temporary folder, and so finds patterns.
// The bare file name selects nothing although patterns exists, because it names no folder. Upper
// and lower case endings are both accepted, and the selection does not depend on the file being
// there.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineStartup,
    ::testing::Values(CommandLineCase{"None", "", false, false, ""},
                      CommandLineCase{"AbsolutePath", "{}/patterns/Rose.PAT", true, true, "Rose.PAT"},
                      CommandLineCase{"RelativePath", "patterns/rose.pat", true, true, "rose.pat"},
                      CommandLineCase{"LowerCaseArchive", "{}/patterns/Set.zip", true, true, "Set.zip"},
                      CommandLineCase{"QuotesKept", "{}/patterns/\"Rose\".pat", true, true, "\"Rose\".pat"},
                      CommandLineCase{"MissingFolder", "{}/nowhere/Rose.pat", false, false, ""},
                      CommandLineCase{"BareFileName", "Rose.pat", true, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A path that is not UTF-8 (a folder named in Latin-1) is taken with the
// bytes the system gave, as the argument and as the current folder that a
// relative one starts from: decoded, it would name a folder that is not there.
class ByteCommandLineStartup : public StartupTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The process must leave the folder before the fixture removes it: later tests ask for the
  // current folder, which fails once that folder is gone. Doing it here covers a test that stopped
  // at a failed assertion too.
  void TearDown() override {
    if (!old_folder_.empty()) fs::current_path(old_folder_);
    StartupTest::TearDown();
  }
  // Stays empty until the test has changed the current folder, which tells TearDown whether there
  // is anything to restore.
  fs::path old_folder_;
};

TEST_P(ByteCommandLineStartup, TakesTheArgumentAndTheCurrentFolderAsTheyAre) {
  const bool relative = GetParam();
  WriteDmcTables();
  // A lone E9 byte at the end of a name is not valid UTF-8, so any decoding on the way would
  // change the path.
  const fs::path current = temp_.Path() / "caf\xE9";
  fs::create_directories(current / "patterns");
  old_folder_ = fs::current_path();
  fs::current_path(current);
  // The two cases put the odd byte in different places: the relative argument is plain ASCII and
  // gets it from the current folder, the absolute one carries it itself.
  const std::string argument = relative ? "patterns/rose.pat" : (current / "patterns" / "rose.pat").string();
  // Laid out as main receives it, with a closing null that the count of 2 leaves out. The pointers
  // are into argument, which has to outlive the array.
  const char* const argv[] = {"tolvarenne", argument.c_str(), nullptr};
  StartupInputs inputs = Inputs();
  inputs.CommandLineArgument = ProgramArgument(2, argv);
  // Replaces the temporary folder that Inputs gives, so the relative case starts from the folder
  // the process is really in.
  inputs.CurrentFolder = CurrentFolder();
  RunStartup(window_, inputs);
  ASSERT_TRUE(MainState().MainWindowReady);
  EXPECT_EQ(Setting().ReadPath, (current / "patterns").string());
  EXPECT_EQ(MainState().FileToSelect, "rose.pat");
}

INSTANTIATE_TEST_SUITE_P(Cases, ByteCommandLineStartup, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Relative" : "Absolute"); });

// The file need not exist for the argument to be refused. The program then ends at once through
// EndProgramNow, without the usual Unload, having shown one message and no window.
TEST_F(StartupTest, UnsupportedCommandLineEndsBeforeTheWindowShows) {
  WriteDmcTables();
  const std::string argument = (temp_.Path() / "letter.doc").string();
  RunStartup(window_, Inputs(argument));
  EXPECT_EQ(messages_->shown, std::vector<int>{message_code::kBadCommandLine});
  EXPECT_EQ(MainState().CommandLine, argument);
  EXPECT_EQ(window_.IndexOf("ShowWindow"), -1);
  EXPECT_EQ(window_.Count("EndProgramNow"), 1);
  EXPECT_EQ(window_.Count("Unload"), 0);
  EXPECT_TRUE(MainState().Quitting);
  EXPECT_FALSE(MainState().MainWindowReady);
  EXPECT_EQ(window_.IndexOf("ListFolder"), -1);
  // Quit removed the work folder.
  EXPECT_FALSE(fs::exists(WorkRoot() / "4242"));
}

// The floss tables.

TEST_F(StartupTest, DmcTablesTakeBothOrdersAndTheirNames) {
  // The table is written in neither order, so both index lists have to be sorted. By number the
  // threads compare as text: 310, 8192, B5200, Blanc, E1, Ecru, which are records 2, 3, 6, 1, 4
  // and 5.
  WriteDmcTables();
  RunStartup(window_, Inputs());
  const FlossTableState& t = FlossTables();
  // The records count from 1, and the size must be right before the checks below index up to 6.
  ASSERT_EQ(t.DmcFlossCount(), 6);
  EXPECT_TRUE(MainState().DmcTableFound);
  EXPECT_TRUE(MainState().DmcCodesFound);
  EXPECT_EQ(t.DmcCodeTableSize, 466);
  // Records: 1 Blanc, 2 310, 3 8192, 4 E1, 5 Ecru, 6 B5200.
  const std::vector<std::int16_t> by_number = {2, 3, 6, 1, 4, 5};
  // From darkest value to lightest: 0, 0x10, 0x200, 0x3000, 0x40000, 0xFFFFFF.
  const std::vector<std::int16_t> by_colour = {2, 4, 5, 3, 6, 1};
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(t.DmcFlossOrder[k], by_number[static_cast<std::size_t>(k - 1)]) << k;
    EXPECT_EQ(t.DmcFlossColorOrder[k], by_colour[static_cast<std::size_t>(k - 1)]) << k;
  }
  // The search gives the record, not its place in the sorted order: 0x200 is third by colour but
  // is record 5. A colour that is not in the table gives 0, which can be no record.
  EXPECT_EQ(FindInSortedTable(kDmcColourKind, Color{0x200}, 1, 6), 5);
  EXPECT_EQ(FindInSortedTable(kDmcColourKind, Color{0xFFFFFF}, 1, 6), 1);
  EXPECT_EQ(FindInSortedTable(kDmcColourKind, Color{0x201}, 1, 6), 0);
  EXPECT_EQ(FindInSortedTable(kDmcNumberKind, "E1", 1, 6), 4);
  // Codes 2, 3, 4, 8193 and 8192 name Blanc, B5200, Ecru, E1 and 8192; the
  // unknown code 999 is skipped without disturbing the entries after it.
  EXPECT_EQ(t.DmcFlossNames[1], "White");
  EXPECT_EQ(t.DmcFlossNames[6], "Bright White");
  EXPECT_EQ(t.DmcFlossNames[5], "Ecru");
  EXPECT_EQ(t.DmcFlossNames[4], "Light Effects One");
  EXPECT_EQ(t.DmcFlossNames[3], "Eight One Nine Two");
  EXPECT_EQ(t.DmcFlossNames[2], "Black");
  // The five values keep their order in the file, with the thread's colour in the second place.
  EXPECT_EQ(t.DmcFlossTable[4].RgbValues, (std::array<Color, 5>{1, 0x10, 2, 3, 4}));
  // With all the tables present no format is taken away, so every bit of each import family from 1
  // to 32 is set.
  for (int family = 1; family <= 32; ++family) {
    EXPECT_EQ(MainState().ImportVersionMask[static_cast<std::size_t>(family)], 0xFFFFFFFFu);
  }
  EXPECT_EQ(MainState().ExportVersionMask[4], 0xFFFFFFFFu);
}

// The count comes from the header, not from the records that could be read. The table keeps three
// entries: the first complete, the second without its number, the third untouched, and the start
// goes on to a ready window.
TEST_F(StartupTest, ShortDmcTableKeepsWhatItHolds) {
  fs::create_directories(Floss());
  ByteBuilder table;
  // Two zeros here mean that no extra header entries follow, so the first record begins right
  // after them.
  table.I16(3).I16(3).I16(0).I16(0);
  table.I32(0).I32(0x123456).I32(0).I32(0).I32(0).Text16("321").U8(0).U8(0).U8(0);
  table.I32(0).I32(0x654321);  // ends inside the second record
  table.WriteTo((Floss() / "DmcFls1.tbl").string());
  ByteBuilder().I16(466).WriteTo((Floss() / "DmcFls3.tbl").string());
  RunStartup(window_, Inputs());
  const FlossTableState& t = FlossTables();
  ASSERT_EQ(t.DmcFlossCount(), 3);
  EXPECT_EQ(t.DmcFlossTable[1].NumberText, "321");
  EXPECT_EQ(t.DmcFlossTable[2].NumberText, "");
  EXPECT_EQ(t.DmcFlossTable[3].Rgb(), 0);
  EXPECT_TRUE(MainState().MainWindowReady);
}

TEST_F(StartupTest, MissingDmcTableTakesVelmorinAwayAndSaysSoOnceShown) {
  WriteDmcTables();
  fs::remove(Floss() / "DmcFls1.tbl");
  RunStartup(window_, Inputs());
  const MainWindowState& main = MainState();
  EXPECT_FALSE(main.DmcTableFound);
  // Exactly import families 9 to 12 and export family 4 are cleared. The neighbours 8, 13 and 3
  // are checked to catch a range that is off by one, and 14 depends on the other table, which is
  // still there.
  for (int family = 9; family <= 12; ++family) EXPECT_EQ(main.ImportVersionMask[static_cast<std::size_t>(family)], 0u);
  EXPECT_EQ(main.ImportVersionMask[8], 0xFFFFFFFFu);
  EXPECT_EQ(main.ImportVersionMask[13], 0xFFFFFFFFu);
  EXPECT_EQ(main.ImportVersionMask[14], 0xFFFFFFFFu);
  EXPECT_EQ(main.ExportVersionMask[4], 0u);
  EXPECT_EQ(main.ExportVersionMask[3], 0xFFFFFFFFu);
  EXPECT_EQ(messages_->shown, std::vector<int>{message_code::kVelmorinTableMissing});
  // The table is found missing during loading, but the message has to wait until there is a window
  // to show it over.
  EXPECT_GT(window_.IndexOf("Message -1"), window_.IndexOf("ShowWindow"));
  // The names and brand tables stay empty; the brand list still loads.
  EXPECT_EQ(FlossTables().DmcFlossCount(), 0);
  EXPECT_GE(FlossTables().FlossBrandCount(), 1);
  EXPECT_TRUE(main.MainWindowReady);
}

// The reverse of the case above: without the code table family 14 goes, while 9, which needs the
// DMC table, stays.
TEST_F(StartupTest, MissingCodeTableTakesTheStitchTextFormatAway) {
  WriteDmcTables();
  fs::remove(Floss() / "DmcFls3.tbl");
  RunStartup(window_, Inputs());
  EXPECT_FALSE(MainState().DmcCodesFound);
  EXPECT_EQ(MainState().ImportVersionMask[14], 0u);
  EXPECT_EQ(MainState().ImportVersionMask[9], 0xFFFFFFFFu);
  EXPECT_EQ(messages_->shown, std::vector<int>{message_code::kStitchTableMissing});
  EXPECT_GT(window_.IndexOf("Message -2"), window_.IndexOf("ShowWindow"));
}

// The fixture copies only the English file, so removing it leaves no language at all. Unlike a
// refused command line, this ends with the window already on screen: the browsing controls are
// hidden, then the message comes, then the program ends without becoming ready.
TEST_F(StartupTest, NoLanguageFileEndsTheProgramAfterShowingTheWindow) {
  WriteDmcTables();
  fs::remove(ProgramDir() / "Languages/English.lng");
  RunStartup(window_, Inputs());
  EXPECT_EQ(messages_->shown, std::vector<int>{message_code::kNoLanguageFile});
  EXPECT_GT(window_.IndexOf("Message -60"), window_.IndexOf("ShowBrowsingControls 0"));
  EXPECT_GT(window_.IndexOf("ShowBrowsingControls 0"), window_.IndexOf("ShowWindow"));
  EXPECT_EQ(window_.Count("EndProgramNow"), 1);
  EXPECT_FALSE(MainState().MainWindowReady);
}

}  // namespace
