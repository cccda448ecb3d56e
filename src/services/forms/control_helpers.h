#pragma once
// The small helpers every form shares, on Qt's controls: client sizes, the
// caption height, the work area, focus and pointer placement, keeping a
// list's selection in view, dimmed labels, 3D borders, the progress bar and
// the dotted focus cue around the label of a check box. Their rules are in
// services/interface_helpers.h and drawing/control_drawing.h.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "model/color.h"
#include "services/long_rect.h"

class PictureBox;

// The work area of the primary screen in twips (for the desktop port).
LongRect WorkAreaTwipsOfScreen();

// One more than the client width (height) in pixels, or that in twips.
std::int32_t GetClientWidth(const QWidget& form, bool in_twips);
std::int32_t GetClientHeight(const QWidget& form, bool in_twips);

// Twips a window adds to its height when the style's caption bar is taller
// than 18 pixels.
float GetCaptionHeightDelta();

// Gives the control the focus and puts the pointer on the point (twips from
// its top-left corner; -1 for the middle). A control that cannot take the
// focus (a label, a hidden or disabled control) has the pointer put on its
// middle. The pointer moves only where the platform lets a program move it
// (PutPointerAt). Returns the point aimed at, on the screen.
QPoint MoveMouseToControl(QWidget& control, float x = -1, float y = -1);
// The pointer alone onto the control's middle; the focus stays where it is.
QPoint MovePointerToControl(QWidget& control);
// Gives the focus to the first control inside `container`, in the focus
// chain, that a Tab could reach (shown and enabled), `last` only when no
// other can; false when none can.
bool FocusFirstControlIn(QWidget& container, QWidget* last = nullptr);
// The pointer onto a point of the screen, where the platform lets a program
// move it. Every move is noted: a click there within the double-click time
// after it is not taken (services/pointer_move_clicks.h).
void PutPointerAt(const QPoint& screen_point);

// The control's text in `color`; while the control is disabled, in
// `disabled`: the skin's dim text colour (GetSkinDimTextColor), which stays
// readable on the skin and which a caller colouring many controls works out
// once.
void SetTextColor(QWidget& widget, Color color, Color disabled);

// Scrolls the list by a row so that a row stays visible beyond the selected
// one; row height in twips.
void KeepListSelectionVisible(QAbstractItemView& list, float row_height);

// True when the control's Tag holds "*".
bool IsLabelDimmed(const QObject& control);
// The skin's text colour (enabled) or dim colour, and the Tag's "*" to match.
void SetLabelEnabled(QWidget& control, bool enabled);

// A two-pixel 3D border on the form (when given, it must keep layers) or
// else on the box; the rectangle in pixels.
void Draw3DBorder(QWidget* form, PictureBox& box, const LongRect& pixels, std::int16_t style);
// A sunken border around the whole box.
void DrawSunkenBorder(PictureBox& box);

// Redraws the box as a progress bar with its percentage in its fore colour,
// then processes pending window events; below 1% nothing changes.
void ShowProgress(PictureBox& box, float fraction);

// Where the focus cue is drawn: on FocusCueForm while a dialog that uses it
// is open, else on FocusCuePanel, the side panel the main window opened.
struct FocusCueState {
  QPointer<QWidget> FocusCueForm;
  QPointer<QWidget> FocusCuePanel;
  QPointer<QWidget> FocusCueControl;
};
FocusCueState& FocusCue();

// Draws the dotted focus rectangle two pixels around the control (a label).
void ShowFocusCue(QWidget& control);
// Clears the drawing of the cue surface, which shows its background again.
void ClearFocusCue();

// A dialog that uses the focus cue holds one while it is open: the cue is
// drawn on the dialog, and the earlier state comes back when it closes.
class FocusCueScope {
 public:
  explicit FocusCueScope(QWidget& dialog);
  ~FocusCueScope();
  FocusCueScope(const FocusCueScope&) = delete;
  FocusCueScope& operator=(const FocusCueScope&) = delete;

 private:
  FocusCueState saved_;
};

// A check box whose text is the label beside it: the label toggles the box
// unless dimmed, its hot key reaches the box, and the box's focus shows as
// the focus cue around the label. Such a label takes its clicks.
void PairCheckBoxWithLabel(QCheckBox& box, QLabel& label);

// A label that only shows text (a heading, a status line) lets the clicks
// through to what lies under it, so a caption longer than its room never
// takes a button's clicks.
void LetClicksThrough(QLabel& label);
