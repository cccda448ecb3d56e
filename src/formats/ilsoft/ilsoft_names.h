#pragma once
// The name records of the I.L.SOFT and X-Stitch Designer Gold palettes:
// "Brand: number", "CODE|number name" or neither, each with an optional
// "+" that names a blend thread.
#include <string>
#include <string_view>

#include "model/stitch_records.h"

namespace ilsoft {

struct BrandName {
  std::string_view Name;  // as the files spell it, compared exactly
  std::string_view Code;
};

inline constexpr BrandName kBrandNames[] = {
    {"DMC", "DMC"},         {"Anchor", "ANC"},   {"Madeira", "MAD"},  {"Paterna", "CUS"},
    {"Paternayan", "CUS"},  {"Appleton", "APP"}, {"Kreinik", "KRE"},  {"Rajmahal", "RAJ"},
    {"Mill Hill", "MHB"},   {"Offray", "CUS"},
};

// The brand code of a brand name; "CUS" for a name the table lacks.
constexpr std::string_view BrandCodeOfName(std::string_view name) {
  for (const BrandName& brand : kBrandNames)
    if (brand.Name == name) return brand.Code;
  return "CUS";
}

// Fills the brand code, number and name of thread 1, and the blend thread
// after a "+", from a record's text (UTF-8, cut at its first NUL and
// trimmed). A text of neither form gives a custom thread numbered
// `number_when_unnamed` and named "Blank"; `bar_form` off leaves the "|"
// form unrecognised. The blend takes thread 1's brand and colour, so the
// entry's Rgb must already be read.
void ApplyNameRecord(PaletteEntry& entry, std::string_view text, std::string_view number_when_unnamed,
                     bool bar_form);

}  // namespace ilsoft
