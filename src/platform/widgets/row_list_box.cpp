/*
 * Lets the list handle the press, then selects only the row current afterwards.
 */
#include "platform/widgets/row_list_box.h"

#include <QItemSelectionModel>

void RowListBox::mousePressEvent(QMouseEvent* event) {
  QListWidget::mousePressEvent(event);
  const QModelIndex current = currentIndex();
  // With no current row, the selection stays as the press left it.
  if (current.isValid() && selectionModel() != nullptr)
    selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
}
