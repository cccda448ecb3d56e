/*
 * Works out where the parts of the full-screen view lie, what its caption says and whether it may
 * open. The functions share no state and can be called in any order; apart from the language text
 * the caption may need, their results follow from the arguments alone.
 */
#include "mainwindow/full_screen_view.h"

#include <cmath>

#include "base/value_helpers.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

namespace {

// Whole twips, halves to the even neighbour.
std::int32_t RoundHalfEven(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

}  // namespace

FullScreenGeometry FullScreenGeometryOf(const LongRect& work_area, float content_width, float content_height,
                                        float twips_per_pixel_x, float twips_per_pixel_y) {
  FullScreenGeometry g;
  g.Left = static_cast<float>(work_area.Left);
  g.Top = static_cast<float>(work_area.Top);
  g.Width = static_cast<float>(work_area.Right - work_area.Left);
  g.Height = static_cast<float>(work_area.Bottom - work_area.Top);
  g.UsableWidth = g.Width - 315;
  g.UsableHeight = g.Height - 540;
  // A size of zero or less counts as 1, so the ratios below have no zero divisor.
  const float w = content_width > 0 ? content_width : 1;
  const float h = content_height > 0 ? content_height : 1;
  // The smaller ratio keeps the pattern's proportions and fits it both ways. A chart of 100 x 50
  // cells in a usable 20,000 x 10,000 gives 197.12 and 194.24; 194.24 is taken, and at 15 twips a
  // pixel the box becomes 19,727 x 10,015.
  g.CellSize = MinOf((g.UsableWidth - 288) / w, (g.UsableHeight - 288) / h);
  if (g.CellSize < 0) g.CellSize = 0;
  g.BoxWidth = RoundHalfEven(static_cast<double>(w) * g.CellSize + 288 + twips_per_pixel_x);
  g.BoxHeight = RoundHalfEven(static_cast<double>(h) * g.CellSize + 288 + twips_per_pixel_y);
  g.ButtonLeft = g.UsableWidth + 30;
  g.ButtonTop = 60;
  g.CaptionLeft = 120;
  g.CaptionTop = 60;
  g.CopyrightTop = g.UsableHeight + 315;
  g.BoxLeft = (g.UsableWidth - static_cast<float>(g.BoxWidth)) * 0.5f + 120;
  g.BoxTop = (g.UsableHeight - static_cast<float>(g.BoxHeight)) * 0.5f + 270;
  return g;
}

std::string FullScreenCaption(std::int16_t output_target, const std::string& title, const std::string& path,
                              const std::string& pattern_caption) {
  if (output_target == 1) return pattern_caption;
  std::string first = title;
  if (first.empty()) {
    // Without a slash the whole path serves as the file name.
    const std::size_t slash = path.rfind('/');
    first = GetText(text_key::kUntitledPattern, slash == std::string::npos ? path : path.substr(slash + 1));
  }
  return pattern_caption.empty() ? first : first + " - " + pattern_caption;
}

bool FullScreenMayOpen(bool sewing_running, bool print_running) { return !sewing_running && !print_running; }
