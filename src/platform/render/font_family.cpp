#include "platform/render/font_family.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

#include <mutex>

#include "drawing/drawing_surface.h"
#include "platform/render/qt_text.h"

namespace {

// Asking the font database whether a family exists costs far more than the
// text measure that needs the answer, and every measure of a printed page
// asks; so each face is resolved once, until the installed fonts change.
struct ResolvedFamilies {
  std::mutex Lock;
  QHash<QString, QString> Families;
  bool Watching = false;
};

ResolvedFamilies& Resolved() {
  static ResolvedFamilies resolved;
  return resolved;
}

QString LookUpFontFamily(const QString& name) {
  if (QFontDatabase::hasFamily(name)) return name;
  if (name.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0 &&
      QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
    return QStringLiteral("Liberation Sans");
  if (name.compare(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive) == 0) return QGuiApplication::font().family();
  return {};
}

// Fonts added or removed by anyone (the symbol fonts, the system) change the
// answers; the application says so once it exists.
void WatchFontChanges(ResolvedFamilies& resolved) {
  if (resolved.Watching) return;
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (app == nullptr) return;
  QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [] { ForgetResolvedFontFamilies(); });
  resolved.Watching = true;
}

}  // namespace

QString ResolveFontFamily(const std::string& face) {
  const QString name = ToQString(face);
  if (name.isEmpty()) return {};
  ResolvedFamilies& resolved = Resolved();
  {
    std::lock_guard<std::mutex> hold(resolved.Lock);
    WatchFontChanges(resolved);
    const auto known = resolved.Families.constFind(name);
    if (known != resolved.Families.constEnd()) return known.value();
  }
  const QString family = LookUpFontFamily(name);
  std::lock_guard<std::mutex> hold(resolved.Lock);
  resolved.Families.insert(name, family);
  return family;
}

void ForgetResolvedFontFamilies() {
  ResolvedFamilies& resolved = Resolved();
  std::lock_guard<std::mutex> hold(resolved.Lock);
  resolved.Families.clear();
}

QFont SurfaceFont(const SurfaceState& state) {
  QFont font(ResolveFontFamily(state.FontName));
  font.setPointSizeF(state.FontSize > 0 ? state.FontSize : 1);
  font.setUnderline(state.FontUnderline);
  font.setBold(state.FontBold);
  if (state.NoFontMerging) font.setStyleStrategy(QFont::NoFontMerging);
  return font;
}
