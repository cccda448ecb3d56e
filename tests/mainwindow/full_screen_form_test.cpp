// The full-screen view under Qt: placement, captions, drawing on activation,
// the close button, and the view of a picture.
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>

#include "drawing/sewing_state.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "mainwindow/forms/full_screen_form.h"
#include "model/main_state.h"
#include "model/print_state.h"
#include "services/desktop_port.h"
#include "services/dialog_state.h"
#include "services/language_texts.h"
#include "services/settings.h"

namespace {

// The desktop that the view is placed on, with fixed sizes so that the expected pixels can be
// worked out by hand. At 15 twips per pixel the work area is 15360 / 15 = 1024 by 11040 / 15 = 736
// pixels.
class WorkArea : public DesktopPort {
 public:
  LongRect WorkAreaTwips() override { return {0, 0, 15360, 11040}; }
  std::int32_t ScreenWidthTwips() override { return 15360; }
  std::int32_t ScreenHeightTwips() override { return 11520; }
  bool MainWindowMaximized() override { return false; }
  WindowBounds MainWindowBounds() override { return {}; }
};

// Saves a picture of the widget when TOLVARENNE_SCREENSHOTS names a folder.
void Screenshot(QWidget& widget, const char* name) {
  // getenv returns null for an unset variable, so an ordinary run grabs and writes nothing.
  if (const char* folder = std::getenv("TOLVARENNE_SCREENSHOTS"))
    widget.grab().save(QString::fromUtf8(folder) + "/" + QString::fromUtf8(name) + ".png");
}

class FullScreenFormTest : public testing::Test {
 protected:
  void SetUp() override {
    // This state is global and outlives a test, so it goes back to its defaults first; a
    // DialogClosed mark left by one test would otherwise change whether the next one draws.
    Setting() = Settings{};
    MainState() = MainWindowState{};
    PrintPage() = PrintPageState{};
    Dialog() = DialogState{};
    Sewing() = SewingState{};
    SetDesktopPort(&area_);
    Languages().LanguageTexts = ParseLanguageFile("7001\n(%1)\n");
    ModelBuilder b;
    b.Chart(100, 50).AddColor(1, "DMC", "310", 0x0000FF).AddColor(2, "DMC", "321", 0x00AA00);
    // Blocks of ten cells alternate between stitched and empty. Cell (1, 1) gives 0 + 0, an even
    // sum, so it is stitched, and (1 + 1) % 3 is 2, which picks colour 1. The drawing test reads
    // that cell.
    for (int y = 1; y <= 50; ++y)
      for (int x = 1; x <= 100; ++x)
        if ((x / 10 + y / 10) % 2 == 0) b.Full(x, y, (x + y) % 3 == 0 ? 2 : 1);
    Pattern() = b.Build();
    Pattern().Palette[0].FillColor = 0xF0F8FF;
    Pattern().Palette[1].FillColor = 0x0000FF;
    Pattern().Palette[2].FillColor = 0x00AA00;
    Pattern().PatternTitle = "Rose";
    MainState().CurrentPatternPath = "/p/rose.pat";
  }
  void TearDown() override {
    // The port points at a member of the fixture, so it is withdrawn before the fixture is
    // destroyed.
    SetDesktopPort(nullptr);
    Pattern() = PatternModel{};
    MainState() = MainWindowState{};
    Languages() = LanguageTextState{};
  }
  WorkArea area_;
};

TEST_F(FullScreenFormTest, PlacedOnTheWorkAreaWithItsCaptions) {
  FullScreenForm view("100 x 50 stitches", "(c) Someone", nullptr);
  EXPECT_EQ(view.objectName(), QStringLiteral("FullScreen"));
  EXPECT_TRUE(view.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(view.geometry(), QRect(0, 0, 1024, 736));
  // Box 15060 x 7682 twips at 112.5, 1679.
  EXPECT_EQ(view.cPrv->geometry(), QRect(8, 112, 1004, 512));
  EXPECT_EQ(view.cBtn->text(), QStringLiteral("X"));
  EXPECT_EQ(view.cBtn->geometry(), QRect(1005, 4, 16, 16));
  EXPECT_EQ(view.eLgd[3]->text(), QStringLiteral("Rose - 100 x 50 stitches"));
  EXPECT_EQ(view.eLgd[4]->text(), QStringLiteral("(c) Someone"));
  EXPECT_FALSE(view.cPrv->isEnabled());
  // Without a title the caption falls back on the file name, put into text 7001 in place of %1.
  Pattern().PatternTitle.clear();
  FullScreenForm untitled("100 x 50 stitches", "", nullptr);
  EXPECT_EQ(untitled.eLgd[3]->text(), QStringLiteral("(rose.pat) - 100 x 50 stitches"));
  // The title is still empty, yet no file name is added: for this output target the passed text
  // stands alone.
  MainState().OutputTarget = 1;
  FullScreenForm printing("Rose, 100 x 50 stitches", "", nullptr);
  EXPECT_EQ(printing.eLgd[3]->text(), QStringLiteral("Rose, 100 x 50 stitches"));
}

TEST_F(FullScreenFormTest, TheChartIsDrawnWhenShownAndXCloses) {
  FullScreenForm view("100 x 50 stitches", "(c) Someone", nullptr);
  view.show();
  QApplication::processEvents();
  EXPECT_EQ(view.ChartDrawings(), 1);
  EXPECT_FALSE(PrintPage().SuppressDrawProgress);
  const QImage drawn = view.cPrv->Layers().DrawnImage();
  // Cell (1, 1) starts 144 twips (pixel 9.6) in: its middle is blue.
  const QColor cell = drawn.pixelColor(9 + 4, 9 + 4);
  // Fill colours keep red in the lowest byte, so 0x0000FF of palette entry 1 is expected as red
  // 255, green 0, blue 0.
  EXPECT_EQ(cell, QColor(255, 0, 0));
  Screenshot(view, "full_screen_chart");
  // A dialog closing above the view does not redraw it.
  Dialog().DialogClosed = true;
  // This activation uses up the mark instead of drawing, so only the next one raises the count to
  // 2.
  view.Activate();
  EXPECT_EQ(view.ChartDrawings(), 1);
  EXPECT_FALSE(Dialog().DialogClosed);
  view.Activate();
  EXPECT_EQ(view.ChartDrawings(), 2);
  QTest::mouseClick(view.cBtn, Qt::LeftButton);
  EXPECT_FALSE(view.isVisible());
  EXPECT_EQ(view.result(), QDialog::Accepted);
}

// Escape closes the view; the keys and the pointer are back on the file
// list, where the main window's activation as the view goes leaves them.
// A dialog's mark left from before does not keep the chart undrawn.
TEST_F(FullScreenFormTest, EscapeLeavesTheKeysOnTheFileList) {
  QWidget main;
  auto* files = new QListWidget(&main);
  files->addItem(QStringLiteral("rose.pat"));
  auto* quit = new QPushButton(QStringLiteral("Quit"), &main);
  quit->move(0, 100);
  main.show();
  QApplication::setActiveWindow(&main);
  files->setFocus();
  Dialog().DialogClosed = true;
  // Stays at -1 if the callback never reaches the view, which keeps that apart from a view that
  // drew nothing.
  int drawings = -1;
  // Queued before the call below, which blocks in the view's modal loop. The callback runs inside
  // that loop and has to close the view, or the call would not return.
  QTimer::singleShot(0, [&] {
    auto* view = dynamic_cast<FullScreenForm*>(QApplication::activeModalWidget());
    ASSERT_NE(view, nullptr);
    drawings = view->ChartDrawings();
    QTest::keyClick(view, Qt::Key_Escape);
  });
  OpenFullScreenView("100 x 50 stitches", "", &main, files);
  EXPECT_EQ(drawings, 1);
  EXPECT_EQ(main.focusWidget(), files);
  EXPECT_TRUE(Dialog().DialogClosed);
}

TEST_F(FullScreenFormTest, AnUnreadablePictureIsAWhitePage) {
  TempFolder folder;
  Pattern().PictureViewMode = 1;
  Pattern().TempPictureFilePath = folder.File("missing.bmp");
  FullScreenForm view("", "", nullptr);
  // The white page of W' x H' fills the usable area, less the margins.
  EXPECT_GT(view.Geometry().BoxWidth, 14000);
  const QImage drawn = view.cPrv->Layers().DrawnImage();
  EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2), QColor(Qt::white));
  view.show();
  QApplication::processEvents();
  // Showing the view activates it, but in picture mode that counts no chart drawing.
  EXPECT_EQ(view.ChartDrawings(), 0);
}

TEST_F(FullScreenFormTest, APictureIsStretchedIntoTheBox) {
  TempFolder folder;
  // At 15 twips per pixel the height would allow a scale of (10500 - 288) / 300 = 34.0 and the
  // width only 24.6. The smaller one is taken, so that the picture fits both ways.
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(QColor(10, 200, 30));
  // A failed save has to stop the test here, since the view would then show the white page of an
  // unreadable file.
  ASSERT_TRUE(picture.save(QString::fromStdString(folder.File("page.png"))));
  Pattern().PictureViewMode = 1;
  Pattern().TempPictureFilePath = folder.File("page.png");
  FullScreenForm view("", "", nullptr);
  // 600 x 300 twips: the width limits, (15045 - 288) / 600.
  EXPECT_NEAR(view.Geometry().CellSize, 14757.0f / 600, 1e-3);
  const QImage drawn = view.cPrv->Layers().DrawnImage();
  EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2), QColor(10, 200, 30));
}

TEST_F(FullScreenFormTest, NothingOpensWhileSewing) {
  Sewing().SewingRunning = true;
  OpenFullScreenView("", "", nullptr, nullptr);  // returns at once, no modal loop
  SUCCEED();
}

}  // namespace
