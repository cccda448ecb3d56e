// The general options panel in the real main window, offscreen: opened,
// widened, over the print panel, a texture with its own colours, a new
// language and a typed password. With TOLVARENNE_SCREENSHOTS set (the
// screenshot test runs it under a virtual X display) each step is saved as
// a PNG grab, which must be neither blank nor the browsing page.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/ascii_case.h"
#include "commands/command_state.h"
#include "commands/forms/options_panel_form.h"
#include "commands/options_panel.h"
#include "drawing/window_texture.h"
#include "kit/layout_wait.h"
#include "kit/model_builder.h"
#include "kit/window_grabs.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/main_layout_run.h"
#include "mainwindow/startup_fixture.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "platform/render/qt_text.h"
#include "services/forms/form_skin.h"
#include "services/settings.h"

namespace fs = std::filesystem;

namespace {

using OL = OptionList;

// A picture with some structure, so that a texture shows as one.
void WritePicture(const fs::path& path, QColor a, QColor b) {
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(a);
  QPainter painter(&image);
  painter.setPen(QPen(b, 3));
  for (int i = -64; i < 128; i += 12) painter.drawLine(i, 0, i + 64, 64);
  painter.end();
  fs::create_directories(path.parent_path());
  image.save(QString::fromStdString(path.string()));
}

class OptionsPanelFormTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    Commands() = CommandState{};
    LayoutRun() = LayoutRunState{};
    OptionsPanel() = OptionsPanelState{};
    WriteDmcTables();
    const fs::path textures = ProgramDir() / "Textures";
    WritePicture(textures / "_Default.jpg", QColor(222, 214, 196), QColor(200, 190, 170));
    WritePicture(textures / "marble.bmp", QColor(40, 60, 90), QColor(70, 90, 130));
    std::ofstream(textures / "marble.bmp.txt") << "BACKCOLOR=005A3C28\r\nFORECOLOR=00FFFFFF\r\n";
    WritePicture(textures / "Machine" / "denim.jpg", QColor(60, 80, 140), QColor(90, 110, 170));
    // A second language: English in capitals.
    const std::string english = ReadWholeFile(ProgramDir() / "Languages" / "English.lng");
    std::string capitals;
    std::size_t start = 0;
    while (start < english.size()) {
      std::size_t end = english.find('\n', start);
      if (end == std::string::npos) end = english.size();
      std::string line = english.substr(start, end - start);
      if (!line.empty() && line[0] != ';' && line != "\\N") line = ToUpperAscii(line);
      capitals += line + "\n";
      start = end + 1;
    }
    std::ofstream(ProgramDir() / "Languages" / "Capitals.lng", std::ios::binary) << capitals;
  }
  void TearDown() override {
    OptionsPanel() = OptionsPanelState{};
    Commands() = CommandState{};
    LayoutRun() = LayoutRunState{};
    Pattern() = PatternModel{};
    WindowTexture() = WindowTextureState{};
    SkinWidgets().WindowTexturePicture = QImage();
    StartupTest::TearDown();
  }

  // The window with a chart loaded, shown at a size that holds the panel.
  void Start(MainForm& main) {
    main.FormLoad(Inputs());
    ModelBuilder chart;
    chart.Chart(20, 20).AddColor(1, "DMC", "310", 0).Full(2, 2, 1);
    Pattern() = chart.Build();
    main.MoveWindow(0, 0, 14400, 9900);
    for (int i = 0; i < 60; ++i) {
      QCoreApplication::processEvents();
      QTest::qWait(5);
    }
    ASSERT_TRUE(WaitForTheLayout());
    browsing_ = main.grab().toImage();
  }

  // Saves what the user sees when screenshots are asked for, and checks it
  // shows something other than the browsing page.
  void Snapshot(QWidget& window, const char* name) {
    if (ScreenshotFolder() == nullptr) return;
    CheckAndSaveGrab(window.grab().toImage(), name, &browsing_);
  }

  static OptionsPanelForm& Panel(MainForm& main) { return *main.OptionsForm; }
  static int EntryOf(MainForm& main, OL list, const char* text) {
    return Panel(main).List(list)->findText(QString::fromUtf8(text));
  }
  static void Activate(MainForm& main, OL list, int index) {
    QComboBox& combo = *Panel(main).List(list);
    combo.setCurrentIndex(index);
    emit combo.activated(index);
  }

  QImage browsing_;
};

