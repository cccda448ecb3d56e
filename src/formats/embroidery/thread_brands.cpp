/*
 * Fills the brand and symbol fields of a palette entry. A brand code is looked up in the shared
 * floss tables, and a code without a record falls back to the custom brand, so the brand fields
 * are set either way.
 */
#include "formats/embroidery/thread_brands.h"

#include <algorithm>

#include "model/floss_tables.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

bool SetThreadBrand(PaletteEntry& entry, const std::string& code) {
  FlossTableState& tables = FlossTables();
  const int record = FindInSortedTable(kFlossBrandKind, code, 1, tables.FlossBrandCount());
  // Records count from 1, which leaves 0 free to mean that the code was not found.
  if (record == 0) {
    SetCustomThreadBrand(entry);
    return false;
  }
  const FlossBrand& brand = tables.FlossBrands[record];
  entry.BrandCode[0] = code;
  entry.BrandName[0] = brand.ShortName;
  entry.LineDescription[0] = brand.Description;
  entry.MakerBrandId = brand.MakerBrandId;
  entry.CraftProductId = brand.CraftProductId;
  entry.CraftBrandId = brand.CraftBrandId;
  return true;
}

void SetCustomThreadBrand(PaletteEntry& entry) {
  entry.BrandCode[0] = "CUS";
  entry.BrandName[0] = GetText(text_key::kUnknownBrand);
  entry.LineDescription[0] = entry.BrandName[0];
  entry.MakerBrandId = 253;
  entry.CraftProductId = 254;
  entry.CraftBrandId = 254;
}

void SetThreadSymbol(PaletteEntry& entry, int index) {
  entry.SymbolFont = "Arial";
  // Entry 1 gets code 33; from entry 223 on, the code stays at 255.
  entry.SymbolCode = static_cast<std::int16_t>(std::min(index + 32, 255));
}
