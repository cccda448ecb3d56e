// The print panel in the real main window, offscreen, on two fake printers:
// its controls as designed, narrow and wide, a label toggling its box, a
// PixelHobby board's dimmed options, the panel held still while a run lets
// the event loop turn, and the preview window. With TOLVARENNE_SCREENSHOTS
// set (the screenshot test runs it under a virtual X display) each step is
// saved as a PNG grab, which must be neither blank nor the browsing page.
#include <QApplication>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "commands/forms/print_panel_form.h"
#include "commands/print_panel.h"
#include "drawing/skin_colors.h"
#include "kit/test_files.h"
#include "model/color_arithmetic.h"
#include "platform/render/qt_color.h"
#include "platform/widgets/picture_layers.h"
#include "services/forms/form_skin.h"
#include "kit/fake_printer_backend.h"
#include "model/pattern_model.h"
#include "model/print_state.h"
#include "platform/widgets/control_properties.h"
#include "platform/widgets/print_preview_window.h"
#include "print_panel_form_support.h"
#include "printing/print_run.h"
#include "services/forms/control_helpers.h"
#include "services/forms/twips_geometry.h"
#include "services/language_texts.h"
#include "services/text_keys.h"
#include "platform/render/qt_text.h"
#include "services/settings.h"

namespace {

constexpr float kNarrow = 4260;

class PrintPanelFormTest : public PrintPanelWindowTest {
 protected:
  void SetUp() override {
    PrintPanelWindowTest::SetUp();
    FakePrinter office{"Office Laser", {1, 5, 9, 11}, 9, kPortrait, 600};
    FakePrinter photo{"Photo Jet", {9, 11}, 11, kPortrait, 300};
    printers_.Printers = {office, photo};  // the start-up fixture's printers, installed
  }

