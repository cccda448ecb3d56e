#pragma once
// Reads Kreuz pattern files (extension KRZ): versions 2.0 and 2.1 with a
// run-length cell stream, 2.2 with zlib-compressed chunks. Every colour
// becomes the nearest DMC thread.
#include "formats/pattern_file.h"

// The reader of the extension KRZ: reads MainState().CurrentPatternPath
// into the model.
bool ReadKreuzFile(PatternModel& pattern);

// The same from a file already open (see ReadPatternFile).
bool ReadKreuzContent(PatternModel& pattern, PatternFile& file);
