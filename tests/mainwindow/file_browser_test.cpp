// The file browser on the main window under Qt offscreen, over temporary
// folders: the listing's filter and order, the versions column, the clicks,
// drops, an empty folder, a volume that cannot be listed, the pointer over
// the rows, and the first listing of the start-up.
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QPixmap>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/day_and_version.h"
#include "base/file_bytes.h"
#include "formats/embroidery/dst_writer.h"
#include "formats/loader_ports.h"
#include "formats/pattern_loader.h"
#include "formats/uxs/uxs_format.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/list_rows.h"
#include "kit/model_builder.h"
#include "kit/pattern_dump.h"
#include "kit/pattern_maker_file.h"
#include "kit/unprivileged_run.h"
#include "mainwindow/browser_listing.h"
#include "mainwindow/file_browser.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/main_form_browser.h"
#include "mainwindow/versions_column.h"
#include "model/main_state.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/browser_lists.h"
#include "services/favorite_folders.h"
#include "services/forms/control_helpers.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/forms/twips_geometry.h"
#include "services/settings.h"
#include "services/text_keys.h"
#include "startup_fixture.h"

namespace fs = std::filesystem;

namespace {

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string UxsBytes() {
  PatternModel chart = ModelBuilder().Chart(4, 3).AddColor(1, "DMC", "310", 0).Full(1, 1, 1).Full(4, 3, 1).Build();
  return EncodeUxs(chart, uxs::kModeKeepSource);
}

std::string PatternMakerBytes() {
  PatternMakerFile file;
  file.Version = 0x0407;
  file.Width = 2;
  file.Height = 1;
  PatternMakerColour black;
  black.Number = "310";
  black.Name = "Black";
  file.Colours.push_back(black);
  file.GridCodes = {0, 0};
  return file.Bytes();
}

// A DST header for a 1 x 1 mm design and two stitches.
std::string DstBytes() {
  std::string bytes = "LA:Star\rST:      2\rCO:  0\r+X:   10\r-X:    0\r+Y:   10\r-Y:    0\rAX:+    0\rAY:+    0\r";
  bytes.resize(512, ' ');
  bytes += std::string("\x85\x05\x03", 3);
  bytes += std::string("\x4A\x0A\x03", 3);
  return bytes + std::string("\0\0\xF3", 3);
}


// The visits the folder history holds for the folder.
int Visits(const fs::path& folder) {
  int visits = 0;
  for (const FavoriteFolder& slot : FavoriteFolders().Slots) visits += slot.Path == folder.string() ? slot.VisitCount : 0;
  return visits;
}

class RecordingLoaderWindow final : public LoaderWindowPort {
 public:
  std::vector<std::pair<int, int>> pages;
  int shown = 0;
  void ShowLoadedPattern() override { ++shown; }
  void BuildPatternInfo() override {}
  void ShowInfoPage(int mode, int extra) override { pages.emplace_back(mode, extra); }
  void EnablePreview(bool) override {}
  void ShowMemberList(const std::vector<MemberRow>&) override {}
  void SetMemberLabel(const std::string&) override {}
  void ClearPreviewLabel() override {}
  void SetPreviousFolderCaption(const std::string&) override {}
};

class FileBrowserTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    WriteDmcTables();
    patterns_ = temp_.Path() / "patterns";
    fs::create_directories(patterns_);
  }
  void TearDown() override {
    SetLoaderWindowPort(nullptr);
    StartupTest::TearDown();
  }

  // The fixture folder: five listed files and what must stay out.
  void WriteFixtures() {
    WriteBytes(patterns_ / "Rose.uxs", UxsBytes());
    WriteBytes(patterns_ / "heart.PAT", PatternMakerBytes());
    WriteBytes(patterns_ / "star.dst", DstBytes());
    WriteBytes(patterns_ / "junk.pat", "not a pattern at all");
    WriteBytes(patterns_ / "set.zip", std::string("PK\x03\x04", 4) + std::string(40, '\0'));
    WriteBytes(patterns_ / "photo.jpg", "\xFF\xD8\xFF");
    WriteBytes(patterns_ / ".hidden.pat", PatternMakerBytes());
    fs::create_directories(patterns_ / "folder.pat");
    ASSERT_EQ(::mkfifo((patterns_ / "rose.pat").c_str(), 0600), 0);
  }

  // Starts the window and lets it record the loader's calls.
  void Start(MainForm& main, const std::string& argument = "") {
    main.FormLoad(Inputs(argument));
    ASSERT_TRUE(MainState().MainWindowReady);
    SetLoaderWindowPort(&loader_);
  }

  // The fixture folder with a sub-folder, shown; the sub-folder's row.
  QListWidgetItem* ShowWithSubfolder(MainForm& main, const std::string& name) {
    WriteFixtures();
    fs::create_directories(patterns_ / name);
    Start(main);
    Open(main, patterns_);
    return FolderListRow(*main.cD0Dir, (patterns_ / name).string());
  }

  // The user chooses the folder in the folder list.
  static void Open(MainForm& main, const fs::path& folder) {
    ASSERT_TRUE(main.Browser().SetFolderListPath(folder.string()));
    FolderChange(main.Browser());
  }

  fs::path patterns_;
  RecordingLoaderWindow loader_;
};

