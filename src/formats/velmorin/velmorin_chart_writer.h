#pragma once
// Writes Velmorin charts (.crx) of version 1.11: the palette as DMC floss
// codes behind a "Default" colour, the main stitch of every cell, back
// stitches, knots and beads as knots on cell corners, and the notes behind
// the preamble and the header lines. Our chart reader reads it back.
#include <string>

#include "model/pattern_model.h"

// The bytes of the file. Throws std::out_of_range or FieldError for what the
// format cannot hold: more than 254 colours (the cell byte numbers the
// written colours, "Default" taking 1), another brand's colour without DMC
// records to match it with, a size whose whole blocks pass 16 bits.
std::string EncodeVelmorinChart(const PatternModel& pattern);

// Writes the file through a temporary file that replaces `path` only when
// complete. ExportRun().ExportStage is 0 afterwards, or the stage at which
// the write failed (1 a target that may not be replaced, 2 creating the
// file, 3 encoding or writing it); the old file then stays whole.
void WriteVelmorinChart(const PatternModel& pattern, const std::string& path);

// The export entry: a machine-embroidery design goes out as back stitches,
// their ends on the nearest cell corners (those that become a point left
// out), and is restored afterwards; when it has more lines than the
// conversion takes, ExportStage is 6 and nothing is written. A chart is
// written as it is.
void ExportVelmorinChart(PatternModel& pattern, const std::string& path);
