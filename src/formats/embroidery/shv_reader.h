#pragma once
// Reader of SHV stitch files (.shv): a name and a small preview picture,
// the colours as Husqvarna thread numbers with the length of each one's
// stitch data and the pen position where it begins, then two-byte relative
// moves and six-byte long moves.
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads MainState().CurrentPatternPath as a machine-embroidery design; true
// when it was recognised and read (in the scan-only and size-only modes:
// when its design word was found).
bool ReadSHVFile(PatternModel& pattern);

// The content reader behind ReadSHVFile, for ReadPatternBytes.
bool ReadShvContent(PatternModel& pattern, PatternFile& file);