TEST_F(OptionsPanelFormTest, OpensFilledAndWidens) {
  MainForm main;
  Start(main);
  QTest::mouseClick(main.cBtn[10], Qt::LeftButton);
  ASSERT_TRUE(main.Panels[4]->isVisible());
  OptionsPanelForm& panel = Panel(main);
  EXPECT_EQ(panel.List(OL::kRendering)->count(), 7);
  EXPECT_EQ(panel.List(OL::kRendering)->currentText(), QStringLiteral("Screen: Colours"));
  EXPECT_EQ(panel.List(OL::kGrid)->itemText(2), QStringLiteral("Screen: A line every 5 stitches"));
  EXPECT_EQ(panel.List(OL::kLanguage)->currentText(), QStringLiteral("English"));
  EXPECT_FALSE(panel.cD4Opt[4]->isChecked());  // the default texture
  EXPECT_EQ(panel.List(OL::kTexture)->currentText(), QStringLiteral("_Default.jpg"));
  EXPECT_FALSE(panel.cD4Opt[16]->isEnabled());  // a chart
  EXPECT_EQ(panel.eD4Opt[1]->text(), QStringLiteral("&Transparent background"));
  QTest::mouseClick(main.cSec[4], Qt::LeftButton);
  EXPECT_GE(main.Panels[4]->width(), main.width());
  EXPECT_TRUE(panel.List(OL::kLanguage)->isVisible());
  EXPECT_TRUE(panel.cD4Pwd->isVisible());
  // A caption label toggles its box.
  QTest::mouseClick(panel.eD4Opt[7], Qt::LeftButton);
  EXPECT_TRUE(panel.cD4Opt[7]->isChecked());
  EXPECT_TRUE(Setting().UsdFloss);
  Snapshot(main, "options-wide");
  // A dimmed label does nothing.
  QTest::mouseClick(panel.eD4Opt[17], Qt::LeftButton);
  EXPECT_FALSE(panel.cD4Opt[17]->isChecked());
  QTest::mouseClick(main.cBtn[10], Qt::LeftButton);
  EXPECT_FALSE(main.Panels[4]->isVisible());
  main.close();
}

TEST_F(OptionsPanelFormTest, OverThePrintPanelShowsThePrintSet) {
  MainForm main;
  Start(main);
  main.cBtn[9]->setEnabled(true);
  QTest::mouseClick(main.cBtn[9], Qt::LeftButton);
  QTest::mouseClick(main.cBtn[10], Qt::LeftButton);
  ASSERT_TRUE(main.Panels[4]->isVisible());
  OptionsPanelForm& panel = Panel(main);
  EXPECT_EQ(MainState().OutputTarget, 1);
  EXPECT_EQ(panel.List(OL::kRendering)->currentText(), QStringLiteral("Print: Colours"));
  EXPECT_FALSE(panel.List(OL::kExportFormat)->isHidden());
  EXPECT_TRUE(panel.List(OL::kTexture)->isHidden());
  EXPECT_TRUE(main.cSec[4]->isHidden());
  EXPECT_LT(main.Panels[4]->width(), main.width());
  Snapshot(main, "options-print-set");
  main.close();
}

