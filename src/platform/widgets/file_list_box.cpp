/*
 * Fills the rows with file names, each row holding the text shown and, under Qt::UserRole, the
 * bytes it came from, and flags the time in which Return or Enter is handled.
 */
#include "platform/widgets/file_list_box.h"

#include <QKeyEvent>

#include "platform/render/qt_text.h"

void FileListBox::SetNames(const std::vector<std::string>& names) {
  clear();
  for (const std::string& name : names) {
    auto* item = new QListWidgetItem(ToQString(name), this);
    item->setData(Qt::UserRole, ToQBytes(name));
  }
}

std::string FileListBox::Name(int row) const {
  const QListWidgetItem* entry = item(row);
  if (entry == nullptr) return "";
  const QVariant kept = entry->data(Qt::UserRole);
  if (!kept.isValid()) return FromQString(entry->text());
  return FromQBytes(kept.toByteArray());
}

void FileListBox::keyPressEvent(QKeyEvent* event) {
  const bool activation = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Set around the base call alone: a handler called directly from it sees true, a queued one
  // would see false.
  activating_by_key_ = activation;
  RowListBox::keyPressEvent(event);
  activating_by_key_ = false;
  if (activation) event->accept();
}
