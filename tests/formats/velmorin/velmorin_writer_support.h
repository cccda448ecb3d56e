#pragma once
// What the chart writer's tests share: their DMC table, a read back through
// the chart reader, and the projection of a pattern onto what a written
// chart holds, worked out apart from the writer.
#include <string>

#include "model/pattern_model.h"

// 310, Blanc, B5200, Ecru, 321, E3821, 4030, 798, 702, 444.
void InstallWriterDmcTable();
// The number texts of that table, in order.
inline constexpr const char* kWriterDmcNumbers[] = {"310", "Blanc", "B5200", "Ecru", "321",
                                                    "E3821", "4030", "798", "702", "444"};

// The bytes read by the chart reader into `pattern`; false when it failed.
bool ReadVelmorinChartBytes(const std::string& bytes, PatternModel& pattern);

// The two preamble lines the writer puts before the notes, each with CR LF.
std::string WriterPreamble(const PatternModel& pattern);

// The model the chart reader should make of the written `source`: "Default"
// as entry 1 and the palette after it (codes from the DMC numbers, other
// brands as their nearest DMC thread, repeated threads merged), the size in
// whole blocks, the fabric count through the count code, the matched
// fabric, each cell's main stitch, the back stitches between corners within
// 63 cells (zero length ones as knots), knots and beads as knots on their
// nearest corner, the header fields out of the notes, the preamble in them.
PatternModel ProjectToVelmorinChart(const PatternModel& source);
