#include "drawing/stitch_paths.h"

#include <cstdint>

#include "base/numbers.h"
#include "drawing/sewing_simulation.h"
#include "model/color_arithmetic.h"
#include "model/display_colors.h"
#include "model/main_state.h"
#include "services/settings.h"

namespace {

// One record of either path, in its own units.
struct PathRecord {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::uint8_t Kind = 0;  // 0 stitch, 1 jump, other: passed over
  std::uint8_t ColorIndex = 0;
};

constexpr std::uint8_t kStitch = 0;
constexpr std::uint8_t kJump = 1;

// Bits of ShowStitchMarks.
constexpr std::int16_t kMarkPoints = 1;
constexpr std::int16_t kMarkJumps = 2;

// The shortening of the inner relief lines at each end, as decimal values.
constexpr float kInnerFirst = 0.1666f;
constexpr float kInnerSecond = 0.3333f;

void DrawStitch(DrawingSurface& picture, const PaletteEntry& entry, const ChartContext& ctx, int passes,
                bool enhanced, float px, float py, float qx, float qy) {
  if (passes == 1) {
    picture.SetDrawWidth(enhanced ? std::int16_t{1} : ctx.BaseLineWidth);
    picture.Line(px, py, qx, qy, DisplayColor(entry, ctx.LineSlot));
    return;
  }
  if (enhanced) {
    const float dx = qx - px, dy = qy - py;
    picture.SetDrawWidth(ctx.BaseLineWidth);
    picture.Line(px, py, qx, qy, entry.DarkEdgeColor);
    picture.Line(px + kInnerFirst * dx, py + kInnerFirst * dy, qx - kInnerFirst * dx, qy - kInnerFirst * dy,
                 entry.FillColor);
    picture.Line(px + kInnerSecond * dx, py + kInnerSecond * dy, qx - kInnerSecond * dx, qy - kInnerSecond * dy,
                 entry.LightEdgeColor);
    picture.SetDrawWidth(1);
    picture.Line(px, py, qx, qy, entry.DarkEdgeColor);
    return;
  }
  picture.SetDrawWidth(ctx.BaseLineWidth);
  picture.Line(px, py, qx, qy, entry.DarkEdgeColor);
  picture.SetDrawWidth(3);
  picture.Line(px, py, qx, qy, entry.FillColor);
  picture.SetDrawWidth(1);
  picture.Line(px, py, qx, qy, entry.LightEdgeColor);
}

// The dotted jump lines and the stitch-point circles.
template <class Count, class RecordAt>
void DrawStitchMarks(ChartContext& ctx, float scale, Count count, RecordAt record_at) {
  const std::int16_t marks = Setting().ShowStitchMarks[OutputEntry()];
  if (marks == 0) return;
  DrawingSurface& picture = *ctx.Picture;
  picture.SetDrawWidth(1);
  picture.SetFillColor(kWhite);
  picture.SetFillStyle(kFillSolid);
  if (marks & kMarkJumps) {
    picture.SetDrawStyle(kLineDot);
    // A jump from nowhere (the first record) starts in the middle of the picture.
    float fx = picture.Width() * 0.5f, fy = picture.Height() * 0.5f;
    for (int i = 1; i <= count(); ++i) {
      const PathRecord r = record_at(i);
      const float x = ctx.X0 + static_cast<float>(r.X) * scale, y = ctx.Y0 + static_cast<float>(r.Y) * scale;
      if (r.Kind == kJump && ctx.Reaches(fx, fy, x, y)) picture.Line(fx, fy, x, y, ctx.BackgroundContrast);
      fx = x;
      fy = y;
      ctx.ProgressRefresh();
    }
    picture.SetDrawStyle(kLineSolid);
  }
  if (marks & kMarkPoints) {
    const auto radius = static_cast<std::int16_t>(RoundHalfEven(MainState().TwipsPerPixelX * 1.5));
    for (int i = 1; i <= count(); ++i) {
      const PathRecord r = record_at(i);
      const float x = ctx.X0 + static_cast<float>(r.X) * scale, y = ctx.Y0 + static_cast<float>(r.Y) * scale;
      if (ctx.Reaches(x, y)) picture.Circle(x, y, radius, ctx.BackgroundContrast);
      ctx.ProgressRefresh();
    }
  }
}

// The path of either kind. The count is read again at every record, since
// the stitch-out lets window events run between records.
template <class Count, class RecordAt, class ThreadOf>
void DrawPath(ChartContext& ctx, float scale, Count count, RecordAt record_at, ThreadOf thread_of) {
  if (count() < 1) return;  // an empty design draws nothing
  DrawingSurface& picture = *ctx.Picture;
  const int passes = MachineReliefPassCount(ctx);
  const bool enhanced = Setting().EmbossEnhanced[OutputEntry()];
  picture.SetFillStyle(kFillTransparent);
  // The record the pen stands on; a coordinate equal to its own is taken
  // from the pen, so straight runs keep exactly the same coordinate.
  PathRecord pen = record_at(1);
  float cx = ctx.X0 + static_cast<float>(pen.X) * scale;
  float cy = ctx.Y0 + static_cast<float>(pen.Y) * scale;
  picture.SetCurrentPoint(cx, cy);
  {
    SewingSimulation sewing(picture);
    for (int i = 2; i <= count(); ++i) {
      const PathRecord r = record_at(i);
      if (r.Kind == kStitch || r.Kind == kJump) {
        const float tx = r.X == pen.X ? cx : ctx.X0 + static_cast<float>(r.X) * scale;
        const float ty = r.Y == pen.Y ? cy : ctx.Y0 + static_cast<float>(r.Y) * scale;
        // Stitches that cannot reach the picture (another page's) are left
        // out, but not while sewing, which shows every stitch as it goes.
        if (r.Kind == kStitch && (sewing.Running() || ctx.Reaches(cx, cy, tx, ty)))
          DrawStitch(picture, thread_of(r), ctx, passes, enhanced, cx, cy, tx, ty);
        cx = tx;
        cy = ty;
        pen = r;
      }
      if (sewing.Running()) {
        sewing.Step(cx, cy, thread_of(r), ctx.LineSlot);
      } else {
        ctx.ProgressRefresh();
      }
    }
  }
  picture.SetCurrentPoint(cx, cy);
  DrawStitchMarks(ctx, scale, count, record_at);
}

}  // namespace

int MachineReliefPassCount(const ChartContext& ctx) {
  return ctx.EmbossEffect > 0 && ctx.BaseLineWidth == 5 && ctx.RenderMode != 2 ? 3 : 1;
}

void DrawEmbroideryPath(ChartContext& ctx) {
  const PatternModel& pattern = *ctx.Pattern;
  DrawPath(
      ctx, ctx.HalfCell, [&pattern] { return pattern.EmbroideryStitchCount(); },
      [&pattern](int i) {
        const PointStitch& s = pattern.EmbroideryStitches[i];
        return PathRecord{s.X, s.Y, s.Style, s.ColorIndex};
      },
      [&pattern](const PathRecord& r) -> const PaletteEntry& { return pattern.Palette[r.ColorIndex]; });
}

void DrawQuiltPath(ChartContext& ctx) {
  const PatternModel& pattern = *ctx.Pattern;
  DrawPath(
      ctx, ctx.MicrometreScale, [&pattern] { return pattern.QuiltPointCount(); },
      [&pattern](int i) {
        const QuiltPoint& q = pattern.QuiltPoints[i];
        return PathRecord{q.X, q.Y, q.Jump, 1};
      },
      [&pattern](const PathRecord&) -> const PaletteEntry& { return pattern.Palette[1]; });
}