TEST_F(OptionsPanelFormTest, ATextureWithItsOwnColours) {
  MainForm main;
  Start(main);
  QTest::mouseClick(main.cBtn[10], Qt::LeftButton);
  OptionsPanelForm& panel = Panel(main);
  ASSERT_EQ(Setting().BckImage, "_Default.jpg");
  panel.cD4Opt[4]->click();  // "&None": no texture
  EXPECT_EQ(Setting().BckImage, "");
  EXPECT_FALSE(panel.List(OL::kTexture)->isEnabled());
  EXPECT_TRUE(SkinWidgets().WindowTexturePicture.isNull());
  panel.cD4Opt[4]->click();  // and back to the default texture
  EXPECT_EQ(Setting().BckImage, "_Default.jpg");
  EXPECT_TRUE(panel.List(OL::kTexture)->isEnabled());
  EXPECT_TRUE(panel.cD4Opt[5]->isEnabled());
  Activate(main, OL::kTexture, EntryOf(main, OL::kTexture, "marble.bmp"));
  EXPECT_EQ(Setting().BckImage, "marble.bmp");
  EXPECT_FALSE(panel.cD4Opt[5]->isEnabled());
  EXPECT_TRUE(panel.cD4Opt[5]->isChecked());
  EXPECT_TRUE(Setting().InColour);
  EXPECT_EQ(main.cBtn[10]->text(), QStringLiteral("&Close"));
  Snapshot(main, "options-texture");
  main.close();
}

TEST_F(OptionsPanelFormTest, ANewLanguageReopensThePanel) {
  MainForm main;
  Start(main);
  QTest::mouseClick(main.cBtn[10], Qt::LeftButton);
  QTest::mouseClick(main.cSec[4], Qt::LeftButton);
  Activate(main, OL::kLanguage, EntryOf(main, OL::kLanguage, "Capitals"));
  OptionsPanelForm& panel = Panel(main);
  EXPECT_EQ(Setting().Language, "Capitals");
  EXPECT_TRUE(main.Panels[4]->isVisible());
  EXPECT_EQ(main.cBtn[10]->text(), QStringLiteral("&CLOSE"));
  EXPECT_EQ(main.cBtn[0]->text(), QStringLiteral("&QUIT"));
  EXPECT_EQ(panel.eD4Opt[1]->text(), QStringLiteral("&TRANSPARENT BACKGROUND"));
  EXPECT_EQ(panel.List(OL::kRendering)->currentText(), QStringLiteral("SCREEN: COLOURS"));
  EXPECT_EQ(panel.List(OL::kLanguage)->currentText(), QStringLiteral("Capitals"));
  EXPECT_EQ(main.cD0Prv->toolTip(), QStringLiteral(" CLICK FOR THE FULL-SCREEN VIEW "));
  Snapshot(main, "options-language");
  main.close();
}

// The narrow panel shows its left-hand column only: every control the keys
// can reach lies inside it, and Tab round the panel never lands on a box
// past its edge.
TEST_F(OptionsPanelFormTest, TheNarrowPanelHidesEveryControlPastItsEdge) {
  MainForm main;
  Start(main);
  QTest::mouseClick(main.cBtn[10], Qt::LeftButton);
  QTest::mouseClick(main.cSec[4], Qt::LeftButton);
  QTest::mouseClick(main.cSec[4], Qt::LeftButton);  // wide and back
  QWidget& shown_panel = *main.Panels[4];
  ASSERT_LT(shown_panel.width(), main.width());
  const QRect inside = shown_panel.rect();
  for (QWidget* control : shown_panel.findChildren<QWidget*>()) {
    if (!control->isVisible() || (control->focusPolicy() & Qt::TabFocus) == 0) continue;
    const QRect place(control->mapTo(&shown_panel, QPoint(0, 0)), control->size());
    EXPECT_TRUE(inside.contains(place)) << control->objectName().toStdString() << " lies past the panel's edge";
  }
  main.close();
}

