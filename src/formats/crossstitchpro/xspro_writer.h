#pragma once
// Writes Cross Stitch Pro files (.xsm and .xsp alike) in the layout of
// version 1.33.016: a preview picture, up to 219 threads, the stitch grid,
// back stitches, French knots, beads and the notes behind the preamble.
#include <cstdint>
#include <string>
#include <vector>

#include "model/pattern_model.h"

// The cell record of a cell classified with `flags` (CellClassifyFlags):
// 1, 3 or 5 bytes. Three-quarter stitches go out as two quarters on a
// diagonal, which the format reads back as the quarters they name.
std::string EncodeXSProCell(const StitchCell& cell, std::int16_t flags);

// The classification flags of the export options: petites count as
// quarters, plus quarters as three-quarters and halves as full crosses when
// those options are set.
std::int16_t XSProCellFlags();

// The note pieces in Windows-1252: the preamble's two lines and the notes,
// cut at each CR LF; empty lines are dropped and a longer line is cut into
// pieces of 255 bytes.
std::vector<std::string> XSProNotePieces(const PatternModel& pattern);

// The bytes of the file; throws FieldError for what the layout cannot hold
// (more than 219 colours, a palette index too large for its cell record).
std::string EncodeXSPro(const PatternModel& pattern);

// Writes the file through a temporary file that replaces `path` only when
// complete. ExportRun().ExportStage is 0 afterwards, or the stage at which
// the write failed (1 a target that may not be replaced, 2 creating the
// file, 3 writing it); the old file then stays whole.
void WriteXSProFile(const PatternModel& pattern, const std::string& path);
