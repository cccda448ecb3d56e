#pragma once
// Writes WinStitch charts in the layout the chart reader reads: version
// 1.00 ("X-Stitch Studio Chart", fixed-column grid, 100 palette records) or
// version 3.00 ("An Ursa Software File", row-record grid, the copyright and
// symbols in the version 3 numbering), with a preview bitmap beside it.
#include <string>

#include "model/pattern_model.h"

// The bytes of a chart of the version (winstitch::kChartVersion100 or
// kChartVersion300). Throws FieldError for what the layout cannot hold: a
// version 1.00 chart of more than 1000 rows or 99 colours, a symbol code
// outside 0..255 in version 3.00, another version.
std::string EncodeWinStitchChart(const PatternModel& pattern, int version);

// Writes the chart to `path` and its preview (2250 x 2925 twips for 1.00,
// 3000 x 3000 for 3.00) beside it; ExportRun().ExportStage reports the
// outcome (see WriteWinStitchFile).
void WriteWinStitchChart(const PatternModel& pattern, const std::string& path, int version);
