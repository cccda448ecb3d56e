#pragma once
#include <cstdint>

// Format family codes of LoadedFormatFamily and SelectedFileFamily. The
// catalogue lists every family; these are the ones code tests by name.
enum FormatFamily : std::int16_t {
  kFamilyNone = 0,
  kFamilyStitchedFont = 6,   // PCStitch stitched-font file (.stf)
  kFamilyCustomStitch = 7,   // PCStitch custom-stitch file (.cxs)
  kFamilyEmbroidery = 18,    // machine embroidery
  kFamilyQuilting = 25,      // quilting robots
  kFamilyOwnDesign = 99,     // a design saved in the own format as our own
};
