#pragma once
// Reads WinStitch motifs (.motif): a text file of one value per line in two
// versions, "Studio Motif V1" and "Stitch Motif V2" (the first line, between
// double quotes), holding the size, the cell codes, knots, beads, back
// stitches and the palette. A motif holds no notes, symbols or fabric count.
#include "formats/pattern_file.h"

// The reader of the extension MOTIF.
bool ReadUrsaMotif(PatternModel& pattern);

// The same from a file already open (see ReadPatternFile).
bool ReadUrsaMotifContent(PatternModel& pattern, PatternFile& file);
