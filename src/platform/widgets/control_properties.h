#pragma once
// The properties every control of a form may carry besides Qt's own: its Tag
// (the caption key and the "*" and "+" marks, see services/control_tags.h)
// and its help context. Both are dynamic properties, so that any widget or
// action carries them.
#include <QObject>
#include <QString>
#include <QWidget>
#include <QVariant>
#include <string>

#include "platform/render/qt_text.h"

inline constexpr const char* kTagProperty = "Tag";
inline constexpr const char* kHelpContextProperty = "HelpContextID";

inline std::string ControlTag(const QObject& control) {
  return FromQString(control.property(kTagProperty).toString());
}
inline void SetControlTag(QObject& control, const std::string& tag) {
  control.setProperty(kTagProperty, ToQString(tag));
}
inline int HelpContextId(const QObject& control) { return control.property(kHelpContextProperty).toInt(); }
inline void SetHelpContextId(QObject& control, int context) { control.setProperty(kHelpContextProperty, context); }

// The name of element `index` of a control array, as "cD4Opt(2)".
inline QString IndexedName(const char* name, int index) {
  return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// A new control of a form with its name and Tag, as the forms' tables give
// them.
template <class T>
T* NewControl(QWidget* parent, const char* name, const char* tag = "") {
  auto* control = new T(parent);
  control->setObjectName(QString::fromLatin1(name));
  SetControlTag(*control, tag);
  return control;
}
