#pragma once
// The geometric checks of a form or panel: every visible control lies
// wholly inside it, and no label lies over a button or a box (a label over
// a control takes the clicks meant for it). A test that only calls slots
// cannot see either fault.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

// The control's rectangle in the form's coordinates.
inline QRect RectIn(QWidget& form, const QWidget& control) {
  return QRect(control.mapTo(&form, QPoint(0, 0)), control.size());
}

// The named controls shown inside `form` (Qt's own inner widgets, named
// "qt_...", and unnamed helpers are left out). A narrow panel hides its
// wide part by its width: what starts right of its edge is not shown.
inline std::vector<QWidget*> ShownControls(QWidget& form) {
  std::vector<QWidget*> shown;
  for (QWidget* control : form.findChildren<QWidget*>()) {
    const QString name = control->objectName();
    if (name.isEmpty() || name.startsWith(QStringLiteral("qt_"))) continue;
    if (!control->isVisibleTo(&form)) continue;
    if (RectIn(form, *control).left() >= form.width()) continue;
    shown.push_back(control);
  }
  return shown;
}

inline std::string Described(const QWidget& control, const QRect& rect) {
  return control.objectName().toStdString() + " at (" + std::to_string(rect.x()) + ", " + std::to_string(rect.y()) +
         ") size " + std::to_string(rect.width()) + " x " + std::to_string(rect.height());
}

// Checks every shown control lies inside the form and no shown label
// overlaps a shown button (push button, check box, option button) or combo
// box. `where` names the form and its state in the failures. `sliding`
// names controls that move inside a window of their own by design (an
// animation's strip of frames): only their window must lie inside. A form
// that shows no control at all fails: one that was never built, or whose
// controls all lie beyond its edge, has nothing that could overlap.
inline void ExpectControlsInsideAndUncovered(QWidget& form, const std::string& where,
                                             const std::vector<QString>& sliding = {}) {
  const QRect inside = form.rect();
  const std::vector<QWidget*> shown = ShownControls(form);
  EXPECT_FALSE(shown.empty()) << where << ": shows no named control";
  for (QWidget* control : shown) {
    if (std::find(sliding.begin(), sliding.end(), control->objectName()) != sliding.end()) continue;
    const QRect rect = RectIn(form, *control);
    EXPECT_TRUE(inside.contains(rect)) << where << ": " << Described(*control, rect) << " lies outside "
                                       << inside.width() << " x " << inside.height();
  }
  for (QWidget* label : shown) {
    if (qobject_cast<QLabel*>(label) == nullptr) continue;
    const QRect label_rect = RectIn(form, *label);
    for (QWidget* control : shown) {
      if (qobject_cast<QAbstractButton*>(control) == nullptr && qobject_cast<QComboBox*>(control) == nullptr)
        continue;
      const QRect control_rect = RectIn(form, *control);
      EXPECT_FALSE(label_rect.intersects(control_rect))
          << where << ": label " << Described(*label, label_rect) << " covers " << Described(*control, control_rect);
    }
  }
}
