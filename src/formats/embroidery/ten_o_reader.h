#pragma once
// Reader of .10o stitch files: three-byte records of relative moves, no
// header; the thread colours come from the .00o companion beside the file.
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads MainState().CurrentPatternPath (or the model's member of it) as a
// machine-embroidery design; true when it was recognised (a whole file of
// 3 x n bytes) and read (in the scan-only and size-only modes: when it was
// recognised).
bool Read10OFile(PatternModel& pattern);

// The content reader behind Read10OFile, for ReadPatternBytes.
bool ReadTenOContent(PatternModel& pattern, PatternFile& file);
