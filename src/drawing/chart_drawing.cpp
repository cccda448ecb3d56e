/*
 * Draws a pattern onto a picture in two stages, the background and then the stitch lines or the
 * machine path, and saves a picture of each stage for reuse. DrawPattern opens a DrawingFrame,
 * which restores the shared state at the end, and DrawPatternLayers builds one ChartContext that
 * the layers share. The keys in ChartDrawing() tell what each saved picture was made from.
 * LayerPictureCurrent rebuilds such a key and compares, so both places must compute origin and
 * line width alike.
 */
#include "drawing/chart_drawing.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <optional>

#include "drawing/chart_context.h"
#include "drawing/drawing_primitives.h"
#include "drawing/machine_path_layer.h"
#include "drawing/sewing_state.h"
#include "model/cell_classification.h"
#include "model/color_arithmetic.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/print_state.h"
#include "services/busy_cursor.h"
#include "services/settings.h"

ChartDrawState& ChartDrawing() {
  static ChartDrawState state;
  return state;
}

std::int16_t BaseLineWidth(const PatternModel& pattern) {
  const Settings& s = Setting();
  const int e = OutputEntry();
  // Wide lines take precedence over the grid lines setting: 3 pixels on a chart, 5 on any other
  // pattern.
  if (s.WideBackStitches[e]) return pattern.IsChart() ? 3 : 5;
  return s.GridLines[e] != 0 ? 2 : 1;
}

namespace {

constexpr Color kLightGrey = 0xC0C0C0;

// A steady clock, so that setting the system time neither delays nor hurries a refresh. Only
// differences between two readings mean anything.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Puts back the drawing flags, the pointer and the picture's state however
// the drawing ends, so that a failed drawing leaves no command locked out.
class DrawingFrame {
 public:
  // The old flag is saved before the body sets it, so a frame opened inside another puts back true
  // and leaves the clearing to the outer one. The view is held by reference and must outlive the
  // frame.
  DrawingFrame(DrawingSurface& picture, const PictureView& view)
      : picture_(picture), view_(view), saved_(picture.State()),
        was_drawing_(ChartDrawing().PreviewDrawing) {
    ChartDrawing().PreviewDrawing = true;
    SetBusyCursor(true);
  }
  ~DrawingFrame() {
    try {
      // True when the drawing ended between RedrawOff and RedrawOn. An exception must not leave a
      // destructor, as that would end the program, hence the catch.
      if (redraw_off_) SetRedraw(view_.Control, true);
    } catch (...) {
      // The picture stays as drawn; the flags below matter more.
    }
    // Repeated here for a drawing that threw while the symbol font was in use and so missed its
    // own call.
    EndSymbolFont();
    Primitives().KnotOutline.clear();
    SurfaceState& state = picture_.State();
    // These five values are put back one by one, so a drawing value added to the state has to be
    // added here as well.
    state.FillColor = saved_.FillColor;
    state.FillStyle = saved_.FillStyle;
    state.DrawStyle = saved_.DrawStyle;
    state.DrawWidth = saved_.DrawWidth;
    state.ForeColor = saved_.ForeColor;
    SetBusyCursor(false);
    ChartDrawing().PreviewDrawing = was_drawing_;
  }
  // A copy would restore everything a second time.
  DrawingFrame(const DrawingFrame&) = delete;
  DrawingFrame& operator=(const DrawingFrame&) = delete;

  void RedrawOff() {
    SetRedraw(view_.Control, false);
    // Set after the call, so that a failed switch-off asks for no switch-on later.
    redraw_off_ = true;
  }
  void RedrawOn() {
    // Cleared before the call, so that the destructor does not try again when switching on throws.
    redraw_off_ = false;
    SetRedraw(view_.Control, true);
  }

