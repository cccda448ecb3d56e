#pragma once
// Reader of EMD stitch files (.emd): the signature "JEMD", a move count,
// then two-byte relative moves with 0x80 control codes.
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads MainState().CurrentPatternPath as a machine-embroidery design; true
// when it was recognised and read (in the scan-only and size-only modes:
// when the signature matched).
bool ReadEMDFile(PatternModel& pattern);

// The content reader behind ReadEMDFile, for ReadPatternBytes.
bool ReadEmdContent(PatternModel& pattern, PatternFile& file);
