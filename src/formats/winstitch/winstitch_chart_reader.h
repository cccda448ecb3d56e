#pragma once
// Reads WinStitch charts (.chart) and borders (.border), which share one
// layout, in the file versions 1.00, 2.00 and 3.00: notes, copyright, fabric
// count, size, back stitches, knots, beads and stitches placed at half-cell
// offsets, the palette and the grid. A file whose identification matches
// but whose version lies outside 1..3 is recognised and nothing more is
// read. LoadedFormatVariant ends as 1 (before 3.00), 2 (3.00) or 3 (a file
// with stitch records that place stitches in the grid).
#include "formats/pattern_file.h"

// The reader of the extensions CHART and BORDER.
bool ReadUrsaChart(PatternModel& pattern);

// The same from a file already open (see ReadPatternFile).
bool ReadUrsaChartContent(PatternModel& pattern, PatternFile& file);
