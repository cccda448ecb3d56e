// The window as a new user meets it: the real main window with the
// program's own ports, a private home and a tree of sample files, driven by
// mouse clicks on an X server of its own from the first file to Quit. Each
// step leaves a picture in the build folder (window-walk/) to be looked at.
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "commands/export_panel.h"
#include "commands/forms/export_panel_form.h"
#include "commands/forms/print_panel_form.h"
#include "commands/print_panel.h"
#include "drawing/sewing_state.h"
#include "formats/embroidery/dst_writer.h"
#include "formats/winstitch/winstitch_export.h"
#include "kit/geometry_events.h"
#include "kit/list_rows.h"
#include "kit/model_builder.h"
#include "kit/steps_when_ready.h"
#include "kit/test_files.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/main_form_thumbnails.h"
#include "mainwindow/forms/search_panel_form.h"
#include "mainwindow/forms/search_panel_results.h"
#include "mainwindow/thumbnail_sheet.h"
#include "model/main_state.h"
#include "model/print_state.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/browser_lists.h"
#include "platform/widgets/application.h"
#include "platform/widgets/program_locations.h"
#include "printing/print_run.h"
#include "printing/printed_pdf_file.h"
#include "printing/printer_lists.h"
#include "services/settings.h"
#include "../mainwindow/startup_fixture.h"
#include "window_walk.h"

namespace {

namespace fs = std::filesystem;

// A stitch file long enough to be stopped while it is sewn: a square
// spiral of a few hundred stitches in two threads, its first stitch
// `first_step` units (0.05 mm) long.
void WriteSpiral(const fs::path& path, int first_step = 4) {
  ModelBuilder b;
  b.Embroidery(400, 400);
  b.AddColor(1, "CUS", "1", 0x2040C0);
  b.AddColor(2, "CUS", "2", 0xC04020);
  int x = 200;
  int y = 200;
  int step = first_step;
  for (int turn = 0; turn < 80; ++turn) {
    const int colour = turn < 40 ? 1 : 2;
    const int dx[] = {1, 0, -1, 0};
    const int dy[] = {0, 1, 0, -1};
    x += dx[turn % 4] * step;
    y += dy[turn % 4] * step;
    b.Stitch(x, y, colour);
    if (turn % 2 == 1) step += 4;
  }
  std::ofstream(path, std::ios::binary) << EncodeDst(b.Build());
}

QListWidgetItem* Row(QListWidget& list, const QString& text) {
  const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchFixedString);
  return found.isEmpty() ? nullptr : found.front();
}

// Waits up to `seconds` for `done`, letting the program work.
// A double click on the folder's row of the folder list, as a user opens it.
bool OpenFolderRow(WindowWalk& walk, QListWidget& list, const fs::path& folder) {
  QListWidgetItem* row = FolderListRow(list, folder.string());
  if (row == nullptr) {
    ADD_FAILURE() << list.objectName().toStdString() << " lists no row for " << folder;
    return false;
  }
  // Out of view, the row is brought in by the scroll bar's arrows.
  QScrollBar& bar = *list.verticalScrollBar();
  for (int click = 0; click < 20 && !list.viewport()->rect().contains(list.visualItemRect(row)); ++click) {
    const bool above = list.visualItemRect(row).top() < 0;
    const QPoint arrow(bar.width() / 2, above ? bar.width() / 2 : bar.height() - bar.width() / 2);
    if (!walk.ClickAt(bar, arrow, above ? "the folder list's up arrow" : "the folder list's down arrow")) return false;
    WindowWalk::Settle(200);
  }
  const QRect place = list.visualItemRect(row);
  if (!list.viewport()->rect().contains(place.center())) {
    ADD_FAILURE() << list.objectName().toStdString() << " does not show the row of " << folder;
    return false;
  }
  return walk.DoubleClickAt(*list.viewport(), place.center(), "the folder " + folder.filename().string());
}

// The file list's highlight, the versions column's row and the loaded file
// are one.
void ExpectOneFile(const MainForm& main, int row, const std::string& where) {
  ExpectHighlightedRow(*main.cD0Fil, row, where);
  ExpectHighlightedRow(*main.cD0Ver, row, where);
  EXPECT_EQ(main.cD0Ver->verticalScrollBar()->value(), main.cD0Fil->verticalScrollBar()->value()) << where;
  const std::string name = FromQString(main.cD0Fil->item(row)->text());
  EXPECT_EQ(fs::path(MainState().CurrentPatternPath).filename().string(), name) << where;
}

