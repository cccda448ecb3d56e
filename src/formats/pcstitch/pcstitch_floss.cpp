/*
 * Completes one thread of a palette entry in place: it looks up the brand, splits a combined
 * thread in two, then applies defaults and uniform DMC spellings. The default for an empty brand
 * comes after the lookup because it replaces the numbers set there.
 */
#include "formats/pcstitch/pcstitch_floss.h"

#include <string>

#include "model/floss_tables.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

namespace {

// Cuts the text at its first "/" and returns the part after it; false when
// there is none.
bool SplitAtSlash(std::string& text, std::string& after) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return false;
  after = text.substr(slash + 1);
  text.resize(slash);
  return true;
}

}  // namespace

void NormalizePCStitchFloss(PatternModel& pattern, int index, int thread) {
  PaletteEntry& e = pattern.Palette.at(static_cast<std::size_t>(index));
  const std::size_t t = thread == 2 ? 1 : 0;
  std::uint8_t& brand_number = t == 0 ? e.MakerBrandId : e.BlendMakerBrandId();

  FlossTableState& tables = FlossTables();
  // The search starts at 1, which leaves 0 free to mean not found.
  const int brand = FindInSortedTable(kFlossBrandKind, e.BrandCode[t], 1, tables.FlossBrandCount());
  if (brand != 0) {
    const FlossBrand& record = tables.FlossBrands[brand];
    brand_number = record.MakerBrandId;
    // These two belong to the entry, not to a thread, so the later call wins; calling for thread 2
    // first leaves the values of thread 1.
    e.CraftProductId = record.CraftProductId;
    e.CraftBrandId = record.CraftBrandId;
    e.LineDescription[t] = record.Description;
  } else {
    brand_number = 253;
    e.CraftProductId = 254;
    e.CraftBrandId = 254;
    e.LineDescription[t] = GetText(text_key::kUnknownBrand);
  }

  // A blend written as two numbers or names joined by "/".
  std::string after;
  bool split = false;
  // With thread 1, "310/321" leaves 310 here and puts 321 in the second thread.
  if (SplitAtSlash(e.FlossNumber[t], after) && t == 0) {
    e.FlossNumber[1] = after;
    split = true;
  }
  if (SplitAtSlash(e.FlossName[t], after) && t == 0) {
    e.FlossName[1] = after;
    split = true;
  }
  // A slash in either text is enough; the second thread then takes the colour of the first.
  if (split) {
    e.BrandCode[1] = "CUS";
    e.LineDescription[1] = GetText(text_key::kUnknownBrand);
    e.Rgb[1] = e.Rgb[0];
  }

  if (t == 0 && e.BrandCode[0].empty()) {
    e.BrandCode[0] = "DMC";
    e.FlossNumber[0] = "310";
    e.FlossName[0] = "Black";
    e.MakerBrandId = 0;
    e.CraftProductId = 1;
    e.CraftBrandId = 1;
    e.LineDescription[0] = "DMC Stranded Cotton";
  }

  if (e.BrandCode[t] == "DMC") {
    std::string& number = e.FlossNumber[t];
    if (number == "White" || number == "0" || number == "000" || number.empty()) {
      number = "Blanc";
      e.FlossName[t] = "White";
    } else if (number == "1") {
      number = "Ecru";
      e.FlossName[t] = "Ecru";
    } else if (number == "5200") {
      number = "B5200";
    }
  }

  // Code 5 becomes 37. Results lie in 33..63, outside the tested range, so the second call for a
  // blend does not shift again.
  if (e.SymbolCode >= 1 && e.SymbolCode <= 31) e.SymbolCode = static_cast<std::int16_t>(e.SymbolCode + 32);
}
