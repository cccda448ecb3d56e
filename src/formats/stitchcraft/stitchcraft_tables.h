#pragma once
// StitchCraft's numbering of fabrics and threads: a fabric kind and maker
// byte, and per colour a brand byte and a product (thread line) byte. The
// reader turns them into the texts and ids of the pattern model here; the
// writer stores CraftBrandId and CraftProductId back as they stand.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/stitch_records.h"

// A product byte of a brand with its line description and, where the
// product differs from its brand, its own brand code or id.
struct StitchCraftProductRow {
  std::uint8_t Product = 0;
  std::string_view Line;
  std::string_view Code;   // empty: the brand's
  std::int16_t Id = -1;    // -1: the brand's
};

// A brand byte. An empty code or an id of -1 means "by product": only the
// products give them. A brand with AnyProduct gives AnyLine to every
// product byte it does not list.
struct StitchCraftBrandRow {
  std::uint8_t Brand = 0;
  std::string_view Code;
  std::int16_t Id = -1;
  std::string_view Name;
  std::span<const StitchCraftProductRow> Products;
  bool AnyProduct = false;
  std::string_view AnyLine;
  // The "any" line is the language text for an unlisted brand.
  bool AnyLineIsUnknownText = false;
};

// Every brand byte StitchCraft lists, ascending.
std::span<const StitchCraftBrandRow> StitchCraftBrands();
// The row of a brand byte, nullptr for a byte not listed.
const StitchCraftBrandRow* FindStitchCraftBrand(std::uint8_t brand);

// The maker and the kind of a fabric, "Zweigart Aida"; an unlisted maker is
// the language text for an unlisted maker or brand, an unlisted kind
// "Unknown Type".
std::string StitchCraftFabricText(int kind, int maker);

// Names the thread of an entry from the floss table of its brand and
// product bytes (correcting a few numbers on the way); an entry still
// without a name gets "No Description".
void StitchCraftFlossName(PaletteEntry& entry);

// Sets the brand code, brand name, line description and Pattern Maker id
// from the brand and product bytes, fills the defaults and turns the stored
// symbol word (already in SymbolCode) into a character code.
void StitchCraftBrandTable(PaletteEntry& entry);

// A stored symbol word as a character code in 33..255. Computed in 32 bits:
// words from 0x8000 up are far below the base and give 33.
std::int16_t StitchCraftSymbolCode(std::int16_t stored);
