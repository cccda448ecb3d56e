#pragma once
// The drawing state DrawPattern derives once from the render settings and
// hands to each of its layers, with the progress refresh they share.
#include <algorithm>
#include <cstdint>
#include <functional>

#include "drawing/drawing_surface.h"
#include "model/color.h"
#include "model/pattern_model.h"

struct ChartContext {
  const PatternModel* Pattern = nullptr;
  DrawingSurface* Picture = nullptr;
  float CellSize = 0;
  float HalfCell = 0;
  // The origin shifted to the page: the top-left corner of cell (1, 1).
  float X0 = 0;
  float Y0 = 0;
  std::int16_t DetailMask = 0;
  float MicrometreScale = 0;
  // Black or white against the picture's background.
  Color BackgroundContrast = 0;
  std::int16_t RenderMode = 0;
  std::int16_t EmbossEffect = 0;
  bool BoxesOn = true;
  bool SymbolsOn = false;
  int LineSlot = 1;
  std::int16_t BaseLineWidth = 1;
  std::int16_t ClassifyFlags = 0;
  bool FastView = false;

  // What can reach the picture. A page of a printout draws the whole pattern
  // shifted so that its block lands on the picture; only the cells and items
  // near the picture are visited, so many pages cost about one picture.
  // Cells (1-based, inclusive; none when first > last) whose drawing can
  // touch the picture:
  int FirstColumn = 1;
  int LastColumn = 0;
  int FirstRow = 1;
  int LastRow = 0;
  // False when the picture's scale or the cell size gives no sound bounds:
  // everything is then visited.
  bool Limited = false;
  // The picture grown by what an item drawn at a point can overhang it
  // (pens, knot outlines, symbols, line ornaments), in twips.
  float ReachLeft = 0;
  float ReachTop = 0;
  float ReachRight = 0;
  float ReachBottom = 0;
  // Whether anything drawn within the box (x1, y1)-(x2, y2), in any order,
  // can touch the picture.
  bool Reaches(float x1, float y1, float x2, float y2) const {
    if (!Limited) return true;
    return std::max(x1, x2) >= ReachLeft && std::min(x1, x2) <= ReachRight && std::max(y1, y2) >= ReachTop &&
           std::min(y1, y2) <= ReachBottom;
  }
  bool Reaches(float x, float y) const { return Reaches(x, y, x, y); }

  // Refreshes the picture when more than 0.1 s have passed since the last
  // refresh (nothing with FastView).
  std::function<void()> Refresh;
  std::function<double()> Clock;
  double LastRefresh = 0;
  void ProgressRefresh() {
    if (FastView) return;
    const double now = Clock();
    if (now - LastRefresh > 0.1) {
      if (Refresh) Refresh();
      LastRefresh = now;
    }
  }

  // A point in half cells.
  float X(float u) const { return X0 + u * HalfCell; }
  float Y(float v) const { return Y0 + v * HalfCell; }
};

// Sets the cells and the reach of the context from its picture, origin, cell
// size and base line width.
void LimitToPicture(ChartContext& ctx);

// The pen width of lines in pixels: wide lines, else 2 with grid lines, else 1.
std::int16_t BaseLineWidth(const PatternModel& pattern);

// The detail flags of the stepped triangles for a half cell in twips.
std::int16_t TriangleDetailMask(float half_cell);

// Layers of DrawPattern, in their order.
void DrawShapeMarks(ChartContext& ctx);
void DrawCells(ChartContext& ctx);
void DrawColorBlocks(ChartContext& ctx);
void DrawStitchLineLayer(ChartContext& ctx);

// Knot and bead sizes in twips for a half cell and a base line width.
float KnotSize(float half_cell, std::int16_t base_line_width);
inline float BeadSize(float half_cell, std::int16_t base_line_width) {
  return KnotSize(half_cell, base_line_width) * 1.5f;
}
// 2 when the line layer draws a relief pass, else 1.
int ReliefPassCount(const ChartContext& ctx);
