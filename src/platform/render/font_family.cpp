#include "platform/render/font_family.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include "platform/render/qt_text.h"

QString ResolveFontFamily(const std::string& face) {
  const QString name = ToQString(face);
  if (name.isEmpty()) return {};
  if (QFontDatabase::hasFamily(name)) return name;
  if (name.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0 &&
      QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
    return QStringLiteral("Liberation Sans");
  if (name.compare(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive) == 0) return QGuiApplication::font().family();
  return {};
}
