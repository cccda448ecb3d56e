#pragma once
// Reader of Brother PES embroidery files (.pes).
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads MainState().CurrentPatternPath (or the model's member of it) as a
// machine-embroidery design; true when it was recognised and read (scan-only:
// recognised; size-only: recognised and its size section found).
bool ReadPESFile(PatternModel& pattern);

// The content reader behind ReadPESFile, for ReadPatternBytes.
bool ReadPesContent(PatternModel& pattern, PatternFile& file);
