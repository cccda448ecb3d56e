#include "platform/widgets/waiting_input.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "platform/widgets/x11_key_hold.h"
#include "services/busy_cursor.h"
#include "services/pointer_move_clicks.h"

namespace {

bool IsClick(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease;
}

// The rows a scroll area shows.
QPoint ScrolledTo(const QWidget& control) {
  const auto* area = qobject_cast<const QAbstractScrollArea*>(&control);
  if (area == nullptr) return {};
  return {area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()};
}

}  // namespace

WaitingInput::WaitingInput(QWidget& window, std::function<bool()> held, std::function<QWidget*()> keys_control)
    : QObject(&window), window_(&window), held_(std::move(held)), keys_control_(std::move(keys_control)) {
  turn_ = new QTimer(this);
  turn_->setInterval(10);
  connect(turn_, &QTimer::timeout, this, &WaitingInput::HandOver);
  QCoreApplication::instance()->installEventFilter(this);
  x11_keys_ = new X11KeyHold([this] { return OpenedByInput(); }, this);
}

bool WaitingInput::ForTheWindow(const QObject* watched) const {
  if (window_ == nullptr) return false;
  if (watched->isWindowType()) return watched == window_->windowHandle();
  const auto* widget = qobject_cast<const QWidget*>(watched);
  return widget != nullptr && widget->window() == window_;
}

bool WaitingInput::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Shortcut) return HotKey(watched, *static_cast<QShortcutEvent*>(event));
  const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
  // Only the window system's input: what is handed over comes from here.
  if ((!key && !IsClick(type)) || !event->spontaneous() || window_ == nullptr) return false;
  const bool ours = ForTheWindow(watched);
  // Input comes after what waits, whatever window it is for.
  if (waiting_.empty() && !(ours && held_())) {
    if (IsClick(type) && ours && watched->isWindowType()) return !ClickGoesOn(*static_cast<QMouseEvent*>(event), false);
    return false;
  }
  if (type == QEvent::ShortcutOverride) {
    // No shortcut is taken meanwhile: the key comes to its window as a
    // press, which waits, and the handing over asks for the shortcut.
    event->accept();
    return true;
  }
  // As it reaches the window, before any control.
  if (!watched->isWindowType()) return false;
  Held waiting;
  waiting.event.reset(static_cast<QInputEvent*>(event->clone()));
  waiting.window = static_cast<QWindow*>(watched);
  if (key) {
    waiting.typed_for = ours ? keys_control_() : QApplication::focusWidget();
  } else {
    const auto& click = *static_cast<QMouseEvent*>(event);
    waiting.at = click.position();
    waiting.scene_at = click.scenePosition();
    waiting.global_at = click.globalPosition();
  }
  waiting_.push_back(std::move(waiting));
  turn_->start();
  return true;
}

QWidget* WaitingInput::KeysGoTo() const {
  if (QWidget* popup = QApplication::activePopupWidget()) {
    QWidget* focus = popup->focusWidget();
    return focus != nullptr ? focus : popup;
  }
  // A dialog that has not given any control the keys yet takes none.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal->focusWidget();
  if (QWidget* focus = QApplication::focusWidget()) return focus;
  if (window_ == nullptr) return nullptr;
  QWidget* focus = window_->focusWidget();
  return focus != nullptr ? focus : window_.data();
}

bool WaitingInput::HotKey(QObject* watched, const QShortcutEvent& shortcut) {
  auto* button = qobject_cast<QAbstractButton*>(watched);
  // A letter two shown controls share only moves the focus: the toolkit's.
  if (button == nullptr || shortcut.isAmbiguous() || shortcut.key() != button->shortcut()) return false;
  if (handing_over_ == 0) {
    // Straight from the window system, whose keys typed with it still wait
    // to reach their window, which a dialog the press opens would block:
    // the press takes the next turn, and they wait behind it for what it
    // opens.
    Held press;
    press.hot_key = button;
    waiting_.push_back(std::move(press));
    turn_->start();
    return true;
  }
  Press(*button);
  return true;
}

