// The small commands on the real form under Qt offscreen: the update panel
// hides the command buttons, the notes panel shows the pattern's notes, the
// speed slider stores the sewing speed.
#include <QImage>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTest>
#include <cstdlib>
#include <fstream>

#include "commands/command_state.h"
#include "commands/small_commands.h"
#include "formats/embroidery/dst_writer.h"
#include "formats/pattern_loader.h"
#include "kit/test_files.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/notes_box.h"
#include "mainwindow/pattern_info.h"
#include "platform/render/qt_text.h"
#include "mainwindow/main_layout_run.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/settings.h"
#include "services/update_check.h"
#include "startup_fixture.h"

namespace {

// Each test builds its own form, but the command state, the layout run and the loaded pattern are
// reached through global accessors and would outlive it. The fixture therefore puts them back to
// their defaults, so that no test depends on the one before.
class MainFormCommandsTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    Commands() = CommandState{};
    LayoutRun() = LayoutRunState{};
    WriteDmcTables();
  }
  // Clears this fixture's own state before the base class takes down its part, the reverse of the
  // order in SetUp.
  void TearDown() override {
    Commands() = CommandState{};
    LayoutRun() = LayoutRunState{};
    ResetPattern();
    StartupTest::TearDown();
  }
  // What the user sees must be neither blank nor the browsing page.
  static void ExpectShown(QWidget& window, const QImage& browsing) {
    // Callers pass a picture taken before their action. An unchanged window fails the first check,
    // and a window of one flat colour fails the second.
    const QImage shot = window.grab().toImage();
    EXPECT_NE(shot, browsing);
    bool blank = true;
    // Compares each pixel with the top left one and stops at the first that differs. An image
    // without pixels leaves blank true, so it fails too.
    for (int y = 0; y < shot.height() && blank; ++y)
      for (int x = 0; x < shot.width() && blank; ++x) blank = shot.pixel(x, y) == shot.pixel(0, 0);
    EXPECT_FALSE(blank);
  }
  static void Snapshot(QWidget& window, const char* name) {
    // Pictures are written only when this variable names a folder. The result of the save is not
    // checked, so a failed save does not fail the test.
    const char* folder = std::getenv("TOLVARENNE_SCREENSHOTS");
    if (folder == nullptr) return;
    window.grab().save(QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
  }
};

TEST_F(MainFormCommandsTest, TheUpdatePanelHidesTheCommandButtonsWhileOpen) {
  MainForm main;
  main.FormLoad(Inputs());
  Setting().ScrollFx = 0;
  UpdateCheck().UpdateVersionText = "1.19.00";
  const QImage browsing = main.grab().toImage();
  Snapshot(main, "browsing");
  main.ShowUpdatePanel(true);
  EXPECT_TRUE(main.Panels[7]->isVisible());
  // Qt reports a child as visible only while its parents are shown too, so this check means
  // something only on a shown form. The checks after the panel closes confirm that buttons can be
  // visible here.
  for (std::int16_t button : kButtonsHiddenByUpdate)
    EXPECT_FALSE(main.cBtn[static_cast<std::size_t>(button)]->isVisible()) << button;
  // The version comes from the state set above, and both byte counts are still zero because no
  // download has run.
  EXPECT_EQ(main.eD7Lgd->text(), QStringLiteral("Downloading version 1.19.00: 0 of 0 bytes"));
  ExpectShown(main, browsing);
  Snapshot(main, "update-panel");
  // A page or a pattern drawn during the download leaves them hidden.
  main.ShowInfoPage(0, 0);
  const std::string chart = (temp_.Path() / "a.uxs").string();
  std::ofstream(chart, std::ios::binary) << SmallChartBytes(6);
  // LoadPatternFile is given no path, so the current path must be set before the call.
  MainState().CurrentPatternPath = chart;
  ResetPattern(Pattern());
  LoadPatternFile(Pattern());
  // Without a pattern really drawn, the second look at the buttons would prove nothing about
  // drawing.
  ASSERT_TRUE(MainState().PatternDisplayed);
  for (std::int16_t button : kButtonsHiddenByUpdate)
    EXPECT_FALSE(main.cBtn[static_cast<std::size_t>(button)]->isVisible()) << "after a draw: " << button;
  main.ShowUpdatePanel(true);  // already open: stays open
  EXPECT_TRUE(main.Panels[7]->isVisible());
  main.ShowUpdatePanel(false);
  EXPECT_FALSE(main.Panels[7]->isVisible());
  EXPECT_TRUE(main.cBtn[0]->isVisible());
  EXPECT_TRUE(main.cBtn[33]->isVisible());
  // This state is not among those the fixture's own SetUp and TearDown reset, so the test restores
  // it itself.
  UpdateCheck() = UpdateCheckState{};
  main.close();
}

TEST_F(MainFormCommandsTest, TheNotesPanelShowsThePatternsNotes) {
  MainForm main;
  main.FormLoad(Inputs());
  Setting().ScrollFx = 0;
  Pattern().PatternInfoText = "Designed in spring.\nTwelve colours.";
  // The notes are set directly, without loading a pattern, so the button is enabled by hand: Qt
  // ignores clicks on a disabled button.
  main.cBtn[8]->setEnabled(true);
  const QImage browsing = main.grab().toImage();
  QTest::mouseClick(main.cBtn[8], Qt::LeftButton);
  ASSERT_TRUE(main.Panels[3]->isVisible());
  auto* notes = main.Panels[3]->findChild<QPlainTextEdit*>(QStringLiteral("cD3Txt"));
  ASSERT_NE(notes, nullptr);
  EXPECT_TRUE(notes->isReadOnly());
  EXPECT_EQ(notes->toPlainText(), QStringLiteral("Designed in spring.\nTwelve colours."));
  ExpectShown(main, browsing);
  Snapshot(main, "notes-panel");
  main.close();
}

