#include "platform/render/font_family.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include "drawing/drawing_surface.h"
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

QFont SurfaceFont(const SurfaceState& state) {
  QFont font(ResolveFontFamily(state.FontName));
  font.setPointSizeF(state.FontSize > 0 ? state.FontSize : 1);
  font.setUnderline(state.FontUnderline);
  font.setBold(state.FontBold);
  if (state.NoFontMerging) font.setStyleStrategy(QFont::NoFontMerging);
  return font;
}