 private:
  DrawingSurface& picture_;
  const PictureView& view_;
  SurfaceState saved_;
  bool was_drawing_;
  bool redraw_off_ = false;
};

ChartContext MakeContext(const PatternModel& pattern, DrawingSurface& picture, float cell_size, float x0, float y0,
                         const PictureView& view) {
  const Settings& s = Setting();
  const int e = OutputEntry();
  ChartContext ctx;
  ctx.Pattern = &pattern;
  ctx.Picture = &picture;
  ctx.CellSize = cell_size;
  ctx.HalfCell = cell_size * 0.5f;
  ctx.X0 = x0;
  ctx.Y0 = y0;
  // A cell of 140 twips has a half cell of 70, which passes the limits 15, 30 and 60 and gives
  // mask 7.
  ctx.DetailMask = TriangleDetailMask(ctx.HalfCell);
  ctx.MicrometreScale = ctx.HalfCell * 0.02f;
  // Sampled before any layer is drawn, so the contrast follows what the picture holds at the
  // start.
  ctx.BackgroundContrast =
      ContrastBlackOrWhite(AverageBlockColor([&picture](int x, int y) { return picture.PixelAt(x, y); }));
  ctx.RenderMode = s.RenderMode[e];
  ctx.EmbossEffect = s.EmbossEffect[e];
  // Modes 2 and 6 show symbols without boxes and use line slot 3, mode 1 shows both, and the other
  // modes show boxes alone.
  ctx.BoxesOn = ctx.RenderMode != 2 && ctx.RenderMode != 6;
  ctx.SymbolsOn = ctx.RenderMode == 1 || ctx.RenderMode == 2 || ctx.RenderMode == 6;
  ctx.LineSlot = ctx.RenderMode == 2 || ctx.RenderMode == 6 ? 3 : 1;
  ctx.BaseLineWidth = BaseLineWidth(pattern);
  ctx.ClassifyFlags = static_cast<std::int16_t>((s.QuartersAsThreeQuarters[e] ? kQuartersAsThreeQuarters : 0) |
                                                (s.ThreeQuartersAsQuarters[e] ? kNoMerging : 0));
  ctx.FastView = s.FastView;
  ctx.Refresh = view.Refresh;
  ctx.Clock = view.Clock ? view.Clock : std::function<double()>(SteadySeconds);
  // Starting from now makes the first progress refresh wait its 0.1 s too.
  ctx.LastRefresh = ctx.Clock();
  // Has to come last: it reads the picture, origin, cell sizes and base line width set above.
  LimitToPicture(ctx);
  return ctx;
}

}  // namespace

