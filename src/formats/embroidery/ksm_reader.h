#pragma once
// Reader of KSM stitch files (.ksm): a 512-byte header without text, then
// three-byte records of unsigned moves with their signs and kinds in flags.
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads MainState().CurrentPatternPath (or the model's member of it) as a
// machine-embroidery design; true when it was recognised and read (in the
// scan-only and size-only modes: when it was recognised).
bool ReadKSMFile(PatternModel& pattern);

// The content reader behind ReadKSMFile, for ReadPatternBytes.
bool ReadKsmContent(PatternModel& pattern, PatternFile& file);
