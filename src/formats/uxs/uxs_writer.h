#pragma once
// Writes the program's own format: in its current version when a design's
// stitches need it, else in the version before (kNarrowStitchesVersion).
#include "model/pattern_model.h"

// Writes the pattern to ExportRun().ExportOutputPath: mode 1 keeps the
// source format's identity, mode 2 presents it as the program's own design.
// The old file is replaced only by a complete new one. ExportRun().
// ExportStage is 0 afterwards, or the stage at which the write failed
// (2 creating the file, 3 writing it, including a chart with more than
// 32,767 distinct non-empty cells).
void WriteUxsFile(const PatternModel& pattern, int mode);

// The bytes WriteUxsFile writes; throws FieldError for a pattern the format
// cannot hold.
std::string EncodeUxs(const PatternModel& pattern, int mode);
