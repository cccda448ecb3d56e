// The export panel in the real main window, offscreen: opened wide with a
// chart, narrow, with a stitch design, on a refused format, during a run
// over three files, and the cross shape dialog. With TOLVARENNE_SCREENSHOTS
// set (the screenshot test runs it under a virtual X display) each step is
// saved as a PNG grab, which must be neither blank nor the browsing page.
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
#include "commands/export_panel.h"
#include "commands/forms/cross_shape_dialog.h"
#include "commands/forms/export_panel_form.h"
#include "export_fakes.h"
#include "export_panel_window_fixture.h"
#include "formats/embroidery/dst_writer.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/event_turns.h"
#include "kit/form_geometry.h"
#include "kit/layout_wait.h"
#include "kit/model_builder.h"
#include "kit/window_grabs.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/main_layout_run.h"
#include "mainwindow/startup_fixture.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/dialog_state.h"
#include "services/forms/control_helpers.h"
#include "services/help_file.h"
#include "services/message_catalog.h"
#include "services/settings.h"
#include "services/sound_port.h"

namespace fs = std::filesystem;

namespace {

using EL = ExportList;

class RecordingSoundPort final : public SoundPort {
 public:
  std::vector<std::string> played;
  void PlaySound(const std::string& path, bool) override { played.push_back(fs::path(path).filename().string()); }
};

class ExportPanelFormTest : public ExportPanelWindowTest {
 protected:
  void SetUp() override {
    ExportPanelWindowTest::SetUp();
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) WriteChart(patterns_ / (std::string(names[i]) + ".uxs"), 12 + 4 * i, 10 + 2 * i);
    fs::create_directories(ProgramDir() / "Shapes");
    std::ofstream(ProgramDir() / "Shapes" / "Star.esh") << "TL=00;AA;A0;0A;00;55;0A\r\n";
    std::ofstream(ProgramDir() / "Shapes" / "Wave.esh") << "TL=R;00;28;40;68;80;A8;<\r\n";
  }
  void TearDown() override {
    SetMessagePort(messages_.get());
    SetSoundPort(nullptr);
    ExportPanelWindowTest::TearDown();
  }

  static void WriteChart(const fs::path& path, int width, int height, int colours = 3) {
    ModelBuilder b;
    b.Chart(width, height);
    for (int c = 1; c <= colours; ++c) b.AddColor(c, "DMC", std::to_string(300 + c), Color{0x203040 * c});
    for (int y = 1; y <= height; ++y)
      for (int x = 1; x <= width; ++x)
        if ((x + y) % 3 != 0) b.Full(x, y, 1 + (x / 3 + y / 4) % colours);
    b.Back(2, 2, 2 * width - 2, 2 * height - 2, 1);
    std::ofstream(path, std::ios::binary) << EncodeUxs(b.Build(), 2);
  }

  // The window on a folder of patterns, its row `row` loaded.
  void Start(MainForm& main, const fs::path& folder, int row = 0) {
    main.FormLoad(Inputs());
    Setting().ScrollFx = 0;
    Setting().ExportTo = out_.string();
    main.MoveWindow(0, 0, 14400, 9900);
    TurnEventLoop();
    ASSERT_TRUE(WaitForTheLayout());
    browsing_ = main.grab().toImage();
    main.ShowFolder(folder.string());
    main.cD0Fil->setCurrentRow(row);
    TurnEventLoop();
  }
  void Snapshot(QWidget& window, const char* name, bool main_window = true) {
    CheckAndSaveGrab(window.grab().toImage(), name, main_window ? &browsing_ : nullptr);
  }

  static ExportPanelForm& Panel(MainForm& main) { return *main.ExportForm; }
  static void ChooseFormat(MainForm& main, int code) {
    QComboBox& combo = *Panel(main).List(EL::kFormat);
    int row = -1;
    for (int i = 0; i < static_cast<int>(ExportPanel().FormatItems.size()); ++i)
      if (ExportPanel().FormatItems[static_cast<std::size_t>(i)].ExportCode == code) row = i;
    ASSERT_GE(row, 0) << code;
    combo.setCurrentIndex(row);
    emit combo.activated(row);
  }
  static void Open(MainForm& main, bool wide) {
    QTest::mouseClick(main.cBtn[2], Qt::LeftButton);
    ASSERT_TRUE(main.Panels[1]->isVisible());
    if (wide) QTest::mouseClick(main.cSec[1], Qt::LeftButton);
    TurnEventLoop();
  }

