#pragma once
// Where a window's keys belong while something takes them from their
// control: a run dims it, a layout hides it. A dimmed or hidden control
// takes no key, and the toolkit would hand the keys on to the next control
// of the chain, where a Space could press a button the user never chose or
// a Down change the drive. Meanwhile the window itself holds them (a window
// that has none when it is activated again, after a question say, would
// give them to the first control of its chain); they go back once their
// control is shown and enabled again, unless the user has put them
// elsewhere meanwhile. A taking while the window holds them keeps the
// control noted: a layout during a run's dimming keeps the one the run took
// them from.
#include <QObject>
#include <QPointer>
#include <QWidget>

class KeysHome final : public QObject {
 public:
  explicit KeysHome(QWidget& window) : QObject(&window), window_(&window) {}

  // Takes the window's keys to the window when they are in `control` or in
  // a control inside it.
  void Take(QWidget& control);
  // While held (a run dims the controls), they stay with the window; a
  // release gives them back.
  void Hold(bool held);
  // Gives them back when nothing holds them and their control is shown and
  // enabled; else once it is.
  void GiveBack();
  // The control the keys belong to: the one they were taken from, else the
  // one that has them (the window itself when none has).
  QWidget* Control() const;
  // The control they were taken from, none when they are where they belong.
  QWidget* TakenFrom() const { return control_; }
  // That control has gone for good (a layout closed its panel): they stay
  // with the window.
  void Forget();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> control_;
  bool held_ = false;
};
