#pragma once
// The list of pattern files of the browser; the skin takes away its frame.
#include <QListWidget>

class FileListBox : public QListWidget {
 public:
  using QListWidget::QListWidget;
};
