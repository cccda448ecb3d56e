// The palette information panel and the palette editor in the real main
// window: a 25-colour chart on a private program folder with the shipped
// palettes, paged and with a row chosen in symbol rendering, then the
// editor for it and for a stitch file written by our DST writer, and the
// Show highlight. With TOLVARENNE_SCREENSHOTS set (the screenshot test runs
// it under a virtual X display) each step is saved as a PNG grab, which
// must be neither blank nor the browsing page.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "commands/command_state.h"
#include "commands/forms/palette_panel_form.h"
#include "commands/palette_editor.h"
#include "drawing/colour_key.h"
#include "drawing/glyph_test.h"
#include "formats/embroidery/dst_writer.h"
#include "formats/pattern_loader.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/layout_wait.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "kit/window_grabs.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/main_layout_run.h"
#include "mainwindow/startup_fixture.h"
#include "model/export_state.h"
#include "model/floss_palette_file.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "platform/render/qt_text.h"
#include "services/settings.h"
#include "services/forms/twips_geometry.h"

namespace fs = std::filesystem;

namespace {

class PalettePanelFormTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    Commands() = CommandState{};
    LayoutRun() = LayoutRunState{};
    PaletteEditor() = PaletteEditorState{};
    // The shipped floss folder: tables, symbol fonts and palettes.
    fs::copy(ProgramFolder() / "Floss", Floss(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  void TearDown() override {
    Commands() = CommandState{};
    LayoutRun() = LayoutRunState{};
    PaletteEditor() = PaletteEditorState{};
    ColorKey() = ColorKeyState{};
    Pattern() = PatternModel{};
    StartupTest::TearDown();
  }

  static PatternModel Chart25() {
    ModelBuilder b;
    b.Chart(25, 25);
    const char* numbers[] = {"310", "321", "B5200", "666", "700", "725", "798", "814", "907", "915",
                             "3865", "3799", "3843", "996", "209", "553", "742", "3078", "3705", "3046",
                             "3371", "433", "762", "841", "white"};
    for (int i = 1; i <= 25; ++i) {
      const Color rgb = static_cast<Color>((i * 37 % 256) | ((i * 91 % 256) << 8) | ((i * 53 % 256) << 16));
      b.AddColor(i, "DMC", numbers[i - 1], rgb, "Colour " + std::to_string(i));
      b.Symbol(i, 33 + i, "Tolvarenne Symbols 1");
      for (int x = 1; x <= 25; ++x) b.Full(x, i, i);
    }
    return b.Build();
  }

  void Settle(int ms = 300) {
    for (int i = 0; i < ms / 10; ++i) {
      QCoreApplication::processEvents();
      QTest::qWait(10);
    }
  }

  // The window with the chart displayed, tall enough for ten rows a page.
  void Start(MainForm& main, bool symbols = false) {
    main.FormLoad(Inputs());
    Setting().ScrollFx = 0;
    if (symbols) Setting().RenderMode[0] = 1;
    main.MoveWindow(0, 0, 14400, 14400);
    Settle();
    ASSERT_TRUE(WaitForTheLayout());
    browsing_ = main.grab().toImage();
    // The chart as a file of our own format in the private folder, loaded.
    const fs::path chart = temp_.Path() / "chart25.uxs";
    std::ofstream(chart, std::ios::binary) << EncodeUxs(Chart25(), 2);
    MainState().CurrentPatternPath = chart.string();
    ResetPattern(Pattern());
    LoadPatternFile(Pattern());
    ASSERT_TRUE(MainState().PatternDisplayed);
    ASSERT_EQ(Pattern().ColorCount, 25);
    Settle(100);
  }

  void Snapshot(QWidget& window, const char* name) { Save(window.grab().toImage(), name); }
  void Save(const QImage& image, const char* name) {
    if (ScreenshotFolder() == nullptr) return;
    CheckAndSaveGrab(image, name, &browsing_);
  }

  // A click on the page at x, y twips.
  static void ClickAt(QWidget& widget, float x, float y) {
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(TwipsToPixelsX(x), TwipsToPixelsY(y)));
  }

  QImage browsing_;
};

TEST_F(PalettePanelFormTest, PagesARowAndTheSymbolChartInSymbolRendering) {
  MainForm main;
  Start(main, true);
  // Three pages of the 25 colours.
  const int rows = MainState().PalettePageRows;
  ASSERT_GE(rows, 9);
  ASSERT_LE(rows, 12);
  main.cBtn[4]->setEnabled(true);
  QTest::mouseClick(main.cBtn[4], Qt::LeftButton);
  ASSERT_TRUE(main.Panels[2]->isVisible());
  QTest::mouseClick(main.cSec[2], Qt::LeftButton);
  Settle(100);
  PalettePanelForm& form = *main.PaletteForm;
  EXPECT_TRUE(form.cD2Smb->isEnabled());
  EXPECT_TRUE(form.cD2Smb->isVisible());
  EXPECT_TRUE(main.cBtn[6]->isEnabled());
  EXPECT_FALSE(main.cBtn[5]->isEnabled());
  EXPECT_EQ(main.cBtn[5]->parentWidget(), main.Panels[2]);
  // The third row.
  ClickAt(*main.Panels[2], 2000, 600 + 2 * 1020 + 500);
  EXPECT_EQ(Commands().PaletteSelectedRow, 3);
  EXPECT_EQ(form.cD2Fnt->currentText(), QStringLiteral("Tolvarenne Symbols 1"));
  Snapshot(main, "palette-symbols");
  // A symbol of the chart: row 1, column 6.
  ClickAt(*form.cD2Smb, 5 * 315 + 100, 100);
  if (FontHasGlyph("Tolvarenne Symbols 1", 37)) {
    EXPECT_EQ(Pattern().Palette[3].SymbolCode, 37);
    EXPECT_TRUE(Commands().PaletteChangesPending);
  }
  QTest::mouseClick(main.cBtn[6], Qt::LeftButton);
  QTest::mouseClick(main.cBtn[6], Qt::LeftButton);
  EXPECT_EQ(ExportRun().PalettePageFirst, 2 * rows);
  EXPECT_FALSE(main.cBtn[6]->isEnabled());
  EXPECT_EQ(ColorKey().ColorKeyLastEntry, 25 - 2 * rows);
  Snapshot(main, "palette-third-page");
  QTest::mouseClick(main.cBtn[4], Qt::LeftButton);
  EXPECT_FALSE(main.Panels[2]->isVisible());
  main.close();
}

TEST_F(PalettePanelFormTest, TheEditorListsTheDmcPaletteWithSwatchesAndShowsTheColour) {
  MainForm main;
  Start(main);
  main.cBtn[4]->setEnabled(true);
  QTest::mouseClick(main.cBtn[4], Qt::LeftButton);
  ClickAt(*main.Panels[2], 2000, 600 + 1 * 1020 + 500);
  QTest::mouseClick(main.cBtn[26], Qt::LeftButton);
  ASSERT_TRUE(main.Panels[8]->isVisible());
  EXPECT_FALSE(main.Panels[2]->isVisible());
  Settle(300);
  PalettePanelForm& form = *main.PaletteForm;
  EXPECT_EQ(form.eD8Lgd[0]->text(), QStringLiteral("Floss palette editor"));
  EXPECT_EQ(Commands().PaletteSelectedRow, 2);
  EXPECT_EQ(form.cD8Pal->currentText(), QStringLiteral("DMC"));
  EXPECT_EQ(form.cD8Wht->count(), 2);
  FlossPalette dmc;
  ASSERT_TRUE(LoadFlossPalette((Floss() / "Palettes" / "DMC.plx").string(), dmc));
  EXPECT_EQ(form.cD8Lst->topLevelItemCount(), static_cast<int>(dmc.Entries.size()));
  ASSERT_NE(form.cD8Lst->currentItem(), nullptr);
  EXPECT_EQ(form.cD8Lst->currentItem()->text(0), QStringLiteral("321"));
  EXPECT_EQ(main.cBtn[5]->parentWidget(), main.Panels[8]);
  EXPECT_FALSE(main.cBtn[27]->isEnabled());
  EXPECT_TRUE(main.cBtn[29]->isEnabled());
  EXPECT_EQ(Heartbeat().SwatchTopIndex, form.TopIndex());
  Snapshot(main, "palette-editor-dmc");
  // Show: the preview highlights the colour for a second. The window is
  // taken as soon as the preview shows it, however late that comes.
  QImage shown;
  const QImage unlit = main.cD0Prv->Layers().DrawnImage().copy();
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (shown.isNull() && main.cD0Prv->Layers().DrawnImage() != unlit) shown = main.grab().toImage();
  });
  watch.start(10);
  QTest::mouseClick(main.cBtn[29], Qt::LeftButton);
  watch.stop();
  ASSERT_FALSE(shown.isNull()) << "the preview never showed the colour";
  Save(shown, "palette-show");
  EXPECT_NE(shown, main.grab().toImage());
  // Another palette and a colour of it, applied.
  const int anchor = form.cD8Pal->findText(QStringLiteral("Anchor"));
  ASSERT_GE(anchor, 0);
  form.cD8Opt->setChecked(true);
  form.cD8Pal->setCurrentIndex(anchor);
  emit form.cD8Pal->activated(anchor);
  EXPECT_TRUE(main.cBtn[27]->isEnabled());
  QTest::mouseClick(main.cBtn[27], Qt::LeftButton);
  EXPECT_EQ(Pattern().Palette[2].BrandCode[0], "ANC");
  EXPECT_TRUE(Commands().PaletteChangesPending);
  main.close();
}

