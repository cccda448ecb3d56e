#pragma once
#include <cstdint>

// Work done by the chart-to-stitch conversion (colours finished in the
// current phase) or by an embroidery writer (stitches written).
struct ConversionState {
  std::int32_t StitchProgressCount = 0;
};

ConversionState& Conversion();

// Shows a conversion status code (90 writing stitches, 100 converting
// crosses, 110 back stitches, 120 knots) with StitchProgressCount as a
// percentage of the loaded pattern's stitches (90) or colours (the others).
void ShowConversionStatus(int code);