  QImage browsing_;
};

TEST_F(ExportPanelFormTest, WideWithAChartTheConversionSettingsApply) {
  MainForm main;
  Start(main, patterns_, 1);
  Open(main, true);
  ExportPanelForm& panel = Panel(main);
  EXPECT_GE(main.Panels[1]->width(), main.width() - 40);
  EXPECT_EQ(panel.eD1Lgd[0]->text(), QStringLiteral("Export format"));
  EXPECT_EQ(panel.StartButton->text(), QStringLiteral("Start e&xport"));
  ChooseFormat(main, 2049);
  EXPECT_EQ(Setting().ExportAs, 2049);
  EXPECT_TRUE(panel.List(EL::kShape)->isEnabled());
  EXPECT_FALSE(IsLabelDimmed(*panel.eD1Lgd[5]));
  EXPECT_TRUE(panel.cD1Opt[9]->isEnabled());
  EXPECT_TRUE(panel.List(EL::kOverwrite)->isVisible());
  EXPECT_EQ(panel.cD1Fil->text(), QStringLiteral("Machine.dst"));
  EXPECT_EQ(panel.cD1Dir->Path(), out_.string());
  EXPECT_TRUE(panel.StartButton->isEnabled());
  // A dimmed label does nothing; the panel's background gives Export the focus.
  const bool quarters = panel.cD1Opt[4]->isChecked();
  QTest::mouseClick(panel.eD1Opt[4], Qt::LeftButton);
  EXPECT_EQ(panel.cD1Opt[4]->isChecked(), quarters);
  QTest::mouseClick(panel.eD1Opt[2], Qt::LeftButton);
  EXPECT_TRUE(Setting().AllFiles);
  EXPECT_TRUE(panel.cD1Opt[3]->isEnabled());
  Snapshot(main, "export-wide-chart");
  main.close();
}

TEST_F(ExportPanelFormTest, NarrowTheRightColumnIsHidden) {
  MainForm main;
  Start(main, patterns_);
  Open(main, false);
  ExportPanelForm& panel = Panel(main);
  EXPECT_LT(main.Panels[1]->width(), main.width() / 2);
  EXPECT_FALSE(panel.List(EL::kOverwrite)->isVisible());
  EXPECT_FALSE(panel.cD1Opt[2]->isVisible());
  EXPECT_TRUE(panel.cD1Opt[0]->isVisible());
  Snapshot(main, "export-narrow");
  QTest::mouseClick(main.cBtn[2], Qt::LeftButton);  // closes
  EXPECT_FALSE(main.Panels[1]->isVisible());
  Open(main, false);  // and opens narrow again
  EXPECT_LT(main.Panels[1]->width(), main.width() / 2);
  main.close();
}

TEST_F(ExportPanelFormTest, AStitchDesignDimsTheConversionSettings) {
  const fs::path designs = temp_.Path() / "designs";
  fs::create_directories(designs);
  ModelBuilder b;
  b.Embroidery(400, 400).AddColor(1, "CUS", "1", 0x2040C0).AddColor(2, "CUS", "2", 0x20A040);
  for (int i = 0; i < 40; ++i) b.Stitch(40 + (i % 8) * 40, 40 + (i / 8) * 60, 1 + i / 20);
  std::ofstream(designs / "flower.dst", std::ios::binary) << EncodeDst(b.Build());
  MainForm main;
  Start(main, designs);
  ASSERT_TRUE(Pattern().IsEmbroideryPattern);
  Open(main, true);
  ExportPanelForm& panel = Panel(main);
  ChooseFormat(main, 2050);
  EXPECT_FALSE(panel.List(EL::kShape)->isEnabled());
  EXPECT_TRUE(IsLabelDimmed(*panel.eD1Lgd[5]));
  EXPECT_FALSE(panel.cD1Opt[9]->isEnabled());
  EXPECT_EQ(panel.List(EL::kFormat)->findText(QStringLiteral(".dst - Machine embroidery design")), -1);
  Snapshot(main, "export-design");
  main.close();
}

