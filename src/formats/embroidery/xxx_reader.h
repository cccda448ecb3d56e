#pragma once
// Reader of XXX stitch files (.xxx): a 256-byte header the reader passes
// over, one- and two-byte relative moves with 0x7D/0x7E long moves and 0x7F
// control codes up to the end code, then the thread colours.
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads MainState().CurrentPatternPath as a machine-embroidery design; true
// when it was read (the format has no signature, so the scan-only and
// size-only modes accept any file).
bool ReadXXXFile(PatternModel& pattern);

// The content reader behind ReadXXXFile, for ReadPatternBytes.
bool ReadXxxContent(PatternModel& pattern, PatternFile& file);
