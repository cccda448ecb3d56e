// Reading and writing a large Cross Stitch Pro chart, beside reading the
// same file's bytes into memory: reading the chart should cost no more than
// about three times the bytes alone read from the disk.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/file_bytes.h"
#include "cold_file.h"
#include "formats/crossstitchpro/xspro_reader.h"
#include "formats/crossstitchpro/xspro_writer.h"
#include "model/export_state.h"
#include "model/main_state.h"

namespace {

// 1,000 x 1,000 cells in 219 colours (full crosses with halves, quarters
// and three-quarters among them), 100,000 back stitches, 10,000 knots and
// 10,000 beads, and notes of 200 lines.
PatternModel LargeChart() {
  PatternModel m;
  m.PatternWidth = m.PatternHeight = 1000;
  m.Grid.Allocate(1000, 1000);
  m.ColorCount = 219;
  for (int i = 1; i <= 219; ++i) {
    PaletteEntry& e = m.Palette[static_cast<std::size_t>(i)];
    e.FlossNumber[0] = std::to_string(3000 + i);
    e.FlossName[0] = "Colour " + std::to_string(i);
    e.Rgb = {i * 0x010203, kNoColor};
  }
  for (int y = 1; y <= 1000; ++y) {
    for (int x = 1; x <= 1000; ++x) {
      const auto c = static_cast<std::uint8_t>((x / 7 + y / 5) % 219 + 1);
      const auto d = static_cast<std::uint8_t>(c % 219 + 1);
      switch ((x + 3 * y) % 13) {
        case 0: m.Grid.At(x, y) = StitchCell{c, 0, 0, c, 0}; break;
        case 1: m.Grid.At(x, y) = StitchCell{c, d, d, c, 0}; break;
        case 2: m.Grid.At(x, y) = StitchCell{c, c, c, 0, 0}; break;
        case 3: m.Grid.At(x, y) = StitchCell{c, 0, d, 0, 0}; break;
        case 4: m.Grid.At(x, y) = StitchCell{}; break;
        default: m.Grid.At(x, y) = StitchCell{c, c, c, c, 0};
      }
    }
  }
  m.BackStitches.Resize(100000);
  for (int i = 1; i <= 100000; ++i) {
    const auto x = static_cast<std::int16_t>(i % 2000);
    const auto y = static_cast<std::int16_t>(i / 50);
    m.BackStitches[i] = {x, static_cast<std::int16_t>(x + 2), y, static_cast<std::int16_t>(y + 1),
                         static_cast<std::uint8_t>(i % 219 + 1), 0};
  }
  for (int i = 1; i <= 10000; ++i) {
    const PointStitch p{static_cast<std::int16_t>(i % 2000), static_cast<std::int16_t>(i / 5),
                        static_cast<std::uint8_t>(i % 219 + 1), 0};
    m.FrenchKnots.Add(p);
    m.Beads.Add(p);
  }
  for (int i = 0; i < 200; ++i) m.PatternNotes += std::string(300, static_cast<char>('a' + i % 26)) + "\r\n";
  return m;
}

const std::string& ChartPath() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "tolvarenne_xspro_bench.xsp").string();
    WriteXSProFile(LargeChart(), p);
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

// The loader's road: the package test, then the reader.
void BM_ReadXSPro(benchmark::State& state) {
  MainState().CurrentPatternPath = ChartPath();
  const bool cold = state.range(0) != 0;
  for (auto _ : state) {
    if (cold) TOLVARENNE_COLD(state, ChartPath());
    PatternModel m;
    if (IsXSProPlatinumPackage(m) || !ReadXSProFile(m)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(m.Grid.Width());
  }
}
BENCHMARK(BM_ReadXSPro)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WriteXSPro(benchmark::State& state) {
  const PatternModel m = LargeChart();
  const std::string out = ChartPath() + ".out";
  for (auto _ : state) {
    WriteXSProFile(m, out);
    if (ExportRun().ExportStage != kStageIdle) state.SkipWithError("write failed");
  }
  std::filesystem::remove(out);
}
BENCHMARK(BM_WriteXSPro)->Unit(benchmark::kMillisecond);

}  // namespace
