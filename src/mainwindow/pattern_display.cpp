/*
 * Shows the loaded pattern in the preview, or an information page in its place. ShowLoadedPattern
 * runs the steps under an exception guard. They check format, version and variant, settle colours
 * and symbols, place the box, paint its background, then draw the stitches and the grid. The
 * geometry functions compute in twips without touching the window. Place then stores the cell size
 * in MainState, where the drawing reads it, and the finished placement goes into
 * Commands().SavedPreviewPlacement for a later display that computes none. The window must be
 * placed and shown before the chart is drawn.
 */
#include "mainwindow/pattern_display.h"

#include <algorithm>
#include <array>
#include <exception>

#include "base/file_helpers.h"
#include "base/folder_lookup.h"
#include "base/numbers.h"
#include "commands/command_state.h"
#include "commands/pattern_commands.h"
#include "drawing/chart_drawing.h"
#include "drawing/control_drawing.h"
#include "drawing/drawing_primitives.h"
#include "drawing/glyph_test.h"
#include "drawing/grid_lines.h"
#include "drawing/sewing_state.h"
#include "formats/format_families.h"
#include "formats/supported_versions.h"
#include "mainwindow/pattern_info.h"
#include "mainwindow/side_panels.h"
#include "model/color_arithmetic.h"
#include "model/copyright_line.h"
#include "model/display_colors.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/animation_delay.h"
#include "services/settings.h"

namespace {

constexpr float kPreviewLeft = 4260;
constexpr float kPreviewTop = 300;
constexpr float kChartMargin = 144;  // the chart starts this far inside the box
// Equals two chart margins plus 15 twips, 2 * 144 + 15. ChartPreviewGeometry subtracts the same
// sum before it divides by the cells, so a change to one must be made to the other or the box
// outgrows its area.
constexpr float kFrame = 303;        // the box is this much larger than the chart
// Added to the box's height alone, so it includes kPreviewTop: of the 330 twips, 300 are the box's
// own top and 30 separate the line from the box.
constexpr float kLegendGap = 330;    // the copyright line's top below the box
constexpr float kSewingBarHeight = 285;

// Pages shown instead of the pattern.
constexpr int kPageFormatDisabled = 2;
constexpr int kPagePackagedXsm = 3;
constexpr int kPageCannotShow = 5;
constexpr int kPagePreviewSkipped = 6;
constexpr int kPagePackagedXsp = 15;
constexpr int kPageUnreadStitches = 17;

constexpr int kOptionWideStitches = 2;
constexpr int kOptionStitchPoints = 16;

// Rounds to whole twips with halves going to the even neighbour (2.5 gives 2, 3.5 gives 4). The
// result passes through 16 bits, so sizes must stay within 32767.
float Rounded16(float value) {
  return static_cast<float>(static_cast<std::int16_t>(RoundHalfEven(static_cast<double>(value))));
}

// Centres the box in the preview area, which begins at kPreviewLeft. A box 6000 wide in an area of
// 9000 gets Left = 1500 + 4260 = 5760. The sewing bar and the legend start on the same row;
// DesignPreviewGeometry separates them.
PreviewGeometry PlaceBox(float area_width, float cell_size, float box_width, float box_height) {
  PreviewGeometry g;
  g.CellSize = cell_size;
  g.Width = Rounded16(box_width);
  g.Height = Rounded16(box_height);
  g.Left = (area_width - g.Width) * 0.5f + kPreviewLeft;
  g.Top = kPreviewTop;
  g.LegendTop = g.Height + kLegendGap;
  g.SewingBarTop = g.LegendTop;
  return g;
}

void DrawSunkenFrame(DrawingSurface& surface) {
  Draw3DBorder(surface,
               SunkenBorderRect(surface.Width(), surface.Height(), surface.TwipsPerPixelX(), surface.TwipsPerPixelY()),
               kBorderSunken);
}

// Step 8.5: the chart's background.
void PaintChartBackground(PatternDisplayWindow& window, const PatternModel& pattern, const PreviewGeometry& g) {
  MainWindowState& main = MainState();
  const Settings& s = Setting();
  const Color fabric = pattern.Palette[0].FillColor;
  // This target has its own transparency setting, index 1, and paints white rather than the
  // texture. PreviewBackColor keeps its earlier value here.
  if (main.OutputTarget == 1) {
    window.ClearPreview(s.TransparentBackground[1] ? kWhite : fabric);
    DrawSunkenFrame(window.PreviewSurface());
    return;
  }
  // The texture shows through as if the box were not there, so this branch returns before the
  // sunken frame is drawn.
  if (s.TransparentBackground[0]) {
    window.CopyTextureBehindPreview(g.Left, kPreviewTop, g.Left + g.Width, g.Height + kPreviewTop);
    // As the grid lines see it: the button face when no texture is chosen.
    main.PreviewBackColor = s.BckImage.empty() ? main.ButtonFaceColor : main.TextureAverageColor;
    return;
  }
  window.ClearPreview(fabric);
  DrawingSurface& surface = window.PreviewSurface();
  if (pattern.IsEmbroideryPattern || pattern.IsQuiltPattern) {
    // The setting names a file of the textures folder, nothing outside it.
    TileFabricPicture(surface, FindFileInFolder(main.MachineTexturesFolder, s.EmbBckTx), kRopSourceCopy);
    // Read back from the surface after the tiling and before the frame, so that the border's light
    // and dark lines cannot enter the average.
    main.PreviewBackColor = AverageBlockColor([&surface](int x, int y) { return surface.PixelAt(x, y); });
  } else {
    main.PreviewBackColor = fabric;
  }
  DrawSunkenFrame(surface);
}

// Rebuilds the geometry of the last completed display, for a picture whose file no longer exists:
// the steps after the placement still need a box.
PreviewGeometry LastPlacement() {
  const PreviewPlacement& saved = Commands().SavedPreviewPlacement;
  PreviewGeometry g;
  g.CellSize = MainState().PreviewCellSize;
  g.Left = saved.Left;
  g.Top = saved.Top;
  g.Width = saved.Width;
  g.Height = saved.Height;
  g.LegendTop = saved.LegendTop;
  g.SewingBarTop = saved.SewingBarTop;
  return g;
}

void Place(PatternDisplayWindow& window, const PreviewGeometry& g) {
  MainState().PreviewCellSize = g.CellSize;
  window.PlacePreview(g.Left, g.Top, g.Width, g.Height);
}

}  // namespace

