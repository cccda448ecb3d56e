#pragma once
// The line layer of machine-embroidery and quilting designs: their stitch
// path, drawn by DrawPattern in place of back stitches, knots and beads.
#include "drawing/chart_context.h"

// Draws the embroidery path (IsEmbroideryPattern) or the quilting path
// (IsQuiltPattern) of ctx.Pattern.
void DrawMachinePathLayer(ChartContext& ctx);
