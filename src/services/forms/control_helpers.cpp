/*
 * Bridges the twips the forms count in and the pixels Qt works in, using the scale held in
 * MainState. Deliberate pointer moves end in PutPointerAt, which notes each one before it asks
 * whether the platform allows it. The focus cue lives in one shared state: ShowFocusCue and
 * ClearFocusCue draw on and wipe the surface it names, and a FocusCueScope swaps that state for
 * the life of a dialog. The filter that pairs a check box with its label drives the cue from focus
 * events, and reads the dim mark that SetLabelEnabled puts in the Tag.
 */
#include "services/forms/control_helpers.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>

#include "base/numbers.h"
#include "drawing/control_drawing.h"
#include "drawing/skin_colors.h"
#include "model/main_state.h"
#include "platform/render/qt_color.h"
#include "platform/widgets/control_properties.h"
#include "platform/widgets/picture_box.h"
#include "services/control_tags.h"
#include "services/interface_helpers.h"
#include "services/pointer_move_clicks.h"

namespace {

float TwipsX() { return MainState().TwipsPerPixelX; }
float TwipsY() { return MainState().TwipsPerPixelY; }

int PointRounded(double value) { return static_cast<int>(RoundHalfEven(value)); }

// The dialog goes before the side panel. Both are QPointers, so a destroyed widget reads as null
// and the result can be null.
QWidget* CueSurfaceWidget() {
  FocusCueState& cue = FocusCue();
  return cue.FocusCueForm ? cue.FocusCueForm.data() : cue.FocusCuePanel.data();
}

// The focus events of a check box and the clicks of its label. A widget
// sends events to its filters while it is destroyed (its focus leaving),
// when it is a QCheckBox or QLabel no more: the filter tells the two apart
// by their QObject alone, and uses either as what it is only on events that
// come while it lives whole. Each is forgotten once destroyed.
class CheckBoxLabelFilter : public QObject {
 public:
  CheckBoxLabelFilter(QCheckBox& box, QLabel& label)
      : QObject(&box), box_object_(&box), label_object_(&label), box_(&box), label_(&label) {
    // The label may be destroyed before the box. Clearing both pointers makes a later FocusIn draw
    // nothing, and keeps the filter from matching an address that no longer belongs to the label.
    connect(&label, &QObject::destroyed, this, [this] {
      label_object_ = nullptr;
      label_ = nullptr;
    });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == box_object_ && event->type() == QEvent::FocusIn && label_ != nullptr) {
      ShowFocusCue(*label_);
    } else if (watched == box_object_ && event->type() == QEvent::FocusOut) {
      ClearFocusCue();
    } else if (watched == label_object_ && event->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // Only a left-button release counts. The dim mark is tested here because a dimmed label is
      // still an enabled widget and goes on receiving mouse events.
      if (mouse->button() == Qt::LeftButton && !IsLabelDimmed(*label_) && box_->isEnabled()) box_->click();
    }
    // The event is only watched: false lets the box or label handle it as usual.
    return false;
  }

 private:
  // The box is this filter's parent: it never outlives it.
  const QObject* box_object_;
  const QObject* label_object_;
  QCheckBox* box_;
  QLabel* label_;
};

}  // namespace

// Labels, text fields and buttons take their text colour from different palette roles, so all
// three are set. Active and Inactive share one colour, which keeps the text the same when the
// window loses activation.
void SetTextColor(QWidget& widget, Color color, Color disabled) {
  QPalette palette = widget.palette();
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Active, role, ToQColor(color));
    palette.setColor(QPalette::Inactive, role, ToQColor(color));
    palette.setColor(QPalette::Disabled, role, ToQColor(disabled));
  }
  widget.setPalette(palette);
}

LongRect WorkAreaTwipsOfScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return GetWorkAreaTwips();
  const QRect area = screen->availableGeometry();
  // The far edges are computed as left + width because QRect::right() is one less: for left 0 and
  // width 1920 it gives 1919, while the edge passed on here is 1920.
  return PixelRectToTwips({area.left(), area.top(), area.left() + area.width(), area.top() + area.height()}, TwipsX(),
                          TwipsY());
}

