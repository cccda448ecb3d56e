#pragma once
// Reader of Side Saddle quilting files (.ssd): sections opened by ":NAME",
// ":COMMENT" and ":POINTSEQUENCE" and closed by ":END"; points are x and y
// in inches.
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads MainState().CurrentPatternPath as a quilting path; true when it was
// recognised and read (in the scan-only and size-only modes: recognised).
bool ReadSSDFile(PatternModel& pattern);

// The content reader behind ReadSSDFile, for ReadPatternBytes.
bool ReadSsdContent(PatternModel& pattern, PatternFile& file);
