#pragma once
// Brand fields of the threads that machine-embroidery readers name by a
// brand code of their own ("BRP", "JAN", "MAR" ...).
#include <string>

#include "model/stitch_records.h"

// Sets BrandCode and, from the brand list's record of the code, BrandName,
// LineDescription and the three brand numbers. A code the list lacks makes
// the thread a custom one (SetCustomThreadBrand), so that a brand list
// without it never makes a design unreadable. True when the code is listed.
bool SetThreadBrand(PaletteEntry& entry, const std::string& code);

// The custom brand: "CUS", brand numbers 253, 254, 254, and the language
// text of an unknown brand as the brand name and line description.
void SetCustomThreadBrand(PaletteEntry& entry);

// Symbol of palette entry `index` of a stitch design: its index + 32 (at
// most 255) in Arial.
void SetThreadSymbol(PaletteEntry& entry, int index);