  // The controls only the wide panel shows.
  static std::vector<QWidget*> WideControls(PrintPanelForm& panel) {
    std::vector<QWidget*> controls{panel.eD5Lgd[7], panel.eD5Lgd[8], panel.cD5Mrg, panel.cD5Mnb};
    for (int i = 4; i < kPrintBoxCount; ++i) {
      controls.push_back(panel.cD5Opt[static_cast<std::size_t>(i)]);
      controls.push_back(panel.eD5Opt[static_cast<std::size_t>(i)]);
    }
    return controls;
  }
  static bool IsWide(PrintPanelForm& panel, const QWidget* control) {
    const auto wide = WideControls(panel);
    return std::find(wide.begin(), wide.end(), control) != wide.end();
  }
  // Twips agree to a pixel.
  static void ExpectNear(float twips, float expected, const char* what) {
    EXPECT_LE(std::fabs(twips - expected), 15.0F) << what << ": " << twips << " vs " << expected;
  }
};

TEST_F(PrintPanelFormTest, TheControlsAreNamedTaggedAndPlaced) {
  MainForm main;
  Start(main);
  Open(main, false);
  PrintPanelForm& panel = Panel(main);
  EXPECT_EQ(main.Panels[5]->objectName(), QStringLiteral("imD5Prn"));
  EXPECT_LT(main.Panels[5]->width(), main.width() / 2);

  const struct {
    QWidget* control;
    const char* name;
    const char* tag;
    const char* caption;
  } named[] = {
      {panel.eD5Lgd[0], "eD5Lgd(0)", "5001", "Printer"},
      {panel.eD5Lgd[1], "eD5Lgd(1)", "5002", "Paper size"},
      {panel.eD5Lgd[2], "eD5Lgd(2)", "5003", "Orientation"},
      {panel.eD5Lgd[3], "eD5Lgd(3)", "", ""},
      {panel.eD5Lgd[4], "eD5Lgd(4)", "5007", "Stitches per inch"},
      {panel.eD5Lgd[5], "eD5Lgd(5)", "500C", "Rows & columns per page"},
      {panel.eD5Lgd[6], "eD5Lgd(6)", "5010", "Number of pages"},
      {panel.eD5Lgd[7], "eD5Lgd(7)", "501B", "Printer margins"},
      {panel.eD5Lgd[8], "eD5Lgd(8)", "501E", "Margin for notebook"},
      {panel.eD5Opt[0], "eD5Opt(0)", "5006", "Print pattern c&hart"},
      {panel.eD5Opt[1], "eD5Opt(1)", "5013", "Print &floss palette"},
      {panel.eD5Opt[2], "eD5Opt(2)", "5014", "Print no&tes and information"},
      {panel.eD5Opt[3], "eD5Opt(3)", "5012", "Include thumbnail  locator (if more than &1 page)"},
      {panel.eD5Opt[4], "eD5Opt(4)", "5015", "Include page n&umber"},
      {panel.eD5Opt[5], "eD5Opt(5)", "5016", "Include &date"},
      {panel.eD5Opt[6], "eD5Opt(6)", "501D", "Include &border"},
      {panel.eD5Opt[7], "eD5Opt(7)", "5022", "&Remove empty lines in notes"},
      {main.cBtn[12], "cBtn(12)", "5017", "St&art printing"},
      {main.cBtn[17], "cBtn(17)", "5019", "Print pre&view"},
  };
  for (const auto& c : named) {
    ASSERT_NE(c.control, nullptr) << c.name;
    EXPECT_EQ(c.control->objectName(), QLatin1String(c.name));
    EXPECT_EQ(c.control->parentWidget(), main.Panels[5]) << c.name;
    EXPECT_EQ(ControlTag(*c.control).substr(0, 4), c.tag) << c.name;
    const QString text = qobject_cast<QLabel*>(c.control) != nullptr ? qobject_cast<QLabel*>(c.control)->text()
                                                                     : qobject_cast<QPushButton*>(c.control)->text();
    if (c.control != panel.eD5Lgd[3]) {
      EXPECT_EQ(text, QString::fromUtf8(c.caption)) << c.name;
    }
  }
  EXPECT_EQ(main.cBtn[12], panel.StartButton);
  EXPECT_EQ(main.cBtn[17], panel.PreviewButton);
  EXPECT_EQ(main.PrintStatusLabel, panel.eD5Lgd[3]);
  EXPECT_EQ(main.findChildren<QLabel*>(QStringLiteral("eD5Lgd(3)")).size(), 1);
  EXPECT_EQ(panel.cD5Dev->objectName(), QStringLiteral("cD5Dev"));
  const char* combos[] = {"cD5Siz", "cD5Ori", "cD5Mth", "cD5Min", "cD5Pag", "cD5Mrg", "cD5Mnb"};
  for (const char* name : combos) {
    auto* combo = main.Panels[5]->findChild<QComboBox*>(QLatin1String(name));
    ASSERT_NE(combo, nullptr) << name;
    EXPECT_FALSE(combo->isEditable()) << name;
  }
  for (int i = 0; i < kPrintBoxCount; ++i)
    EXPECT_EQ(panel.cD5Opt[static_cast<std::size_t>(i)]->objectName(), IndexedName("cD5Opt", i));

  // The printers and the choices the panel filled from them.
  ASSERT_EQ(panel.cD5Dev->count(), 2);
  EXPECT_EQ(panel.cD5Dev->item(0)->text(), QStringLiteral("Office Laser"));
  EXPECT_EQ(panel.cD5Dev->currentRow(), 0);
  EXPECT_EQ(panel.cD5Siz->count(), 4);
  EXPECT_EQ(panel.cD5Ori->count(), 2);
  EXPECT_EQ(panel.cD5Ori->itemText(1), QStringLiteral("Landscape"));
  EXPECT_EQ(panel.cD5Mth->count(), 16);
  EXPECT_EQ(panel.cD5Min->count(), 11);
  EXPECT_EQ(panel.cD5Mrg->count(), 7);
  EXPECT_EQ(panel.cD5Mnb->count(), 5);
  EXPECT_GE(panel.cD5Pag->currentIndex(), 0);
  EXPECT_TRUE(panel.StartButton->isEnabled());
  EXPECT_EQ(main.cBtn[10]->text(), QStringLiteral("Print &options"));

  // Narrow: everything but the wide controls within 4260 twips; those hidden.
  for (QWidget* control : main.Panels[5]->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    const float right = LeftTwips(*control) + WidthTwips(*control);
    if (IsWide(panel, control)) {
      EXPECT_FALSE(control->isVisible()) << control->objectName().toStdString();
      EXPECT_GE(LeftTwips(*control), kNarrow) << control->objectName().toStdString();
      EXPECT_LE(right, 9600) << control->objectName().toStdString();
    } else {
      EXPECT_LE(right, kNarrow) << control->objectName().toStdString();
    }
  }
  EXPECT_TRUE(panel.cD5Opt[3]->isVisible());
  // A click on a button reaches it, also where the empty progress label lies
  // over it (in a smaller window the buttons stand higher), and the narrow
  // column ends above the buttons.
  QLabel& status = *panel.eD5Lgd[3];
  const QPoint status_place = status.pos();
  status.move(main.cSec[5]->pos());
  for (QPushButton* button : {main.cSec[5], panel.StartButton, panel.PreviewButton}) {
    EXPECT_EQ(main.Panels[5]->childAt(button->geometry().center()), button) << button->objectName().toStdString();
  }
  status.move(status_place);
  EXPECT_LE(panel.eD5Opt[3]->geometry().bottom(), panel.PreviewButton->geometry().top());
  Snapshot(main, "print-narrow-chart");

  QTest::mouseClick(main.cSec[5], Qt::LeftButton);
  Pump();
  EXPECT_GE(main.Panels[5]->width(), main.width() - 40);
  for (QWidget* control : WideControls(panel)) EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
  Snapshot(main, "print-wide-chart");
  // Closing and opening again keeps the width.
  QTest::mouseClick(main.cBtn[9], Qt::LeftButton);
  EXPECT_FALSE(main.Panels[5]->isVisible());
  Open(main, false);
  EXPECT_TRUE(panel.cD5Mrg->isVisible());
  main.close();
}

TEST_F(PrintPanelFormTest, ALabelTogglesItsBoxAndFocusesIt) {
  MainForm main;
  Start(main);  // reads the settings
  Setting().PrintFlags = 1;
  main.activateWindow();
  Open(main, true);
  PrintPanelForm& panel = Panel(main);
  ASSERT_TRUE(panel.cD5Opt[0]->isChecked());
  ASSERT_FALSE(panel.cD5Opt[4]->isChecked());
  QTest::mouseClick(panel.eD5Opt[4], Qt::LeftButton);
  EXPECT_TRUE(panel.cD5Opt[4]->isChecked());
  EXPECT_EQ(Setting().PrintFlags & 16, 16);
  EXPECT_TRUE(panel.cD5Opt[4]->hasFocus());
  EXPECT_EQ(FocusCue().FocusCueControl, panel.eD5Opt[4]);
  QTest::mouseClick(panel.eD5Opt[4], Qt::LeftButton);
  EXPECT_FALSE(panel.cD5Opt[4]->isChecked());
  EXPECT_EQ(Setting().PrintFlags & 16, 0);
  // The box itself: unticking the last content ticks the chart again.
  QTest::mouseClick(panel.cD5Opt[0], Qt::LeftButton);
  EXPECT_TRUE(panel.cD5Opt[0]->isChecked());
  EXPECT_EQ(Setting().PrintFlags & 7, 1);
  QTest::mouseClick(panel.eD5Opt[1], Qt::LeftButton);
  EXPECT_EQ(Setting().PrintFlags & 7, 3);
  // A user's choice in a combo reaches its handler; the margin is stored.
  panel.cD5Mrg->setCurrentIndex(5);
  emit panel.cD5Mrg->activated(5);
  EXPECT_EQ(Setting().PrMargin, 6);
  // The other printer: its own paper sizes.
  panel.cD5Dev->setCurrentRow(1);
  EXPECT_EQ(Setting().PrintDev, "Photo Jet");
  EXPECT_EQ(panel.cD5Siz->count(), 2);
  main.close();
}

TEST_F(PrintPanelFormTest, ABoardDimsTheChartOptionsAndTheirLabelsDoNothing) {
  MainForm main;
  Start(main);  // reads the settings
  Setting().PrintFlags = 4 | 16;
  main.activateWindow();
  Pattern().LoadedFormatFamily = 26;  // the loaded chart taken as a PixelHobby board
  Open(main, true);
  PrintPanelForm& panel = Panel(main);
  EXPECT_TRUE(panel.cD5Opt[0]->isChecked());  // neither chart nor palette was ticked
  for (QWidget* control : std::initializer_list<QWidget*>{panel.cD5Mth, panel.cD5Min, panel.cD5Pag, panel.cD5Mrg,
                                                          panel.cD5Mnb})
    EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
  for (int heading = 4; heading <= 8; ++heading)
    EXPECT_TRUE(IsLabelDimmed(*panel.eD5Lgd[static_cast<std::size_t>(heading)])) << heading;
  for (int box : {2, 3, 6, 7}) {
    EXPECT_FALSE(panel.cD5Opt[static_cast<std::size_t>(box)]->isEnabled()) << box;
    EXPECT_TRUE(IsLabelDimmed(*panel.eD5Opt[static_cast<std::size_t>(box)])) << box;
  }
  EXPECT_TRUE(panel.cD5Opt[4]->isEnabled());
  EXPECT_TRUE(panel.cD5Siz->isEnabled());
  panel.cD5Opt[1]->setFocus();
  const int flags = Setting().PrintFlags;
  const bool notes = panel.cD5Opt[2]->isChecked();
  QTest::mouseClick(panel.eD5Opt[2], Qt::LeftButton);
  EXPECT_EQ(panel.cD5Opt[2]->isChecked(), notes);
  EXPECT_EQ(Setting().PrintFlags, flags);
  EXPECT_TRUE(panel.cD5Opt[1]->hasFocus());
  EXPECT_EQ(FocusCue().FocusCueControl, panel.eD5Opt[1]);
  Snapshot(main, "print-wide-board");
  QTest::mouseClick(main.cSec[5], Qt::LeftButton);
  Pump();
  Snapshot(main, "print-narrow-board");
  main.close();
}

TEST_F(PrintPanelFormTest, ARunHoldsThePanelStillAndShowsItsProgressBesideTheButton) {
  MainForm main;
  Start(main);  // reads the settings
  Setting().PrintFlags = 1 | 2;
  Open(main, false);
  PrintPanelForm& panel = Panel(main);
  const int paper = panel.cD5Siz->currentIndex();
  const int pages = panel.cD5Pag->currentIndex();
  panel.SetBoxEnabled(2, false);  // a control's own state outlasts the run's hold
  bool looked = false;
  // The run turns the event loop after each page: the timer fires then.
  QTimer::singleShot(0, [&] {
    looked = true;
    EXPECT_TRUE(PrintRunning());
    EXPECT_FALSE(main.Panels[5]->isEnabled());
    EXPECT_FALSE(panel.cD5Opt[0]->isEnabled());
    EXPECT_FALSE(panel.StartButton->isEnabled());
    EXPECT_FALSE(main.cSec[5]->isEnabled());
    const QLabel& status = *panel.eD5Lgd[3];
    EXPECT_TRUE(status.isVisible());
    ExpectNear(TopTwips(status), TopTwips(*panel.StartButton) + 60, "status top");
    EXPECT_GT(LeftTwips(status), LeftTwips(*panel.StartButton) + WidthTwips(*panel.StartButton) - 1);
    // The More button, of no use meanwhile, leaves the row to the progress
    // text, which shows whole up to a page number of three digits.
    EXPECT_FALSE(main.cSec[5]->isVisible());
    EXPECT_LE(LeftTwips(status) + WidthTwips(status), 4260 - 150);
    EXPECT_FALSE(status.text().isEmpty());
    const QString longest = ToQString(GetText(text_key::kPrintingPage, "999"));
    EXPECT_LE(status.fontMetrics().horizontalAdvance(longest), status.width()) << longest.toStdString();
    Snapshot(main, "print-running");
    // Nothing else may start, and the window stays.
    EXPECT_FALSE(main.close());
    EXPECT_FALSE(main.Unloaded());
    QTest::mouseClick(main.cBtn[9], Qt::LeftButton);
    EXPECT_TRUE(main.Panels[5]->isVisible());
  });
  QTest::mouseClick(panel.StartButton, Qt::LeftButton);
  EXPECT_TRUE(looked);
  EXPECT_FALSE(PrintRunning());
  EXPECT_TRUE(printers_.LastDocument.Ended);
  EXPECT_TRUE(main.Panels[5]->isVisible());
  EXPECT_TRUE(main.Panels[5]->isEnabled());
  EXPECT_TRUE(panel.cD5Opt[0]->isEnabled());
  EXPECT_FALSE(panel.cD5Opt[2]->isEnabled());
  EXPECT_TRUE(panel.StartButton->isEnabled());
  EXPECT_TRUE(main.cSec[5]->isVisible());
  // Clear of the More button again.
  EXPECT_LE(LeftTwips(*panel.eD5Lgd[3]) + WidthTwips(*panel.eD5Lgd[3]), LeftTwips(*main.cSec[5]));
  EXPECT_TRUE(panel.eD5Lgd[3]->text().isEmpty());
  EXPECT_EQ(panel.cD5Siz->currentIndex(), paper);
  EXPECT_EQ(panel.cD5Pag->currentIndex(), pages);
  main.close();
}

// The average colour of the picture under a control (the skin's back
// colour where the picture has none).
Color AverageBeneath(const QWidget& owner, const QWidget& control) {
  const PictureLayers* layers = LayersOf(const_cast<QWidget*>(&owner));
  const QRect rect(control.mapTo(&owner, QPoint(0, 0)), control.size());
  if (layers == nullptr || layers->Picture().isNull()) return GetSkinBackColor();
  const QImage& picture = layers->Picture();
  double sums[3] = {0, 0, 0};
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) {
      if (!picture.rect().contains(x, y)) continue;
      const QRgb pixel = picture.pixel(x, y);
      sums[0] += qRed(pixel);
      sums[1] += qGreen(pixel);
      sums[2] += qBlue(pixel);
      ++count;
    }
  if (count == 0) return GetSkinBackColor();
  return MakeColor(static_cast<int>(sums[0] / count), static_cast<int>(sums[1] / count),
                   static_cast<int>(sums[2] / count));
}

