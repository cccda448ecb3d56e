#pragma once
// DrawPattern: every picture of a pattern (preview, thumbnails, full-screen
// view, picture exports, printed and PDF pages) is drawn by it, followed by
// the grid lines. It draws the shape marks, the cells, the colour blocks and
// then the line layer, with the render settings of the current output target.
#include <functional>

#include "drawing/chart_layer_cache.h"
#include "drawing/drawing_surface.h"
#include "model/pattern_model.h"
#include "services/busy_port.h"

// How a window shows the picture being drawn; empty for pictures drawn off
// screen (exports, printing, tests).
struct PictureView {
  // Its redrawing is switched off while the chart is drawn.
  ControlHandle Control = nullptr;
  // Shows the picture as drawn so far; called at most every 0.1 s.
  std::function<void()> Refresh;
  // Seconds on a monotonic clock; the steady clock when empty.
  std::function<double()> Clock;
};

// The chart drawing's program-wide state (ChartDrawing()).
struct ChartDrawState {
  // A drawing is under way: the command buttons and the heartbeat leave the
  // picture alone meanwhile.
  bool PreviewDrawing = false;
  // What the layer pictures on disk were drawn from: [0] the background
  // layer (Prv1.bmp), [1] the finished picture without grid (Prv2.bmp).
  std::array<LayerKey, 2> LayerPictures;
};

ChartDrawState& ChartDrawing();

// Draws the pattern with the top-left corner of cell (PageFirstColumn + 1,
// PageFirstRow + 1) at (x_origin, y_origin); cell_size is in twips per cell
// (per 0.1 mm for machine designs). Returns false when a step failed; the
// drawing flags, the busy pointer and the surface's fill colour, fill style,
// draw style, draw width and font are restored on every exit.
bool DrawPattern(const PatternModel& pattern, DrawingSurface& picture, float cell_size, float x_origin,
                 float y_origin, const PictureView& view = {});

// Whether layer picture 0 (background) or 1 (finished picture) on disk was
// drawn from this pattern on a surface of this size with this cell size,
// origin and the current render settings. The grid options check this
// before they reuse Prv2.bmp.
bool LayerPictureCurrent(int layer, const PatternModel& pattern, const DrawingSurface& picture, float cell_size,
                         float x_origin, float y_origin);
