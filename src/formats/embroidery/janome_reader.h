#pragma once
// Reader of Janome stitch files: JEF (.jef), SEW (.sew) and JEF+ (.jef+).
// JEF+ is read exactly as JEF and differs only in the sub-format recorded.
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

enum class JanomeVariant { kJef = 1, kSew = 2, kJefPlus = 3 };

// Each reads MainState().CurrentPatternPath (or the model's member of it) as
// a machine-embroidery design; true when it was read (in the scan-only and
// size-only modes every file is taken, unread).
bool ReadJEFFile(PatternModel& pattern);
bool ReadSEWFile(PatternModel& pattern);
bool ReadJEFPlusFile(PatternModel& pattern);

// The content readers behind them, for ReadPatternBytes.
bool ReadJanomeStitches(PatternModel& pattern, PatternFile& file, JanomeVariant variant);
bool ReadJefContent(PatternModel& pattern, PatternFile& file);
bool ReadSewContent(PatternModel& pattern, PatternFile& file);
bool ReadJefPlusContent(PatternModel& pattern, PatternFile& file);
