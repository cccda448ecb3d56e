#pragma once
// Steps shared by the small relative-move stitch readers (STX, XXX, EMD,
// PSF, SHV): storing a decoded point, starting the next colour, positions
// given as offsets from the start of the file, and the custom thread of a
// colour the file describes only by its RGB value.
#include <algorithm>
#include <cstdint>

#include "base/byte_reader.h"
#include "formats/embroidery/stitch_reader_helpers.h"
#include "model/pattern_model.h"
#include "services/text_keys.h"

// The record rule, except that a stored jump marks its colour as used by
// machine stitches too, so a colour that only jumps is kept. True when a
// point was stored.
inline bool StoreMovePoint(PatternModel& pattern, const StitchReadState& state, int color, bool jump) {
  const int before = pattern.EmbroideryStitchCount();
  AppendDecodedPoint(pattern, state, color, jump);
  if (pattern.EmbroideryStitchCount() == before) return false;
  if (jump) pattern.Palette[static_cast<std::size_t>(color)].UsageFlags = kUsedByMachineStitches;
  return true;
}

// Makes room for the points that `records` records can store at most, so
// that the list grows once; never for more than a design may have.
inline void ReserveStitches(PatternModel& pattern, std::size_t records) {
  pattern.EmbroideryStitches.Reserve(static_cast<int>(std::min<std::size_t>(records, kMaxPatternRecords)));
}

// Raises ColorCount by one for a colour change. One colour past the last
// may begin (a trailing change that a reader drops); more throws
// std::out_of_range.
void BeginNextColor(PatternModel& pattern);

// Moves to a byte offset counted from `start` (the 1-based position of the
// file's first byte). A negative offset or one past the end throws
// FieldError.
void SeekOffset(ByteReader& in, std::int64_t start, std::int64_t offset);

// Makes palette entry `index` a custom thread: brand "CUS", the index as
// its number, the language text `brand_text` as brand name and line, the
// custom brand's ids and the entry's symbol.
void SetCustomThread(PatternModel& pattern, int index, text_key::Key brand_text);
