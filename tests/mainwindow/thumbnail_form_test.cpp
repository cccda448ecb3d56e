// The thumbnail view of the main window under Qt offscreen: the sheet over a
// folder of our own files, its geometry and scroll bar, clicks, the size
// menu, a resize, closing the window during the view and a long folder.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <cstdlib>
#include <fstream>

#include "commands/command_dispatch.h"
#include "commands/command_state.h"
#include "formats/format_families.h"
#include "formats/uxs/uxs_format.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/model_builder.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/main_form_thumbnails.h"
#include "mainwindow/heartbeat_timer.h"
#include "mainwindow/main_layout_run.h"
#include "mainwindow/thumbnail_sheet.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/forms/twips_geometry.h"
#include "services/settings.h"
#include "services/window_effects.h"
#include "services/forms/control_helpers.h"
#include "startup_fixture.h"

namespace {

class ThumbnailFormTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    Commands() = CommandState{};
    LayoutRun() = LayoutRunState{};
    Thumbnails() = ThumbnailSheetState{};
    Heartbeat() = HeartbeatState{};
    WriteDmcTables();
  }
  void TearDown() override {
    Commands() = CommandState{};
    LayoutRun() = LayoutRunState{};
    Thumbnails() = ThumbnailSheetState{};
    StartupTest::TearDown();
  }

  // The window stands with its timer stopped, so that the test ticks it.
  void Start(MainForm& main) {
    main.FormLoad(Inputs());
    ASSERT_TRUE(MainState().MainWindowReady);
    main.cD0Tim->stop();
    main.show();
    QApplication::processEvents();
  }

  // A folder of patterns of our own format, a broken file and an archive: seven entries.
  void FillFolder(MainForm& main, int copies = 1) {
    const auto folder = temp_.Path() / "patterns";
    std::filesystem::create_directories(folder);
    Setting().ReadPath = folder.string();
    const Color colours[] = {0x2020C0, 0x20A020, 0xC02020, 0x00C0E0, 0x8000A0};
    for (int i = 0; i < 5; ++i) {
      ModelBuilder b;
      b.Chart(24 + 8 * i, 24).Fabric(0xF0F8FF).AddColor(1, "DMC", "310", 0x101010).AddColor(2, "DMC", "666",
                                                                                          colours[i]);
      for (int y = 1; y <= 24; ++y) {
        for (int x = 1; x <= 24 + 8 * i; ++x) {
          if ((x + y + i) % 5 == 0) b.Full(x, y, 1);
          if ((x * y + i) % 3 == 0) b.Full(x, y, 2);
        }
      }
      const std::string name = "Pattern " + std::to_string(i + 1) + (i == 3 ? " with a rather long name" : "") +
                               ".uxs";
      std::ofstream(folder / name, std::ios::binary) << EncodeUxs(b.Build(), uxs::kModeOwnDesign);
      names_.push_back(name);
    }
    std::ofstream(folder / "Broken.uxs", std::ios::binary) << "not a pattern at all";
    names_.push_back("Broken.uxs");
    std::ofstream(folder / "Old collection.zip", std::ios::binary) << "PK\x03\x04";
    names_.push_back("Old collection.zip");
    for (int c = 0; c < copies; ++c) {
      for (const std::string& name : names_) main.cD0Fil->addItem(QString::fromStdString(name));
    }
  }

  void Tick(MainForm& main, int n) {
    for (int i = 0; i < n; ++i) RunHeartbeatTick(main.ThumbnailView());
  }

  static void Snapshot(QWidget& window, const char* name) {
    const char* folder = std::getenv("TOLVARENNE_SCREENSHOTS");
    if (folder == nullptr) return;
    window.grab().save(QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
  }

  std::vector<std::string> names_;
};

