#pragma once
// Reader of PCStitch border files (.bdr): a short header of their own and
// one wrapped PCStitch pattern, the border design, which this reader lists
// as the file's one member for ReadPCStitchPattern to read.
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads the header of MainState().CurrentPatternPath: the version fields,
// the variant and the member list; true when the head is a border file's.
bool ReadPCStitchBorderFile(PatternModel& pattern);

// The content reader behind ReadPCStitchBorderFile, for ReadPatternBytes.
bool ReadPCStitchBorderContent(PatternModel& pattern, PatternFile& file);