TEST_F(PalettePanelFormTest, TheEditorOfAStitchFile) {
  MainForm main;
  Start(main);
  MainState().CurrentPatternPath = (ProgramFolder() / "Samples" / "Flower.uxs").string();
  ResetPattern(Pattern());
  LoadPatternFile(Pattern());
  ASSERT_TRUE(MainState().PatternDisplayed);
  const fs::path dst = temp_.Path() / "flower.dst";
  std::ofstream(dst, std::ios::binary) << EncodeDst(Pattern());
  MainState().CurrentPatternPath = dst.string();
  ResetPattern(Pattern());
  LoadPatternFile(Pattern());
  ASSERT_TRUE(Pattern().IsEmbroideryPattern);
  main.cBtn[4]->setEnabled(true);
  QTest::mouseClick(main.cBtn[4], Qt::LeftButton);
  QTest::mouseClick(main.cBtn[26], Qt::LeftButton);
  ASSERT_TRUE(main.Panels[8]->isVisible());
  Settle(300);
  PalettePanelForm& form = *main.PaletteForm;
  EXPECT_EQ(form.cD8Wht->count(), 1);
  EXPECT_FALSE(form.cD8Wht->isEnabled());
  EXPECT_GT(form.cD8Lst->topLevelItemCount(), 0);
  Snapshot(main, "palette-editor-dst");
  QTest::mouseClick(main.cBtn[4], Qt::LeftButton);
  EXPECT_FALSE(main.Panels[8]->isVisible());
  main.close();
}

}  // namespace
