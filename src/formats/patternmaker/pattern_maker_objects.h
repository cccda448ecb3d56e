#pragma once
// What follows the grid of a Pattern Maker file: in version 5 a table of
// lettering fonts, in all versions the object list of French knots,
// back-stitch lines, lettering and beads. Lettering is drawn as back
// stitches from the glyph parts of its font.
#include <cstdint>

#include "formats/patternmaker/pattern_maker_head.h"

// The most back stitches one read may hold once lettering is drawn: a
// repeat count multiplies a font's parts, so a small file could ask for
// billions.
inline constexpr std::int32_t kMaxLetteringStitches = 1'000'000;

// A back-stitch coordinate of lettering: the object's position plus a
// transformed glyph value, rounded to nearest (ties to even) for segments
// and plus 0.5 rounded down for outlines. Throws FieldError outside 16 bits.
std::int16_t SegmentCoordinate(std::int16_t position, float value);
std::int16_t OutlineCoordinate(std::int16_t position, float value);

// Reads the font table (version 5) and the object list from the position
// after the extra cell records. Throws FieldError on a damaged list, a
// lettering object whose font the file lacks, a negative repeat count, a
// coordinate beyond 16 bits or lettering beyond kMaxLetteringStitches.
void ReadPatternMakerObjects(PatternModel& pattern, PatternFile& file, const PatternMakerRead& read);
