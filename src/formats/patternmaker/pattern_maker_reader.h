#pragma once
// Reads Pattern Maker pattern files, the PAT charts and the XSD files, which
// share one layout: versions 3.06, 3.08, 4.07, 4.11, 4.12, 5.15 and 5.16.
#include "formats/pattern_file.h"

// The reader of the extensions PAT and XSD: reads
// MainState().CurrentPatternPath into the model.
bool ReadPatternMakerFile(PatternModel& pattern);

// The same from a file already open (see ReadPatternFile).
bool ReadPatternMakerContent(PatternModel& pattern, PatternFile& file);
