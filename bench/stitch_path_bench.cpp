// Drawing and sewing out machine designs on the screen surface. Drawing
// 100,000 stitches in the default render mode must stay within 100 ms; the
// stitch-out at a delay of 0 must cost the same per stitch at any size
// (no stitch is drawn again as the needle moves on).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "drawing/chart_drawing.h"
#include "drawing/sewing_ports.h"
#include "drawing/sewing_state.h"
#include "model/main_state.h"
#include "model/print_state.h"
#include "platform/render/qimage_surface.h"
#include "platform/widgets/qt_sewing_clock.h"
#include "services/settings.h"

namespace {

// A 100 x 100 mm design: runs of 3 mm stitches in a bounded random walk,
// a jump every 500 stitches and a colour change every 5,000.
PatternModel MakeDesign(int stitches) {
  PatternModel design;
  design.IsEmbroideryPattern = true;
  design.PatternWidth = 1000;
  design.PatternHeight = 1000;
  for (int i = 1; i <= 8; ++i) design.Palette[i].FillColor = MakeColor(i * 30, 255 - i * 30, i * 15);
  design.EmbroideryStitches.Reserve(stitches);
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) & 0x7FFF);
  };
  int x = 1000, y = 1000;
  for (int i = 0; i < stitches; ++i) {
    const bool jump = i % 500 == 499;
    const int reach = jump ? 400 : 60;
    x = std::clamp(x + next() % (2 * reach + 1) - reach, 0, 1999);
    y = std::clamp(y + next() % (2 * reach + 1) - reach, 0, 1999);
    const auto colour = static_cast<std::uint8_t>(1 + (i / 5000) % 8);
    design.EmbroideryStitches.Add(
        PointStitch{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), colour, jump ? std::uint8_t{1} : std::uint8_t{0}});
  }
  return design;
}

// The preview: 1,000 pixels for 100 mm, so 15 twips per 0.1 mm.
constexpr float kCellSize = 15;

void DrawDesign(benchmark::State& state) {
  Setting() = Settings{};
  PrintPage().SuppressDrawProgress = true;
  const PatternModel design = MakeDesign(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    QImageSurface picture(1100, 1100, 0x909090);
    DrawPattern(design, picture, kCellSize, 144, 144);
    benchmark::DoNotOptimize(picture.Image().constBits());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(DrawDesign)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void SewOutDesign(benchmark::State& state) {
  Setting() = Settings{};
  Setting().SewDelay = 8;
  Setting().SewDelayMs = 0;
  PrintPage().SuppressDrawProgress = true;
  QtSewingClock clock;
  SetSewingClockPort(&clock);
  const PatternModel design = MakeDesign(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    QImageSurface picture(1100, 1100, 0x909090);
    Sewing().SewingRunning = true;
    DrawPattern(design, picture, kCellSize, 144, 144);
    Sewing().SewingRunning = false;
    benchmark::DoNotOptimize(picture.Image().constBits());
  }
  SetSewingClockPort(nullptr);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SewOutDesign)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
