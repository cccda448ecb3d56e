#pragma once
// Reader of STX stitch files (.stx): a signature with a version text,
// two-byte relative moves with 0x80 control codes, and an optional table of
// thread codes, names and colours.
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads MainState().CurrentPatternPath as a machine-embroidery design; true
// when it was recognised and read (in the scan-only and size-only modes:
// when the signature matched).
bool ReadSTXFile(PatternModel& pattern);

// The content reader behind ReadSTXFile, for ReadPatternBytes.
bool ReadStxContent(PatternModel& pattern, PatternFile& file);
