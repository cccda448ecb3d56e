#pragma once
// Reader of Statler Stitcher quilting files (.qli): after "#CAD2DMC",
// vector points, circular arcs and needle on/off commands in thousandths of
// an inch, and information lines that become the notes.
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads MainState().CurrentPatternPath as a quilting path; true when it was
// recognised and read (in the scan-only and size-only modes: recognised).
bool ReadQLIFile(PatternModel& pattern);

// The content reader behind ReadQLIFile, for ReadPatternBytes.
bool ReadQliContent(PatternModel& pattern, PatternFile& file);
