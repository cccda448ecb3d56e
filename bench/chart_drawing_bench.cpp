// DrawPattern on the QImage surface: a 400 x 400 chart with 40 colours,
// 5,000 back stitches and 1,000 French knots in the default render mode at
// 8 pixels a cell. Reports the time of one drawing and per cell.
#include <benchmark/benchmark.h>

#include "bench_chart.h"
#include "drawing/chart_drawing.h"
#include "model/main_state.h"
#include "platform/render/qimage_surface.h"
#include "services/settings.h"

namespace {

constexpr int kCells = 400;
constexpr int kPixelsPerCell = 8;
constexpr float kCell = kPixelsPerCell * 15.0f;

constexpr int kBackStitches = 5000;
constexpr int kKnots = 1000;

void BM_DrawPattern(benchmark::State& state) {
  Setting() = Settings{};  // render mode 0, no relief, thin lines
  MainState().PreviewLayerPaths = {};
  const PatternModel pattern = BenchChart(kCells, kBackStitches, kKnots);
  QImageSurface surface(kCells * kPixelsPerCell + 2, kCells * kPixelsPerCell + 2);
  for (auto _ : state) {
    if (!DrawPattern(pattern, surface, kCell, 15, 15)) state.SkipWithError("drawing failed");
    benchmark::DoNotOptimize(surface.PixelAt(4, 4));
  }
  // Seconds per cell (shown in the time unit of the counter).
  state.counters["per_cell"] =
      benchmark::Counter(static_cast<double>(kCells) * kCells,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The digest that keys the layer pictures, taken once per screen drawing.
void BM_PatternFingerprint(benchmark::State& state) {
  const PatternModel pattern = BenchChart(kCells, kBackStitches, kKnots);
  for (auto _ : state) benchmark::DoNotOptimize(PatternFingerprint(pattern));
}

}  // namespace

BENCHMARK(BM_DrawPattern)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternFingerprint)->Unit(benchmark::kMillisecond);
