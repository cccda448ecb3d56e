#pragma once
// The boundary between the core's UTF-8 texts and Qt's strings.
#include <QString>
#include <string>

inline QString ToQString(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
inline std::string FromQString(const QString& text) { return text.toStdString(); }