std::int32_t GetClientWidth(const QWidget& form, bool in_twips) {
  return ClientSizeValue(form.width(), in_twips, TwipsX());
}

std::int32_t GetClientHeight(const QWidget& form, bool in_twips) {
  return ClientSizeValue(form.height(), in_twips, TwipsY());
}

float GetCaptionHeightDelta() {
  return CaptionHeightDelta(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), TwipsY());
}

namespace {

// The pointer onto the point of the control, and the focus to it when asked.
QPoint AimPointer(QWidget& control, float x, float y, bool focus) {
  const float tx = TwipsX();
  const float ty = TwipsY();
  QPoint target;
  // Only this branch uses x and y; the other one aims at the middle whatever the caller passed.
  if (control.isEnabled() && control.isVisible() && control.focusPolicy() != Qt::NoFocus) {
    if (focus) control.setFocus(Qt::OtherFocusReason);
    // Worked in twips, then divided back: at 15 twips per pixel a control 80 pixels wide gives
    // 600, which becomes pixel 40.
    if (x == -1) x = static_cast<float>(control.width()) * tx * 0.5f;
    if (y == -1) y = static_cast<float>(control.height()) * ty * 0.5f;
    target = control.mapToGlobal(QPoint(PointRounded(x / tx), PointRounded(y / ty)));
  } else {
    // The middle of the control, from its place in its parent.
    const QRect place = control.geometry();
    const float left = static_cast<float>(place.x()) * tx;
    const float top = static_cast<float>(place.y()) * ty;
    const float width = static_cast<float>(place.width()) * tx;
    const float height = static_cast<float>(place.height()) * ty;
    const QPoint middle(PointRounded(left / tx + width * 0.5f / tx), PointRounded(top / ty + height * 0.5f / ty));
    // geometry() is relative to the parent, so the parent maps it to the screen; for a window it
    // is in screen coordinates already.
    target = control.parentWidget() != nullptr && !control.isWindow() ? control.parentWidget()->mapToGlobal(middle)
                                                                      : middle;
  }
  PutPointerAt(target);
  return target;
}

}  // namespace

void PutPointerAt(const QPoint& screen_point) {
  PointerMoves().NoteMove(screen_point.x(), screen_point.y());
  const QString platform = QGuiApplication::platformName();
  // Prefixes are compared because platform names come in variants, such as "wayland-egl". The move
  // has been noted by now, even though the pointer stays put.
  if (platform.startsWith(QStringLiteral("offscreen")) || platform.startsWith(QStringLiteral("minimal")) ||
      platform.startsWith(QStringLiteral("wayland")))
    return;
  QCursor::setPos(screen_point);
}

QPoint MoveMouseToControl(QWidget& control, float x, float y) { return AimPointer(control, x, y, true); }

QPoint MovePointerToControl(QWidget& control) { return AimPointer(control, -1, -1, false); }

bool FocusFirstControlIn(QWidget& container, QWidget* last) {
  const auto reachable = [&](const QWidget& control) {
    // The focus chain runs through the whole window, hence the ancestor test. The mask accepts
    // StrongFocus, which includes the Tab bit, and rejects ClickFocus.
    return container.isAncestorOf(&control) && control.isVisible() && control.isEnabled() &&
           (control.focusPolicy() & Qt::TabFocus) != 0;
  };
  // The chain is a ring, so coming back to the container means every control was looked at once.
  for (QWidget* control = container.nextInFocusChain(); control != &container;
       control = control->nextInFocusChain()) {
    if (control == last || !reachable(*control)) continue;
    control->setFocus(Qt::TabFocusReason);
    return true;
  }
  if (last == nullptr || !reachable(*last)) return false;
  last->setFocus(Qt::TabFocusReason);
  return true;
}

void KeepListSelectionVisible(QAbstractItemView& list, float row_height) {
  const QAbstractItemModel* model = list.model();
  if (model == nullptr) return;
  // -1 stands for no current row.
  const int index = list.currentIndex().isValid() ? list.currentIndex().row() : -1;
  const QModelIndex top = list.indexAt(QPoint(0, 0));
  const int top_index = top.isValid() ? top.row() : 0;
  // The list's height is turned into twips to match row_height.
  const int kept = KeptTopIndex(index, top_index, model->rowCount(), static_cast<float>(list.height()) * TwipsY(),
                                row_height);
  // The range check keeps an empty model, or a result outside the rows, from being scrolled to.
  if (kept != top_index && kept >= 0 && kept < model->rowCount())
    list.scrollTo(model->index(kept, 0), QAbstractItemView::PositionAtTop);
}

