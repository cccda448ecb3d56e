#pragma once
// Reader of Velmorin charts (.crx).
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads MainState().CurrentPatternPath as a Velmorin chart; true when it was
// recognised and read (in the scan-only and size-only modes: recognised).
// A chart older than version 1.09 is recognised with nothing read.
bool ReadVelmorinChart(PatternModel& pattern);

// The content reader behind ReadVelmorinChart, for ReadPatternBytes.
bool ReadVelmorinChartContent(PatternModel& pattern, PatternFile& file);
