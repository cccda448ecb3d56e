#pragma once
// The list of pattern files of the browser; the skin takes away its frame.
// A file name is bytes: a row shows it as UTF-8 (a name that is not UTF-8
// with replacement marks) and keeps its bytes, so every file listed opens.
#include "platform/widgets/row_list_box.h"
#include <string>
#include <vector>

class FileListBox : public RowListBox {
 public:
  using RowListBox::RowListBox;

  // The rows become the names, in their order.
  void SetNames(const std::vector<std::string>& names);
  // The name of a row as the folder holds it (the text of a row added as
  // text only); "" outside the rows.
  std::string Name(int row) const;
  // True while Return or Enter activates the current row, so that the
  // handler of itemActivated tells the key from a double click.
  bool ActivatingByKey() const { return activating_by_key_; }

 protected:
  // Return and Enter open the current row (itemActivated) and end there:
  // the window's default button never takes the same key.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool activating_by_key_ = false;
};
