#pragma once
// Reads the chart files of the I.L.SOFT cross-stitch programs (Stitch R-XP
// .pt7 and .rxt, Stitch2000/PP .jgg) and of X-Stitch Designer Gold 3.0
// (.pt6) and 2.0 (.pt5): palette with brands and blends, the grid, back
// stitches, knots, beads, grey boxes, notes with the text boxes, symbols.
#include "formats/pattern_file.h"

// The reader of the extensions PT7, JGG, PT6, PT5 and RXT: reads
// MainState().CurrentPatternPath into the model.
bool ReadILSoftFile(PatternModel& pattern);

// The same from a file already open (see ReadPatternFile).
bool ReadILSoftContent(PatternModel& pattern, PatternFile& file);