TEST_F(ThumbnailFormTest, CommandEntersAndTicksFillTheSheet) {
  MainForm main;
  Start(main);
  FillFolder(main);
  main.cD0Fil->setCurrentRow(2);
  std::int16_t command = command_index::kThumbnails;
  ::RunCommand(static_cast<CommandWindow&>(main), command);
  ASSERT_TRUE(MainState().ThumbnailViewActive);
  EXPECT_TRUE(main.cD0Thmb->isVisible());
  EXPECT_EQ(Thumbnails().PickedIndex, 2);
  // The sheet covers the client area; the size button and the scroll bar sit in its corner.
  EXPECT_EQ(main.cD0Thmb->geometry(), main.rect());
  EXPECT_EQ(main.cBtn[32]->geometry(), QRect(0, 0, 14, 14));
  EXPECT_EQ(main.cD0ThmbSc->geometry().top(), 16);
  const int columns = ThumbnailColumnCount(static_cast<float>(main.width()) * 15, Thumbnails().Geometry);
  EXPECT_EQ(LayoutRun().ThumbnailColumns, columns);
  EXPECT_EQ(main.cD0ThmbSc->maximum(), 0);  // one row: no higher than the window
  Tick(main, 7);
  EXPECT_EQ(Thumbnails().Done, std::vector<bool>(7, true));
  EXPECT_EQ(main.cD0Thmb->CellCount(), 7u);
  // The broken file and the archive show icons in the middle of white cells.
  for (int i : {5, 6}) {
    const QImage* icon = main.cD0Thmb->Cell(i);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->pixelColor(0, 0), QColor(Qt::white));
    int coloured = 0;
    for (int y = 26; y < 74; ++y) {
      for (int x = 26; x < 74; ++x) coloured += icon->pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
    }
    EXPECT_GT(coloured, 100) << i;
  }
  EXPECT_NE(*main.cD0Thmb->Cell(5), *main.cD0Thmb->Cell(6));
  // A pattern cell is no longer white in its middle.
  const QImage* pattern = main.cD0Thmb->Cell(0);
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(pattern->width(), 100);
  EXPECT_NE(pattern->pixelColor(50, 50), QColor(Qt::white));
  // The long name is cut.
  EXPECT_TRUE(main.cD0Thmb->PrintedName(3).endsWith(QStringLiteral("...")));
  EXPECT_EQ(main.cD0Thmb->PrintedName(0), QStringLiteral("Pattern 1.uxs"));
  Snapshot(main, "thumbnails");
  main.close();  // leaves the view first
  EXPECT_FALSE(MainState().ThumbnailViewActive);
  EXPECT_TRUE(main.isVisible());
  main.close();
}

TEST_F(ThumbnailFormTest, RowsOfFourColumns) {
  MainForm main;
  Start(main);
  Setting().ThumbSiz = 4;  // 2250 twips: four columns fit the window
  for (int i = 0; i < 10; ++i) main.cD0Fil->addItem(QStringLiteral("File %1.uxs").arg(i));
  main.ShowThumbnails(kThumbnailsEnter);
  ASSERT_EQ(LayoutRun().ThumbnailColumns, 4);
  const float height = static_cast<float>(main.height()) * 15;
  EXPECT_EQ(Thumbnails().SheetHeight, 3 * 2550 + 240);
  EXPECT_EQ(main.cD0ThmbSc->maximum(), static_cast<int>((3 * 2550 + 240 - static_cast<long long>(height)) / 15));
  // A click in the gap right of cell 0 picks it; below the last file, nothing.
  const auto at = [](double x, double y) { return QPoint(static_cast<int>(x / 15), static_cast<int>(y / 15)); };
  QTest::mouseClick(main.cD0Thmb, Qt::LeftButton, {}, at(240 + 2250 + 30, 300));
  EXPECT_FALSE(MainState().ThumbnailViewActive);
  EXPECT_EQ(main.cD0Fil->currentRow(), 0);
  main.ShowThumbnails(kThumbnailsEnter);
  main.cD0ThmbSc->setValue(main.cD0ThmbSc->maximum());
  QTest::mouseClick(main.cD0Thmb, Qt::LeftButton, {},
                    at(240 + 3 * 2295 + 100, 240 + 2 * 2550 + 100 + static_cast<double>(main.cD0Thmb->Top())));
  EXPECT_TRUE(MainState().ThumbnailViewActive);
  main.LeaveThumbnails();
  // Eight files: two rows, a sheet as high as the window, nothing to scroll.
  main.cD0Fil->clear();
  for (int i = 0; i < 8; ++i) main.cD0Fil->addItem(QStringLiteral("File %1.uxs").arg(i));
  LayoutRun().ThumbnailColumns = 0;  // as the list's refill leaves it
  main.ShowThumbnails(kThumbnailsEnter);
  EXPECT_EQ(Thumbnails().SheetHeight, static_cast<long long>(height));
  EXPECT_EQ(main.cD0ThmbSc->maximum(), 0);
  main.LeaveThumbnails();
  main.close();
}

