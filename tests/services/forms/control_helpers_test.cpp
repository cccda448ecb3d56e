/*
 * Exercises the helpers that forms share for client sizes, list scrolling, dimmed labels, progress
 * bars, borders, focus cues, check box labels and pointer placement. The cases build small
 * widgets, call a helper and read back the geometry, the state or single pixels of the drawn
 * layer. Several helpers work through program-wide state such as the system colour table and the
 * focus cue, so the fixture puts that state back after each test. Sizes come in pixels or in
 * twips, at 15 twips to the pixel, which is how the expected numbers are worked out.
 */
#include "services/forms/control_helpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include "drawing/skin_colors.h"
#include "drawing/system_colors.h"
#include "model/color_arithmetic.h"
#include "kit/shown_colors.h"
#include "model/main_state.h"
#include "platform/render/qt_color.h"
#include "platform/widgets/control_properties.h"
#include "platform/widgets/form.h"
#include "platform/widgets/picture_box.h"
#include "services/settings.h"

namespace {

// How many pixels of row y from x1 to x2 differ from the colour.
int ChangedInRow(const QImage& image, int y, int x1, int x2, Color colour) {
  // Both ends count: 98 to 181 looks at 84 pixels. An x1 beyond x2 gives 0.
  int changed = 0;
  for (int x = x1; x <= x2; ++x) changed += PixelOf(image, x, y) != colour ? 1 : 0;
  return changed;
}

class ControlHelpersTest : public ::testing::Test {
 protected:
  // Runs once the test's own widgets are gone, so the next test inherits neither a cue aimed at
  // them nor a system colour set here.
  void TearDown() override {
    Setting() = Settings{};
    MainState() = MainWindowState{};
    FocusCue() = FocusCueState{};
    ResetSysColors();
  }
};

TEST_F(ControlHelpersTest, ClientSize) {
  QWidget form;
  form.resize(632, 400);
  // The client size comes out one pixel larger than the widget's: 632 gives 633, and in twips 633
  // * 15 = 9495.
  EXPECT_EQ(GetClientWidth(form, false), 633);
  EXPECT_EQ(GetClientWidth(form, true), 9495);
  EXPECT_EQ(GetClientHeight(form, false), 401);
  EXPECT_EQ(GetClientHeight(form, true), 6015);
}

TEST_F(ControlHelpersTest, WorkAreaAndCaption) {
  const LongRect area = WorkAreaTwipsOfScreen();
  EXPECT_GT(area.Right, area.Left);
  // The area is in whole pixels turned into twips, so its edge divides by 15.
  EXPECT_EQ(area.Right % 15, 0);
  // The delta may be negative, but by no more than 18 pixels (270 twips).
  EXPECT_GE(GetCaptionHeightDelta() + 18 * 15, 0);
}

TEST_F(ControlHelpersTest, KeepListSelectionVisible) {
  QListWidget list;
  for (int i = 0; i < 50; ++i) list.addItem(QString::number(i));
  list.show();
  const int row_pixels = list.sizeHintForRow(0);
  // Room for exactly ten rows inside the frame, so that the top row tells which rows are in view.
  list.resize(200, 10 * row_pixels + 2 * list.frameWidth());
  const float row_twips = static_cast<float>(row_pixels) * 15;
  QApplication::processEvents();

  // Row 9 is the last one in view with rows 0 to 9 showing. The list moves on by one, to rows 1 to
  // 10, so that a row below the selection shows too.
  list.setCurrentRow(9);
  list.scrollToTop();
  KeepListSelectionVisible(list, row_twips);
  EXPECT_EQ(list.indexAt(QPoint(0, 0)).row(), 1);

  // The same at the upper edge: with row 5 on top the list moves back by one to show row 4.
  list.setCurrentRow(5);
  list.scrollTo(list.model()->index(5, 0), QAbstractItemView::PositionAtTop);
  KeepListSelectionVisible(list, row_twips);
  EXPECT_EQ(list.indexAt(QPoint(0, 0)).row(), 4);

  // Row 0 has no row above it to show, so the list stays put.
  list.setCurrentRow(0);
  list.scrollToTop();
  KeepListSelectionVisible(list, row_twips);
  EXPECT_EQ(list.indexAt(QPoint(0, 0)).row(), 0);

  // Without a selection there is nothing to keep in view and the list does not scroll.
  list.setCurrentRow(-1);
  KeepListSelectionVisible(list, row_twips);
  EXPECT_EQ(list.indexAt(QPoint(0, 0)).row(), 0);
}

TEST_F(ControlHelpersTest, SetLabelEnabled) {
  SetSysColor(system_color::kWindowText, 0x112233);
  SetSysColor(system_color::kGrayText, 0x999999);
  QLabel label("Text");
  SetControlTag(label, "7404");
  SetLabelEnabled(label, false);
  // The star after the tag is the mark of a dimmed label; enabling the label takes it off and
  // leaves the tag as it was.
  EXPECT_EQ(ControlTag(label), "7404*");
  EXPECT_TRUE(IsLabelDimmed(label));
  // A grey too light to read on the window's colour is darkened toward
  // the text until it reads; one that reads stays as it is.
  EXPECT_EQ(TextColorOf(label), GetSkinDimTextColor());
  EXPECT_NE(TextColorOf(label), 0x999999);
  EXPECT_GE(ContrastRatio(TextColorOf(label), GetSkinBackColor()), kDimTextContrast);
  SetLabelEnabled(label, true);
  EXPECT_EQ(ControlTag(label), "7404");
  EXPECT_FALSE(IsLabelDimmed(label));
  EXPECT_EQ(TextColorOf(label), 0x112233);
  SetSysColor(system_color::kGrayText, 0x666666);
  SetLabelEnabled(label, false);
  EXPECT_EQ(TextColorOf(label), 0x666666);
  // Disabled, any control's text takes the same readable colour.
  label.setEnabled(false);
  EXPECT_EQ(FromQColor(label.palette().color(QPalette::Disabled, QPalette::WindowText)), 0x666666);
}

TEST_F(ControlHelpersTest, ShowProgress) {
  PictureBox box;
  box.resize(200, 20);  // 3000 twips wide
  box.Layers().SetBackColor(0xFFFFFF);
  box.Layers().Surface().SetForeColor(0x800000);
  // A mark of 150 twips, 10 pixels, square in the corner, to show whether the next call repaints
  // the box.
  box.Layers().Surface().FilledBox(0, 0, 150, 150, 0x00FF00);

  ShowProgress(box, 0.004f);  // below 1%: the box keeps what it showed
  EXPECT_EQ(PixelOf(box.Layers().DrawnImage(), 5, 5), 0x00FF00);

  ShowProgress(box, 0.5f);
  const QImage& half = box.Layers().DrawnImage();
  // Half of 200 pixels puts the bar's end at column 100. Columns 98 and 102 lie on either side of
  // it, which leaves a little room for rounding at the edge itself.
  EXPECT_EQ(PixelOf(half, 98, 19), 0x800000);
  EXPECT_EQ(PixelOf(half, 102, 19), 0xFFFFFF);
  EXPECT_EQ(PixelOf(half, 150, 5), 0xFFFFFF);

  ShowProgress(box, 1.0f);
  // The full bar reaches the last column and the last row.
  EXPECT_EQ(PixelOf(box.Layers().DrawnImage(), 199, 19), 0x800000);
}

TEST_F(ControlHelpersTest, BordersDrawOnTheFormOrTheBox) {
  SetSysColor(system_color::kButtonShadow, 0x0000A0);
  SetSysColor(system_color::kButtonHighlight, 0x00A000);
  Form form;
  form.resize(100, 100);
  PictureBox box(&form);
  box.resize(10, 10);
  DrawSunkenBorder(box);
  // Sunken means shadow along the top and highlight along the bottom, here rows 0 and 9 of a box
  // 10 pixels high.
  EXPECT_EQ(PixelOf(box.Layers().DrawnImage(), 5, 0), 0x0000A0);
  EXPECT_EQ(PixelOf(box.Layers().DrawnImage(), 5, 9), 0x00A000);
  // Given a form, the border goes onto the form's drawing instead of the box's. The rectangle is
  // in pixels: (30, 20) lies on its top edge.
  Draw3DBorder(&form, box, {20, 20, 40, 40}, 2);
  EXPECT_EQ(PixelOf(form.Layers().DrawnImage(), 30, 20), 0x0000A0);
}

TEST_F(ControlHelpersTest, FocusCueOnTheDialogOrThePanel) {
  PictureBox panel;
  panel.resize(300, 200);
  panel.Layers().SetBackColor(0x000000);
  panel.Layers().KeepDrawingAsPicture();
  QLabel label(&panel);
  label.setGeometry(100, 20, 80, 13);
  FocusCue().FocusCuePanel = &panel;

  ShowFocusCue(label);
  EXPECT_EQ(FocusCue().FocusCueControl, &label);
  // A dotted line two pixels outside the label (rows 18 and 34, columns 98
  // to 181), nothing inside it or beyond.
  const QImage drawn = panel.Layers().DrawnImage();
  // A solid line would change all 84 pixels; the bounds of 20 and 60 accept a dotted one without
  // fixing where its dots fall.
  EXPECT_GT(ChangedInRow(drawn, 18, 98, 181, 0), 20);
  EXPECT_LT(ChangedInRow(drawn, 18, 98, 181, 0), 60);
  EXPECT_GT(ChangedInRow(drawn, 34, 98, 181, 0), 20);
  EXPECT_EQ(ChangedInRow(drawn, 17, 0, 299, 0), 0);
  EXPECT_EQ(ChangedInRow(drawn, 19, 100, 179, 0), 0);
  EXPECT_EQ(ChangedInRow(drawn, 35, 0, 299, 0), 0);
  ClearFocusCue();
  EXPECT_TRUE(FocusCue().FocusCueControl.isNull());
  // Clearing also wipes the dots, not just the record of which control has the cue.
  EXPECT_EQ(ChangedInRow(panel.Layers().DrawnImage(), 18, 0, 299, 0), 0);

  {
    Form dialog;
    dialog.resize(200, 100);
    QLabel option(&dialog);
    option.setGeometry(20, 20, 50, 13);
    // While the scope lives, cues go to the dialog although the panel is still set. Declared after
    // the dialog, the scope ends before the dialog is destroyed.
    FocusCueScope scope(dialog);
    EXPECT_EQ(FocusCue().FocusCueForm, &dialog);
    ShowFocusCue(option);
    const Color back = dialog.Layers().BackColor();
    // The label covers columns 20 to 69, so its cue runs from 18 to 71 on row 18.
    EXPECT_GT(ChangedInRow(dialog.Layers().DrawnImage(), 18, 18, 71, back), 15);
    EXPECT_EQ(ChangedInRow(panel.Layers().DrawnImage(), 18, 0, 299, 0), 0);
  }
  // The end of the scope takes the dialog out and leaves the panel as the place for cues again.
  EXPECT_TRUE(FocusCue().FocusCueForm.isNull());
  EXPECT_EQ(FocusCue().FocusCuePanel, &panel);
}

TEST_F(ControlHelpersTest, CheckBoxLabelPair) {
  PictureBox panel;
  panel.resize(300, 100);
  QCheckBox box(&panel);
  QLabel label("&Dashed lines", &panel);
  label.setGeometry(30, 10, 100, 13);
  PairCheckBoxWithLabel(box, label);
  FocusCue().FocusCuePanel = &panel;
  EXPECT_EQ(label.buddy(), &box);

  const QPointF at(5, 5);
  // The release alone toggles the box; no press is sent before it.
  QMouseEvent release(QEvent::MouseButtonRelease, at, label.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(&label, &release);
  EXPECT_TRUE(box.isChecked());
  SetControlTag(label, "400D*");  // a dimmed label ignores clicks
  QApplication::sendEvent(&label, &release);
  // Had the dimmed label taken the click, the box would be unchecked again.
  EXPECT_TRUE(box.isChecked());

  // Sent straight to the box, the focus events need no shown or active window.
  QFocusEvent focus_in(QEvent::FocusIn);
  QApplication::sendEvent(&box, &focus_in);
  EXPECT_EQ(FocusCue().FocusCueControl, &label);
  QFocusEvent focus_out(QEvent::FocusOut);
  QApplication::sendEvent(&box, &focus_out);
  EXPECT_TRUE(FocusCue().FocusCueControl.isNull());
}

TEST_F(ControlHelpersTest, MoveMouseToControl) {
  Form form;
  form.setGeometry(100, 100, 300, 200);
  QPushButton button(&form);
  button.setGeometry(50, 40, 75, 23);
  QLabel label(&form);
  label.setGeometry(10, 100, 41, 13);
  form.show();
  form.activateWindow();
  QApplication::processEvents();

  const QPoint at_button = MoveMouseToControl(button);
  // The form's own focusWidget() remembers the child last given the focus, whether or not the
  // window is active.
  EXPECT_EQ(form.focusWidget(), &button);
  EXPECT_EQ(at_button, button.mapToGlobal(QPoint(38, 12)));  // 37.5 and 11.5 rounded to even
  // A label takes no focus: the pointer aims at its middle through the form.
  const QPoint at_label = MoveMouseToControl(label, 0, 0);
  EXPECT_EQ(at_label, form.mapToGlobal(QPoint(10 + 20, 100 + 6)));  // 30.5 and 106.5 to even
  // Aiming at the label left the focus on the button.
  EXPECT_EQ(form.focusWidget(), &button);
}

}  // namespace
