#pragma once
// Reader of PCStitch pattern files (.pat, .bpt) and of the patterns inside
// PCStitch containers (libraries, borders, stitched fonts, custom stitches),
// versions 4 to 10.
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads MainState().CurrentPatternPath, or the member the model's
// LibraryMemberIndex names; true when the file was recognised and read (in
// the scan-only and size-only modes: recognised).
bool ReadPCStitchPattern(PatternModel& pattern);

// The content reader behind ReadPCStitchPattern, for ReadPatternBytes.
bool ReadPCStitchContent(PatternModel& pattern, PatternFile& file);

// The layout a head's version digit selects.
enum class PCStitchLayout { kVersion4, kVersions5To7, kVersions8To10 };
PCStitchLayout ChoosePCStitchLayout(int version);
