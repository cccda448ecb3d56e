// DrawPattern on the QImage surface: a 400 x 400 chart with 40 colours,
// 5,000 back stitches and 1,000 French knots in the default render mode at
// 8 pixels a cell. Reports the time of one drawing and per cell.
#include <benchmark/benchmark.h>

#include "drawing/chart_drawing.h"
#include "model/main_state.h"
#include "platform/render/qimage_surface.h"
#include "services/settings.h"

namespace {

constexpr int kCells = 400;
constexpr int kColours = 40;
constexpr int kPixelsPerCell = 8;
constexpr float kCell = kPixelsPerCell * 15.0f;

PatternModel BenchChart() {
  PatternModel p;
  p.PatternWidth = kCells;
  p.PatternHeight = kCells;
  p.Grid.Allocate(kCells, kCells);
  p.ColorCount = kColours;
  for (int i = 1; i <= kColours; ++i) {
    PaletteEntry& e = p.Palette[i];
    e.FillColor = MakeColor(i * 6, 255 - i * 6, (i * 37) & 0xFF);
    e.SymbolColor = 0;
    e.LightEdgeColor = 0xE0E0E0;
    e.DarkEdgeColor = 0x202020;
  }
  // Mostly full crosses, with three-quarter and half stitches and empty fabric.
  for (int y = 1; y <= kCells; ++y)
    for (int x = 1; x <= kCells; ++x) {
      const auto c = static_cast<std::uint8_t>(1 + (x * 7 + y * 3) % kColours);
      StitchCell& cell = p.Grid.At(x, y);
      switch ((x + 3 * y) % 13) {
        case 0: break;  // fabric
        case 1: cell = StitchCell{c, c, c, 0, 0}; break;
        case 2: cell = StitchCell{c, 0, 0, c, 0}; break;
        default: cell = StitchCell{c, c, c, c, 0}; break;
      }
    }
  std::uint32_t seed = 12345;
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
  };
  for (int i = 0; i < 5000; ++i) {
    BackStitch s;
    s.X1 = static_cast<std::int16_t>(next(2 * kCells));
    s.Y1 = static_cast<std::int16_t>(next(2 * kCells));
    s.X2 = static_cast<std::int16_t>(s.X1 + next(9) - 4);
    s.Y2 = static_cast<std::int16_t>(s.Y1 + next(9) - 4);
    s.ColorIndex = static_cast<std::uint8_t>(1 + next(kColours));
    p.BackStitches.Add(s);
  }
  for (int i = 0; i < 1000; ++i) {
    PointStitch k;
    k.X = static_cast<std::int16_t>(next(2 * kCells));
    k.Y = static_cast<std::int16_t>(next(2 * kCells));
    k.ColorIndex = static_cast<std::uint8_t>(1 + next(kColours));
    k.Style = static_cast<std::uint8_t>(next(6));
    p.FrenchKnots.Add(k);
  }
  return p;
}

void BM_DrawPattern(benchmark::State& state) {
  Setting() = Settings{};  // render mode 0, no relief, thin lines
  MainState().PreviewLayerPaths = {};
  const PatternModel pattern = BenchChart();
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
  const PatternModel pattern = BenchChart();
  for (auto _ : state) benchmark::DoNotOptimize(PatternFingerprint(pattern));
}

}  // namespace

BENCHMARK(BM_DrawPattern)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternFingerprint)->Unit(benchmark::kMillisecond);