bool IsLabelDimmed(const QObject& control) { return TagHasDimMark(ControlTag(control)); }

// The widget itself is not disabled; the dimming is just the colour and the Tag's mark, which must
// change together because the paired label's clicks go by the mark alone.
void SetLabelEnabled(QWidget& control, bool enabled) {
  const Color dim = GetSkinDimTextColor();
  SetTextColor(control, enabled ? GetSkinTextColor() : dim, dim);
  SetControlTag(control, TagWithDimMark(ControlTag(control), enabled));
}

void Draw3DBorder(QWidget* form, PictureBox& box, const LongRect& pixels, std::int16_t style) {
  QWidget* target = form != nullptr ? form : &box;
  // The border goes into the widget's kept layers, so a target without them gets none; update()
  // then brings the drawing to the screen.
  PictureLayers* layers = LayersOf(target);
  if (layers == nullptr) return;
  Draw3DBorder(layers->Surface(), pixels, style);
  target->update();
}

void DrawSunkenBorder(PictureBox& box) {
  Draw3DBorder(nullptr, box, SunkenBorderRect(box.WidthTwips(), box.HeightTwips(), TwipsX(), TwipsY()),
               kBorderSunken);
}

void ShowProgress(PictureBox& box, float fraction) {
  if (ProgressPercent(fraction) == 0) return;
  box.Layers().ClearDrawing();
  DrawProgressBar(box.Layers().Surface(), fraction);
  // repaint() paints at once, where update() would wait for the event loop while a long task runs.
  // processEvents() can run other handlers before this call returns, so callers must expect their
  // state to change.
  box.repaint();
  QCoreApplication::processEvents();
}

FocusCueState& FocusCue() {
  static FocusCueState state;
  return state;
}

void ShowFocusCue(QWidget& control) {
  FocusCueState& cue = FocusCue();
  // One cue at a time: a recorded one is wiped before the next is drawn.
  if (cue.FocusCueControl) ClearFocusCue();
  QWidget* surface_widget = CueSurfaceWidget();
  if (PictureLayers* layers = LayersOf(surface_widget)) {
    // mapTo() needs an ancestor, so a control outside the surface uses its position in its own
    // parent instead.
    const QPoint at =
        surface_widget->isAncestorOf(&control) ? control.mapTo(surface_widget, QPoint(0, 0)) : control.pos();
    const float tx = TwipsX();
    const float ty = TwipsY();
    DrawFocusRectangle(layers->Surface(),
                       FocusCueRect(static_cast<float>(at.x()) * tx, static_cast<float>(at.y()) * ty,
                                    static_cast<float>(control.width()) * tx, static_cast<float>(control.height()) * ty,
                                    tx, ty));
    surface_widget->update();
  }
  cue.FocusCueControl = &control;
}

void ClearFocusCue() {
  if (PictureLayers* layers = LayersOf(CueSurfaceWidget())) layers->ClearDrawing();
  FocusCue().FocusCueControl = nullptr;
}

// The old state is copied before it is replaced. Nested scopes must end in reverse order, or an
// outer dialog's state would be put back too early.
FocusCueScope::FocusCueScope(QWidget& dialog) : saved_(FocusCue()) {
  FocusCue() = FocusCueState{&dialog, nullptr, nullptr};
}

FocusCueScope::~FocusCueScope() { FocusCue() = saved_; }

void PairCheckBoxWithLabel(QCheckBox& box, QLabel& label) {
  // The box owns the filter, which is deleted with it; the one object watches both widgets.
  auto* filter = new CheckBoxLabelFilter(box, label);
  box.installEventFilter(filter);
  label.installEventFilter(filter);
  label.setBuddy(&box);
  // Undoes an earlier LetClicksThrough, under which the filter would see no mouse release on the
  // label.
  label.setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void LetClicksThrough(QLabel& label) { label.setAttribute(Qt::WA_TransparentForMouseEvents); }
