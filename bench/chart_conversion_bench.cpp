// Converts one-colour charts of 250 x 250, 500 x 500 and 1,000 x 1,000
// cells (one region, the classic cross) to embroidery, side by side in one
// run. Reports the time of one conversion and the time per cell, which
// should stay flat as the chart grows: the largest within a second, its time
// per cell within 1.5 times the smallest's.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "formats/embroidery/conversion/chart_conversion.h"
#include "model/conversion_state.h"

namespace {

PatternModel OneColourChart(int side) {
  PatternModel p;
  p.PatternWidth = static_cast<std::int16_t>(side);
  p.PatternHeight = static_cast<std::int16_t>(side);
  p.Grid.Allocate(side, side);
  p.ColorCount = 1;
  p.Palette[1].UsageFlags = kUsedByCells;
  for (int y = 1; y <= side; ++y) p.Grid.FillRow(1, y, side, StitchCell{1, 1, 1, 1, 0});
  return p;
}

void BM_ConvertOneRegion(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  PatternModel pattern = OneColourChart(side);
  for (auto _ : state) {
    Conversion().ExportColorOrder.Clear();
    const ConversionResult result = ConvertCrossesToStitches(pattern, ConversionOptions{});
    benchmark::DoNotOptimize(result);
    state.PauseTiming();
    UndoCrossConversion(pattern);
    // Every conversion starts with its stitch list in fresh memory, as in the
    // program: small lists would otherwise reuse the pages of the last run.
    malloc_trim(0);
    state.ResumeTiming();
  }
  state.counters["per_cell"] = benchmark::Counter(static_cast<double>(side) * side,
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

BENCHMARK(BM_ConvertOneRegion)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