TEST_F(ExportPanelFormTest, ARefusedFormatShowsItsLimits) {
  const fs::path wide = temp_.Path() / "wide";
  fs::create_directories(wide);
  WriteChart(wide / "border.uxs", 1000, 10, 2);
  MainForm main;
  Start(main, wide);
  Open(main, false);  // narrow: the page stands in the preview beside it
  ChooseFormat(main, 257);
  EXPECT_EQ(MainState().InfoPageMode, 8);
  EXPECT_FALSE(Panel(main).StartButton->isEnabled());
  Snapshot(main, "export-refused");
  ChooseFormat(main, 769);  // StitchCraft holds it
  EXPECT_TRUE(Panel(main).StartButton->isEnabled());
  EXPECT_NE(MainState().InfoPageMode, 8);
  main.close();
}

// A pattern name as long as a file name may be, exported to a longer
// extension: the name box shows it cut where a character ends, and the
// export may start.
TEST_F(ExportPanelFormTest, ALongNameIsCutToFitALongerExtension) {
  const fs::path named = temp_.Path() / "named";
  fs::create_directories(named);
  const std::string cut(247, 'a');
  WriteChart(named / (cut + "\xE7\xB9\x8D" "b.uxs"), 8, 6, 1);  // 255 bytes, a three-byte character over the cut
  MainForm main;
  Start(main, named);
  Setting().KeepName = true;
  Open(main, false);
  ChooseFormat(main, 1537);
  EXPECT_EQ(Panel(main).cD1Fil->text().toStdString(), cut + ".motif");
  EXPECT_EQ(ExportRun().ExportOutputPath, (out_ / (cut + ".motif")).string());
  EXPECT_TRUE(Panel(main).StartButton->isEnabled());
  main.close();
}

TEST_F(ExportPanelFormTest, ARunOverThreeFilesStartsOnTheSecond) {
  MainForm main;
  Start(main, patterns_, 1);
  Setting().AllFiles = true;
  Setting().KeepName = true;
  Setting().ExportAs = 2049;
  Open(main, true);
  RecordingMessagePort port;
  SetMessagePort(&port);
  std::vector<int> rows;
  QObject::connect(main.cD0Fil, &QListWidget::currentRowChanged, [&rows](int row) { rows.push_back(row); });
  bool grabbed = false;
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(ExportRun().ExportRunning);
    EXPECT_TRUE(Panel(main).cD1Bar->isVisible());
    EXPECT_EQ(Panel(main).StartButton->text(), QStringLiteral("&Stop export"));
    // The bar lies clear of every other control of the panel.
    const QRect bar = RectIn(*main.Panels[1], *Panel(main).cD1Bar);
    for (QWidget* control : ShownControls(*main.Panels[1])) {
      if (control != Panel(main).cD1Bar && !control->isAncestorOf(Panel(main).cD1Bar))
        EXPECT_FALSE(RectIn(*main.Panels[1], *control).intersects(bar)) << control->objectName().toStdString();
    }
    Snapshot(main, "export-running");
    grabbed = true;
  });
  QTest::mouseClick(Panel(main).StartButton, Qt::LeftButton);
  EXPECT_TRUE(grabbed);
  EXPECT_FALSE(ExportRun().ExportRunning);
  EXPECT_EQ(rows, (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(main.cD0Fil->currentRow(), 1);
  for (const char* name : {"a.dst", "b.dst", "c.dst"}) EXPECT_TRUE(fs::is_regular_file(out_ / name)) << name;
  EXPECT_EQ(ExportRun().ExportedCount, 3);
  ASSERT_EQ(port.Shown, std::vector<int>{message_code::kExportReport});
  const std::vector<std::string> lines = port.LastLines();
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.find('3') != std::string::npos; }),
            lines.end());
  EXPECT_EQ(Panel(main).StartButton->text(), QStringLiteral("Start e&xport"));
  EXPECT_FALSE(Panel(main).cD1Bar->isVisible());
  EXPECT_TRUE(main.cSec[1]->isVisible());
  EXPECT_TRUE(main.cBtn[2]->isEnabled());
  SetMessagePort(messages_.get());
  main.close();
}

