/*
 * Composes a picture of the screen's size with the pattern at one of seven places, writes it as a
 * bitmap and hands it to the desktop. WallpaperEntryClick runs MakeWallpaper, which takes the
 * placement from WallpaperGeometryOf and asks WallpaperStartsNew whether the picture written
 * before may be kept. The settings DesktopI and DesktopC carry the last arrangement and colour
 * from one call to the next, so each is compared before it is overwritten.
 */
#include "mainwindow/desktop_wallpaper.h"

#include <cmath>
#include <memory>
#include <new>

#include "base/file_helpers.h"
#include "base/home_account.h"
#include "base/value_helpers.h"
#include "drawing/bitmap_file.h"
#include "drawing/chart_drawing.h"
#include "drawing/output_page_scope.h"
#include "drawing/picture_surface_port.h"
#include "model/color_arithmetic.h"
#include "model/main_state.h"
#include "model/print_state.h"
#include "services/desktop_port.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"

namespace {

// SuppressDrawProgress for the drawing, put back on every exit.
class QuietDrawing {
 public:
  // The old value is saved before the body sets the flag, so a nested use puts back what the outer
  // one had set.
  QuietDrawing() : was_(PrintPage().SuppressDrawProgress) { PrintPage().SuppressDrawProgress = true; }
  ~QuietDrawing() { PrintPage().SuppressDrawProgress = was_; }
  QuietDrawing(const QuietDrawing&) = delete;
  QuietDrawing& operator=(const QuietDrawing&) = delete;

 private:
  bool was_;
};

void DrawFrames(DrawingSurface& surface, const WallpaperGeometry& g, float width, float height, Color fabric,
                Color desktop) {
  surface.SetDrawWidth(1);
  surface.SetDrawStyle(kLineSolid);
  surface.SetDrawMode(kDrawCopyPen);
  // Frames grow outward in steps of 15 twips while the blend weight runs from 0 to 14. Frame 1
  // lies 15 twips beyond the left and top edges but on the right and bottom ones; frame 8 lies 120
  // and 105 twips out.
  for (int i = 1; i <= 8; ++i) {
    const Color colour = BlendColors(fabric, desktop, static_cast<std::int16_t>(2 * (i - 1)));
    const float left = g.X - 15.0f * static_cast<float>(i);
    const float top = g.Y - 15.0f * static_cast<float>(i);
    const float right = g.X + width + 15.0f * static_cast<float>(i - 1);
    const float bottom = g.Y + height + 15.0f * static_cast<float>(i - 1);
    surface.Line(right, top, left, top, colour);
    surface.Line(left, top, left, bottom, colour);
    surface.Line(left, bottom, right, bottom, colour);
    surface.Line(right, bottom, right, top, colour);
  }
}

}  // namespace

WallpaperGeometry WallpaperGeometryOf(int arrangement, float sw, float sh, std::int16_t pattern_width,
                                      std::int16_t pattern_height) {
  WallpaperGeometry g;
  // A width or height below 1 counts as one cell, which keeps the divisions below from dividing by
  // zero.
  const float w = pattern_width < 1 ? 1.0f : static_cast<float>(pattern_width);
  const float h = pattern_height < 1 ? 1.0f : static_cast<float>(pattern_height);
  switch (arrangement) {
    case 1:
      // The tighter direction decides. On 19200 x 10800 twips, 100 x 100 cells give the smaller of
      // 172.8 and 97.2, so X is 4740 and Y is 540.
      g.CellSize = MinOf(0.9f * sw / w, 0.9f * sh / h);
      g.X = (sw - w * g.CellSize) / 2;
      g.Y = (sh - h * g.CellSize) / 2;
      return g;
    case 2:
      g.CellSize = MinOf(0.4f * sw / w, 0.9f * sh / h);
      g.Y = (sh - h * g.CellSize) / 2;
      break;
    case 3:
    case 4:
      g.CellSize = MinOf(0.4f * sw / w, 0.4f * sh / h);
      g.HasBand = true;
      g.BandHeight = 0.5f * sh;
      if (arrangement == 3) {
        g.Y = (0.5f * sh - h * g.CellSize) / 2;
      } else {
        g.Y = 0.75f * sh - h * g.CellSize / 2;
        g.BandTop = 0.5f * sh;
      }
      break;
    case 5:
    case 6:
    case 7: {
      // The pattern takes at most 0.28 of the height inside a band of 0.33, which leaves a margin.
      // For arrangement 6 on a height of 10800 the band runs from 3564 to 7128, and a pattern of
      // the full 3024 starts at 3834.
      g.CellSize = MinOf(0.4f * sw / w, 0.28f * sh / h);
      g.HasBand = true;
      g.BandHeight = 0.33f * sh;
      const float offsets[] = {0.0f, 0.33f, 0.66f};
      g.BandTop = offsets[arrangement - 5] * sh;
      g.Y = (0.33f * sh - h * g.CellSize) / 2 + g.BandTop;
      break;
    }
    default:
      return g;
  }
  // Reached by arrangements 2 to 7: the pattern is centred on three quarters of the width, the
  // middle of the right half.
  g.X = 0.75f * sw - w * g.CellSize / 2;
  return g;
}

