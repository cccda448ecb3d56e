// Reading and writing a large chart in the own format, beside reading the
// same file's bytes into memory: reading the chart should cost no more than
// about three times the bytes alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "cold_reads.h"
#include "formats/uxs/uxs_format.h"
#include "formats/uxs/uxs_reader.h"
#include "formats/uxs/uxs_writer.h"
#include "model/export_state.h"

namespace {

// 1,000 x 1,000 cells in 255 colours (short runs of full crosses with some
// half stitches) and 100,000 back stitches.
PatternModel LargeChart() {
  PatternModel m;
  m.PatternWidth = m.PatternHeight = 1000;
  m.Grid.Allocate(1000, 1000);
  m.ColorCount = 255;
  for (int i = 1; i <= 255; ++i) {
    m.Palette[static_cast<std::size_t>(i)].FlossNumber[0] = std::to_string(i);
    m.Palette[static_cast<std::size_t>(i)].Rgb = {i * 0x010101, kNoColor};
  }
  for (int y = 1; y <= 1000; ++y) {
    for (int x = 1; x <= 1000; ++x) {
      const auto c = static_cast<std::uint8_t>((x / 7 + y / 5) % 255 + 1);
      m.Grid.At(x, y) = (x + y) % 11 == 0 ? StitchCell{c, 0, 0, c, 0} : StitchCell{c, c, c, c, 0};
    }
  }
  m.BackStitches.Resize(100000);
  for (int i = 1; i <= 100000; ++i) {
    const auto x = static_cast<std::int16_t>(i % 2000);
    const auto y = static_cast<std::int16_t>(i / 50);
    m.BackStitches[i] = {x, static_cast<std::int16_t>(x + 2), y, static_cast<std::int16_t>(y + 1),
                         static_cast<std::uint8_t>(i % 255 + 1), 0};
  }
  return m;
}

const std::string& ChartPath() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "tolvarenne_uxs_bench.uxs").string();
    ExportRun().ExportOutputPath = p;
    WriteUxsFile(LargeChart(), uxs::kModeKeepSource);
    return p;
  }();
  return path;
}

// Each read is timed twice: with the file in the page cache (the bytes come
// from memory) and evicted from it (the bytes come from the disk).
void BM_ReadFileBytes(benchmark::State& state) {
  const std::string& path = ChartPath();
  TimeReadingBytes(state, path, state.range(0) != 0);
  state.SetLabel(std::to_string(std::filesystem::file_size(path)) + " bytes");
}
BENCHMARK(BM_ReadFileBytes)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadUxs(benchmark::State& state) { TimeReadingPattern(state, ChartPath(), state.range(0) != 0, ReadUxsFile); }
BENCHMARK(BM_ReadUxs)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WriteUxs(benchmark::State& state) {
  const PatternModel m = LargeChart();
  ExportRun().ExportOutputPath = ChartPath() + ".out";
  for (auto _ : state) {
    WriteUxsFile(m, uxs::kModeKeepSource);
    if (ExportRun().ExportStage != kStageIdle) state.SkipWithError("write failed");
  }
  std::filesystem::remove(ExportRun().ExportOutputPath);
}
BENCHMARK(BM_WriteUxs)->Unit(benchmark::kMillisecond);

}  // namespace
