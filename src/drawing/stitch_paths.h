#pragma once
// The stitch paths of machine designs, the line layer of DrawPattern for
// them: each stitch a line in its thread's display colours (with relief when
// the lines are wide), jumps as moves of the pen, then the optional marks of
// jumps and stitch points. While SewingRunning is set the path is sewn out
// stitch by stitch (SewingSimulation).
#include "drawing/chart_context.h"

// Embroidery: EmbroideryStitches in 0.05 mm (one half cell), each stitch in
// the colours of its end record's palette entry. Kind 0 stitches, 1 jumps,
// 2..5 (trims, locks) are passed over.
void DrawEmbroideryPath(ChartContext& ctx);

// Quilting: QuiltPoints in micrometres (MicrometreScale), every stitch in
// palette entry 1's colours; a jump byte of 1 moves, 0 stitches, any other
// value is passed over.
void DrawQuiltPath(ChartContext& ctx);

// Line passes of a machine stitch: 3 (dark, fill, light) with relief on wide
// lines outside render mode 2, else 1.
int MachineReliefPassCount(const ChartContext& ctx);
