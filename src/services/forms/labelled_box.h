#pragma once
// A panel's check box whose caption is a label of its own (the label takes
// the clicks and shows the focus cue), and the place tables of the panels'
// labels.
#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>

#include "platform/widgets/control_properties.h"
#include "services/forms/control_helpers.h"
#include "services/forms/twips_geometry.h"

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

// Makes the label of a place table as element place.index of the control
// array `array` (its caption the English default, its Tag the text key).
inline QLabel* NewPlacedLabel(QWidget& panel, const char* array, const LabelPlace& place, float height) {
  auto* label = new QLabel(QString::fromUtf8(place.caption), &panel);
  label->setObjectName(IndexedName(array, place.index));
  SetControlTag(*label, place.tag);
  SetTwipsGeometry(*label, place.left, place.top, place.width, height);
  LetClicksThrough(*label);
  return label;
}
