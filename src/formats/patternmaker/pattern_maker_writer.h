#pragma once
// Writes Pattern Maker files of version 4.07, the one version the program
// writes; PAT and XSD files get the same bytes. A file written here reads
// back as a 4.07 file of class V4.
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "model/pattern_model.h"

// value / 4.828427 cut (not rounded) to three decimals, as the file's
// measure texts give it.
float RescaleMakerValue(std::int32_t value);
// Its text without trailing zeros and always with "." as the decimal point:
// "2.899" for 14, "3.727" for 18, "11.597" for 56.
std::string RescaleMakerText(std::int32_t value);

// FabricCountX and three standard counts beside it: the first three of 10,
// 14, 18 and 22 that differ from it.
std::array<std::int16_t, 4> MakerFabricCounts(std::int16_t fabric_count_x);

// The notes field: the two preamble lines, each ended by CR LF, then CR LF
// and the pattern's notes when it has any; cut to 2,049 characters.
std::string MakerNotesText(const PatternModel& pattern);

// The strand counts of the two threads of a blended colour: each its own
// count when set; else thread 1 half the full-cross strands (at least 1,
// halves to even) and thread 2 the rest, never below 0.
std::pair<std::uint8_t, std::uint8_t> MakerBlendStrands(const PaletteEntry& entry);

// The bytes of the file. Throws FieldError for what the layout cannot hold:
// a quilting design, more than 150 colours, a side over 999 cells, more
// than 32,767 cells that need an extra cell record, more than 32,767
// objects (back stitches, knots and beads).
std::string EncodePatternMakerV4(const PatternModel& pattern);

// Writes the file through a temporary file that replaces `path` only when
// complete. ExportRun().ExportStage is 0 afterwards, or the stage at which
// the write failed (1 a target that may not be replaced, 2 creating the
// file, 3 encoding or writing it); the old file then stays whole.
void WritePatternMakerV4File(const PatternModel& pattern, const std::string& path);