void LimitToPicture(ChartContext& ctx) {
  const PatternModel& pattern = *ctx.Pattern;
  const DrawingSurface& picture = *ctx.Picture;
  // Starts from the whole pattern with Limited off, so that the early return below leaves a
  // context in which everything is visited.
  ctx.Limited = false;
  ctx.FirstColumn = 1;
  ctx.LastColumn = pattern.PatternWidth;
  ctx.FirstRow = 1;
  ctx.LastRow = pattern.PatternHeight;
  const double cell = ctx.CellSize;
  const double px = picture.TwipsPerPixelX(), py = picture.TwipsPerPixelY();
  const double width = picture.Width(), height = picture.Height();
  // Comparisons with NaN are false, so the negation catches it, and one infinite factor makes the
  // product non-finite. Past this point the divisions and casts work on finite numbers.
  if (!(cell > 0 && px > 0 && py > 0 && width >= 0 && height >= 0) || !std::isfinite(cell * px * py * width * height) ||
      !std::isfinite(ctx.X0) || !std::isfinite(ctx.Y0))
    return;
  // Wide pens with round caps, and a pixel of rounding either way.
  // Wider pens of the picture's own (box edges drawn in its width) count too.
  constexpr double kRimPixels = 8;
  // With 15 twips per pixel and a pen of 1 the 8 pixels win and give 120 twips; a pen of 10 gives
  // 12 pixels, or 180.
  const double rim = std::max(kRimPixels, static_cast<double>(picture.State().DrawWidth) + 2) * std::max(px, py);
  // A cell draws inside its box but for pens and symbol glyphs: a whole cell
  // of slack covers both.
  const double cell_slack = cell + rim;
  // With cell 100, rim 120 and origin -1000, the slack is 220 and (0 - 220 + 1000) / 100 = 7.8, so
  // column 7 is first. It spans -400 to -300, a little more than needed, since rounding goes
  // outwards.
  auto first = [&](double origin, double low) {
    return std::max(1.0, std::floor((low - cell_slack - origin) / cell));
  };
  // In the same example a picture 500 wide gives 17.2, rounded up to 18, plus one: column 19, or
  // the pattern's last column if that is smaller.
  auto last = [&](double origin, double high, int count) {
    return std::min(static_cast<double>(count), std::ceil((high + cell_slack - origin) / cell) + 1);
  };
  // The caps make a pattern wholly beside the picture an empty range: too far left gives first =
  // width + 1, too far right gives last = 0. They also keep the values within int before the cast.
  ctx.FirstColumn = static_cast<int>(std::min(first(ctx.X0, 0), static_cast<double>(pattern.PatternWidth) + 1));
  ctx.LastColumn = static_cast<int>(std::max(last(ctx.X0, width, pattern.PatternWidth), 0.0));
  ctx.FirstRow = static_cast<int>(std::min(first(ctx.Y0, 0), static_cast<double>(pattern.PatternHeight) + 1));
  ctx.LastRow = static_cast<int>(std::max(last(ctx.Y0, height, pattern.PatternHeight), 0.0));
  // Items are placed at points: knots and beads reach out to about twice
  // their size (the knot outline 2.1 times), their symbols half a cell,
  // back-stitch ornaments 0.4 of a cell or 30 twips beside the line.
  const double item_slack = cell + 3 * static_cast<double>(KnotSize(ctx.HalfCell, ctx.BaseLineWidth)) + 60 + rim;
  ctx.ReachLeft = static_cast<float>(-item_slack);
  ctx.ReachTop = static_cast<float>(-item_slack);
  ctx.ReachRight = static_cast<float>(width + item_slack);
  ctx.ReachBottom = static_cast<float>(height + item_slack);
  ctx.Limited = true;
}

