#pragma once
// Reads DigiStitch pattern files (extension PTN, versions 3 and 4): a fixed
// palette of named threads, whole and partial cells, back stitches and
// French knots; a design smaller than its stored grid is cut to its stitches.
#include "formats/pattern_file.h"

// The reader of the extension PTN: reads MainState().CurrentPatternPath
// into the model.
bool ReadDigiStitchFile(PatternModel& pattern);

// The same from a file already open (see ReadPatternFile).
bool ReadDigiStitchContent(PatternModel& pattern, PatternFile& file);
