#pragma once
// A panel's check box whose caption is a label of its own (the label takes
// the clicks and shows the focus cue), and the place tables of the panels'
// labels.
#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>

#include "services/forms/control_helpers.h"

// Ticks or clears the box without raising its handler.
inline void SetBoxCheckedQuietly(QCheckBox& box, bool checked) {
  const QSignalBlocker quiet(box);
  box.setChecked(checked);
}

// Enables the box and undims its label, or disables and dims both.
inline void EnableLabelledBox(QCheckBox& box, QLabel& label, bool enabled) {
  box.setEnabled(enabled);
  SetLabelEnabled(label, enabled);
}

// A label on a panel: its index in the control array, Tag, English caption
// and place in twips.
struct LabelPlace {
  int index;
  const char* tag;
  const char* caption;
  float left;
  float top;
  float width;
};