// Pictures a shown message as the step `picture` and closes it with its only
// button (OK); returns the texts it showed.
std::string PictureAndAcknowledge(WindowWalk& walk, QWidget& message, const std::string& picture) {
  const std::string texts = TextsOf(message);
  walk.Step(picture);
  QPushButton* ok = message.findChild<QPushButton*>(QStringLiteral("cBtn(0)"));
  EXPECT_NE(ok, nullptr) << picture << ":" << texts;
  if (ok != nullptr) walk.Click(*ok, picture + ": OK");
  return texts;
}

// The button's caption shows whole, with room at both of its edges.
void ExpectCaptionRoom(const QPushButton& button, const std::string& where) {
  const QString caption = QString(button.text()).remove(QLatin1Char('&'));
  const int text = button.fontMetrics().horizontalAdvance(caption);
  EXPECT_LE(text + 2 * 8, button.width())
      << where << ": \"" << caption.toStdString() << "\" takes " << text << " of " << button.width() << " pixels";
}

// The print run's progress label shows its text whole inside the print
// panel, and no shown More button lies over it.
void ExpectPrintStatusWhole(const MainForm& main, const std::string& where) {
  const QLabel& status = *main.PrintForm->eD5Lgd[kPrintStatusHeading];
  const QWidget& panel = *main.Panels[5];
  const QPushButton& more = *main.cSec[5];
  EXPECT_TRUE(status.isVisible()) << where;
  EXPECT_EQ(status.parentWidget(), &panel) << where;
  EXPECT_TRUE(panel.rect().contains(status.geometry()))
      << where << ": the label reaches " << status.geometry().right() << " of " << panel.width() << " pixels";
  EXPECT_LE(status.fontMetrics().horizontalAdvance(status.text()), status.contentsRect().width())
      << where << ": \"" << status.text().toStdString() << "\" is cut";
  EXPECT_FALSE(more.isVisible() && more.geometry().intersects(status.geometry()))
      << where << ": " << more.text().toStdString() << " covers the progress label";
}

bool Inside(const fs::path& path, const fs::path& folder) {
  const fs::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
  return !relative.empty() && *relative.begin() != "..";
}

class WindowWalkTest : public testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
      GTEST_SKIP() << "the walk needs an X server: ctest -L window-walk runs it on an X server of its own";
    ResetProgramState();
    const fs::path home = temp_.Path() / "home";
    WindowWalk::UsePrivateHome(home);
    // The program's work folder too (print spools, opened archives): all
    // the walk writes stays in its own folder.
    const fs::path runtime = temp_.Path() / "run";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    if (const char* own = std::getenv("XDG_RUNTIME_DIR")) runtime_before_ = own;
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    tree_ = temp_.Path() / "patterns";
    fs::create_directories(tree_);
    for (const char* sample : {"Sampler.uxs", "Flower.uxs", "Loops.uxs"})
      fs::copy_file(ProgramFolder() / "Samples" / sample, tree_ / sample);
    WriteSpiral(tree_ / "Spiral.dst");
    // A folder of thirty designs beside the tree, more than the file list
    // shows at once; each a millimetre larger than the one before, so that
    // the caption names the one shown.
    fs::create_directories(temp_.Path() / "Many");
    for (int i = 1; i <= 30; ++i) {
      const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
      WriteSpiral(temp_.Path() / "Many" / ("Design " + number + ".dst"), 20 * i);
    }
    // Beside them a folder of a design and a file its reader recognises but
    // cannot read: a PES header with no design behind it.
    fs::create_directories(temp_.Path() / "Damaged");
    WriteSpiral(temp_.Path() / "Damaged" / "A spiral.dst");
    const char no_design[] = "#PES0001\x16\x00\x00\x00\x01\x00junk, no design follows";
    std::ofstream(temp_.Path() / "Damaged" / "No design.pes", std::ios::binary)
        << std::string(no_design, sizeof no_design - 1);
    const std::string zip = "cd '" + tree_.string() + "' && 7z a -tzip -bso0 -bsp0 Kit.zip Flower.uxs Loops.uxs";
    ASSERT_EQ(std::system(zip.c_str()), 0);
    // The search looks in the folder the program was started in.
    started_in_ = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(tree_.string()));
  }
  void TearDown() override {
    if (!started_in_.isEmpty()) QDir::setCurrent(started_in_);
    if (runtime_before_.has_value()) setenv("XDG_RUNTIME_DIR", runtime_before_->c_str(), 1);
    ResetProgramState();
  }

  StartupInputs Inputs() const { return WalkStartupInputs(tree_ / "Sampler.uxs"); }

  TempFolder temp_;
  fs::path tree_;
  QString started_in_;
  std::optional<std::string> runtime_before_;
};

