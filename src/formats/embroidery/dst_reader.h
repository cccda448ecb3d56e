#pragma once
// Reader of Tajima DST stitch files (.dst).
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads MainState().CurrentPatternPath (or the model's member of it) as a
// machine-embroidery design; true when it was recognised and read (in the
// scan-only and size-only modes: when it was recognised).
bool ReadDSTFile(PatternModel& pattern);

// The content reader behind ReadDSTFile, for ReadPatternBytes.
bool ReadDstContent(PatternModel& pattern, PatternFile& file);
