#pragma once
// The list of pattern files of the browser; the skin takes away its frame.
#include "platform/widgets/row_list_box.h"

class FileListBox : public RowListBox {
 public:
  using RowListBox::RowListBox;
};
