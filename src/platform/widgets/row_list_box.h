#pragma once
// A list of single choices whose highlighted row is always its current row.
// A mouse press makes the pressed row current first, which runs the
// program's handler at once, and selects by the pointer's place only after
// that; a handler that scrolls the list (to keep a row beyond the choice in
// view) would leave the highlight on the row that scrolled under the pointer
// while the program acts on the pressed one. Here the current row wins.
#include <QListWidget>

class RowListBox : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};
