#pragma once
// The full-screen view of the loaded pattern: a borderless window on the
// desktop work area with the pattern as large as the area allows, its
// caption above and the copyright line below. Its geometry and texts are
// computed here; the form FullScreen (forms/full_screen_form.h) shows them.
// All positions and sizes are in twips.
#include <cstdint>
#include <string>

#include "services/long_rect.h"

struct FullScreenGeometry {
  float Left = 0;  // the form on the work area
  float Top = 0;
  float Width = 0;
  float Height = 0;
  float UsableWidth = 0;  // W' and H'
  float UsableHeight = 0;
  // Cell size of a chart, or scale of a picture.
  float CellSize = 0;
  // The box the pattern is drawn in (cPrv). Whole twips in 32 bits: on a
  // large screen a wide pattern's box passes 32,767 twips.
  std::int32_t BoxWidth = 0;
  std::int32_t BoxHeight = 0;
  float BoxLeft = 0;
  float BoxTop = 0;
  float ButtonLeft = 0;  // the close button "X" (240 x 240)
  float ButtonTop = 0;
  float CaptionLeft = 0;  // eLgd(3); eLgd(4) below at CopyrightTop, both UsableWidth wide
  float CaptionTop = 0;
  float CopyrightTop = 0;
};

// The view of content `content_width` x `content_height` (a chart's cells,
// or a picture's size in twips) on the work area.
FullScreenGeometry FullScreenGeometryOf(const LongRect& work_area, float content_width, float content_height,
                                        float twips_per_pixel_x, float twips_per_pixel_y);

// The caption line: with OutputTarget 0 the title (or text 0x7001 with the
// file name when there is none), " - " and the pattern caption; with
// OutputTarget 1 the pattern caption alone.
std::string FullScreenCaption(std::int16_t output_target, const std::string& title, const std::string& path,
                              const std::string& pattern_caption);

// Main.cD0Prv_Click may open the view: not while the stitch-out runs, nor
// while a print run turns the event loop between its pages (the view would
// draw the chart with the page's place and render set).
bool FullScreenMayOpen(bool sewing_running, bool print_running);
