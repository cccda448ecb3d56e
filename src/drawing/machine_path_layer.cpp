/*
 * Picks one path drawer by the pattern's flags; embroidery wins if both are set.
 */
#include "drawing/machine_path_layer.h"

#include "drawing/stitch_paths.h"

void DrawMachinePathLayer(ChartContext& ctx) {
  if (ctx.Pattern->IsEmbroideryPattern) {
    DrawEmbroideryPath(ctx);
  } else if (ctx.Pattern->IsQuiltPattern) {
    DrawQuiltPath(ctx);
  }
}
