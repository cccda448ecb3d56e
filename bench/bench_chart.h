#pragma once
// The chart the drawing benchmarks share: mostly full crosses with
// three-quarter and half stitches and empty fabric in 40 colours, with
// random back stitches (at most four half cells long) and French knots of
// every style. Grown with the chart, the mix stays the same.
#include <cstdint>

#include "model/pattern_model.h"

inline PatternModel BenchChart(int cells, int back_stitches, int knots) {
  constexpr int kColours = 40;
  PatternModel p;
  p.PatternWidth = static_cast<std::int16_t>(cells);
  p.PatternHeight = static_cast<std::int16_t>(cells);
  p.Grid.Allocate(cells, cells);
  p.ColorCount = kColours;
  for (int i = 1; i <= kColours; ++i) {
    PaletteEntry& e = p.Palette[i];
    e.FillColor = MakeColor(i * 6, 255 - i * 6, (i * 37) & 0xFF);
    e.SymbolColor = 0;
    e.LightEdgeColor = 0xE0E0E0;
    e.DarkEdgeColor = 0x202020;
  }
  for (int y = 1; y <= cells; ++y)
    for (int x = 1; x <= cells; ++x) {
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
  for (int i = 0; i < back_stitches; ++i) {
    BackStitch s;
    s.X1 = static_cast<std::int16_t>(next(2 * cells));
    s.Y1 = static_cast<std::int16_t>(next(2 * cells));
    s.X2 = static_cast<std::int16_t>(s.X1 + next(9) - 4);
    s.Y2 = static_cast<std::int16_t>(s.Y1 + next(9) - 4);
    s.ColorIndex = static_cast<std::uint8_t>(1 + next(kColours));
    p.BackStitches.Add(s);
  }
  for (int i = 0; i < knots; ++i) {
    PointStitch k;
    k.X = static_cast<std::int16_t>(next(2 * cells));
    k.Y = static_cast<std::int16_t>(next(2 * cells));
    k.ColorIndex = static_cast<std::uint8_t>(1 + next(kColours));
    k.Style = static_cast<std::uint8_t>(next(6));
    p.FrenchKnots.Add(k);
  }
  return p;
}