// A run that comes back to a file it can no longer show (another program
// spoilt it meanwhile) ends on an information page: Palette, Notes and
// Print go off with the pattern, as a page shown by browsing leaves them,
// and Export stays on only while it closes the panel.
TEST_F(ExportPanelFormTest, ARunEndingOnAPageLeavesThePatternCommandsOff) {
  MainForm main;
  Start(main, patterns_, 1);
  Setting().AllFiles = true;
  Setting().KeepName = true;
  Setting().ExportAs = 2049;
  Pattern().PatternInfoText = "notes";
  main.cBtn[8]->setEnabled(true);
  Open(main, false);
  RecordingMessagePort port;
  SetMessagePort(&port);
  QObject::connect(main.cD0Fil, &QListWidget::currentRowChanged, [this](int row) {
    if (row == 0) std::ofstream(patterns_ / "b.uxs", std::ios::binary) << "spoilt";
  });
  QTest::mouseClick(Panel(main).StartButton, Qt::LeftButton);
  ASSERT_FALSE(ExportRun().ExportRunning);
  ASSERT_EQ(main.cD0Fil->currentRow(), 1);
  ASSERT_FALSE(MainState().PatternDisplayed);
  EXPECT_GE(MainState().InfoPageMode, 0);
  EXPECT_TRUE(main.Panels[1]->isVisible());
  EXPECT_TRUE(main.cBtn[2]->isEnabled());  // it reads Close
  for (int index : {4, 8, 9}) EXPECT_FALSE(main.cBtn[static_cast<std::size_t>(index)]->isEnabled()) << index;
  QTest::mouseClick(main.cBtn[2], Qt::LeftButton);
  ASSERT_FALSE(main.Panels[1]->isVisible());
  for (int index : {2, 4, 8, 9}) EXPECT_FALSE(main.cBtn[static_cast<std::size_t>(index)]->isEnabled()) << index;
  SetMessagePort(messages_.get());
  main.close();
}

TEST_F(ExportPanelFormTest, AFastRunOfFiftyFilesDrawsThePreviewOnce) {
  const fs::path many = temp_.Path() / "many";
  fs::create_directories(many);
  for (int i = 0; i < 50; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "p%02d.uxs", i);
    WriteChart(many / name, 4, 3, 1);
  }
  MainForm main;
  Start(main, many);
  Setting().AllFiles = true;
  Setting().FastLoad = true;
  Setting().ExportAs = 2049;
  Open(main, true);
  RecordingMessagePort port;
  SetMessagePort(&port);
  std::vector<bool> skipped;
  QObject::connect(main.cD0Fil, &QListWidget::currentRowChanged,
                   [&skipped](int) { skipped.push_back(MainState().InfoPageMode == 6); });
  QTest::mouseClick(Panel(main).StartButton, Qt::LeftButton);
  ASSERT_EQ(skipped.size(), 50u);
  EXPECT_EQ(std::count(skipped.begin(), skipped.end(), false), 1);
  EXPECT_FALSE(skipped.back());  // the file the run started from is drawn again
  EXPECT_EQ(ExportRun().ExportedCount, 50);
  SetMessagePort(messages_.get());
  main.close();
}

TEST_F(ExportPanelFormTest, AnExportIntoTheSourceFolderListsTheNewFile) {
  MainForm main;
  Start(main, patterns_, 1);
  Setting().KeepName = true;
  Setting().ExportAs = 2049;
  Setting().ExportTo = patterns_.string();
  Open(main, true);
  RecordingMessagePort port;
  SetMessagePort(&port);
  Pattern().PatternInfoText = "still the loaded one";
  int loads = 0;
  QObject::connect(main.cD0Fil, &QListWidget::currentRowChanged, [&loads](int) { ++loads; });
  QTest::mouseClick(Panel(main).StartButton, Qt::LeftButton);
  EXPECT_TRUE(fs::is_regular_file(patterns_ / "b.dst"));
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(Pattern().PatternInfoText, "still the loaded one");
  EXPECT_EQ(main.cD0Fil->currentItem()->text(), QStringLiteral("b.uxs"));
  EXPECT_FALSE(main.cD0Fil->findItems(QStringLiteral("b.dst"), Qt::MatchExactly).isEmpty());
  SetMessagePort(messages_.get());
  main.close();
}