// On the woven background of a new installation, the dimmed label of the
// browser and the panel's labels held by a run read at 3:1 or more against
// the texture beneath them.
TEST_F(PrintPanelFormTest, DimmedAndDisabledLabelsReadOnTheWovenBackground) {
  std::filesystem::copy(ProgramFolder() / "Textures", ProgramDir() / "Textures",
                        std::filesystem::copy_options::recursive);
  MainForm main;
  Start(main);
  ASSERT_EQ(Setting().BckImage, "_Default.jpg");
  ASSERT_FALSE(SkinWidgets().WindowTexturePicture.isNull());
  const QLabel& embedded = *main.eD0Lgd[2];
  const Color dimmed = FromQColor(embedded.palette().color(QPalette::WindowText));
  EXPECT_GE(ContrastRatio(dimmed, AverageBeneath(main, embedded)), kDimTextContrast);
  Setting().PrintFlags = 1;
  Open(main, false);
  PrintPanelForm& panel = Panel(main);
  bool looked = false;
  QTimer::singleShot(0, [&] {
    looked = true;
    std::vector<const QWidget*> held = {panel.eD5Lgd[0], panel.eD5Lgd[1], panel.eD5Opt[0], panel.eD5Opt[3],
                                        panel.PreviewButton};
    for (const QWidget* control : held) {
      ASSERT_FALSE(control->isEnabled());
      const QPalette::ColorRole role =
          qobject_cast<const QPushButton*>(control) != nullptr ? QPalette::ButtonText : QPalette::WindowText;
      const Color text = FromQColor(control->palette().color(QPalette::Disabled, role));
      EXPECT_GE(ContrastRatio(text, AverageBeneath(*main.Panels[5], *control)), kDimTextContrast)
          << control->objectName().toStdString();
    }
    Snapshot(main, "print-running-woven");
  });
  QTest::mouseClick(panel.StartButton, Qt::LeftButton);
  EXPECT_TRUE(looked);
  main.close();
}