// The smaller of the two quotients keeps the cells square and the whole chart inside the area. For
// 100 by 100 cells in 9000 by 6000 twips, the height decides: (6000 - 303) / 100 = 56.97, and the
// box becomes 5697 + 303 = 6000 high. A width or height below 1 counts as 1, which avoids a
// division by zero.
PreviewGeometry ChartPreviewGeometry(float area_width, float area_height, int width, int height) {
  const float w = static_cast<float>(std::max(width, 1));
  const float h = static_cast<float>(std::max(height, 1));
  const float cell = std::min((area_width - 2 * kChartMargin - 15) / w, (area_height - 2 * kChartMargin - 15) / h);
  return PlaceBox(area_width, cell, w * cell + kFrame, h * cell + kFrame);
}

// Reserves a row for the sewing bar between the box and the legend. With 100 by 100 cells in 9000
// by 6000 the box is 5715 high, the bar lies at 5715 + 330 = 6045 and the legend at 6330, the same
// place as under a plain chart of that size.
PreviewGeometry DesignPreviewGeometry(float area_width, float area_height, int width, int height) {
  PreviewGeometry g = ChartPreviewGeometry(area_width, area_height - kSewingBarHeight, width, height);
  g.LegendTop += kSewingBarHeight;
  return g;
}

// CellSize holds the picture's scale here, not a cell's size, and Place writes it to
// PreviewCellSize all the same.
PreviewGeometry PicturePreviewGeometry(float area_width, float area_height, float width, float height) {
  const float w = std::max(width, 1.0f);
  const float h = std::max(height, 1.0f);
  const float scale = std::min((area_width - kFrame) / w, (area_height - kFrame) / h);
  return PlaceBox(area_width, scale, w * scale + kFrame, h * scale + kFrame);
}

// Counts from 1, so that 0 can mean not found. Names must match exactly, including upper and lower
// case.
int FindSymbolFontIndex(const std::vector<std::string>& fonts, const std::string& name) {
  const auto found = std::find(fonts.begin(), fonts.end(), name);
  return found == fonts.end() ? 0 : static_cast<int>(found - fonts.begin()) + 1;
}

