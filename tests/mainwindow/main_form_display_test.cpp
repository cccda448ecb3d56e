// The display in the Qt main window under offscreen: a sample chart, an
// embroidery design and an information page as the user sees them.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QImage>
#include <filesystem>
#include <cstdlib>
#include <set>

#include "commands/command_state.h"
#include "commands/forms/options_panel_form.h"
#include "drawing/chart_drawing.h"
#include "drawing/sewing_state.h"
#include "formats/pattern_loader.h"
#include "kit/byte_builder.h"
#include "kit/geometry_events.h"
#include "kit/steps_when_ready.h"
#include "formats/knitting/knitting_motif_support.h"
#include "kit/test_files.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/info_pages.h"
#include "mainwindow/main_layout_run.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/settings.h"
#include "startup_fixture.h"

namespace {

class MainFormDisplayTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    Commands() = CommandState{};
    LayoutRun() = LayoutRunState{};
    WriteDmcTables();
  }
  void TearDown() override {
    ChartDrawing() = ChartDrawState{};
    Commands() = CommandState{};
    LayoutRun() = LayoutRunState{};
    StartupTest::TearDown();
  }
  // Loads a sample of the built program into the shown pattern.
  static void LoadSample(const char* name) {
    MainState().CurrentPatternPath = (ProgramFolder() / "Samples" / name).string();
    ResetPattern(Pattern());
    LoadPatternFile(Pattern());
  }
  // Saves what the user sees when screenshots are asked for.
  static void Snapshot(QWidget& window, const char* name) {
    const char* folder = std::getenv("TOLVARENNE_SCREENSHOTS");
    if (folder == nullptr) return;
    window.grab().save(QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
  }
  static int ColourCount(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y) & 0xFFFFFF);
    return static_cast<int>(colours.size());
  }
};

QRgb ToRgb(Color c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF) & 0xFFFFFF; }

TEST_F(MainFormDisplayTest, AChartFillsItsCellsInThePreview) {
  MainForm main;
  main.FormLoad(Inputs());
  ASSERT_TRUE(MainState().MainWindowReady);
  Setting().RenderMode = {0, 0};
  Setting().EmbossEffect = {0, 0};
  Setting().GridLines = {0, 0};
  LoadSample("Sampler.uxs");
  ASSERT_TRUE(MainState().PatternDisplayed);
  EXPECT_NE(MainState().PatternCaption.find("40 x 30"), std::string::npos) << MainState().PatternCaption;
  EXPECT_EQ(main.eD0Lgd[3]->text().toStdString(), MainState().PatternCaption);
  EXPECT_TRUE(main.cD0Prv->isVisible());
  EXPECT_TRUE(main.cBtn[2]->isEnabled());
  EXPECT_TRUE(main.OptionsForm->cD4Opt[2]->isEnabled());   // back stitches, knots and beads
  EXPECT_FALSE(main.OptionsForm->cD4Opt[16]->isEnabled());  // a chart
  EXPECT_GE(main.cD2Fnt->count(), 2);
  // The copyright line shows one ampersand where the text holds two.
  EXPECT_EQ(main.eD0Lgd[4]->text().toStdString(), "Copyright \u00A9 A sample of Tolvarenne; free to use and share");

  // The cell (8, 6) lies inside the red heart.
  const StitchCell cell = Pattern().Grid.At(8, 6);
  ASSERT_NE(cell.TopLeft, 0);
  const Color fill = Pattern().Palette[cell.TopLeft].FillColor;
  const float size = MainState().PreviewCellSize;
  const QImage& image = main.cD0Prv->Layers().DrawnImage();
  const int px = static_cast<int>((144 + 7.5f * size) / 15);
  const int py = static_cast<int>((144 + 5.5f * size) / 15);
  EXPECT_EQ(image.pixel(px, py) & 0xFFFFFF, ToRgb(fill));
  Snapshot(main, "display-chart");
  main.close();
}

TEST_F(MainFormDisplayTest, AnEmbroideryDesignOnItsFabric) {
  MainForm main;
  main.FormLoad(Inputs());
  LoadSample("Flower.uxs");
  ASSERT_TRUE(MainState().PatternDisplayed);
  EXPECT_TRUE(main.OptionsForm->cD4Opt[16]->isEnabled());
  EXPECT_GT(ColourCount(main.cD0Prv->Layers().DrawnImage()), 4);
  Snapshot(main, "display-design");
  main.close();
}

