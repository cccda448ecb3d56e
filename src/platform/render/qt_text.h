#pragma once
// The boundary between the core's UTF-8 texts and Qt's strings.
#include <QByteArray>
#include <QString>
#include <string>

inline QString ToQString(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
inline std::string FromQString(const QString& text) { return text.toStdString(); }

// A file or folder name kept as its bytes, which need not be UTF-8: a list
// row keeps the name it shows this way, so the file it stands for opens.
inline QByteArray ToQBytes(const std::string& bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
inline std::string FromQBytes(const QByteArray& bytes) {
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
