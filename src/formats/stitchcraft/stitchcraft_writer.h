#pragma once
// Writes StitchCraft pattern files (.scc) of version 3.00: full crosses
// (each cell's main colour), back stitches and shape marks. Colour blocks,
// knots, beads, strands and texts are not written.
#include <string>

#include "model/pattern_model.h"

// The bytes of the file; throws FieldError for what the layout cannot hold
// (more than 32,767 back stitches or shape marks, a shape kind other than
// 1 or 2, a fabric count whose tenfold passes 16 bits).
std::string EncodeStitchCraft(const PatternModel& pattern);

// Writes the file through a temporary file that replaces `path` only when
// complete. ExportRun().ExportStage is 0 afterwards, or the stage at which
// the write failed (1 a target that may not be replaced, 2 creating the
// file, 3 writing it); the old file then stays whole.
void WriteStitchCraftFile(const PatternModel& pattern, const std::string& path);
