#pragma once
// Reads the program's own format, every version up to the current one.
#include "formats/pattern_file.h"

// The reader of the extension UXS: reads MainState().CurrentPatternPath
// into the model, which also takes its format family from the file.
bool ReadUxsFile(PatternModel& pattern);

// The same from a file already open (see ReadPatternFile).
bool ReadUxsContent(PatternModel& pattern, PatternFile& file);