bool WallpaperStartsNew(int arrangement, int previous) {
  if (arrangement == 3 || arrangement == 4) return previous != 3 && previous != 4;
  // 6 after 5 adds to the picture, and so does 5 after 5, where the band is cleared first; 5 after
  // 4 starts anew.
  if (arrangement >= 5 && arrangement <= 7) return previous < 5;
  return true;
}

WallpaperOutcome MakeWallpaper(int arrangement, const PatternModel& pattern) {
  if (arrangement < 1 || arrangement > 7) return WallpaperOutcome::kNotWritten;
  Settings& settings = Setting();
  const MainWindowState& main = MainState();
  DesktopPort& desktop = Desktop();
  const float sw = static_cast<float>(desktop.ScreenWidthTwips());
  const float sh = static_cast<float>(desktop.ScreenHeightTwips());
  const Color d = desktop.DesktopColor();
  const WallpaperGeometry g = WallpaperGeometryOf(arrangement, sw, sh, pattern.PatternWidth, pattern.PatternHeight);
  bool fresh = WallpaperStartsNew(arrangement, settings.DesktopI);
  settings.DesktopI = static_cast<std::int16_t>(arrangement);
  // A kept picture has the old desktop colour as its ground, so a changed colour also forces a new
  // one.
  if (d != settings.DesktopC || !FileExists(main.WallpaperPath)) fresh = true;
  settings.DesktopC = d;

  const int width_pixels = static_cast<int>(std::lround(sw / main.TwipsPerPixelX));
  const int height_pixels = static_cast<int>(std::lround(sh / main.TwipsPerPixelY));
  std::unique_ptr<DrawingSurface> surface;
  try {
    surface = PictureSurfaces().CreatePicture(width_pixels, height_pixels, d);
  } catch (const std::bad_alloc&) {
    surface = nullptr;
  }
  // A null surface and a caught bad_alloc both end here, before the file is touched.
  if (!surface || main.WallpaperPath.empty()) return WallpaperOutcome::kNotWritten;

  if (!fresh) {
    // A kept picture of another size (the screen changed) would be
    // misplaced: it starts anew.
    const std::unique_ptr<SurfacePicture> kept = surface->LoadPicture(main.WallpaperPath);
    if (kept && std::lround(kept->Width()) == std::lround(surface->Width()) &&
        std::lround(kept->Height()) == std::lround(surface->Height())) {
      surface->PaintPicture(*kept, 0, 0);
      // Only this arrangement's band of the right half is cleared; the patterns in the other bands
      // stay.
      if (g.HasBand) surface->FilledBox(sw / 2, g.BandTop, sw, g.BandTop + g.BandHeight, d);
    }
  }

  const bool framed = !settings.TransparentBackground[0];
  const Color fabric = pattern.Palette[0].FillColor;
  const float width = static_cast<float>(pattern.PatternWidth) * g.CellSize;
  const float height = static_cast<float>(pattern.PatternHeight) * g.CellSize;
  if (framed) surface->FilledBox(g.X, g.Y, g.X + width, g.Y + height, fabric);
  {
    // The block ends both scopes before the frames are drawn and the file is written.
    QuietDrawing quiet;
    OutputPageScope page;
    DrawPattern(pattern, *surface, g.CellSize, g.X, g.Y);
  }
  if (framed) DrawFrames(*surface, g, width, height, fabric, d);
  // In the data folder: root started with another account's home writes it
  // as that account.
  const ActingForPath acting(main.WallpaperPath);
  // When acting for the path's owner fails, the write is not attempted.
  return acting.Ok() && WriteBitmapFile(main.WallpaperPath, *surface) ? WallpaperOutcome::kWritten
                                                                     : WallpaperOutcome::kNotWritten;
}

void WallpaperEntryClick(int arrangement, const PatternModel& pattern) {
  const std::string& path = MainState().WallpaperPath;
  if (MakeWallpaper(arrangement, pattern) == WallpaperOutcome::kNotWritten) {
    // ShowMessage takes only the code; the path goes through the shared message state and must be
    // set first.
    MessageGlobals().MessageArgument = path;
    ShowMessage(message_code::kWallpaperNotWritten);
    return;
  }
  if (!Desktop().SetWallpaper(path)) ShowWallpaperLeftToUser(path);
}

void ShowWallpaperLeftToUser(const std::string& path) {
  MessageGlobals().MessageArgument = path;
  ShowMessage(message_code::kWallpaperWritten);
}