void WaitingInput::Press(QAbstractButton& button) {
  const QPointer<QAbstractButton> pressed(&button);
  // A key pressed it: as after a Tab, the window shows which control has the
  // keys, so the control a panel it opens gives them to shows its frame.
  button.window()->setAttribute(Qt::WA_KeyboardFocusChange);
  Acting([&] {
    // As the toolkit's press does: a check box takes the focus.
    if (pressed->isCheckable() && (pressed->focusPolicy() & Qt::ClickFocus) != 0) pressed->setFocus();
    if (pressed != nullptr) pressed->click();
  });
}

namespace {

// The dialog or menu over the windows, if any.
QWidget* Over() {
  QWidget* over = QApplication::activePopupWidget();
  return over != nullptr ? over : QApplication::activeModalWidget();
}

}  // namespace

QWidget* WaitingInput::OpenedByInput() const {
  QWidget* modal = QApplication::activeModalWidget();
  if (handing_over_ == 0 || modal == nullptr || modal == over_handing_ || QApplication::activePopupWidget() != nullptr)
    return nullptr;
  return modal;
}

void WaitingInput::Acting(const std::function<void()>& act) {
  const QPointer<QWidget> enclosing = over_handing_;
  over_handing_ = Over();
  // A timer does not fire inside its own timeout: a dialog that input
  // handed over opens takes the input after it by a turn of its own.
  QTimer inside;
  inside.setInterval(10);
  connect(&inside, &QTimer::timeout, this, &WaitingInput::HandOver);
  if (handing_over_ > 0) inside.start();
  ++handing_over_;
  act();
  --handing_over_;
  over_handing_ = enclosing;
}

void WaitingInput::HandOver() {
  if (window_ == nullptr || waiting_.empty()) return;
  // A load that lets the window draw but takes no input meanwhile.
  if (Busy().UserInputHeld()) return;
  // Inside what input began: only a dialog or menu it opened takes the
  // input after it.
  if (handing_over_ > 0 && (Over() == nullptr || Over() == over_handing_)) return;
  // Else a dialog or menu over a window is the program's own doing.
  const bool opened_by_input = handing_over_ > 0;
  Acting([&] { HandOverWaiting(opened_by_input); });
  if (waiting_.empty()) turn_->stop();
}

void WaitingInput::HandOverWaiting(bool opened_by_input) {
  while (!waiting_.empty()) {
    Held& next = waiting_.front();
    if (next.event == nullptr) {
      // A hot key, in its turn as the key it is.
      if (held_()) break;
      const QPointer<QAbstractButton> button = next.hot_key;
      waiting_.pop_front();
      if (button != nullptr && button->isVisible() && button->isEnabled()) {
        Press(*button);
        FollowPress();
      }
      continue;
    }
    if (IsClick(next.event->type())) {
      const bool main = next.window != nullptr && next.window == window_->windowHandle();
      if (main && held_()) break;
      const Held click = std::move(next);
      waiting_.pop_front();
      if (click.window == nullptr) continue;
      // A dialog hidden meanwhile is no longer there to be clicked. A list
      // closed meanwhile passes the click on to what shows at its point: it
      // held the pointer, and the click was made on what lay under it.
      if (!click.window->isVisible() && click.window->type() != Qt::Popup) continue;
      const auto& made = static_cast<const QMouseEvent&>(*click.event);
      QMouseEvent mouse(made.type(), click.at, click.scene_at, click.global_at, made.button(), made.buttons(),
                        made.modifiers(), made.pointingDevice());
      mouse.setTimestamp(made.timestamp());
      if (main && !ClickGoesOn(mouse, true)) continue;
      // The window finds the control at its point, as for a click made now.
      QCoreApplication::sendEvent(click.window, &mouse);
      continue;
    }
    QWidget* target = KeysGoTo();
    if (target == nullptr || (held_() && target->window() == window_)) break;
    const Held key = std::move(next);
    waiting_.pop_front();
    // Typed for a control that has gone meanwhile: for no other.
    if (key.typed_for == nullptr || !key.typed_for->isVisible()) continue;
    // Typed for one window: for no dialog or menu the program opened over
    // it meanwhile.
    if (!opened_by_input && key.window != target->window()->windowHandle()) continue;
    // Not the window system's: the toolkit looks for a shortcut first, as
    // for a key typed now.
    const QPointer<QWidget> window = target->window();
    const QWidget* keys_before = window->focusWidget();
    QCoreApplication::sendEvent(target, key.event.get());
    // A key that moved the keys in a dialog the window manager has yet to
    // make active: once it is, it shows where they are, as it does for keys
    // typed there (the toolkit marks only an active window so).
    if (window != nullptr && !window->isActiveWindow() && window->focusWidget() != keys_before)
      window->setAttribute(Qt::WA_KeyboardFocusChange);
  }
}