TEST_F(ExportPanelFormTest, TheShapeDialogListsTheShapesAndStoresTheChoice) {
  RecordingSoundPort sounds;
  SetSoundPort(&sounds);
  MainForm main;
  Start(main, patterns_);
  MainState().SoundsFolder = temp_.Path().string();
  std::ofstream(temp_.Path() / "Tolvarenne1.wav") << "RIFF";
  std::ofstream(temp_.Path() / "Tolvarenne2.wav") << "RIFF";
  Setting().PlaySnds = true;
  Setting().EmbStyle = 5;
  Setting().EmbCurve = "2:Star";
  Setting().ExportAs = 2049;
  Open(main, true);
  ExportPanelForm& panel = Panel(main);
  ASSERT_TRUE(panel.ShapeButton->isEnabled());
  ApplicationHelpFile() = "help.pdf";
  const QPointer<QWidget> cue_form = FocusCue().FocusCueForm;
  // A window closed before asked the application to quit, which makes any
  // modal loop return at once; a main loop run to its end clears that.
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
  bool seen = false;
  // The dialog is modal: a timer looks for it while it runs.
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    CrossShapeDialog* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<CrossShapeDialog*>(w); d != nullptr && d->isVisible()) dialog = d;
    if (dialog == nullptr || seen) return;
    poll.stop();
    seen = true;
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Cross shape"));
    EXPECT_EQ(dialog->cShp->count(), 2);
    EXPECT_EQ(dialog->cShp->currentRow(), 0);
    EXPECT_EQ(Setting().EmbCurve, "1:Star");
    EXPECT_TRUE(ApplicationHelpFile().empty());
    EXPECT_EQ(FocusCue().FocusCueForm, dialog);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(dialog, &activate);
    dialog->cShp->setCurrentRow(1);
    EXPECT_EQ(Setting().EmbCurve, "1:Wave");
    TurnEventLoop();
    Snapshot(*dialog, "export-shape-dialog", false);
    QTest::mouseClick(dialog->cBtn0, Qt::LeftButton);
  });
  poll.start();
  QTest::mouseClick(panel.ShapeButton, Qt::LeftButton);
  EXPECT_TRUE(seen);
  EXPECT_EQ(Setting().EmbCurve, "1:Wave");
  EXPECT_EQ(Setting().EmbStyle, 5);
  EXPECT_EQ(panel.List(EL::kShape)->currentIndex(), 5);
  EXPECT_EQ(FocusCue().FocusCueForm, cue_form);
  EXPECT_NE(std::find(sounds.played.begin(), sounds.played.end(), "Tolvarenne2.wav"), sounds.played.end());
  EXPECT_EQ(sounds.played.back(), "Tolvarenne1.wav");  // Quit
  main.close();
}

