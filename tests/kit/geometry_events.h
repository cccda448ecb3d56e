#pragma once
// Counts the moves and resizes a widget has had as their events reach it,
// so that a test judges a change once the widget has had it, not after a
// time taken as long enough. `on_move`, when given, runs at each move.
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <functional>
#include <utility>

class GeometryEvents final : public QObject {
 public:
  explicit GeometryEvents(QWidget& widget, std::function<void()> on_move = {}) : on_move_(std::move(on_move)) {
    widget.installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Move) {
      ++moves;
      if (on_move_) on_move_();
    }
    if (event->type() == QEvent::Resize) ++resizes;
    return false;
  }

  int moves = 0;
  int resizes = 0;

 private:
  std::function<void()> on_move_;
};
