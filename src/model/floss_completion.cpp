/*
 * Fills in a palette entry from the loaded floss tables. CompleteFlossEntry first settles the
 * brand details, then lets NameThread look up each thread's name by its brand code. A lookup can
 * move a thread to a sister brand, and the brand details are then filled a second time.
 */
#include "model/floss_completion.h"

#include <string>

#include "base/value_helpers.h"
#include "model/floss_tables.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

namespace {

// The name of a number in one brand colour table; false (name untouched)
// when the number is not there.
bool NameInTable(int kind, int table, const std::string& number, std::string& name) {
  FlossTableState& tables = FlossTables();
  // The search gives a record number counted from 1, so 0 is free to mean not found.
  const int k = FindInSortedTable(kind, number, 1, tables.FlossTableCounts(table));
  if (k == 0) return false;
  name = tables.BrandTables[static_cast<std::size_t>(table)][k].FlossName;
  return true;
}

// Names one thread by its brand code; true when the brand code changed.
bool NameThread(std::string& brand_code, std::string& number, std::string& name) {
  FlossTableState& tables = FlossTables();
  bool brand_changed = false;
  if (brand_code == "ANC") {
    // The second table is searched only when the first lacks the number; a find there moves the
    // thread to brand ANW.
    if (!NameInTable(kAnchorKind, kAnchorTable, number, name) &&
        NameInTable(kAnchorAltKind, kAnchorAltTable, number, name)) {
      brand_code = "ANW";
      brand_changed = true;
    }
  } else if (brand_code == "APP") {
    NameInTable(kAppletonKind, kAppletonTable, number, name);
  } else if (brand_code == "DMC") {
    const int k = FindInSortedTable(kDmcNumberKind, number, 1, tables.DmcFlossCount());
    if (k != 0) {
      name = number == "Blanc" ? "White" : tables.DmcFlossNames.at(k);
    } else if (!number.empty() &&
               NameInTable(kDmcLightEffectsKind, kDmcLightEffectsTable, number.substr(1), name)) {
      brand_code = "DML";
      brand_changed = true;
    }
    // Renamed only after the lookup, which needs the "0" behind the letter.
    if (number == "L0") number = "LEcru";
  } else if (brand_code == "MAD") {
    NameInTable(kMadeiraKind, kMadeiraTable, number, name);
  } else if (brand_code == "RAJ") {
    NameInTable(kRajmahalKind, kRajmahalTable, number == "Ecru" ? "0" : number, name);
  }
  // A failed lookup leaves an existing name alone; only an empty one gets this text.
  if (name.empty()) name = "No Description";
  return brand_changed;
}

}  // namespace

void CompleteFlossEntry(PatternModel& pattern, int index, bool brand_only) {
  PaletteEntry& e = pattern.Palette.at(static_cast<std::size_t>(index));
  FlossTableState& tables = FlossTables();
  const int brand = FindInSortedTable(kFlossBrandKind, e.BrandCode[0], 1, tables.FlossBrandCount());
  if (brand != 0) {
    const FlossBrand& b = tables.FlossBrands[brand];
    e.MakerBrandId = b.MakerBrandId;
    e.CraftProductId = b.CraftProductId;
    e.CraftBrandId = b.CraftBrandId;
    e.LineDescription[0] = b.Description;
    e.BrandName[0] = b.ShortName;
  } else {
    // With this code NameThread finds no table to search, so the first thread keeps the name it
    // has or gets "No Description".
    e.BrandCode[0] = "CUS";
    e.MakerBrandId = 253;
    e.CraftProductId = 254;
    e.CraftBrandId = 254;
    e.LineDescription[0] = GetText(text_key::kUnknownBrand);
    e.BrandName[0] = "Unknown";
  }
  if (e.BrandCode[1] == e.BrandCode[0]) e.LineDescription[1] = e.LineDescription[0];
  if (brand_only) return;

  // Must come before the naming: keys are compared with case, and the table holds "Blanc" and
  // "Ecru".
  e.FlossNumber[0] = ToTitleCase(e.FlossNumber[0]);
  e.SymbolFont = "Arial";
  bool brand_changed = NameThread(e.BrandCode[0], e.FlossNumber[0], e.FlossName[0]);
  // The |= operator does not short-circuit, so the second thread is named even when the first
  // changed its brand.
  if (e.HasBlend()) brand_changed |= NameThread(e.BrandCode[1], e.FlossNumber[1], e.FlossName[1]);
  // The brand-only call returns before the naming, so this goes one level deep.
  if (brand_changed) CompleteFlossEntry(pattern, index, true);
}