TEST_F(WindowWalkTest, FromTheFirstFileToQuit) {
  const ApplicationPorts ports;
  MainForm main;
  main.FormLoad(Inputs());
  ASSERT_TRUE(WindowWalk::Exposed(main));
  WindowWalk walk(WindowWalk::PicturesFolder(QStringLiteral("window-walk")));
  WindowWalk::Settle(1500);
  ASSERT_TRUE(MainState().PatternDisplayed);
  walk.Step("start");

  // Larger and back: the preview takes the room.
  const QSize designed = main.size();
  const int preview_width = main.cD0Prv->width();
  main.resize(designed + QSize(400, 200));
  WindowWalk::Settle(1000);
  // The preview is laid out anew once the larger window is drawn, which a
  // loaded or instrumented run takes longer over.
  EXPECT_TRUE(WindowWalk::WaitUntil([&] { return main.cD0Prv->width() > preview_width; }, 10))
      << main.cD0Prv->width() << " vs " << preview_width;
  walk.Step("larger");
  // In the taller window the export panel's start button stands at its
  // foot, level with its More button, as the other panels' start buttons.
  ASSERT_TRUE(walk.Click(*main.cBtn[2], "Export (taller window)"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.Panels[1]->isVisible(); }));
  WindowWalk::Settle(300);  // and let it draw
  {
    QPushButton& start = *main.ExportForm->StartButton;
    EXPECT_EQ(start.y(), main.cSec[1]->y());
    EXPECT_GT(start.geometry().bottom(), main.Panels[1]->height() - 40);
    EXPECT_LE(start.geometry().bottom(), main.Panels[1]->height());
  }
  walk.Step("export_taller");
  ASSERT_TRUE(walk.Click(*main.cBtn[2], "Export (closes)"));
  WindowWalk::Settle(1000);
  main.resize(designed);
  WindowWalk::Settle(1000);
  EXPECT_TRUE(WindowWalk::WaitUntil([&] { return main.cD0Prv->width() == preview_width; }, 10))
      << main.cD0Prv->width() << " vs " << preview_width;
  walk.Step("back");

  // A folder of thirty files, the list at its top: a click on the last row
  // it shows whole scrolls it by one row, and the highlight, the versions
  // column and the loaded file stay on the clicked file; so after a key and
  // a scroll.
  ASSERT_TRUE(OpenFolderRow(walk, *main.cD0Dir, temp_.Path()));
  WindowWalk::Settle(800);
  ASSERT_TRUE(OpenFolderRow(walk, *main.cD0Dir, temp_.Path() / "Many"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.cD0Fil->count() == 30 && MainState().PatternDisplayed; }));
  WindowWalk::Settle(1000);
  ExpectOneFile(main, 0, "the folder listed");
  walk.Step("many_files");
  {
    const int last = LastWholeRow(*main.cD0Fil);
    ASSERT_GT(last, 2);
    ASSERT_TRUE(walk.ClickAt(*main.cD0Fil->viewport(), main.cD0Fil->visualItemRect(main.cD0Fil->item(last)).center(),
                             "the last whole row"));
    WindowWalk::Settle(1500);
    EXPECT_GT(main.cD0Fil->verticalScrollBar()->value(), 0) << "a row stays in view below the clicked one";
    ExpectOneFile(main, last, "the last whole row clicked");
    walk.Step("last_row_clicked");
    QTest::keyClick(main.windowHandle(), Qt::Key_Down);
    WindowWalk::Settle(1500);
    ExpectOneFile(main, last + 1, "a key down");
    walk.Step("key_down");
    // The scroll bar beside the rows is the versions column's.
    QScrollBar& bar = *main.cD0Ver->verticalScrollBar();
    const int top = main.cD0Fil->verticalScrollBar()->value();
    ASSERT_TRUE(walk.ClickAt(bar, QPoint(bar.width() / 2, bar.height() - bar.width() / 2), "the list's down arrow"));
    WindowWalk::Settle(800);
    EXPECT_EQ(main.cD0Fil->verticalScrollBar()->value(), top + 1);
    ExpectOneFile(main, last + 1, "the list scrolled");
    walk.Step("list_scrolled");
  }
  ASSERT_TRUE(OpenFolderRow(walk, *main.cD0Dir, temp_.Path()));
  WindowWalk::Settle(800);

  // A file its reader recognised but could not read: the caption says what
  // its page says, that the file is damaged, not that its format is unknown.
  ASSERT_TRUE(OpenFolderRow(walk, *main.cD0Dir, temp_.Path() / "Damaged"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return Row(*main.cD0Fil, QStringLiteral("No design.pes")) != nullptr; }));
  WindowWalk::Settle(1000);
  {
    QListWidgetItem* damaged = Row(*main.cD0Fil, QStringLiteral("No design.pes"));
    ASSERT_TRUE(walk.ClickAt(*main.cD0Fil->viewport(), main.cD0Fil->visualItemRect(damaged).center(),
                             "No design.pes"));
    ASSERT_TRUE(WindowWalk::WaitUntil([&] {
      return fs::path(MainState().CurrentPatternPath).filename() == "No design.pes" &&
             !main.eD0Lgd[3]->text().isEmpty();
    }));
    WindowWalk::Settle(1000);
    ExpectOneFile(main, main.cD0Fil->row(damaged), "the damaged file clicked");
    EXPECT_EQ(main.eD0Lgd[3]->text().toStdString(), "Damaged file or unsupported version");
    EXPECT_FALSE(main.eD0Lgd[3]->text().contains(QStringLiteral("Unknown file format")));
    walk.Step("damaged_file");
  }
  ASSERT_TRUE(OpenFolderRow(walk, *main.cD0Dir, temp_.Path()));
  WindowWalk::Settle(800);
  ASSERT_TRUE(OpenFolderRow(walk, *main.cD0Dir, tree_));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return Row(*main.cD0Fil, QStringLiteral("Sampler.uxs")) != nullptr; }));
  WindowWalk::Settle(1000);

  // Export: a new user's exports folder is made, the file written.
  ASSERT_TRUE(walk.Click(*main.cBtn[2], "Export"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.Panels[1]->isVisible(); }));
  WindowWalk::Settle(300);  // and let it draw
  walk.Step("export");
  ASSERT_TRUE(walk.Click(*main.cSec[1], "Export More"));
  WindowWalk::Settle(800);
  walk.Step("export_more");
  ASSERT_TRUE(walk.Click(*main.cSec[1], "Export Less"));
  WindowWalk::Settle(800);
  walk.Step("export_less");
  walk.WhenShown("the export report",
                 [&](QWidget& report) { PictureAndAcknowledge(walk, report, "export_report"); });
  ASSERT_TRUE(walk.Click(*main.ExportForm->StartButton, "Start export"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown(); }, 40));
  const fs::path exports = fs::path(MainState().ExportsFolder);
  ASSERT_TRUE(fs::is_directory(exports));
  EXPECT_FALSE(fs::is_empty(exports));
  ASSERT_TRUE(Inside(exports, temp_.Path()));
  WindowWalk::Settle(500);
  // A chart whose 200 x 200 preview picture is written beside it: the
  // report names the picture, not a palette file.
  {
    const std::vector<ExportListItem>& formats = ExportPanel().FormatItems;
    const auto chart = std::find_if(formats.begin(), formats.end(),
                                    [](const ExportListItem& item) { return item.ExportCode == kExportChart300; });
    ASSERT_NE(chart, formats.end()) << "the chart format with a preview picture is not offered";
    ASSERT_TRUE(ChooseEntry(walk, *main.ExportForm->List(ExportList::kFormat), chart->Position, "the export format",
                            "export_formats"));
    WindowWalk::Settle(500);
    walk.Step("export_chart_format");
    std::string report_texts;
    walk.WhenShown("the chart export report", [&](QWidget& report) {
      report_texts = PictureAndAcknowledge(walk, report, "export_chart_report");
    });
    ASSERT_TRUE(walk.Click(*main.ExportForm->StartButton, "Start export (chart)"));
    ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown(); }, 40));
    EXPECT_NE(report_texts.find("preview picture"), std::string::npos) << report_texts;
    EXPECT_EQ(report_texts.find("palette file"), std::string::npos) << report_texts;
    bool picture_written = false;
    for (const fs::directory_entry& file : fs::directory_iterator(exports))
      picture_written = picture_written || file.path().extension() == ".bmp";
    EXPECT_TRUE(picture_written) << "no preview picture beside the chart in " << exports;
    WindowWalk::Settle(500);
  }
  // The destination moved out of the home folder: its drive list follows.
  EXPECT_EQ(main.ExportForm->cD1Drv->DriveRoot(), FromQString(QDir::homePath()));
  ASSERT_TRUE(OpenFolderRow(walk, *main.ExportForm->cD1Dir, temp_.Path()));
  WindowWalk::Settle(1000);
  EXPECT_EQ(main.ExportForm->cD1Dir->Path(), temp_.Path().string());
  EXPECT_EQ(main.ExportForm->cD1Drv->DriveRoot(), "/");
  walk.Step("export_destination_moved");
  ASSERT_TRUE(walk.Click(*main.cBtn[2], "Export (closes)"));
  WindowWalk::Settle(1000);
  EXPECT_FALSE(main.Panels[1]->isVisible());

  // Search: the tree's files are found.
  ASSERT_TRUE(walk.Click(*main.cBtn[14], "Search"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.Panels[6]->isVisible(); }));
  WindowWalk::Settle(300);  // and let it draw
  walk.Step("search");
  ASSERT_TRUE(walk.Click(*main.cSec[6], "Search More"));
  WindowWalk::Settle(800);
  walk.Step("search_more");
  ASSERT_TRUE(walk.Click(*main.cSec[6], "Search Less"));
  WindowWalk::Settle(800);
  walk.Step("search_less");
  ASSERT_TRUE(walk.Click(*main.cBtn[13], "Start search"));
  EXPECT_TRUE(WindowWalk::WaitUntil([&] { return main.SearchForm->cD6Fil->TotalRows() > 0; }, 30));
  WindowWalk::Settle(500);
  walk.Step("search_hits");
  // The first root moved into the home folder: its drive list follows.
  {
    FolderListBox& root = *main.SearchForm->cD6Dir[0];
    EXPECT_EQ(main.SearchForm->cD6Drv[0]->DriveRoot(), "/");
    ASSERT_TRUE(OpenFolderRow(walk, root, temp_.Path()));
    WindowWalk::Settle(800);
    ASSERT_TRUE(OpenFolderRow(walk, root, fs::path(FromQString(QDir::homePath()))));
    WindowWalk::Settle(1000);
    EXPECT_EQ(root.Path(), FromQString(QDir::homePath()));
    EXPECT_EQ(main.SearchForm->cD6Drv[0]->DriveRoot(), FromQString(QDir::homePath()));
    walk.Step("search_folder_moved");
  }
  ASSERT_TRUE(walk.Click(*main.cBtn[14], "Search (closes)"));
  WindowWalk::Settle(1000);

  // Palette and its editor.
  ASSERT_TRUE(walk.Click(*main.cBtn[4], "Palette"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.Panels[2]->isVisible(); }));
  WindowWalk::Settle(300);  // and let it draw
  walk.Step("palette");
  ASSERT_TRUE(walk.Click(*main.cSec[2], "Palette More"));
  WindowWalk::Settle(800);
  walk.Step("palette_more");
  ASSERT_TRUE(walk.Click(*main.cSec[2], "Palette Less"));
  WindowWalk::Settle(800);
  walk.Step("palette_less");
  ASSERT_TRUE(walk.Click(*main.cBtn[26], "Palette Editor"));
  WindowWalk::Settle(1000);
  walk.Step("palette_editor");
  ASSERT_TRUE(walk.Click(*main.cBtn[4], "Palette (closes)"));
  WindowWalk::Settle(1000);

  // Notes.
  ASSERT_TRUE(walk.Click(*main.cBtn[8], "Notes"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.Panels[3]->isVisible(); }));
  WindowWalk::Settle(300);  // and let it draw
  walk.Step("notes");
  ASSERT_TRUE(walk.Click(*main.cBtn[8], "Notes (closes)"));
  WindowWalk::Settle(1000);

  // Options: More, Less, and a box ticked and cleared again.
  ASSERT_TRUE(walk.Click(*main.cBtn[10], "Options"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.Panels[4]->isVisible(); }));
  WindowWalk::Settle(300);  // and let it draw
  walk.Step("options");
  ASSERT_TRUE(walk.Click(*main.cSec[4], "Options More"));
  WindowWalk::Settle(800);
  walk.Step("options_more");
  // Archives are opened only when the user asks for it here.
  auto* archives = main.Panels[4]->findChild<QComboBox*>(QStringLiteral("cD4Arc"));
  ASSERT_NE(archives, nullptr);
  ASSERT_TRUE(ChooseEntry(walk, *archives, 2, "the archives list", "options_archives_list"));
  walk.Step("options_archives");
  ASSERT_TRUE(walk.Click(*main.cSec[4], "Options Less"));
  WindowWalk::Settle(800);
  walk.Step("options_less");
  ASSERT_TRUE(walk.Click(*main.cBtn[10], "Options (closes)"));
  WindowWalk::Settle(1000);

  // Print preview, where a printer is listed.
  if (!FillPrinterList().Entries.empty()) {
    ASSERT_TRUE(walk.Click(*main.cBtn[9], "Print"));
    ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.Panels[5]->isVisible(); }));
    WindowWalk::Settle(300);  // and let it draw
    walk.Step("print");
    ASSERT_TRUE(walk.Click(*main.cSec[5], "Print More"));
    WindowWalk::Settle(800);
    walk.Step("print_more");
    ASSERT_TRUE(walk.Click(*main.cSec[5], "Print Less"));
    WindowWalk::Settle(800);
    walk.Step("print_less");
    walk.WhenShown("the print preview", [&](QWidget& preview) {
      WindowWalk::Settle(1500);
      walk.Step("print_preview");
      QPushButton* close = ButtonCaptioned(preview, QStringLiteral("Close"));
      ASSERT_NE(close, nullptr);
      walk.Click(*close, "the preview's Close");
    });
    ASSERT_TRUE(walk.Click(*main.PrintForm->PreviewButton, "Print preview"));
    ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown(); }, 40));
    WindowWalk::Settle(800);

    // A run of many pages to the PDF file printer: its progress text shows
    // whole beside Start printing, the More button out of its way, and the
    // file is kept in the documents folder, inside the walk's own.
    const QList<QListWidgetItem*> pdf = main.PrintForm->cD5Dev->findItems(
        QString::fromLatin1(kPdfFilePrinterName), Qt::MatchExactly);
    ASSERT_FALSE(pdf.isEmpty());
    ASSERT_TRUE(walk.ClickAt(*main.PrintForm->cD5Dev->viewport(),
                             main.PrintForm->cD5Dev->visualItemRect(pdf.front()).center(), "the PDF file printer"));
    WindowWalk::Settle(800);
    // Pictured at a page of two digits, with pages still to come.
    constexpr int kPicturedPage = 10;
    const std::vector<PageCountListEntry> counts = PrintPanel().PageCounts;
    const auto many = std::find_if(counts.begin(), counts.end(), [](const PageCountListEntry& entry) {
      return entry.Pages > kPagesWithoutQuestion && entry.Pages > kPicturedPage;
    });
    ASSERT_NE(many, counts.end()) << "no page count of more than " << kPicturedPage << " pages";
    const int pages = many->Pages;
    ASSERT_TRUE(ChooseEntry(walk, *main.PrintForm->cD5Pag, static_cast<int>(many - counts.begin()),
                            "the number of pages", "print_page_counts"));
    // The pages are spooled in the program's work folder, then kept in the
    // documents folder: both the walk's own.
    const fs::path kept_folder = MainState().DocumentsFolder;
    ASSERT_TRUE(Inside(kept_folder, temp_.Path())) << kept_folder;
    const fs::path spool_folder = MainState().InstanceTempFolder;
    ASSERT_TRUE(Inside(spool_folder, temp_.Path())) << spool_folder;
    walk.Step("print_many_pages");
    // Pictured from within the run, which lets the window draw after each
    // page: a timer due at every turn of the event loop from the answer on.
    const QLabel& status = *main.PrintForm->eD5Lgd[kPrintStatusHeading];
    int pictured_page = 0;
    QTimer during;
    during.setInterval(0);
    walk.WhenShown("the many-pages question", [&](QWidget& question) {
      walk.Step("print_question");
      QPushButton* yes = ButtonCaptioned(question, QStringLiteral("Yes"));
      ASSERT_NE(yes, nullptr) << TextsOf(question);
      if (walk.Click(*yes, "the question's Yes")) during.start();
    });
    QObject::connect(&during, &QTimer::timeout, [&] {
      if (!PrintRunning() || PrintPage().PageCounter < kPicturedPage ||
          !status.text().startsWith(QStringLiteral("Printing page ")))
        return;
      during.stop();
      pictured_page = PrintPage().PageCounter;
      walk.WhenShown("the printed file's message",
                     [&](QWidget& message) { PictureAndAcknowledge(walk, message, "print_kept"); });
      WindowWalk::Settle(300);
      EXPECT_EQ(status.text().toStdString(), "Printing page " + std::to_string(pictured_page) + "...");
      EXPECT_FALSE(main.cBtn[0]->isEnabled()) << "Quit looks enabled while the pages print";
      ExpectPrintStatusWhole(main, "while printing");
      walk.Step("printing");
    });
    ASSERT_TRUE(walk.Click(*main.PrintForm->StartButton, "Start printing"));
    ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown() && !PrintRunning(); }, 60));
    during.stop();
    EXPECT_GE(pictured_page, kPicturedPage) << "the run was not pictured while it printed";
    EXPECT_LT(pictured_page, pages) << "the run was pictured at its end";
    EXPECT_TRUE(WindowWalk::WaitUntil([&] { return main.cSec[5]->isVisible(); }));
    WindowWalk::Settle(300);  // and let it draw
    EXPECT_TRUE(status.text().isEmpty());
    // Named after the loaded pattern, Flower.uxs.
    const fs::path kept = kept_folder / "Flower-print.pdf";
    EXPECT_TRUE(fs::is_regular_file(kept)) << kept;
    EXPECT_EQ(ReadWholeFile(kept).substr(0, 5), "%PDF-");
    for (const fs::directory_entry& file : fs::directory_iterator(spool_folder))
      EXPECT_NE(file.path().extension(), ".pdf") << "a spool is left: " << file.path();
    walk.Step("printed");
    ASSERT_TRUE(walk.Click(*main.cBtn[9], "Print (closes)"));
    WindowWalk::Settle(1000);
  }

  // Thumbnails, a size from the menu and a pick back to the file list.
  ASSERT_TRUE(walk.Click(*main.cBtn[31], "Stitch files"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.cD0Thmb->isVisible(); }));
  WindowWalk::Settle(2000);  // and let its thumbnails draw
  walk.Step("thumbnails");
  walk.WhenShown("the thumbnail size menu", [&](QWidget& shown) {
    walk.Step("thumbnail_menu");
    auto* menu = qobject_cast<QMenu*>(&shown);
    ASSERT_NE(menu, nullptr);
    walk.ClickAt(*menu, menu->actionGeometry(menu->actions().at(4)).center(), "200 x 200 pixels");
  });
  ASSERT_TRUE(walk.Click(*main.cBtn[32], "the thumbnail size button"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown(); }));
  WindowWalk::Settle(2000);
  walk.Step("thumbnails_large");
  // The menu's last entry says what it does: it closes the menu, and the
  // sheet stays.
  walk.WhenShown("the thumbnail size menu again", [&](QWidget& shown) {
    auto* menu = qobject_cast<QMenu*>(&shown);
    ASSERT_NE(menu, nullptr);
    QAction* last = menu->actions().last();
    EXPECT_EQ(last->text(), QStringLiteral("Close this menu (click a pattern to go back to the list)"));
    walk.Step("thumbnail_menu_last_entry");
    walk.ClickAt(*menu, menu->actionGeometry(last).center(), "the menu's last entry");
  });
  ASSERT_TRUE(walk.Click(*main.cBtn[32], "the thumbnail size button"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown(); }));
  WindowWalk::Settle(1000);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_TRUE(main.cD0Thmb->isVisible());
  EXPECT_TRUE(MainState().ThumbnailViewActive);
  walk.Step("thumbnail_menu_closed");
  {
    const ThumbnailGeometry& g = Thumbnails().Geometry;
    const int columns = ThumbnailColumnCount(main.ThumbnailView().SheetClientWidth(), g);
    const CellOrigin cell = ThumbnailCellOrigin(3, columns, g);
    const QPoint centre(static_cast<int>((static_cast<float>(cell.X) + g.ThumbSize / 2) / 15),
                        static_cast<int>((static_cast<float>(cell.Y) + g.ThumbSize / 2) / 15));
    ASSERT_TRUE(walk.ClickAt(*main.cD0Thmb, centre, "the fourth thumbnail"));
  }
  WindowWalk::Settle(1500);
  EXPECT_FALSE(main.cD0Thmb->isVisible());
  EXPECT_EQ(main.cD0Fil->currentRow(), 3);
  walk.Step("picked");

  // Sew a stitch file, then Stop within a second.
  QListWidgetItem* spiral = Row(*main.cD0Fil, QStringLiteral("Spiral.dst"));
  ASSERT_NE(spiral, nullptr);
  ASSERT_TRUE(walk.ClickAt(*main.cD0Fil->viewport(), main.cD0Fil->visualItemRect(spiral).center(), "Spiral.dst"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.cD0Sew->isVisible(); }));
  WindowWalk::Settle(1000);
  walk.Step("stitch_file");
  // The click on Sew returns once the sewing has ended; the Stop comes
  // while it runs, once its needle shows. The sewing ends at the stitch in
  // hand: the needle moves no further.
  QString stop_caption;
  bool sewn_to_the_end = true;
  bool stopped = false;
  int moves_after_stop = 0;
  const GeometryEvents needle(*main.cD0Shp, [&] { moves_after_stop += stopped ? 1 : 0; });
  StepsWhenReady sewing(30 * WindowWalk::kBusyPace);
  sewing.Add("the needle", [&] { return Sewing().SewingRunning && main.cD0Shp->isVisible(); }, [&] {
    if (!Sewing().SewingRunning) return;
    sewn_to_the_end = false;
    walk.Step("sewing");
    stop_caption = main.cBtn[20]->text();
    stopped = true;
    walk.Click(*main.cBtn[20], "Stop");
  });
  sewing.Start();
  ASSERT_TRUE(walk.Click(*main.cBtn[20], "Sew"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return !sewn_to_the_end && main.cBtn[20]->text() != stop_caption; }, 30))
      << "the sewing ended before Stop";
  EXPECT_LE(moves_after_stop, 1) << "the sewing went on after Stop";
  EXPECT_FALSE(Sewing().SewingRunning);
  WindowWalk::Settle(800);
  walk.Step("stopped");

  // A quilting path is sewn as a stitch file is: the needle marker and the
  // thread label follow it.
  QListWidgetItem* loops = Row(*main.cD0Fil, QStringLiteral("Loops.uxs"));
  ASSERT_NE(loops, nullptr);
  ASSERT_TRUE(walk.ClickAt(*main.cD0Fil->viewport(), main.cD0Fil->visualItemRect(loops).center(), "Loops.uxs"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.cD0Sew->isVisible(); }));
  WindowWalk::Settle(1000);
  bool quilt_sewn_to_the_end = true;
  bool needle_shown = false;
  bool label_shown = false;
  const auto label_up = [&main] { return main.cD0Shl->isVisible() && !main.cD0Shl->text().isEmpty(); };
  StepsWhenReady quilting(30 * WindowWalk::kBusyPace);
  quilting.Add("the needle and the thread label",
               [&] { return Sewing().SewingRunning && main.cD0Shp->isVisible() && label_up(); }, [&] {
                 if (!Sewing().SewingRunning) return;
                 quilt_sewn_to_the_end = false;
                 needle_shown = main.cD0Shp->isVisible();
                 label_shown = label_up();
                 walk.Step("quilt_sewing");
                 walk.Click(*main.cBtn[20], "Stop");
               });
  quilting.Start();
  ASSERT_TRUE(walk.Click(*main.cBtn[20], "Sew"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return !quilt_sewn_to_the_end && !Sewing().SewingRunning; }, 30))
      << "the quilting path was sewn to its end before the picture";
  EXPECT_TRUE(needle_shown);
  EXPECT_TRUE(label_shown);
  WindowWalk::Settle(800);

  // An archive lists its pattern files; opened, its members are the file
  // list.
  QListWidgetItem* kit = Row(*main.cD0Fil, QStringLiteral("Kit.zip"));
  ASSERT_NE(kit, nullptr);
  ASSERT_TRUE(walk.ClickAt(*main.cD0Fil->viewport(), main.cD0Fil->visualItemRect(kit).center(), "Kit.zip"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.cBtn[11]->isVisible(); }));
  WindowWalk::Settle(1000);
  EXPECT_EQ(MainState().InfoPageMode, 11);
  ExpectCaptionRoom(*main.cBtn[11], "the archive's button");
  walk.Step("archive");
  ASSERT_TRUE(walk.Click(*main.cBtn[11], "Open the archive"));
  EXPECT_TRUE(WindowWalk::WaitUntil([&] { return Row(*main.cD0Fil, QStringLiteral("Kit.zip")) == nullptr; }));
  WindowWalk::Settle(1500);
  EXPECT_NE(Row(*main.cD0Fil, QStringLiteral("Flower.uxs")), nullptr);
  EXPECT_NE(Row(*main.cD0Fil, QStringLiteral("Loops.uxs")), nullptr);
  EXPECT_EQ(main.cD0Fil->count(), 2);
  ExpectCaptionRoom(*main.cBtn[11], "the opened archive's button");
  walk.Step("archive_opened");

  // Quit.
  ASSERT_TRUE(walk.Click(*main.cBtn[0], "Quit"));
  EXPECT_TRUE(WindowWalk::WaitUntil([&] { return main.Unloaded(); }));
  EXPECT_FALSE(main.isVisible());
}

}  // namespace
