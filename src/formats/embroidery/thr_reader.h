#pragma once
// Reader of THR stitch files (.thr): absolute points as single-precision
// numbers, up to 16 colours in each point's flags and a colour table after
// the points.
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads MainState().CurrentPatternPath (or the model's member of it) as a
// machine-embroidery design; true when its signature matched and it was read
// (in the scan-only and size-only modes: when the signature matched).
bool ReadTHRFile(PatternModel& pattern);

// The content reader behind ReadTHRFile, for ReadPatternBytes.
bool ReadThrContent(PatternModel& pattern, PatternFile& file);