// Gives palette entries 1 to ColorCount a display symbol and returns their fonts in order of first
// use. Entry 0, the fabric, gets none. Symbols need to differ only within one font, so the taken
// codes are kept per font. An empty font name is replaced by Arial in the pattern itself.
std::vector<std::string> AssignDisplaySymbols(PatternModel& pattern, GlyphTestPort& glyphs) {
  const int count = std::clamp<int>(pattern.ColorCount, 0, PatternModel::kMaxColors);
  std::vector<std::string> fonts;
  if (count == 0) return fonts;
  for (int i = 1; i <= count; ++i) {
    PaletteEntry& e = pattern.Palette[static_cast<std::size_t>(i)];
    if (e.SymbolFont.empty()) e.SymbolFont = "Arial";
    if (FindSymbolFontIndex(fonts, e.SymbolFont) == 0) fonts.push_back(e.SymbolFont);
  }
  std::vector<std::array<bool, 256>> taken(fonts.size());
  for (auto& row : taken) row.fill(false);
  // The subtraction is valid because the loop above has entered the font of every entry up to
  // count.
  const auto taken_in = [&](const PaletteEntry& e) -> std::array<bool, 256>& {
    return taken[static_cast<std::size_t>(FindSymbolFontIndex(fonts, e.SymbolFont) - 1)];
  };

  // First pass: the file's symbol, where no earlier entry of the font has it.
  std::vector<bool> own_symbol(static_cast<std::size_t>(count) + 1, false);
  // Runs over all entries before any substitute is sought, so a substitute cannot take a code that
  // a later entry brings from its file. If two entries of one font both ask for 65, the first gets
  // it and the second goes on to the next pass.
  for (int i = 1; i <= count; ++i) {
    PaletteEntry& e = pattern.Palette[static_cast<std::size_t>(i)];
    auto& used = taken_in(e);
    const int code = e.SymbolCode;
    if (code >= 32 && code <= 255 && !used[static_cast<std::size_t>(code)]) {
      e.DisplaySymbolCode = static_cast<std::int16_t>(code);
      used[static_cast<std::size_t>(code)] = true;
      own_symbol[static_cast<std::size_t>(i)] = true;
    }
  }

  // Second pass: a symbol the font draws. An entry that lost its file's
  // symbol keeps the one it showed before only while no other entry of the
  // font uses it, so that no two colours share a symbol.
  glyphs.FontHasGlyph(pattern.Palette[1].SymbolFont, -1);
  for (int i = 1; i <= count; ++i) {
    PaletteEntry& e = pattern.Palette[static_cast<std::size_t>(i)];
    auto& used = taken_in(e);
    const int old = e.DisplaySymbolCode;
    const bool old_free = old >= 0 && old <= 255 && !used[static_cast<std::size_t>(old)];
    // An entry with its own symbol has already marked that code as used, so old_free is false for
    // it; own_symbol lets it reach the glyph test.
    if (own_symbol[static_cast<std::size_t>(i)] || old_free) {
      if (glyphs.FontHasGlyph(e.SymbolFont, old)) {
        if (old_free) used[static_cast<std::size_t>(old)] = true;
        continue;
      }
    }
    // Codes the font cannot draw are marked as well, so later entries skip them. If 32 has no
    // glyph and 33 has one, this entry gets 33 and the next search in the font begins its tests at
    // 34. When no code is left, the entry keeps its old DisplaySymbolCode.
    for (int code = 32; code <= 255; ++code) {
      if (used[static_cast<std::size_t>(code)]) continue;
      used[static_cast<std::size_t>(code)] = true;  // tested once per font and call
      if (glyphs.FontHasGlyph(e.SymbolFont, code)) {
        e.DisplaySymbolCode = static_cast<std::int16_t>(code);
        break;
      }
    }
  }
  return fonts;
}

// Looks up the sub-format's bit in the import mask of its family. The selected file's family takes
// precedence over the loaded one, and a family outside the table counts as enabled. Variant 3
// tests bit 2: a mask of binary 101 enables it, while variant 2 tests bit 1 and is refused.
bool IsFormatVariantEnabled(const PatternModel& pattern) {
  const std::int16_t loaded = pattern.LoadedFormatFamily;
  if (loaded >= 97 && loaded <= 99) return true;
  const MainWindowState& main = MainState();
  const std::int16_t tested = main.SelectedFileFamily != 0 ? main.SelectedFileFamily : loaded;
  if (tested < 1 || tested >= static_cast<int>(main.ImportVersionMask.size())) return true;
  // Variant 0 (a reader that names no sub-format) counts as the first.
  const int bit = pattern.LoadedFormatVariant > 0 ? pattern.LoadedFormatVariant - 1 : 0;
  // Variants above 32 have no bit in the mask and count as disabled; the test also keeps the shift
  // below within range.
  if (bit >= 32) return false;
  return ((main.ImportVersionMask[static_cast<std::size_t>(tested)] >> bit) & 1u) != 0;
}

