#pragma once
// The boundary between the core's colours (red in the low byte) and Qt's.
#include <QColor>

#include "model/color.h"

inline QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
inline Color FromQColor(const QColor& c) { return MakeColor(c.red(), c.green(), c.blue()); }
