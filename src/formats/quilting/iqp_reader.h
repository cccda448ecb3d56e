#pragma once
// Reader of IntelliQuilter files (.iqp): "StitchV1" or "StitchV2", then
// point records of two 32-bit floats in inches; version 2 puts tagged blocks
// before the points and the design notes after them.
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads MainState().CurrentPatternPath as a quilting path; true when it was
// recognised and read (in the scan-only and size-only modes: recognised).
// An unknown signature shows "?" as the version.
bool ReadIQPFile(PatternModel& pattern);

// The content reader behind ReadIQPFile, for ReadPatternBytes.
bool ReadIqpContent(PatternModel& pattern, PatternFile& file);

// Record x values that mark something other than a point.
inline constexpr float kIqpSentinelA = 11000.0f;
inline constexpr float kIqpSentinelB = 12000.0f;