TEST_F(MainFormDisplayTest, AnInformationPageInRed) {
  MainForm main;
  main.FormLoad(Inputs());
  MainState().InfoPageMode = -1;
  main.ShowInfoPage(0, 0);
  EXPECT_FALSE(main.cD0Prv->isEnabled());
  const QImage& image = main.cD0Prv->Layers().DrawnImage();
  bool red = false;
  for (int y = 0; y < image.height() && !red; ++y)
    for (int x = 0; x < image.width() && !red; ++x) red = (image.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
  EXPECT_TRUE(red);
  Snapshot(main, "display-page");
  main.close();
}

// The page of a file no reader read fits its words in the preview of the
// smallest window, whatever it says of the read (too large, damaged, not
// recognised, inside an archive), and so do the pages of an archive the tool
// cannot open and of a chart of stitches not shown.
TEST_F(MainFormDisplayTest, ThePageOfAnUnreadFileFitsTheSmallestPreview) {
  MainForm main;
  main.FormLoad(Inputs());
  ASSERT_EQ(main.size(), main.minimumSize());
  struct ReadCase {
    bool too_large;
    bool damaged;
  };
  MainState().PreviousFolder = "/tmp/browsed";
  for (const ReadCase c : {ReadCase{true, false}, ReadCase{false, true}, ReadCase{false, false}}) {
    MainState().ReadTooLarge = c.too_large;
    MainState().ReadNotFinished = c.damaged;
    MainState().InfoPageMode = -1;
    main.ShowInfoPage(5, 0);
    DrawingSurface& surface = main.cD0Prv->Layers().Surface();
    for (const InfoLine& line : InfoPageLines(5, MainState().PreviewAreaHeight)) {
      EXPECT_LE(surface.TextWidth(line.Text), surface.Width()) << line.Text;
    }
  }
  MainState().PreviousFolder.clear();
  MainState().ArchiveUnreadable = true;
  for (const int mode : {10, 17}) {
    MainState().InfoPageMode = -1;
    main.ShowInfoPage(mode, 0);
    DrawingSurface& surface = main.cD0Prv->Layers().Surface();
    for (const InfoLine& line : InfoPageLines(mode, MainState().PreviewAreaHeight)) {
      EXPECT_LE(surface.TextWidth(line.Text), surface.Width()) << line.Text;
    }
  }
  MainState().ArchiveUnreadable = false;
  main.close();
}

// A knitting motif whose fabric count is 0, given as the start-up file, is
// shown; its information has no physical size.
TEST_F(MainFormDisplayTest, AStartUpMotifWithACountOfZeroIsShown) {
  const std::filesystem::path folder = temp_.Path() / "motifs";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "a motif.smm").string();
  ByteBuilder().Bytes(KnittingMotifHeader("0", "0", "120", "80") + SmallBitmap()).WriteTo(path);

  MainForm main;
  main.FormLoad(Inputs(path));
  ASSERT_TRUE(MainState().MainWindowReady);
  for (int i = 0; i < 20 && !MainState().PatternDisplayed; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(MainState().CurrentPatternPath, path);
  EXPECT_TRUE(MainState().PatternDisplayed);
  EXPECT_EQ(Pattern().FabricCountX, 0);
  EXPECT_NE(MainState().PatternCaption.find("120 x 80"), std::string::npos) << MainState().PatternCaption;
  EXPECT_EQ(Pattern().PatternInfoText.find("\nSize\t"), std::string::npos) << Pattern().PatternInfoText;
  main.close();
}

// The stitch-out over the window's own clock and overlay: the preview
// shows its progress, the speed bar acts while it runs and a second click
// on Sew ends it at once.
TEST_F(MainFormDisplayTest, SewingShowsItsProgressTakesTheSpeedAndStops) {
  MainForm main;
  main.FormLoad(Inputs());
  LoadSample("Flower.uxs");
  ASSERT_TRUE(MainState().PatternDisplayed);
  main.cD0Spd->setValue(1);  // 100 ms a stitch
  ASSERT_EQ(Setting().SewDelayMs, 100);
  // The picture as it stands when asked: the stitch-out draws the pattern
  // anew, on a picture of its own.
  const auto preview = [&main] { return main.cD0Prv->Layers().DrawnImage().copy(); };
  QImage early;
  QImage later;
  bool needle_shown = false;
  std::int32_t delay_while_sewing = 0;
  bool stopped = false;
  // The needle's moves after the stop: the stitch in hand at most.
  int moves_after_stop = 0;
  const GeometryEvents needle(*main.cD0Shp, [&] { moves_after_stop += stopped ? 1 : 0; });
  // Each step once the stitch-out has come that far.
  StepsWhenReady steps;
  steps.Add("the needle", [&main] { return main.cD0Shp->isVisible(); }, [&] {
    early = preview();
    needle_shown = main.cD0Shp->isVisible();
  });
  steps.Add("stitches after the first look", [&] { return preview() != early; }, [&] {
    later = preview();
    Snapshot(main, "display-sewing");
    main.cD0Spd->setValue(2);
    delay_while_sewing = Setting().SewDelayMs;
  });
  steps.Add("a stitch at the new speed", [&] { return preview() != later; }, [&] {
    stopped = true;
    main.cBtn[20]->click();
  });
  steps.Start();
  main.cBtn[20]->click();  // returns once the stitch-out has ended

  EXPECT_TRUE(steps.Late().empty()) << steps.Late().front() << " did not come";
  ASSERT_FALSE(early.isNull()) << "no event ran while sewing";
  ASSERT_FALSE(later.isNull());
  EXPECT_NE(early, later);  // stitches appeared
  EXPECT_TRUE(needle_shown);
  EXPECT_EQ(delay_while_sewing, 40);
  EXPECT_LE(moves_after_stop, 1) << "the stitch-out went on after the second click";
  EXPECT_FALSE(Sewing().SewingRunning);
  EXPECT_FALSE(main.cD0Shp->isVisible());
  main.close();
}

}  // namespace