void WaitingInput::FollowPress() {
  if (window_ == nullptr) return;
  for (Held& held : waiting_) {
    if (held.event == nullptr) break;
    const QEvent::Type type = held.event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && held.window == window_->windowHandle())
      held.typed_for = keys_control_();
  }
}

void WaitingInput::NoteWhereControlsLie(const std::vector<const QWidget*>& rebuilt) {
  if (window_ == nullptr || !controls_back_) return;
  lying_ = std::make_unique<Lying>(NoteLying(*window_, *window_, rebuilt));
  controls_back_ = false;
  noted_at_ = PointerMoves().Now();
}

void WaitingInput::ControlsBack() {
  if (controls_back_) return;
  controls_back_ = true;
  back_at_ = PointerMoves().Now();
}

WaitingInput::Lying WaitingInput::NoteLying(QWidget& window, QWidget& control,
                                            const std::vector<const QWidget*>& rebuilt) {
  Lying lying{&control, QRect(control.mapTo(&window, QPoint(0, 0)), control.size()), ScrolledTo(control),
              std::find(rebuilt.begin(), rebuilt.end(), &control) != rebuilt.end(), {}};
  // As the window finds the control under a click: the shown ones that take
  // clicks, the top one last.
  for (QObject* child : control.children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget == nullptr || widget->isWindow() || widget->isHidden() ||
        widget->testAttribute(Qt::WA_TransparentForMouseEvents))
      continue;
    lying.inside.push_back(NoteLying(window, *widget, rebuilt));
  }
  return lying;
}

bool WaitingInput::LiesAsBefore(QPoint at) const {
  std::vector<const Lying*> path{lying_.get()};
  for (;;) {
    const std::vector<Lying>& inside = path.back()->inside;
    const auto top =
        std::find_if(inside.rbegin(), inside.rend(), [&](const Lying& lying) { return lying.place.contains(at); });
    if (top == inside.rend()) break;
    path.push_back(&*top);
  }
  const Lying& then = *path.back();
  if (!window_->rect().contains(at)) return false;
  QWidget* now = window_->childAt(at);
  if (now == nullptr) now = window_;
  if (then.control != now) return false;
  // At the same place in the window, showing the same rows (a list grown
  // or shrunk by the layout shows its rows where they were), and not built
  // anew.
  if (now->mapTo(window_, QPoint(0, 0)) != then.place.topLeft()) return false;
  return std::all_of(path.begin(), path.end(), [](const Lying* lying) {
    return lying->control != nullptr && !lying->rebuilt && ScrolledTo(*lying->control) == lying->scrolled;
  });
}

bool WaitingInput::ClickGoesOn(const QMouseEvent& click, bool held) {
  const auto button = static_cast<unsigned>(click.button());
  switch (click.type()) {
    case QEvent::MouseButtonRelease:
      if ((dropped_buttons_ & button) == 0) return true;
      dropped_buttons_ &= ~button;
      return false;
    case QEvent::MouseButtonDblClick:
      return (dropped_buttons_ & button) == 0;
    default:
      break;
  }
  // Made while the controls were away (held, or reaching the program only
  // after they came back): judged by what lay there before.
  const auto made = static_cast<std::uint32_t>(click.timestamp());
  const bool while_away = held || !controls_back_ ||
                          (static_cast<std::int32_t>(made - noted_at_) >= 0 &&
                           static_cast<std::int32_t>(made - back_at_) < 0);
  const bool goes = !while_away || lying_ == nullptr || LiesAsBefore(click.position().toPoint());
  if (goes) {
    dropped_buttons_ &= ~button;
  } else {
    dropped_buttons_ |= button;
  }
  return goes;
}
