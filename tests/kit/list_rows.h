#pragma once
// What a list shows of its rows, as a user sees it: the last row it shows
// whole, and whether its highlight and its current row are one.
#include <gtest/gtest.h>

#include <QListWidget>
#include <string>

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
