#pragma once
// Whether a chart can be converted to embroidery, and at what size. The
// stitches hold 16-bit coordinates of 0.05 mm and a one-byte thread block,
// so a chart is refused before anything is converted when its farthest
// point does not fit even at 1 mm a cell, or when it needs more than 255
// thread blocks. The export's format choice asks the same question.
#include "formats/embroidery/conversion/conversion_options.h"
#include "model/pattern_model.h"

enum class ConversionRefusal {
  kNone,
  kTooLarge,          // no size index is left at which every point fits
  kTooManyBlocks,     // more than 255 thread blocks
};

struct ConversionFit {
  ConversionRefusal Refusal = ConversionRefusal::kNone;
  int SizeIndex = 0;   // the size the chart is sewn at (0 when refused)
  int BlockCount = 0;  // thread blocks: colours of cells, back stitches, knots
  // Whether the conversion sews any stitch: a cell of a colour whose crosses
  // are sewn, a back stitch of some length or a knot of a colour whose back
  // stitches or knots are. A palette that says a colour has crosses does
  // not make a cell of it (stitches a reader left out leave none).
  bool SewsAnything = false;
};

inline constexpr int kMaxThreadBlocks = 255;

// The size index starts at options.SizeIndex (at least 1) and goes down a
// step at a time while 32767 units do not hold the larger chart side, then
// while the content's farthest point does not fit: the last cell in use plus
// the shape's reach (one cell, 1.5 for a user shape), the middle the first
// jump goes to, the ends of the back stitches and the arms of the knots, and
// three units for the lock stitches. A refused chart is not asked whether
// it sews anything.
ConversionFit CheckConversionFit(const PatternModel& pattern, const ConversionOptions& options);
