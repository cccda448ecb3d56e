#pragma once
// Reader of HQ Pro-Stitcher quilting files (.hqf): one segment per line,
// x1 y1 x2 y2 in inches with three decimals, and comment lines that become
// the notes.
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads MainState().CurrentPatternPath as a quilting path; true when it was
// recognised and read (in the scan-only and size-only modes: recognised).
bool ReadHQFFile(PatternModel& pattern);

// The content reader behind ReadHQFFile, for ReadPatternBytes.
bool ReadHqfContent(PatternModel& pattern, PatternFile& file);
