#pragma once
#include <cstdint>

#include "base/one_based_list.h"

struct ConversionState {
  // Work done by the chart-to-stitch conversion (colours finished in the
  // current phase) or by an embroidery writer (stitches written).
  std::int32_t StitchProgressCount = 0;
  // The thread blocks of an embroidery export in sewing order, each the
  // palette index of its colour; the colour byte of every stitch written is
  // a position in this list. A converted chart has one block per colour and
  // stitch kind, a design one per colour.
  OneBasedList<std::int16_t> ExportColorOrder;
  int ExportColorCount() const { return ExportColorOrder.Count(); }
};

ConversionState& Conversion();

// Shows a conversion status code (90 writing stitches, 100 converting
// crosses, 110 back stitches, 120 knots) with StitchProgressCount as a
// percentage of the loaded pattern's stitches (90) or colours (the others).
void ShowConversionStatus(int code);