const std::vector<std::string> kListed = {"heart.PAT", "junk.pat", "Rose.uxs", "set.zip", "star.dst"};

TEST_F(FileBrowserTest, ListsSupportedRegularFilesSortedWithoutRegardToCase) {
  WriteFixtures();
  std::vector<std::string> names;
  ASSERT_TRUE(ListPatternFiles(patterns_.string(), names));
  EXPECT_EQ(names, kListed);
  EXPECT_FALSE(ListPatternFiles((temp_.Path() / "nowhere").string(), names));
  EXPECT_TRUE(names.empty());
}

TEST_F(FileBrowserTest, FolderShowsItsFilesWithTheirVersionsAndLoadsTheFirst) {
  WriteFixtures();
  MainForm main;
  Start(main);
  const auto started = std::chrono::steady_clock::now();
  Open(main, patterns_);
  // The FIFO is neither listed nor opened: nothing hangs.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  EXPECT_EQ(RowTexts(*main.cD0Fil), kListed);
  // Our writer gives a chart the version before the wide stitches.
  const std::vector<std::string> versions = {"4.07", "-", FormatVersionNumber(uxs::kNarrowStitchesVersion), "-", "1"};
  EXPECT_EQ(RowTexts(*main.cD0Ver), versions);
  EXPECT_EQ(Setting().ReadPath, patterns_.string());
  EXPECT_EQ(main.cD0Fil->currentRow(), 0);
  EXPECT_EQ(main.cD0Ver->currentRow(), 0);
  EXPECT_EQ(MainState().CurrentPatternPath, (patterns_ / "heart.PAT").string());
  EXPECT_EQ(Pattern().LoadedFormatFamily, 2);
  EXPECT_EQ(loader_.shown, 1);
  EXPECT_TRUE(main.cD0Fil->isEnabled());
  EXPECT_TRUE(main.cD0Ver->isEnabled());
  EXPECT_TRUE(main.cBtn[31]->isEnabled());
  EXPECT_EQ(Visits(patterns_), 1);
}

TEST_F(FileBrowserTest, VersionsColumnLeavesTheShownPatternAlone) {
  WriteFixtures();
  MainForm main;
  Start(main);
  Open(main, patterns_);
  main.cD0Fil->setCurrentRow(2);  // Rose.uxs
  ASSERT_EQ(MainState().CurrentPatternPath, (patterns_ / "Rose.uxs").string());
  const std::string before = DumpPattern(Pattern());
  const std::string status = FromQString(main.eD0Lgd[3]->text());
  FillVersionsList(main.Browser());
  EXPECT_EQ(DumpPattern(Pattern()), before);
  EXPECT_EQ(MainState().CurrentPatternPath, (patterns_ / "Rose.uxs").string());
  EXPECT_EQ(FromQString(main.eD0Lgd[3]->text()), status);
  EXPECT_EQ(main.cD0Ver->count(), main.cD0Fil->count());
  EXPECT_FALSE(MainState().ScanOnlyMode);
}

