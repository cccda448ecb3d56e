/*
 * Adds the symbol fonts to Qt's font database and keeps their ids, which are needed to withdraw
 * them. Both directions end by forgetting the resolved families, since a face name may resolve
 * differently afterwards.
 */
#include "platform/render/symbol_fonts.h"

#include <QFontDatabase>

#include "base/path_helpers.h"
#include "model/main_state.h"
#include "platform/render/font_family.h"
#include "platform/render/qt_text.h"

namespace {

std::vector<int>& FontIds() {
  static std::vector<int> ids;
  return ids;
}

}  // namespace

void RegisterSymbolFonts(bool add) {
  std::vector<int>& ids = FontIds();
  if (!add) {
    for (int id : ids) QFontDatabase::removeApplicationFont(id);
    ids.clear();
    ForgetResolvedFontFamilies();
    return;
  }
  const std::string folder = AddBackslash(MainState().FlossFolder);
  for (std::string_view file : kSymbolFontFiles) {
    const int id = QFontDatabase::addApplicationFont(ToQString(folder + std::string(file)));
    // Qt returns -1 for a file it cannot load.
    if (id >= 0) ids.push_back(id);
  }
  ForgetResolvedFontFamilies();
}

const std::vector<int>& RegisteredSymbolFontIds() { return FontIds(); }
