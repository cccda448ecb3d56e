#pragma once
// Reader of EXP stitch files (.exp): two-byte relative moves with 0x80
// escapes for jumps and colour changes, no header.
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads MainState().CurrentPatternPath (or the model's member of it) as a
// machine-embroidery design; true when it was read. Any content is an EXP
// file, so the scan-only and size-only modes take every file, unread.
bool ReadEXPFile(PatternModel& pattern);

// The content reader behind ReadEXPFile, for ReadPatternBytes.
bool ReadExpContent(PatternModel& pattern, PatternFile& file);