// Designs of 2 GB, 2 GiB and 5 GiB, sparse on disk: a version comes from the
// header whatever the file's size, and the column reads no more than a
// bounded prefix of each.
TEST_F(FileBrowserTest, VersionOfAHugeFileReadsOnlyItsHeader) {
  const fs::path huge = patterns_ / "huge.dst";
  WriteBytes(huge, DstBytes());
  WriteBytes(patterns_ / "zeros.dst", "");
  for (const std::uintmax_t size : {std::uintmax_t{2'000'000'000}, std::uintmax_t{1} << 31, std::uintmax_t{5} << 30}) {
    SCOPED_TRACE(size);
    fs::resize_file(huge, size);
    fs::resize_file(patterns_ / "zeros.dst", size);
    const std::int64_t before = FileBytesReadSoFar();
    EXPECT_EQ(ReadVersionTexts(patterns_.string(), {"huge.dst", "zeros.dst"}),
              (std::vector<std::string>{"1", "-"}));
    EXPECT_LE(FileBytesReadSoFar() - before, 2 * 64 * 1024);
  }
}

TEST_F(FileBrowserTest, SecondClickReloadsOnlyWhenForced) {
  WriteFixtures();
  MainForm main;
  Start(main);
  Open(main, patterns_);
  Pattern().PatternTitle = "kept while shown";
  FileClick(main.Browser());
  EXPECT_EQ(Pattern().PatternTitle, "kept while shown");
  EXPECT_EQ(loader_.shown, 1);
  MainState().ForceReload = true;
  FileClick(main.Browser());
  EXPECT_NE(Pattern().PatternTitle, "kept while shown");
  EXPECT_EQ(loader_.shown, 2);
}

// A double-click on the folder shown, whose first file is the one loaded,
// loads that file again: the preview and the commands agree with it.
TEST_F(FileBrowserTest, DoubleClickOnTheShownFolderKeepsThePatternAndItsCommands) {
  WriteFixtures();
  MainForm main;
  main.FormLoad(Inputs((patterns_ / "heart.PAT").string()));
  ASSERT_TRUE(MainState().MainWindowReady);
  ASSERT_EQ(MainState().CurrentPatternPath, (patterns_ / "heart.PAT").string());
  ASSERT_TRUE(MainState().PatternDisplayed);
  QListWidgetItem* const current = main.cD0Dir->currentItem();
  ASSERT_NE(current, nullptr);
  ASSERT_EQ(FolderListBox::RowFolder(*current), patterns_.string());
  emit main.cD0Dir->itemActivated(current);

  EXPECT_EQ(MainState().CurrentPatternPath, (patterns_ / "heart.PAT").string());
  EXPECT_EQ(Pattern().LoadedFormatFamily, 2);
  EXPECT_TRUE(MainState().PatternDisplayed);
  EXPECT_TRUE(main.cD0Prv->isEnabled());
  for (int command : {2, 4, 8, 9}) EXPECT_TRUE(main.cBtn[command]->isEnabled()) << command;
  // A click on the file then leaves it as it is.
  FileClick(main.Browser());
  EXPECT_TRUE(MainState().PatternDisplayed);
  for (int command : {2, 4, 8, 9}) EXPECT_TRUE(main.cBtn[command]->isEnabled()) << command;
  main.close();
}

TEST_F(FileBrowserTest, FileThatHasGoneIsNotLoaded) {
  WriteFixtures();
  MainForm main;
  Start(main);
  Open(main, patterns_);
  fs::remove(patterns_ / "star.dst");
  main.cD0Fil->setCurrentRow(4);
  EXPECT_EQ(MainState().CurrentPatternPath, (patterns_ / "heart.PAT").string());
  EXPECT_EQ(loader_.shown, 1);
  // The versions column follows the selection all the same.
  EXPECT_EQ(main.cD0Ver->currentRow(), 4);
}

// A file name is bytes: a name that is not UTF-8 (Latin-1 "é"), in a folder
// whose name is not UTF-8 either, is listed, shows its version, and opens
// from the folder list and the file list.
TEST_F(FileBrowserTest, AFileWhoseNameIsNotUtf8Opens) {
  const fs::path folder = patterns_ / "Stiche\xF6";
  fs::create_directories(folder);
  const fs::path file = folder / "Ros\xE9.uxs";
  WriteBytes(file, UxsBytes());
  WriteBytes(folder / "heart.PAT", PatternMakerBytes());
  MainForm main;
  Start(main);
  Open(main, patterns_);
  QListWidgetItem* const row = FolderListRow(*main.cD0Dir, folder.string());
  ASSERT_NE(row, nullptr);
  emit main.cD0Dir->itemActivated(row);
  ASSERT_EQ(Setting().ReadPath, folder.string());
  ASSERT_EQ(main.cD0Fil->count(), 2);
  EXPECT_EQ(main.cD0Fil->Name(1), "Ros\xE9.uxs");
  EXPECT_EQ(FromQString(main.cD0Ver->item(1)->text()), FormatVersionNumber(uxs::kNarrowStitchesVersion));
  main.cD0Fil->setCurrentRow(1);
  EXPECT_EQ(MainState().CurrentPatternPath, file.string());
  EXPECT_EQ(Pattern().PatternWidth, 4);
  EXPECT_EQ(loader_.shown, 2);
}

// A folder the system will not open (here one gone since it was listed) is
// not entered, and the user is told why.
TEST_F(FileBrowserTest, AFolderThatCannotBeOpenedIsNamedWithTheReason) {
  MainForm main;
  QListWidgetItem* const gone = ShowWithSubfolder(main, "gone");
  ASSERT_NE(gone, nullptr);
  fs::remove(patterns_ / "gone");
  emit main.cD0Dir->itemActivated(gone);
  EXPECT_EQ(messages_->shown, std::vector<int>{message_code::kFolderNotOpened});
  EXPECT_EQ(MessageGlobals().MessageArgument, (patterns_ / "gone").string());
  EXPECT_EQ(MessageGlobals().MessageFigures[0], GetText(text_key::kReasonGone));
  EXPECT_EQ(main.cD0Dir->Path(), patterns_.string());
  ASSERT_NE(main.cD0Dir->currentItem(), nullptr);
  EXPECT_EQ(FolderListBox::RowFolder(*main.cD0Dir->currentItem()), patterns_.string());
  EXPECT_EQ(FolderListRow(*main.cD0Dir, (patterns_ / "gone").string()), nullptr);
  EXPECT_EQ(Setting().ReadPath, patterns_.string());
  EXPECT_EQ(RowTexts(*main.cD0Fil), kListed);
  EXPECT_EQ(MainState().CurrentPatternPath, (patterns_ / "heart.PAT").string());
}

// A folder the user may not open (mode 000), chosen in the folder list or
// dropped on it: "permission denied". Root opens any folder: run as root,
// the test runs again as an ordinary user.
TEST_F(FileBrowserTest, AFolderTheUserMayNotOpenSaysPermissionDenied) {
  MainForm main;
  QListWidgetItem* const shut = ShowWithSubfolder(main, "shut");
  ASSERT_NE(shut, nullptr);
  fs::permissions(patterns_ / "shut", fs::perms::none);
  {
    const FileRightsOfUnprivilegedUser user;  // root opens a folder whatever its mode
    emit main.cD0Dir->itemActivated(shut);
    DropOnFolderList(main.Browser(), (patterns_ / "shut").string());
  }
  fs::permissions(patterns_ / "shut", fs::perms::owner_all);
  EXPECT_EQ(messages_->shown, (std::vector<int>{message_code::kFolderNotOpened, message_code::kFolderNotOpened}));
  EXPECT_EQ(MessageGlobals().MessageFigures[0], "permission denied");
  EXPECT_EQ(main.cD0Dir->Path(), patterns_.string());
  EXPECT_EQ(Setting().ReadPath, patterns_.string());
}

TEST_F(FileBrowserTest, FifoReplacingAListedFileIsNeverOpened) {
  WriteFixtures();
  MainForm main;
  Start(main);
  Open(main, patterns_);
  fs::remove(patterns_ / "star.dst");
  ASSERT_EQ(::mkfifo((patterns_ / "star.dst").c_str(), 0600), 0);
  main.cD0Fil->setCurrentRow(4);
  FillVersionsList(main.Browser());
  EXPECT_EQ(MainState().CurrentPatternPath, (patterns_ / "heart.PAT").string());
  EXPECT_EQ(FromQString(main.cD0Ver->item(4)->text()), "-");
}

TEST_F(FileBrowserTest, EmptyFolderDisablesTheListsAndAsksForTheNoFilePage) {
  MainForm main;
  Start(main);
  const fs::path empty = temp_.Path() / "empty";
  fs::create_directories(empty);
  WriteBytes(empty / "photo.jpg", "\xFF\xD8");
  Open(main, empty);
  EXPECT_EQ(main.cD0Fil->count(), 0);
  EXPECT_EQ(main.cD0Ver->count(), 0);
  EXPECT_FALSE(main.cD0Fil->isEnabled());
  EXPECT_FALSE(main.cD0Ver->isEnabled());
  EXPECT_FALSE(main.cBtn[31]->isEnabled());
  EXPECT_TRUE(IsLabelDimmed(*main.eD0Lgd[5]));
  EXPECT_EQ(Visits(empty), 0);
  ASSERT_FALSE(loader_.pages.empty());
  EXPECT_EQ(loader_.pages.back(), std::make_pair(0, 0));
  EXPECT_TRUE(MainState().CurrentPatternPath.empty());
  EXPECT_EQ(MainState().InfoPageMode, -1);
}

TEST_F(FileBrowserTest, VolumeThatCannotBeListedGivesMessageFiveAndTheSamples) {
  MainForm main;
  Start(main);
  const std::string missing = (temp_.Path() / "unplugged").string();
  main.cD0Drv->SetVolumes({"/", missing});
  main.cD0Drv->setCurrentIndex(1);
  DriveChange(main.Browser());
  EXPECT_EQ(messages_->shown, std::vector<int>{5});
  EXPECT_EQ(Setting().ReadPath, MainState().SamplesFolder);
  EXPECT_EQ(main.cD0Dir->Path(), MainState().SamplesFolder);
  EXPECT_EQ(main.cD0Drv->DriveRoot(), "/");
}

TEST_F(FileBrowserTest, DriveChoiceListsTheRootOfTheVolume) {
  MainForm main;
  Start(main);
  main.cD0Drv->SetVolumes({"/", patterns_.string()});
  WriteBytes(patterns_ / "star.dst", DstBytes());
  main.cD0Drv->setCurrentIndex(1);
  DriveChange(main.Browser());
  EXPECT_TRUE(messages_->shown.empty());
  EXPECT_EQ(Setting().ReadPath, patterns_.string());
  EXPECT_EQ(RowTexts(*main.cD0Fil), std::vector<std::string>{"star.dst"});
}

TEST_F(FileBrowserTest, DropsOnTheFileList) {
  WriteFixtures();
  const fs::path other = temp_.Path() / "other";
  fs::create_directories(other);
  WriteBytes(other / "moon.dst", DstBytes());
  WriteBytes(other / "sun.dst", DstBytes());
  WriteBytes(other / "notes.txt.doc", "x");
  MainForm main;
  Start(main);
  Open(main, patterns_);

  // From another folder: the browser moves there and selects the file.
  DropOnFileList(main.Browser(), (other / "sun.dst").string());
  EXPECT_EQ(Setting().ReadPath, other.string());
  EXPECT_EQ(main.cD0Dir->Path(), other.string());
  EXPECT_EQ(RowTexts(*main.cD0Fil), (std::vector<std::string>{"moon.dst", "sun.dst"}));
  EXPECT_EQ(main.cD0Fil->currentRow(), 1);
  EXPECT_EQ(MainState().CurrentPatternPath, (other / "sun.dst").string());
  EXPECT_TRUE(MainState().FileToSelect.empty());

  // From the folder shown: only the selection moves.
  const std::size_t pages = loader_.pages.size();
  DropOnFileList(main.Browser(), (other / "moon.dst").string());
  EXPECT_EQ(main.cD0Fil->currentRow(), 0);
  EXPECT_EQ(MainState().CurrentPatternPath, (other / "moon.dst").string());
  EXPECT_EQ(loader_.pages.size(), pages);

  // An unsupported file, a folder and a FIFO are ignored.
  DropOnFileList(main.Browser(), (other / "notes.txt.doc").string());
  DropOnFileList(main.Browser(), (patterns_ / "folder.pat").string());
  DropOnFileList(main.Browser(), (patterns_ / "rose.pat").string());
  EXPECT_EQ(Setting().ReadPath, other.string());
  EXPECT_EQ(MainState().CurrentPatternPath, (other / "moon.dst").string());
}

TEST_F(FileBrowserTest, DropsOnTheFolderList) {
  WriteFixtures();
  const fs::path cwd = fs::current_path();
  MainForm main;
  Start(main);
  DropOnFolderList(main.Browser(), patterns_.string() + "/");
  EXPECT_EQ(Setting().ReadPath, patterns_.string());
  EXPECT_EQ(RowTexts(*main.cD0Fil), kListed);
  EXPECT_EQ(fs::current_path(), cwd);
  // A file is no folder: ignored.
  DropOnFolderList(main.Browser(), (patterns_ / "star.dst").string());
  EXPECT_EQ(Setting().ReadPath, patterns_.string());
  EXPECT_EQ(main.cD0Dir->Path(), patterns_.string());
}

// Rows of the path and of the sub-folders alike are 225 twips with icons of
// one size, the list shows whole rows, and the folder's row stays whole in
// view when the list is made long and short again.
TEST_F(FileBrowserTest, FolderListRowsAreOneHeightAndItsFolderStaysInView) {
  const fs::path deep = patterns_ / "one" / "two" / "three" / "four";
  for (const char* name : {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta"})
    fs::create_directories(deep / name);
  WriteBytes(deep / "star.dst", DstBytes());
  MainForm main;
  Start(main);
  Open(main, deep);
  QApplication::processEvents();
  FolderListBox& folders = *main.cD0Dir;
  const int row = TwipsToPixelsY(225);
  ASSERT_GT(folders.count(), 10);
  for (int i = 0; i < folders.count(); ++i) {
    EXPECT_EQ(folders.visualItemRect(folders.item(i)).height(), row) << i;
  }
  EXPECT_EQ(folders.iconSize().height(), row - 2);
  const auto folder_row_whole = [&folders] {
    return folders.viewport()->rect().contains(folders.visualItemRect(folders.currentItem()));
  };
  for (bool long_list : {true, false, true, false}) {
    QTest::mouseClick(main.cBtn[33], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(Setting().ExpFoldr, long_list);
    EXPECT_EQ(FolderListBox::RowFolder(*folders.currentItem()), deep.string());
    EXPECT_TRUE(folder_row_whole()) << long_list;
    // The border takes 90 twips; the rest is whole rows.
    EXPECT_EQ(folders.viewport()->height() % row, 0) << folders.viewport()->height();
    EXPECT_EQ(folders.viewport()->height(), TwipsToPixelsY(HeightTwips(folders) - 90));
  }
  main.close();
}

TEST_F(FileBrowserTest, DropEventOnTheFileListReachesTheBrowser) {
  WriteFixtures();
  const fs::path other = temp_.Path() / "other";
  fs::create_directories(other);
  WriteBytes(other / "moon.dst", DstBytes());
  MainForm main;
  Start(main);
  Open(main, other);  // a disabled (empty) list takes no drops
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(ToQString((patterns_ / "star.dst").string()))});
  // As a drag does: entering the list, then dropping on it.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(main.cD0Fil->viewport(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(main.cD0Fil->viewport(), &drop);
  EXPECT_EQ(Setting().ReadPath, patterns_.string());
  EXPECT_EQ(MainState().CurrentPatternPath, (patterns_ / "star.dst").string());
}

TEST_F(FileBrowserTest, PointerAndToolTipOverAndBelowTheRows) {
  WriteFixtures();
  MainForm main;
  Start(main);
  Open(main, patterns_);
  // Five rows of 195 twips: the fifth ends at 975.
  FileListMouseMove(main.Browser(), 10);
  EXPECT_EQ(main.cD0Fil->viewport()->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(main.cD0Fil->toolTip(), QStringLiteral(" Click to show this pattern "));
  FileListMouseMove(main.Browser(), 4 * 195 + 100);
  EXPECT_EQ(main.cD0Fil->viewport()->cursor().shape(), Qt::PointingHandCursor);
  FileListMouseMove(main.Browser(), 5 * 195 + 1);
  EXPECT_EQ(main.cD0Fil->viewport()->cursor().shape(), Qt::ArrowCursor);
  EXPECT_TRUE(main.cD0Fil->toolTip().isEmpty());
  VersionListMouseMove(main.Browser(), 20);
  EXPECT_EQ(main.cD0Ver->viewport()->cursor().shape(), Qt::PointingHandCursor);
  VersionListMouseMove(main.Browser(), 1500);
  EXPECT_EQ(main.cD0Ver->viewport()->cursor().shape(), Qt::ArrowCursor);
  // Through the widget: a real mouse move over the first row.
  QMouseEvent move(QEvent::MouseMove, QPointF(4, 4), main.cD0Fil->viewport()->mapToGlobal(QPointF(4, 4)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(main.cD0Fil->viewport(), &move);
  EXPECT_EQ(main.cD0Fil->toolTip(), QStringLiteral(" Click to show this pattern "));
}

TEST_F(FileBrowserTest, VersionClickSelectsTheFile) {
  WriteFixtures();
  MainForm main;
  Start(main);
  Open(main, patterns_);
  main.cD0Ver->setCurrentRow(4);
  EXPECT_EQ(main.cD0Fil->currentRow(), 4);
  EXPECT_EQ(MainState().CurrentPatternPath, (patterns_ / "star.dst").string());
}

// The file list's highlight, the versions column's row and its highlight
// and the loaded file are one.
void ExpectOneChoice(const MainForm& main, const fs::path& folder, int row, const std::string& where) {
  ExpectHighlightedRow(*main.cD0Fil, row, where);
  ExpectHighlightedRow(*main.cD0Ver, row, where);
  EXPECT_EQ(MainState().CurrentPatternPath, (folder / FromQString(main.cD0Fil->item(row)->text())).string()) << where;
}

// A press on the last whole row scrolls the list by one row while the row
// is chosen: the highlight stays on the pressed row, not on the one that
// scrolled under the pointer; the same for the versions column and keys.
TEST_F(FileBrowserTest, ClickOrKeyAtTheListsFootChoosesOneFile) {
  for (int i = 0; i < 30; ++i) WriteBytes(patterns_ / ("design" + std::to_string(10 + i) + ".dst"), DstBytes());
  MainForm main;
  Start(main);
  Open(main, patterns_);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  ASSERT_EQ(main.cD0Fil->currentRow(), 0);

  const auto press_last = [&](QListWidget& list, const std::string& where) {
    const int row = LastWholeRow(list);
    EXPECT_GT(row, 0) << where;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualItemRect(list.item(row)).center());
    ExpectOneChoice(main, patterns_, row, where);
    return row;
  };
  // The file list scrolls: a row stays in view below the choice.
  const int chosen = press_last(*main.cD0Fil, "file list");
  EXPECT_LT(chosen, LastWholeRow(*main.cD0Fil));
  // The versions column gives the file list its own top row.
  press_last(*main.cD0Ver, "versions column");
  // Down at the foot: the next file, shown with a row below it.
  const int row = main.cD0Fil->currentRow();
  main.cD0Fil->setFocus();
  for (int step = 1; step <= 3; ++step) {
    QTest::keyClick(main.cD0Fil, Qt::Key_Down);
    ExpectOneChoice(main, patterns_, row + step, "Down " + std::to_string(step));
  }
  main.close();
}

// The drive list shows the volume of the folder its folder list shows,
// whichever way the folder list moved.
TEST_F(FileBrowserTest, DriveListFollowsTheFolderList) {
  WriteFixtures();
  MainForm main;
  Start(main);
  main.cD0Drv->SetVolumes({"/", patterns_.string()});
  Open(main, patterns_);
  EXPECT_EQ(main.cD0Drv->DriveRoot(), patterns_.string());
  // The user goes up a folder: a double click on its row.
  QListWidgetItem* parent = FolderListRow(*main.cD0Dir, temp_.Path().string());
  ASSERT_NE(parent, nullptr);
  emit main.cD0Dir->itemActivated(parent);
  EXPECT_EQ(Setting().ReadPath, temp_.Path().string());
  EXPECT_EQ(main.cD0Drv->DriveRoot(), "/");
  main.close();
}

TEST_F(FileBrowserTest, StartUpListsTheCommandLineFileFolderAndLoadsIt) {
  WriteFixtures();
  MainForm main;
  SetLoaderWindowPort(&loader_);
  main.FormLoad(Inputs((patterns_ / "star.dst").string()));
  ASSERT_TRUE(MainState().MainWindowReady);
  EXPECT_EQ(Setting().ReadPath, patterns_.string());
  EXPECT_EQ(RowTexts(*main.cD0Fil), kListed);
  EXPECT_EQ(main.cD0Fil->currentRow(), 4);
  EXPECT_EQ(MainState().CurrentPatternPath, (patterns_ / "star.dst").string());
  EXPECT_EQ(Pattern().LoadedFormatFamily, 18);
  EXPECT_TRUE(MainState().FileToSelect.empty());
}

TEST_F(FileBrowserTest, StartUpWithAFolderThatIsGoneShowsTheSamples) {
  WriteBytes(ProgramDir() / "Samples/sample.dst", DstBytes());
  WriteBytes(ProgramDir() / "Samples/another.dst", DstBytes());
  MainForm main;
  main.FormLoad(Inputs((temp_.Path() / "gone/another.dst").string()));
  ASSERT_TRUE(MainState().MainWindowReady);
  EXPECT_EQ(Setting().ReadPath, MainState().SamplesFolder);
  EXPECT_EQ(main.cD0Dir->Path(), MainState().SamplesFolder);
  EXPECT_EQ(RowTexts(*main.cD0Fil), (std::vector<std::string>{"another.dst", "sample.dst"}));
  // Nothing preselected: the first file.
  EXPECT_EQ(main.cD0Fil->currentRow(), 0);
  EXPECT_TRUE(MainState().FileToSelect.empty());
}

// What the user sees: the browsing page over the fixtures. With
// TOLVARENNE_SCREENSHOT_DIR set (on an X server, say) the window is saved
// there as browser.png.
TEST_F(FileBrowserTest, BrowsingPagePicture) {
  WriteFixtures();
  MainForm main;
  Start(main);
  Open(main, patterns_);
  QApplication::processEvents();
  const QPixmap picture = main.grab();
  EXPECT_FALSE(picture.isNull());
  if (const char* folder = std::getenv("TOLVARENNE_SCREENSHOT_DIR")) {
    EXPECT_TRUE(picture.save(QString::fromLocal8Bit(folder) + QStringLiteral("/browser.png")));
  }
}

TEST(VolumeHolding, TakesTheLongestRootAbove) {
  const std::vector<std::string> volumes = {"/", "/home/ann", "/media/usb"};
  EXPECT_EQ(VolumeHolding("/home/ann/patterns", volumes), "/home/ann");
  EXPECT_EQ(VolumeHolding("/home/ann", volumes), "/home/ann");
  EXPECT_EQ(VolumeHolding("/home/anne", volumes), "/");
  EXPECT_EQ(VolumeHolding("/media/usb/x", volumes), "/media/usb");
  EXPECT_EQ(VolumeHolding("relative", volumes), "");
}

TEST(VersionCellText, WritesRealsTextsAndDashes) {
  PatternModel m;
  m.FileVersionReal = 4.07F;
  EXPECT_EQ(VersionCellText(m, true), "4.07");
  m.FileVersionReal = 1;
  EXPECT_EQ(VersionCellText(m, true), "1");
  EXPECT_EQ(VersionCellText(m, false), "-");
  m.FileVersionReal = 0;
  EXPECT_EQ(VersionCellText(m, true), "-");
  m.FileVersionText = "1.07.00";
  EXPECT_EQ(VersionCellText(m, true), "1.07.00");
}

}  // namespace