// The separators of the information text are cut to the box: each stays
// one line, whether the box is wide or narrow, with or without a scroll bar,
// and reaches within a dot of the box's edge; the other lines wrap.
TEST_F(MainFormCommandsTest, TheNotesBoxCutsItsSeparatorsToItsWidth) {
  MainForm main;
  main.FormLoad(Inputs());
  Setting().ScrollFx = 0;
  const std::string rule = InfoSeparatorLine();
  // The order fixes the block numbers used below: separators are blocks 1 and 3, and the long
  // lines start at block 4.
  std::string text = "File size\t12 bytes\r\n" + rule + "\r\nTitle\tRose\r\n" + rule + "\r\n";
  // Sixty lines overflow the box's height, so the scroll bar shows at every width tried.
  for (int line = 0; line < 60; ++line) text += "A line of the notes that is long enough to wrap in the box, however wide the panel is made.\r\n";
  Pattern().PatternInfoText = text;
  main.cBtn[8]->setEnabled(true);
  QTest::mouseClick(main.cBtn[8], Qt::LeftButton);
  auto* notes = main.Panels[3]->findChild<NotesBox*>(QStringLiteral("cD3Txt"));
  ASSERT_NE(notes, nullptr);
  // The box still returns the full text, although the separators it displays may be cut.
  EXPECT_EQ(FromQString(notes->Notes()), text);
  for (int width : {notes->width(), 120, 500}) {
    notes->resize(width, notes->height());
    // Lets pending resize and layout events run before anything is measured.
    QApplication::processEvents();
    ASSERT_TRUE(notes->verticalScrollBar()->isVisible());
    const QString dot = QStringLiteral("\u00B7");
    // The viewport already excludes the scroll bar. The document's margin is taken off once for
    // each side.
    const qreal room = notes->viewport()->width() - 2 * notes->document()->documentMargin();
    const qreal dot_width = QFontMetricsF(notes->font()).horizontalAdvance(dot);
    for (int block : {1, 3}) {
      const QTextBlock shown = notes->document()->findBlockByNumber(block);
      EXPECT_EQ(shown.layout()->lineCount(), 1) << width;
      EXPECT_EQ(shown.text().trimmed().count(dot), shown.text().trimmed().size()) << width;
      // Whole, or cut within a dot or two of the edge.
      const bool whole = shown.text().trimmed() == ToQString(rule);
      // With a room of 100 and a dot 3 wide, a separator 95 wide passes, as 95 + 6 is over 100,
      // while one 90 wide fails. A whole separator passes however much room is left.
      EXPECT_TRUE(whole || QFontMetricsF(notes->font()).horizontalAdvance(shown.text()) + 2 * dot_width > room)
          << width;
    }
    EXPECT_GT(notes->document()->findBlockByNumber(4).layout()->lineCount(), 1) << width;
  }
  main.close();
}

TEST_F(MainFormCommandsTest, TheSpeedSliderStoresTheSewingSpeed) {
  MainForm main;
  main.FormLoad(Inputs());
  // The scale runs backwards: a higher slider value gives a shorter delay, 1 ms at 8 and 100 ms at
  // 1.
  main.cD0Spd->setValue(8);
  EXPECT_EQ(Setting().SewDelay, 8);
  EXPECT_EQ(Setting().SewDelayMs, 1);
  main.cD0Spd->setValue(1);
  EXPECT_EQ(Setting().SewDelayMs, 100);
  main.close();
}

TEST_F(MainFormCommandsTest, TheSewingBarTurnsAStitchFileAQuarter) {
  MainForm main;
  main.FormLoad(Inputs());
  Setting().ScrollFx = 0;
  // A stitch file of the flower sample, written by our own DST writer.
  MainState().CurrentPatternPath = (ProgramFolder() / "Samples" / "Flower.uxs").string();
  ResetPattern(Pattern());
  LoadPatternFile(Pattern());
  ASSERT_TRUE(MainState().PatternDisplayed);
  const std::filesystem::path dst = temp_.Path() / "flower.dst";
  // EncodeDst works from the loaded pattern, so it must run before the reset below. The temporary
  // stream closes at the end of the statement, so the file is complete when it is loaded.
  std::ofstream(dst, std::ios::binary) << EncodeDst(Pattern());
  // Here the picture shows the flower chart, so the later comparisons prove that the stitch file
  // replaced it on screen.
  const QImage browsing = main.grab().toImage();
  MainState().CurrentPatternPath = dst.string();
  ResetPattern(Pattern());
  LoadPatternFile(Pattern());
  ASSERT_TRUE(MainState().PatternDisplayed);
  ASSERT_TRUE(main.cD0Sew->isVisible());
  // Kept from before the turn: a quarter turn swaps them, so a pattern of 120 by 80 must become 80
  // by 120.
  const auto width = Pattern().PatternWidth;
  const auto height = Pattern().PatternHeight;
  ExpectShown(main, browsing);
  Snapshot(main, "sewing-bar");
  const QImage upright = main.grab().toImage();

  QTest::mouseClick(main.cBtn[22], Qt::LeftButton);
  EXPECT_EQ(Pattern().PatternWidth, height);
  EXPECT_EQ(Pattern().PatternHeight, width);
  EXPECT_TRUE(main.cD0Sew->isVisible());
  // The swapped numbers alone would not show that the form was redrawn, so the picture must differ
  // from the upright one as well.
  EXPECT_NE(main.grab().toImage(), upright);
  ExpectShown(main, browsing);
  Snapshot(main, "sewing-bar-turned");
  main.close();
}

}  // namespace
