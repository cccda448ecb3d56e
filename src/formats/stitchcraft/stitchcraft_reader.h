#pragma once
// Reads StitchCraft pattern files (.scc), versions 3.00, 3.30.02, 3.30.10
// and 4.0.0.5: palette with thread brands and lines, full crosses, back
// stitches, grey shape marks, named colour blocks and the fabric.
#include "formats/pattern_file.h"

// The reader of the extension SCC: reads MainState().CurrentPatternPath.
bool ReadStitchCraftFile(PatternModel& pattern);

// The same from a file already open (see ReadPatternFile). A file with both
// marks but another version is recognised and left unread.
bool ReadStitchCraftContent(PatternModel& pattern, PatternFile& file);