TEST_F(ThumbnailFormTest, ClickOnACellSelectsItsFile) {
  MainForm main;
  Start(main);
  FillFolder(main);
  int clicks = 0;
  QObject::connect(main.cD0Fil, &QListWidget::currentRowChanged, [&](int) { ++clicks; });
  main.ShowThumbnails(kThumbnailsEnter);
  const ThumbnailGeometry& g = Thumbnails().Geometry;
  // Cell 1's name: below its square.
  QTest::mouseClick(main.cD0Thmb, Qt::LeftButton, {},
                    QPoint(static_cast<int>((240 + g.CellPitchX + 30) / 15), static_cast<int>((240 + g.ThumbSize + 60) / 15)));
  EXPECT_FALSE(MainState().ThumbnailViewActive);
  EXPECT_FALSE(main.cD0Thmb->isVisible());
  EXPECT_EQ(main.cD0Fil->currentRow(), 1);
  EXPECT_EQ(clicks, 1);
  // The list's handler loaded the picked file into the shown pattern.
  EXPECT_EQ(MainState().CurrentPatternPath, Setting().ReadPath + "/" + names_[1]);
  EXPECT_EQ(Pattern().PatternWidth, 32);
  // A click in the margin does nothing.
  main.ShowThumbnails(kThumbnailsEnter);
  QTest::mouseClick(main.cD0Thmb, Qt::LeftButton, {}, QPoint(5, 100));
  EXPECT_TRUE(MainState().ThumbnailViewActive);
  main.LeaveThumbnails();
  main.close();
}

TEST_F(ThumbnailFormTest, PickingTheLoadedFileLoadsItAgain) {
  MainForm main;
  Start(main);
  FillFolder(main);
  main.cD0Fil->setCurrentRow(2);
  ASSERT_EQ(MainState().CurrentPatternPath, Setting().ReadPath + "/" + names_[2]);
  main.ShowThumbnails(kThumbnailsEnter);
  Tick(main, 7);  // the cells' reads leave the shown pattern alone
  EXPECT_EQ(MainState().CurrentPatternPath, Setting().ReadPath + "/" + names_[2]);
  Pattern().PatternWidth = 1;  // marks the model the pick must load again
  const ThumbnailGeometry& g = Thumbnails().Geometry;
  QTest::mouseClick(main.cD0Thmb, Qt::LeftButton, {},
                    QPoint(static_cast<int>((240 + 2 * g.CellPitchX + 30) / 15), 30));
  EXPECT_FALSE(MainState().ThumbnailViewActive);
  EXPECT_EQ(MainState().CurrentPatternPath, Setting().ReadPath + "/" + names_[2]);
  EXPECT_EQ(Pattern().PatternWidth, 40);
  main.close();
}

TEST_F(ThumbnailFormTest, ClosingWithNothingSelectedGoesBackToTheList) {
  MainForm main;
  Start(main);
  FillFolder(main);
  main.ShowThumbnails(kThumbnailsEnter);
  EXPECT_EQ(Thumbnails().PickedIndex, -1);
  main.close();
  EXPECT_FALSE(MainState().ThumbnailViewActive);
  EXPECT_FALSE(main.cD0Thmb->isVisible());
  EXPECT_EQ(main.cD0Fil->currentRow(), -1);
  EXPECT_EQ(MainState().CurrentPatternPath, "");
  EXPECT_FALSE(main.Unloaded());
  main.close();
}

