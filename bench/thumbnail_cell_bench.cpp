// One thumbnail cell as the heartbeat draws it inside one tick: the pattern
// in miniature on a picture of the default size (100 x 100 pixels), for a
// 400 x 400 chart with 40 colours and for a design of 100,000 stitches.
// Each must stay well under 100 ms.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "mainwindow/thumbnail_cell.h"
#include "model/main_state.h"
#include "platform/render/qimage_surface.h"
#include "services/settings.h"

namespace {

// Builds a cross-stitch chart and an embroidery design in memory and times drawing each as a
// miniature. Both benchmarks go through DrawCell, which first resets the shared settings and
// preview paths so that earlier state cannot change the result. The pattern is built once before
// the loop, while each pass makes a new surface, so the time covers that surface and the drawing.
constexpr int kCells = 400;
constexpr int kColours = 40;
constexpr float kThumbSize = 1500;  // twips: 100 pixels
// Has to agree with kThumbSize: 1,500 twips at 15 a pixel.
constexpr int kThumbPixels = 100;

PatternModel BenchChart() {
  PatternModel p;
  p.PatternWidth = kCells;
  p.PatternHeight = kCells;
  p.Grid.Allocate(kCells, kCells);
  p.ColorCount = kColours;
  p.Palette[0].Rgb[0] = 0xF0F8FF;
  for (int i = 1; i <= kColours; ++i) {
    p.Palette[i].Rgb[0] = MakeColor(i * 6, 255 - i * 6, (i * 37) & 0xFF);
    p.Palette[i].Rgb[1] = kNoColor;
  }
  for (int y = 1; y <= kCells; ++y)
    for (int x = 1; x <= kCells; ++x) {
      // Colours run from 1 to 40, so no cell points past the palette entries filled above.
      const auto c = static_cast<std::uint8_t>(1 + (x * 7 + y * 3) % kColours);
      StitchCell& cell = p.Grid.At(x, y);
      // Of 13 neighbouring cells in a row, one stays empty, one has three of its four parts and 11
      // are full. The 3 * y shifts this pattern from row to row.
      switch ((x + 3 * y) % 13) {
        case 0: break;
        case 1: cell = StitchCell{c, c, c, 0, 0}; break;
        default: cell = StitchCell{c, c, c, c, 0}; break;
      }
    }
  for (int i = 0; i < 2000; ++i) {
    BackStitch s;
    // Back stitches use two units to a cell, so starts range from 0 to 799 over the 400 cells.
    s.X1 = static_cast<std::int16_t>((i * 37) % (2 * kCells));
    s.Y1 = static_cast<std::int16_t>((i * 91) % (2 * kCells));
    s.X2 = static_cast<std::int16_t>(s.X1 + 2);
    s.Y2 = static_cast<std::int16_t>(s.Y1 + 1);
    s.ColorIndex = static_cast<std::uint8_t>(1 + i % kColours);
    p.BackStitches.Add(s);
  }
  return p;
}

// A design of 100,000 stitches in ten colours wandering over 200 x 150 mm.
PatternModel BenchDesign() {
  PatternModel p;
  p.IsEmbroideryPattern = true;
  p.PatternWidth = 200;
  p.PatternHeight = 150;
  p.Grid.AllocateVirtual(200, 150);
  p.ColorCount = 10;
  for (int i = 1; i <= 10; ++i) {
    p.Palette[i].Rgb[0] = MakeColor(i * 20, 200 - i * 15, (i * 53) & 0xFF);
    p.Palette[i].Rgb[1] = kNoColor;
  }
  // A fixed seed gives the same walk in each run, which keeps timings comparable.
  std::uint32_t seed = 7;
  int x = 1000;
  int y = 750;
  for (int i = 0; i < 100000; ++i) {
    seed = seed * 1103515245u + 12345u;
    // A step of -20 to 20 in tenths of a millimetre, held within 200 mm. The cast comes before the
    // subtraction because an unsigned 0 - 20 would wrap to a huge number.
    x = std::clamp(x + static_cast<int>((seed >> 8) % 41) - 20, 0, 2000);
    y = std::clamp(y + static_cast<int>((seed >> 16) % 41) - 20, 0, 1500);
    // The colour moves on every 10,000 stitches: stitch 99,999 gets 1 + 9 = 10, the last one
    // defined.
    p.EmbroideryStitches.Add(PointStitch{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                         static_cast<std::uint8_t>(1 + i / 10000), 0});
  }
  return p;
}

void DrawCell(benchmark::State& state, PatternModel pattern) {
  Setting() = Settings{};
  MainState().PreviewLayerPaths = {};
  for (auto _ : state) {
    QImageSurface cell(kThumbPixels, kThumbPixels);
    if (!DrawThumbnailMiniature(pattern, cell, kThumbSize)) state.SkipWithError("drawing failed");
    benchmark::DoNotOptimize(cell.PixelAt(50, 50));
  }
}

void BM_ThumbnailChart400(benchmark::State& state) { DrawCell(state, BenchChart()); }
void BM_ThumbnailDesign100k(benchmark::State& state) { DrawCell(state, BenchDesign()); }

}  // namespace

BENCHMARK(BM_ThumbnailChart400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailDesign100k)->Unit(benchmark::kMillisecond);
