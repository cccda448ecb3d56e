#pragma once
// The stitch dump that another program made of the shared sample design:
// its *STITCH points, for comparing a reader's stitches with.
#include <string>
#include <vector>

struct PatternModel;

// A point in 0.1 mm.
struct DumpStitchPoint {
  int x;
  int y;
};

// The *STITCH points of the dump (millimetres, Y up) in 0.1 mm, in order,
// without those that lie where the row before them (a stitch or a jump)
// already put the needle, as the record rule drops them.
std::vector<DumpStitchPoint> DumpStitchPoints(const std::string& dump_text);

// The pattern's stitch records (jumps left out) without consecutive
// repeats, in 0.05 mm with Y down.
std::vector<DumpStitchPoint> ModelStitchPoints(const PatternModel& pattern);

// Compares the model's stitches with the dump's after taking away the
// translation of the first pair: same number, each within 0.1 mm. Adds
// gtest failures naming the first points that differ.
void ExpectStitchesMatchDump(const PatternModel& pattern, const std::vector<DumpStitchPoint>& dump);
