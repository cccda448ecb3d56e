// A 400 x 400-cell chart of full crosses at 8 pixels a cell on the QImage
// surface, against a plain fill of the same picture.
#include <benchmark/benchmark.h>

#include "drawing/drawing_primitives.h"
#include "platform/render/qimage_surface.h"
#include "services/settings.h"

namespace {

// Paints a 400 by 400 grid of stitch boxes, flat and with relief, and times it beside a solid fill
// of an image of the same size. DrawBoxes serves both box benchmarks: it sets the shared emboss
// setting, builds a palette and repaints one surface in the timed loop. The surfaces are made
// before the loops, so their allocation is not counted.
constexpr int kCells = 400;
constexpr int kPixelsPerCell = 8;
// Twips, 15 to a pixel: 8 pixels make a cell of 120.
constexpr float kCell = kPixelsPerCell * 15.0f;

PatternModel ChartPalette() {
  PatternModel pattern;
  for (int i = 1; i <= 16; ++i) {
    PaletteEntry& e = pattern.Palette[i];
    e.FillColor = MakeColor(i * 15, 255 - i * 15, i * 7);
    e.LightEdgeColor = 0xE0E0E0;
    e.DarkEdgeColor = 0x202020;
  }
  return pattern;
}

void DrawBoxes(benchmark::State& state, std::int16_t emboss) {
  Setting().EmbossEffect[0] = emboss;
  const PatternModel pattern = ChartPalette();
  QImageSurface surface(kCells * kPixelsPerCell + 1, kCells * kPixelsPerCell + 1);
  for (auto _ : state) {
    // Colour numbers stay within 1 to 16, the entries ChartPalette fills: row 2, column 3 gives 1
    // + 17 % 16 = 2.
    for (int r = 0; r < kCells; ++r)
      for (int c = 0; c < kCells; ++c)
        DrawStitchBox(surface, pattern, c * kCell, r * kCell, kCell, kCell,
                      static_cast<std::int16_t>(1 + (r * 7 + c) % 16));
    benchmark::DoNotOptimize(surface.PixelAt(0, 0));
  }
  // The settings outlive this run, so relief must not stay on for the next one.
  Setting().EmbossEffect[0] = 0;
}

void BM_StitchBoxes(benchmark::State& state) { DrawBoxes(state, 0); }
void BM_StitchBoxesWithRelief(benchmark::State& state) { DrawBoxes(state, 1); }

void BM_PlainFill(benchmark::State& state) {
  QImageSurface surface(kCells * kPixelsPerCell + 1, kCells * kPixelsPerCell + 1);
  QImage& image = const_cast<QImage&>(surface.Image());
  int shade = 0;
  for (auto _ : state) {
    image.fill(QColor(shade, 128, 64));
    shade = (shade + 1) & 0xFF;
    benchmark::DoNotOptimize(image.constBits());
  }
}

}  // namespace

BENCHMARK(BM_PlainFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StitchBoxes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StitchBoxesWithRelief)->Unit(benchmark::kMillisecond);