// The wide panel covers the browsing page and the preview: no control of
// them shows under it or takes a key, not the preview's Open button, which
// the heartbeat shows for a picture file, nor the versions column, which
// the panel's own box turns on. Closed, the panel gives both back, the
// column filled.
TEST_F(OptionsPanelFormTest, NoKeyReachesThePageUnderTheWidePanel) {
  for (const char* name : {"a.uxs", "b.uxs", "c.uxs"})
    std::ofstream(ProgramDir() / "Samples" / name, std::ios::binary) << SmallChartBytes(5);
  MainForm main;
  Start(main);
  Setting().Versions = false;
  main.ShowVersionsColumn(false);
  main.show();
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  Pattern().PictureViewMode = 1;  // a picture file is shown
  QTRY_VERIFY_WITH_TIMEOUT(main.cBtn[25]->isVisible(), 20000);
  QTest::mouseClick(main.cBtn[10], Qt::LeftButton);
  QTest::mouseClick(main.cSec[4], Qt::LeftButton);
  ASSERT_GE(main.Panels[4]->width(), main.width());
  OptionsPanelForm& panel = Panel(main);
  panel.cD4Opt[6]->click();  // "Versions"
  ASSERT_TRUE(Setting().Versions);
  // Ticks of the heartbeat pass under the panel.
  const int ticks = LayoutRun().HeartbeatTick;
  QTRY_VERIFY_WITH_TIMEOUT(std::abs(LayoutRun().HeartbeatTick - ticks) >= 20, 20000);
  const QWidget* const covered[] = {main.cBtn[25], main.cD0Ver, main.eD0Lgd[5], main.cD0Fil, main.cD0Drv};
  for (const QWidget* control : covered) EXPECT_FALSE(control->isVisible()) << control->objectName().toStdString();
  panel.cD4Opt[6]->setFocus();
  for (int key = 0; key < 80; ++key) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << key;
    QTest::keyClick(focus, key % 2 == 0 ? Qt::Key_Tab : Qt::Key_Down);
    focus = QApplication::focusWidget();
    for (const QWidget* control : covered) {
      EXPECT_NE(focus, control) << key << ": the keys reached " << control->objectName().toStdString();
    }
  }
  QTest::mouseClick(main.cBtn[10], Qt::LeftButton);
  ASSERT_FALSE(main.Panels[4]->isVisible());
  EXPECT_TRUE(main.cD0Ver->isVisible());
  EXPECT_EQ(main.cD0Ver->count(), main.cD0Fil->count());
  EXPECT_GT(main.cD0Ver->count(), 0);
  QTRY_VERIFY_WITH_TIMEOUT(main.cBtn[25]->isVisible(), 20000);
  main.close();
}

TEST_F(OptionsPanelFormTest, ThePasswordIsShownMaskedAndStoredTrimmed) {
  MainForm main;
  Start(main);
  QTest::mouseClick(main.cBtn[10], Qt::LeftButton);
  QTest::mouseClick(main.cSec[4], Qt::LeftButton);
  QLineEdit& box = *Panel(main).cD4Pwd;
  EXPECT_EQ(box.echoMode(), QLineEdit::Password);
  EXPECT_TRUE(box.inputMethodHints() & Qt::ImhSensitiveData);
  EXPECT_EQ(box.contextMenuPolicy(), Qt::NoContextMenu);
  box.setFocus();
  QTest::keyClicks(&box, QStringLiteral("  s3cret  "));
  QTest::keyClick(&box, Qt::Key_Return);
  EXPECT_EQ(Setting().Password, "s3cret");
  EXPECT_EQ(box.text(), QStringLiteral("s3cret"));
  EXPECT_FALSE(box.displayText().contains(QStringLiteral("s3cret")));
  Snapshot(main, "options-password");
  // Leaving the box stores it too.
  QTest::keyClicks(&box, QStringLiteral(" other "));
  QFocusEvent leave(QEvent::FocusOut);
  QApplication::sendEvent(&box, &leave);
  EXPECT_EQ(Setting().Password, "other");
  main.close();
}

}  // namespace