TEST_F(ThumbnailFormTest, SizeMenu) {
  MainForm main;
  Start(main);
  FillFolder(main);
  main.ShowThumbnails(kThumbnailsEnter);
  std::int16_t command = command_index::kThumbnailSize;
  ::RunCommand(static_cast<CommandWindow&>(main), command);
  QMenu& menu = main.ThumbnailView().SizeMenu();
  const QList<QAction*> entries = menu.actions();
  ASSERT_EQ(entries.size(), 7);  // five sizes, a separator, leave
  EXPECT_TRUE(entries[2]->isChecked());
  EXPECT_FALSE(entries[0]->isChecked());
  EXPECT_EQ(entries[6]->text(), QStringLiteral("Close this menu (click a pattern to go back to the list)"));
  menu.hide();
  Tick(main, 7);
  // The size already chosen changes nothing.
  entries[2]->trigger();
  EXPECT_EQ(main.cD0Thmb->CellCount(), 7u);
  entries[6]->trigger();  // leave entry: nothing
  EXPECT_TRUE(MainState().ThumbnailViewActive);
  entries[0]->trigger();
  EXPECT_EQ(Setting().ThumbSiz, 1);
  EXPECT_EQ(main.cD0Thmb->CellCount(), 0u);
  EXPECT_EQ(Thumbnails().Geometry.ThumbSize, 750);
  Tick(main, 7);
  ASSERT_NE(main.cD0Thmb->Cell(0), nullptr);
  EXPECT_EQ(main.cD0Thmb->Cell(0)->width(), 50);
  main.LeaveThumbnails();
  main.close();
}

TEST_F(ThumbnailFormTest, ReenteringReusesTheDrawnCells) {
  MainForm main;
  Start(main);
  FillFolder(main);
  main.ShowThumbnails(kThumbnailsEnter);
  Tick(main, 7);
  main.LeaveThumbnails();
  main.ShowThumbnails(kThumbnailsEnter);
  EXPECT_EQ(main.cD0Thmb->CellCount(), 7u);
  EXPECT_EQ(Thumbnails().Done, std::vector<bool>(7, true));
  main.LeaveThumbnails();
  main.close();
}

TEST_F(ThumbnailFormTest, ResizeRebuildsEveryCell) {
  MainForm main;
  Start(main);
  FillFolder(main);
  main.ShowThumbnails(kThumbnailsEnter);
  Tick(main, 7);
  const int columns = LayoutRun().ThumbnailColumns;
  SetOuterSizeTwips(main, 9480 + 3000, 6690);
  QApplication::processEvents();
  WindowEffects().WindowResized = -1;  // as the window's size record sets it
  // The window-size watch lays out ten ticks after the last change.
  Tick(main, 11);
  EXPECT_EQ(Thumbnails().Done, std::vector<bool>(7, false));
  EXPECT_TRUE(MainState().ThumbnailViewActive);
  EXPECT_GT(LayoutRun().ThumbnailColumns, columns);
  EXPECT_EQ(main.cD0Thmb->geometry(), main.rect());
  // Drawn again since.
  Tick(main, 7);
  EXPECT_EQ(Thumbnails().Done, std::vector<bool>(7, true));
  main.LeaveThumbnails();
  main.close();
}

TEST_F(ThumbnailFormTest, ALongFolderScrolls) {
  MainForm main;
  Start(main);
  FillFolder(main, 750);  // 5,250 entries
  ASSERT_EQ(main.cD0Fil->count(), 5250);
  main.ShowThumbnails(kThumbnailsEnter);
  const int columns = LayoutRun().ThumbnailColumns;
  const long long rows = (5250 + columns - 1) / columns;
  EXPECT_EQ(Thumbnails().SheetHeight, rows * 1800 + 240);
  EXPECT_EQ(main.cD0ThmbSc->maximum(), static_cast<int>(Thumbnails().ScrollMaximum));
  main.cD0ThmbSc->setValue(main.cD0ThmbSc->maximum());
  EXPECT_EQ(main.cD0Thmb->Top(), -Thumbnails().ScrollMaximum * 15);
  // Ticks reach the last cells now in view.
  Tick(main, 5250);
  EXPECT_TRUE(Thumbnails().Done[5249]);
  EXPECT_FALSE(Thumbnails().Done[0]);
  // A click on the last file picks it.
  const CellOrigin last = ThumbnailCellOrigin(5249, columns, Thumbnails().Geometry);
  QTest::mouseClick(main.cD0Thmb, Qt::LeftButton, {},
                    QPoint(static_cast<int>(last.X / 15) + 10,
                           static_cast<int>((last.Y + main.cD0Thmb->Top()) / 15) + 10));
  EXPECT_EQ(main.cD0Fil->currentRow(), 5249);
  main.close();
}

}  // namespace
