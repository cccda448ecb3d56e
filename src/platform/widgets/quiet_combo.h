#pragma once
// Filling and selecting a panel's combo box from code without running its
// handlers: the panels set their lists while the user's choices are loaded.
#include <QComboBox>
#include <QSignalBlocker>
#include <string>
#include <vector>

#include "platform/render/qt_text.h"

// Replaces the entries and leaves none selected.
inline void FillComboQuietly(QComboBox& combo, const std::vector<std::string>& texts) {
  const QSignalBlocker quiet(combo);
  combo.clear();
  for (const std::string& text : texts) combo.addItem(ToQString(text));
  combo.setCurrentIndex(-1);
}

inline void SelectComboQuietly(QComboBox& combo, int index) {
  const QSignalBlocker quiet(combo);
  combo.setCurrentIndex(index);
}
