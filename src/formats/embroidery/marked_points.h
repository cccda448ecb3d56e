#pragma once
// The record rule of the readers that count a colour as used by every
// record of it, jumps included (Janome, KSM and most formats after them).
#include "formats/embroidery/stitch_reader_helpers.h"
#include "model/pattern_model.h"

// AppendDecodedPoint, then the colour of an added record, jump or stitch,
// is marked as used by machine stitches. True when a record was added.
inline bool AppendMarkedPoint(PatternModel& pattern, const StitchReadState& state, int color, bool jump) {
  const int before = pattern.EmbroideryStitchCount();
  AppendDecodedPoint(pattern, state, color, jump);
  if (pattern.EmbroideryStitchCount() == before) return false;
  pattern.Palette[static_cast<std::size_t>(color)].UsageFlags = kUsedByMachineStitches;
  return true;
}
