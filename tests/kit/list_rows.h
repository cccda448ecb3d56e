#pragma once
// What a list shows of its rows, as a user sees it: their texts, the row of
// a folder list that stands for a folder, the last row it shows whole, and
// whether its highlight and its current row are one.
#include <gtest/gtest.h>

#include <QListWidget>
#include <string>
#include <vector>

#include "platform/render/qt_text.h"
#include "platform/widgets/browser_lists.h"

// The texts of the rows, in their order.
inline std::vector<std::string> RowTexts(const QListWidget& list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list.count(); ++i) rows.push_back(FromQString(list.item(i)->text()));
  return rows;
}

// The row of a folder list that stands for the folder; nullptr when it
// lists none.
inline QListWidgetItem* FolderListRow(const QListWidget& list, const std::string& folder) {
  for (int row = 0; row < list.count(); ++row) {
    if (FolderListBox::RowFolder(*list.item(row)) == folder) return list.item(row);
  }
  return nullptr;
}

// The row the list shows whole at its foot; -1 when it shows none whole.
inline int LastWholeRow(const QListWidget& list) {
  int last = -1;
  for (int row = 0; row < list.count(); ++row) {
    if (list.viewport()->rect().contains(list.visualItemRect(list.item(row)))) last = row;
  }
  return last;
}

// The list's current row is `row` and it is the one row highlighted.
inline void ExpectHighlightedRow(const QListWidget& list, int row, const std::string& where) {
  EXPECT_EQ(list.currentRow(), row) << where << ": " << list.objectName().toStdString();
  const QList<QListWidgetItem*> selected = list.selectedItems();
  ASSERT_EQ(selected.size(), 1) << where << ": " << list.objectName().toStdString();
  EXPECT_EQ(list.row(selected.front()), row) << where << ": " << list.objectName().toStdString() << " highlights "
                                             << selected.front()->text().toStdString();
}
