#include <benchmark/benchmark.h>

#include <vector>

#include "model/cell_classification.h"

namespace {

// One pass over a chart's worth of cells of mixed kinds, as the drawing and
// the cross-stitch writers make it.
void BM_ClassifyCells(benchmark::State& state) {
  std::vector<StitchCell> cells;
  for (int code = 0; code < 625; ++code) {
    cells.push_back(StitchCell{static_cast<std::uint8_t>(code % 5), static_cast<std::uint8_t>(code / 5 % 5),
                               static_cast<std::uint8_t>(code / 25 % 5), static_cast<std::uint8_t>(code / 125), 0});
  }
  const auto flags = static_cast<std::int16_t>(state.range(0));
  for (auto _ : state) {
    for (const StitchCell& cell : cells) benchmark::DoNotOptimize(ClassifyCellStitches(cell, flags));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cells.size()));
}
BENCHMARK(BM_ClassifyCells)->Arg(0)->Arg(5)->Arg(8);

}  // namespace