// Every page count shows whole in the closed list of the narrow panel.
TEST_F(PrintPanelFormTest, EveryPageCountShowsWhole) {
  MainForm main;
  Start(main);
  Open(main, false);
  PrintPanelForm& panel = Panel(main);
  QComboBox& pages = *panel.cD5Pag;
  ASSERT_GE(pages.count(), 1);
  QStyleOptionComboBox option;
  option.initFrom(&pages);
  option.editable = false;
  const QRect field = pages.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &pages);
  for (int i = 0; i < pages.count(); ++i) {
    SCOPED_TRACE(pages.itemText(i).toStdString());
    EXPECT_LE(pages.fontMetrics().horizontalAdvance(pages.itemText(i)), field.width());
  }
  main.close();
}

TEST_F(PrintPanelFormTest, TheChosenPageCountReachesTheRunAndStaysChosen) {
  MainForm main;
  Start(main);  // reads the settings
  Setting().PrintFlags = 1;
  Open(main, false);
  PrintPanelForm& panel = Panel(main);
  QComboBox& pages = *panel.cD5Pag;
  ASSERT_GE(pages.count(), 2);
  // The user picks an entry other than the planner's.
  const int chosen = pages.currentIndex() == pages.count() - 1 ? 0 : pages.count() - 1;
  const int density = pages.itemData(chosen).toInt();
  ASSERT_NE(density, pages.currentData().toInt());
  pages.setCurrentIndex(chosen);
  emit pages.activated(chosen);
  QTest::mouseClick(panel.StartButton, Qt::LeftButton);
  EXPECT_TRUE(printers_.LastDocument.Ended);
  EXPECT_EQ(PrintPage().PrintStitchesPerInch, density);
  EXPECT_EQ(pages.currentIndex(), chosen);
  // The preview draws at the same density.
  main.PrintPreviewOpener = [] { return 0; };
  QTest::mouseClick(panel.PreviewButton, Qt::LeftButton);
  EXPECT_EQ(PrintPage().PrintStitchesPerInch, density);
  EXPECT_EQ(pages.currentIndex(), chosen);
  main.close();
}