// The panel's option lists walked with arrow keys, as a user walks them: the
// format list down past the boards refused for a palette the program lacks
// (their page is drawn under the panel), the cross shapes down to "User
// shape", whose dialog opens in the middle of the keys, and after the
// dialog more keys from where it left the focus. No key reaches the
// browsing page under the panel: the focus stays off it, the source drive
// and folder and the file shown stay, and the export writes that file.
TEST_F(ExportPanelFormTest, KeysWalkedThroughTheShapeDialogStayOnThePanel) {
  MainForm main;
  Start(main, patterns_, 1);
  main.show();
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  Setting().ExportAs = 1;  // the format list's first entry
  Setting().KeepName = true;
  Setting().EmbStyle = 0;
  Open(main, true);
  ExportPanelForm& panel = Panel(main);
  const std::string read_path = Setting().ReadPath;
  const QString drive = main.cD0Drv->currentText();
  const std::string shown = MainState().CurrentPatternPath;
  ASSERT_EQ(fs::path(shown).filename(), "b.uxs");

  const QWidget* const browsing[] = {main.cBtn[19], main.cBtn[33], main.cD0Drv, main.cD0Dir, main.cD0Fil,
                                     main.cD0Ver,   main.cD0Lib,   main.cBtn[31], main.cBtn[11]};
  const auto press = [&](Qt::Key key, const char* where) {
    // A dialog closed gives the window back its activation, as the window
    // manager does.
    if (QApplication::activeWindow() != &main) {
      main.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&main)) << where;
    }
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << where;
    QTest::keyClick(focus, key);
    focus = QApplication::focusWidget();
    for (const QWidget* control : browsing) {
      EXPECT_NE(focus, control) << where << ": the keys reached " << control->objectName().toStdString();
      EXPECT_FALSE(control->isVisible()) << where << ": " << control->objectName().toStdString()
                                         << " shows under the panel";
    }
    EXPECT_EQ(Setting().ReadPath, read_path) << where;
    EXPECT_EQ(main.cD0Drv->currentText(), drive) << where;
    EXPECT_EQ(MainState().CurrentPatternPath, shown) << where;
  };

  QComboBox& formats = *panel.List(EL::kFormat);
  formats.setFocus();
  int passed_refused = 0;
  while (Setting().ExportAs != 2050 && formats.currentIndex() + 1 < formats.count()) {
    press(Qt::Key_Down, "the format list");
    passed_refused += panel.StartButton->isEnabled() ? 0 : 1;
  }
  ASSERT_EQ(Setting().ExportAs, 2050);
  ASSERT_GT(passed_refused, 0) << "no refused format was passed";

  // The shape dialog is modal: a timer closes it once it shows (and a
  // window closed by a test before must not end its loop at once).
  EndTheQuitRequest();
  bool dialog_seen = false;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = dynamic_cast<CrossShapeDialog*>(w);
      if (dialog == nullptr || !dialog->isVisible()) continue;
      dialog_seen = true;
      QTest::keyClick(dialog->cShp, Qt::Key_Down);
      QTest::mouseClick(dialog->cBtn0, Qt::LeftButton);
    }
  });
  poll.start();
  QComboBox& shapes = *panel.List(EL::kShape);
  shapes.setFocus();
  for (int i = 0; i < 7; ++i) press(Qt::Key_Down, "the cross shapes");
  poll.stop();
  ASSERT_TRUE(dialog_seen);
  ASSERT_EQ(shapes.currentIndex(), 5);  // "User shape"

  for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Down, Qt::Key_Down, Qt::Key_Tab,
                            Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up,
                            Qt::Key_Tab, Qt::Key_Down, Qt::Key_Down, Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Up,
                            Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Down, Qt::Key_Down}) {
    press(key, "after the dialog");
  }

  RecordingMessagePort port;
  SetMessagePort(&port);
  QTest::mouseClick(panel.StartButton, Qt::LeftButton);
  SetMessagePort(messages_.get());
  EXPECT_TRUE(fs::exists(out_ / "b.exp"));
  EXPECT_EQ(ExportRun().ExportedCount, 1);
  EXPECT_EQ(MainState().CurrentPatternPath, shown);
  main.close();
}

// At the smallest window the running panel (narrowed by the run, its
// progress bar in place of the format heading) keeps its controls whole and
// uncovered, and so does the shape dialog.
TEST_F(ExportPanelFormTest, TheRunningPanelAndTheShapeDialogShowTheirControlsWhole) {
  MainForm main;
  Start(main, patterns_, 1);
  main.cD0Tim->stop();  // the layout runs by hand below
  main.resize(main.minimumSize());
  QApplication::processEvents();
  for (int tick = 0; tick <= kLayoutDelayTicks; ++tick) HeartbeatSteps(main, main);
  ASSERT_EQ(main.size(), main.minimumSize());
  Setting().AllFiles = true;
  Setting().ExportAs = 2049;
  Open(main, true);
  RecordingMessagePort port;
  SetMessagePort(&port);
  bool checked = false;
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(ExportRun().ExportRunning);
    ASSERT_TRUE(Panel(main).cD1Bar->isVisible());
    ExpectControlsInsideAndUncovered(*main.Panels[1], "export panel while running");
    checked = true;
  });
  QTest::mouseClick(Panel(main).StartButton, Qt::LeftButton);
  EXPECT_TRUE(checked);
  SetMessagePort(messages_.get());

  CrossShapeDialog shapes(&main);
  ExpectControlsInsideAndUncovered(shapes, "cross shape");
  main.close();
}

}  // namespace