namespace {

bool HasLineItems(const PatternModel& p) {
  return p.BackStitchCount() > 0 || p.KnotCount() > 0 || p.BeadCount() > 0 || p.EmbroideryStitchCount() > 0 ||
         p.QuiltPointCount() > 0;
}

// Saves the picture as layer picture `layer`; false when that failed.
bool SaveLayer(int layer, const DrawingSurface& picture, const LayerKey& key) {
  LayerKey& stored = ChartDrawing().LayerPictures.at(static_cast<std::size_t>(layer));
  // An empty path means that this layer is not kept, which counts as success.
  if (key.Path.empty()) return true;
  // The old key goes before the file is overwritten, so that a failed save leaves no key vouching
  // for a picture that may be gone or half written.
  stored = LayerKey{};
  if (!picture.SavePicture(key.Path)) return false;
  stored = key;
  return true;
}

bool DrawPatternLayers(const PatternModel& pattern, DrawingSurface& picture, float cell_size, float x_origin,
                       float y_origin, const PictureView& view, DrawingFrame& frame) {
  Primitives().SymbolFontFallback = false;
  const PrintPageState& page = PrintPage();
  // A page that starts at column 50 with cells of 20 twips moves the origin 1000 twips to the
  // left, which brings its block onto the picture.
  const float x0 = x_origin - static_cast<float>(page.PageFirstColumn) * cell_size;
  const float y0 = y_origin - static_cast<float>(page.PageFirstRow) * cell_size;
  frame.RedrawOff();
  ChartContext ctx = MakeContext(pattern, picture, cell_size, x0, y0, view);

  const auto& paths = MainState().PreviewLayerPaths;
  std::optional<std::uint64_t> fingerprint;
  auto key = [&](int layer, std::int16_t base_line_width) {
    // Computed on first need and then shared by both layers; a drawing that neither reuses nor
    // saves a layer does without it.
    if (!fingerprint) fingerprint = PatternFingerprint(pattern);
    return MakeLayerKey(paths[static_cast<std::size_t>(layer)], *fingerprint, picture.Width(), picture.Height(),
                        cell_size, x0, y0, base_line_width);
  };
  bool saved = true;

  bool background_reused = false;
  if (ExportRun().BackStitchWidthsStale) {
    // The request counts once: if the saved background does not match or fails to load, the full
    // drawing below takes over.
    ExportRun().BackStitchWidthsStale = false;
    // Only a background drawn from this very pattern and view may stand in
    // for drawing it again.
    const LayerKey& cached = ChartDrawing().LayerPictures[0];
    // Valid is tested first, which spares the fingerprint when there is nothing to compare. Line
    // width 0 keeps the pen out of the background's key, so a changed width alone does not rule
    // the picture out.
    if (cached.Valid && cached == key(0, 0)) {
      if (const auto layer = picture.LoadPicture(cached.Path)) {
        picture.PaintPicture(*layer, 0, 0, kRopSourceCopy);
        background_reused = true;
      }
    }
  }
  if (!background_reused) {
    picture.SetFillColor(kLightGrey);
    picture.SetFillStyle(kFillSolid);
    DrawShapeMarks(ctx);
    if (pattern.IsChart()) {
      BeginSymbolFont(picture, cell_size, cell_size);
      DrawCells(ctx);
      EndSymbolFont();
      DrawColorBlocks(ctx);
    }
    if (!ctx.FastView && ctx.Refresh) ctx.Refresh();
    // Must happen before the line layer is drawn over the background. A pattern without line items
    // skips it, and &= remembers a failure while later saves still run.
    if (!page.SuppressDrawProgress && HasLineItems(pattern)) saved &= SaveLayer(0, picture, key(0, 0));
  }

  if (pattern.IsChart()) {
    DrawStitchLineLayer(ctx);
  } else {
    // A stitch-out is watched as it goes: with the picture's redrawing off
    // the user would see neither the stitches nor the needle until the end.
    if (Sewing().SewingRunning) frame.RedrawOn();
    DrawMachinePathLayer(ctx);
  }

  frame.RedrawOn();
  // A picture that is due to be drawn again is not worth saving as the finished layer.
  if (!page.SuppressDrawProgress && !MainState().RedrawPending)
    saved &= SaveLayer(1, picture, key(1, ctx.BaseLineWidth));
  return saved;
}

}  // namespace

bool DrawPattern(const PatternModel& pattern, DrawingSurface& picture, float cell_size, float x_origin,
                 float y_origin, const PictureView& view) {
  // Stands outside the try block, so the state is restored after a caught exception as well as
  // after a normal return.
  DrawingFrame frame(picture, view);
  try {
    // False can also mean that a layer picture was not saved, although the drawing itself is
    // complete.
    return DrawPatternLayers(pattern, picture, cell_size, x_origin, y_origin, view, frame);
  } catch (const std::exception&) {
    return false;
  }
}

bool LayerPictureCurrent(int layer, const PatternModel& pattern, const DrawingSurface& picture, float cell_size,
                         float x_origin, float y_origin) {
  if (layer < 0 || layer > 1) return false;
  const LayerKey& stored = ChartDrawing().LayerPictures[static_cast<std::size_t>(layer)];
  if (!stored.Valid) return false;
  const PrintPageState& page = PrintPage();
  const float x0 = x_origin - static_cast<float>(page.PageFirstColumn) * cell_size;
  const float y0 = y_origin - static_cast<float>(page.PageFirstRow) * cell_size;
  // Must match the widths used when saving: 0 for the background, the current pen width for the
  // finished picture. A change from 1 to 3 therefore outdates layer 1 but not layer 0.
  const std::int16_t base_line_width = layer == 1 ? BaseLineWidth(pattern) : std::int16_t{0};
  return stored == MakeLayerKey(MainState().PreviewLayerPaths[static_cast<std::size_t>(layer)],
                                PatternFingerprint(pattern), picture.Width(), picture.Height(), cell_size, x0, y0,
                                base_line_width);
}