TEST_F(PrintPanelFormTest, APreviewRunShowsItsProgressBesideItsButtonAndPrintPrints) {
  MainForm main;
  Start(main);  // reads the settings
  Setting().PrintFlags = 1 | 4;
  Pattern().PatternInfoText = "Garden\r\nA small chart.\r\n";
  Open(main, false);
  PrintPanelForm& panel = Panel(main);
  float status_top = 0;
  bool held = false;
  QTimer::singleShot(0, [&] {
    status_top = TopTwips(*panel.eD5Lgd[3]);
    held = !panel.cD5Mth->isEnabled() && PrintRunning();
  });
  int previews = 0;
  int preview_pages = 0;
  main.PrintPreviewOpener = [&] {
    ++previews;
    preview_pages = PrintPage().PageCounter;
    EXPECT_TRUE(PrintPage().PrintToPageImages);
    return previews == 1 ? 0 : -1;
  };
  printers_.LastDocument = FakeDocument{};
  QTest::mouseClick(panel.PreviewButton, Qt::LeftButton);
  EXPECT_EQ(previews, 1);
  EXPECT_TRUE(held);
  ExpectNear(status_top, TopTwips(*panel.PreviewButton) + 60, "status top");
  EXPECT_GE(preview_pages, 2);
  EXPECT_FALSE(printers_.LastDocument.Ended);  // Close prints nothing
  // Print in the preview: a printer run with the same settings follows.
  QTest::mouseClick(panel.PreviewButton, Qt::LeftButton);
  EXPECT_EQ(previews, 2);
  EXPECT_TRUE(printers_.LastDocument.Ended);
  EXPECT_EQ(printers_.LastDocument.PagesStarted, preview_pages);
  EXPECT_TRUE(panel.eD5Lgd[3]->text().isEmpty());
  main.close();
}

TEST_F(PrintPanelFormTest, ThePreviewWindowShowsThePages) {
  ClearQuitRequest();
  MainForm main;
  Start(main);  // reads the settings
  Setting().PrintFlags = 1 | 2;
  Open(main, false);
  PrintPanelForm& panel = Panel(main);
  bool seen = false;
  // The preview is modal: a timer looks for it while it runs.
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    PrintPreviewWindow* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = dynamic_cast<PrintPreviewWindow*>(w); p != nullptr && p->isVisible()) preview = p;
    if (preview == nullptr || seen) return;
    poll.stop();
    seen = true;
    Pump();
    EXPECT_GT(preview->PageLoads(), 0);
    Snapshot(*preview, "print-preview-window", false);
    preview->ClickButton(99);  // Close
  });
  poll.start();
  QTest::mouseClick(panel.PreviewButton, Qt::LeftButton);
  EXPECT_TRUE(seen);
  EXPECT_GE(PrintPage().PageCounter, 2);
  main.close();
}

}  // namespace
