#pragma once
// The user's keys and clicks for a window while something holds it (its
// layout after a change of its size hides its controls, and a hidden
// control takes neither) wait, in the order made, and are handed over once
// the window is free: the user's input is all handled, after what held the
// window, as input made during a load waits in the window system's queue.
//
// Each key goes, in its turn, to what has the keys then: a dialog or menu
// an earlier key opened takes the keys after it, in order. A key typed for
// a control that has gone meanwhile (a layout closed its panel) is given to
// no other control, nor one typed for the window to a dialog the program
// opened over it meanwhile.
//
// A button's Alt letter presses it as its key comes, in every window (the
// toolkit's own press comes a moment later, after the keys typed next had
// gone to the control behind); the keys after it go on inside what it
// opened, also those the X server gives the window under it before the
// dialog has its focus (x11_key_hold.h).
//
// A click is judged by where it was made and what lay there: made while the
// controls were away (held, or stamped between their hiding and their
// return by the window system and reaching the program after it), it goes
// where it was made in the window only when the control that lay at its
// point before the layout lies there still, at the same place and showing
// the same rows; otherwise it presses nothing, nor does its release. A click
// made in a dialog hidden before its turn presses nothing either (one a
// closed list held goes on to what shows at its point).
#include <QInputEvent>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QAbstractButton>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QMouseEvent;
class QShortcutEvent;
class QTimer;
class X11KeyHold;

class WaitingInput final : public QObject {
 public:
  // Watches the application's input for `window` while it lives. `held`
  // says whether the window is held; `keys_control` which control the
  // window's keys belong to (the one a run or a layout took them from).
  WaitingInput(QWidget& window, std::function<bool()> held, std::function<QWidget*()> keys_control);

  // Hands the waiting input over, in order, as far as the window is free:
  // each key to what has the keys, each click to the window it was made in.
  // Inside a dialog or menu that input handed over opened, the input after
  // it goes on there; inside anything else it waits (no input is acted on
  // mid-load).
  void HandOver();

  // Keys and clicks waiting (presses and releases each).
  std::size_t Waiting() const { return waiting_.size(); }

  // The window's controls are about to be hidden for a layout: notes where
  // each lies, what a click made before they are back lands on. `rebuilt`
  // are those the layout builds anew (a click made on them presses nothing).
  void NoteWhereControlsLie(const std::vector<const QWidget*>& rebuilt);
  // The controls are back: a click made from now on is the user's own.
  void ControlsBack();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Held {
    std::unique_ptr<QInputEvent> event;
    QPointer<QWindow> window;     // the window it reached
    QPointer<QWidget> typed_for;  // a key: the control that had the keys
    // A hot key taken from the window system: the button it presses (no event).
    QPointer<QAbstractButton> hot_key;
    // A click: where it was made. The toolkit keeps one point for the
    // mouse, which the events after it move on, and its copy shares it.
    QPointF at;
    QPointF scene_at;
    QPointF global_at;
  };
  // A control as it lay before the layout, with those over it.
  struct Lying {
    QPointer<QWidget> control;
    QRect place;  // in the window
    QPoint scrolled;
    bool rebuilt = false;
    std::vector<Lying> inside;  // in stacking order, the top one last
  };

  bool ForTheWindow(const QObject* watched) const;
  // The dialog input opened (a hot key, or input handed over) that has not
  // had the keys yet, if any.
  QWidget* OpenedByInput() const;
  // A button's Alt letter: the button is pressed in its turn (at once while
  // input is handed over), and what it opens takes the keys after it.
  bool HotKey(QObject* watched, const QShortcutEvent& shortcut);
  void Press(QAbstractButton& button);
  // The window's keys typed after a hot key, up to the next, were typed for
  // what its press left with the keys (a panel it opened over the control
  // that had them), as keys typed once it acted are.
  void FollowPress();
  // Runs what input began: inside it, input goes on only in a dialog or
  // menu opened since.
  void Acting(const std::function<void()>& act);
  // Hands over what waits; a key typed for one window goes to a dialog or
  // menu over it only when `opened_by_input`.
  void HandOverWaiting(bool opened_by_input);
  // Where the next key goes: none while a dialog has no control with the
  // keys yet.
  QWidget* KeysGoTo() const;
  // Whether a click of the window may go on: one held, or made while the
  // controls were away, only when what lay at its point lies there still.
  bool ClickGoesOn(const QMouseEvent& click, bool held);
  // Whether what lay at the point of the window lies there still.
  bool LiesAsBefore(QPoint at) const;
  static Lying NoteLying(QWidget& window, QWidget& control, const std::vector<const QWidget*>& rebuilt);

  QPointer<QWidget> window_;
  std::function<bool()> held_;
  std::function<QWidget*()> keys_control_;
  std::deque<Held> waiting_;
  // Turns while input waits: the handing over goes on whatever else runs.
  QTimer* turn_ = nullptr;
  // The keys the X server gives the window under such a dialog.
  X11KeyHold* x11_keys_ = nullptr;
  // The dialog or menu over the windows when the handing over under way
  // began: a nested one goes on only inside one opened since.
  QPointer<QWidget> over_handing_;
  int handing_over_ = 0;
  // Where the controls lay before the last layout, when that was noted and
  // when they came back (in the input events' clock).
  std::unique_ptr<Lying> lying_;
  bool controls_back_ = true;
  std::uint32_t noted_at_ = 0;
  std::uint32_t back_at_ = 0;
  // The buttons whose press pressed nothing: their double-click and release
  // do not either.
  unsigned dropped_buttons_ = 0;
};