namespace {

// A chart whose reader left out stitches of kinds it does not read and kept
// nothing it can draw would show as a blank chart without a word.
bool HoldsOnlyUnreadStitches(const PatternModel& pattern) {
  // Needs the reader's report of unread stitches: a chart that is simply empty is still displayed.
  // The counts are checked first because the grid scan visits each cell until it finds a stitch.
  if (!pattern.HasUnreadStitches || !pattern.IsChart() || pattern.PictureViewMode != 0) return false;
  if (pattern.BackStitchCount() > 0 || pattern.KnotCount() > 0 || pattern.BeadCount() > 0 ||
      pattern.ShapeMarkCount() > 0 || pattern.ColorBlockCount() > 0) {
    return false;
  }
  const StitchGrid& grid = pattern.Grid;
  for (int y = 1; y <= grid.Height(); ++y) {
    for (int x = 1; x <= grid.Width(); ++x) {
      const StitchCell& cell = grid(x, y);
      if ((cell.TopLeft | cell.TopRight | cell.BottomLeft | cell.BottomRight) != 0) return false;
    }
  }
  return true;
}

void ShowPatternUnguarded(PatternDisplayWindow& window, PatternModel& pattern, GlyphTestPort& glyphs, int owner,
                          std::int16_t highlight) {
  MainWindowState& main = MainState();
  BuildPatternInfo(pattern);
  window.ShowPatternCaption(main.PatternCaption);
  // Cleared before the checks, so that each early return below leaves it false. After a resize the
  // layout then brings back the information page instead of the pattern.
  main.PatternDisplayed = false;

  if (pattern.LoadedFormatFamily == family::kXSProXsmPackage) {
    window.ShowInfoPage(kPagePackagedXsm);
    return;
  }
  if (pattern.LoadedFormatFamily == family::kXSProXspPackage) {
    window.ShowInfoPage(kPagePackagedXsp);
    return;
  }
  if (const VersionVerdict verdict = CheckFormatVersion(pattern); verdict != VersionVerdict::kSupported) {
    window.ShowInfoPage(VersionInfoPage(verdict));
    window.EnablePreview(false);
    return;
  }
  if (!IsFormatVariantEnabled(pattern)) {
    window.ShowInfoPage(kPageFormatDisabled);
    return;
  }
  if (HoldsOnlyUnreadStitches(pattern)) {
    window.ShowInfoPage(kPageUnreadStitches);
    return;
  }
  main.PatternDisplayed = true;

  const bool chart = pattern.PictureViewMode == 0;
  if (chart) {
    const int count = std::clamp<int>(pattern.ColorCount, 0, PatternModel::kMaxColors);
    // Keeps the low 24 bits, the colour itself, before the display colours are derived: 0x01FF8040
    // becomes 0xFF8040. The loop includes entry 0, the fabric.
    for (int i = 0; i <= count; ++i) pattern.Palette[static_cast<std::size_t>(i)].Rgb[0] &= 0xFFFFFF;
    UpdateDisplayColors(pattern, -1, highlight);
    window.SetSymbolFontList(AssignDisplaySymbols(pattern, glyphs));
  }
  // Comes after the colours and symbols, so a batch run without previews still has them settled.
  // PatternDisplayed stays true although a page is shown.
  if (ExportRun().SkipPreviewInBatch) {
    window.ShowInfoPage(kPagePreviewSkipped);
    return;
  }

  // Stands only if neither branch below places a box, which happens when the picture file is
  // missing.
  PreviewGeometry placed = LastPlacement();
  if (chart) {
    placed = pattern.IsEmbroideryPattern || pattern.IsQuiltPattern
                 ? DesignPreviewGeometry(main.PreviewAreaWidth, main.PreviewAreaHeight, pattern.PatternWidth,
                                         pattern.PatternHeight)
                 : ChartPreviewGeometry(main.PreviewAreaWidth, main.PreviewAreaHeight, pattern.PatternWidth,
                                        pattern.PatternHeight);
    Place(window, placed);
    window.MoveSewingBar(placed.Left + (placed.Width - window.SewingBarWidth()) * 0.5f, placed.SewingBarTop);
    window.SetLegendTop(placed.LegendTop);
    if (owner != kNoOwner) window.FocusButton(owner);
    PaintChartBackground(window, pattern, placed);
    main.NeedleMarkerOffset = 120;
    window.PlaceNeedleMarker();
  } else if (FileExists(pattern.TempPictureFilePath)) {
    float width = 0;
    float height = 0;
    // A picture that fails to load takes the preview area's proportions, so the box still gets a
    // usable size.
    if (!window.LoadWorkPicture(pattern.TempPictureFilePath, width, height)) {
      width = main.PreviewAreaWidth;
      height = main.PreviewAreaHeight;
    }
    placed = PicturePreviewGeometry(main.PreviewAreaWidth, main.PreviewAreaHeight, width, height);
    Place(window, placed);
    window.SetLegendTop(placed.LegendTop);
    window.StretchWorkPicture(width, height);
    DrawSunkenFrame(window.PreviewSurface());
  }

  // Relative to the box, since its Left and Top are not added. The 900 is the width assumed for
  // centring: a box 6000 wide puts the button at 2550.
  window.MoveOpenButton((placed.Width - 900) * 0.5f, placed.Height - 270);
  window.ShowBrowsingControls(kShowWithPreview);
  // Comes after the owner's focus above, so during a stitch-out this button has the last word.
  if (Sewing().SewingRunning) window.FocusButton(20);
  TakeLibraryTexts(pattern);
  window.SetLegendText(CopyrightLine(pattern));
  window.EnableOption(kOptionWideStitches, pattern.QuiltPointCount() > 0 || pattern.EmbroideryStitchCount() > 0 ||
                                               pattern.BeadCount() > 0 || pattern.KnotCount() > 0 ||
                                               pattern.BackStitchCount() > 0);
  window.EnableOption(kOptionStitchPoints, pattern.IsEmbroideryPattern || pattern.IsQuiltPattern);
  if (chart) {
    // Taken once the preview is placed and shown. The drawing turns no
    // event loop but for a stitch-out, which holds the window: nothing
    // replaces the picture meanwhile (paints read it, the layout waits).
    DrawingSurface& surface = window.PreviewSurface();
    const PictureView view = window.PreviewView();
    DrawPattern(pattern, surface, main.PreviewCellSize, kChartMargin, kChartMargin, view);
    DrawGridLines(surface, pattern, main.PreviewCellSize, kChartMargin, kChartMargin, view);
  }
  main.InfoPageMode = -1;
  // Filled by position, in an order that differs from the one LastPlacement reads; it must follow
  // the member order of PreviewPlacement.
  Commands().SavedPreviewPlacement = {placed.LegendTop, placed.Left,   placed.Top,
                                      placed.Width,     placed.Height, placed.SewingBarTop};

  // During an export the preview and the pattern commands stay disabled, even those the pattern
  // would allow.
  const bool idle = !ExportRun().ExportRunning;
  window.EnablePreview(idle);
  for (int index : kPatternCommands) window.SetCommandEnabled(index, PatternCommandOn(index, pattern, true) && idle);
}

}  // namespace

// The throw may come after PatternDisplayed was set to true, so the handler clears it again;
// otherwise a resize would try to show the same pattern once more.
void ShowLoadedPattern(PatternDisplayWindow& window, PatternModel& pattern, GlyphTestPort& glyphs, int owner,
                       std::int16_t highlight) {
  try {
    ShowPatternUnguarded(window, pattern, glyphs, owner, highlight);
  } catch (const std::exception&) {
    // Whatever a damaged pattern makes a step throw, the program goes on:
    // the pattern is not shown and the commands that need it are off.
    MainState().PatternDisplayed = false;
    window.ShowInfoPage(kPageCannotShow);
    window.EnablePreview(false);
    for (int index : {2, 4, 8, 9}) window.SetCommandEnabled(index, false);
  }
}

// Does nothing while events are muted, as when the start-up gives the speed bar its value.
// SewDelayMs is derived from SewDelay, so the two are set together.
void SewingSpeedChanged(int value) {
  if (MainState().EventsMuted) return;
  Settings& s = Setting();
  s.SewDelay = static_cast<std::int16_t>(value);
  s.SewDelayMs = GetAnimationDelay(1, s.SewDelay);
}
