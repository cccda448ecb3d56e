#pragma once
#include <cstdint>

// Work done by the chart-to-stitch conversion (colours finished in the
// current phase) or by an embroidery writer (stitches written).
struct ConversionState {
  std::int32_t StitchProgressCount = 0;
};

ConversionState& Conversion();
