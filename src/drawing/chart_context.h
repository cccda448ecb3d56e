#pragma once
// The drawing state DrawPattern derives once from the render settings and
// hands to each of its layers, with the progress refresh they share.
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
