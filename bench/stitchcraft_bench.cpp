// Reading and writing a large StitchCraft chart, beside reading the same
// file's bytes into memory: reading the chart should cost no more than about
// three times the bytes alone read from the disk.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/file_bytes.h"
#include "cold_file.h"
#include "formats/stitchcraft/stitchcraft_reader.h"
#include "formats/stitchcraft/stitchcraft_writer.h"
#include "model/export_state.h"
#include "model/main_state.h"

namespace {

// 1,000 x 1,000 full crosses in 255 colours, 32,767 back stitches (the
// most the format counts) and 1,000 shape marks.
PatternModel LargeChart() {
  PatternModel m;
  m.PatternWidth = m.PatternHeight = 1000;
  m.Grid.Allocate(1000, 1000);
  m.ColorCount = 255;
  for (int i = 1; i <= 255; ++i) {
    PaletteEntry& e = m.Palette[static_cast<std::size_t>(i)];
    e.CraftProductId = 1;
    e.CraftBrandId = static_cast<std::uint8_t>(i % 3 + 1);
    e.FlossNumber[0] = std::to_string(i);
    e.Rgb = {i * 0x010101, kNoColor};
  }
  for (int y = 1; y <= 1000; ++y) {
    for (int x = 1; x <= 1000; ++x) {
      const auto c = static_cast<std::uint8_t>((x / 7 + y / 5) % 256);
      m.Grid.At(x, y) = StitchCell{c, c, c, c, 0};
    }
  }
  m.BackStitches.Resize(32767);
  for (int i = 1; i <= 32767; ++i) {
    const auto x = static_cast<std::int16_t>(i % 2000);
    const auto y = static_cast<std::int16_t>(i / 20);
    m.BackStitches[i] = {x, static_cast<std::int16_t>(x + 2), y, static_cast<std::int16_t>(y + 1),
                         static_cast<std::uint8_t>(i % 255 + 1), 0};
  }
  m.ShapeMarks.Resize(1000);
  for (int i = 1; i <= 1000; ++i) {
    const auto x = static_cast<std::int16_t>(i * 2);
    m.ShapeMarks[i] = {x, static_cast<std::int16_t>(x + 6), x, static_cast<std::int16_t>(x + 4), 0,
                       static_cast<std::uint8_t>(i % 2 + 1)};
  }
  return m;
}

const std::string& ChartPath() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "tolvarenne_scc_bench.scc").string();
    WriteStitchCraftFile(LargeChart(), p);
    return p;
  }();
  return path;
}

// Each read is timed twice: with the file in the page cache (the bytes come
// from memory) and evicted from it (the bytes come from the disk).
void BM_ReadFileBytes(benchmark::State& state) {
  const std::string& path = ChartPath();
  const bool cold = state.range(0) != 0;
  for (auto _ : state) {
    if (cold) TOLVARENNE_COLD(state, path);
    std::string bytes;
    benchmark::DoNotOptimize(ReadFileBytes(path, INT32_MAX, bytes));
  }
  state.SetLabel(std::to_string(std::filesystem::file_size(path)) + " bytes");
}
BENCHMARK(BM_ReadFileBytes)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadStitchCraft(benchmark::State& state) {
  MainState().CurrentPatternPath = ChartPath();
  const bool cold = state.range(0) != 0;
  for (auto _ : state) {
    if (cold) TOLVARENNE_COLD(state, ChartPath());
    PatternModel m;
    if (!ReadStitchCraftFile(m)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(m.Grid.Width());
  }
}
BENCHMARK(BM_ReadStitchCraft)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WriteStitchCraft(benchmark::State& state) {
  const PatternModel m = LargeChart();
  const std::string out = ChartPath() + ".out";
  for (auto _ : state) {
    WriteStitchCraftFile(m, out);
    if (ExportRun().ExportStage != kStageIdle) state.SkipWithError("write failed");
  }
  std::filesystem::remove(out);
}
BENCHMARK(BM_WriteStitchCraft)->Unit(benchmark::kMillisecond);

}  // namespace
