// Reading large WinStitch charts written by our writer, beside reading the
// same files' bytes: a chart of version 1.00 (1,000 x 1,000 cells, 90
// colours, fixed columns) and one of 3.00 (255 colours, row records and
// 100,000 back stitches). Each read should cost no more than about three
// times the cold bytes alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "base/replacement/replacing_file_writer.h"
#include "cold_reads.h"
#include "formats/winstitch/winstitch_chart_reader.h"
#include "formats/winstitch/winstitch_chart_writer.h"
#include "formats/winstitch/winstitch_format.h"

namespace {

// Full crosses in short runs with a three-quarter stitch now and then.
PatternModel LargeChart(int colours, int back_stitches) {
  PatternModel m;
  m.PatternWidth = m.PatternHeight = 1000;
  m.Grid.Allocate(1000, 1000);
  m.ColorCount = static_cast<std::int16_t>(colours);
  for (int i = 1; i <= colours; ++i) {
    PaletteEntry& e = m.Palette[static_cast<std::size_t>(i)];
    e.BrandCode[0] = "DMC";
    e.FlossNumber[0] = std::to_string(i);
    e.FlossName[0] = "Colour " + std::to_string(i);
    e.Rgb = {i * 0x010101, kNoColor};
    e.SymbolCode = static_cast<std::int16_t>(i);
    e.StrandsByKind.fill(2);
  }
  for (int y = 1; y <= 1000; ++y) {
    for (int x = 1; x <= 1000; ++x) {
      const auto c = static_cast<std::uint8_t>((x / 7 + y / 5) % colours + 1);
      const auto d = static_cast<std::uint8_t>(c % colours + 1);
      m.Grid.At(x, y) = (x + y) % 11 == 0 ? StitchCell{c, c, c, d, 0} : StitchCell{c, c, c, c, 0};
    }
  }
  m.BackStitches.Resize(back_stitches);
  for (int i = 1; i <= back_stitches; ++i) {
    const auto x = static_cast<std::int16_t>(i % 2000);
    const auto y = static_cast<std::int16_t>(i / 50);
    m.BackStitches[i] = {x, static_cast<std::int16_t>(x + 2), y, static_cast<std::int16_t>(y + 1),
                         static_cast<std::uint8_t>(i % colours + 1), 0};
  }
  return m;
}

const std::string& ChartPath(int version) {
  static const std::string paths[2] = {
      [] {
        const std::string p = (std::filesystem::temp_directory_path() / "tolvarenne_winstitch_100.chart").string();
        WriteFileReplacing(p, EncodeWinStitchChart(LargeChart(90, 0), winstitch::kChartVersion100));
        return p;
      }(),
      [] {
        const std::string p = (std::filesystem::temp_directory_path() / "tolvarenne_winstitch_300.chart").string();
        WriteFileReplacing(p, EncodeWinStitchChart(LargeChart(255, 100000), winstitch::kChartVersion300));
        return p;
      }(),
  };
  return paths[version == winstitch::kChartVersion300 ? 1 : 0];
}

// Arguments: the writer's version (1 for 1.00, 2 for 3.00), then 1 for a
// file evicted from the page cache before each read.
void BM_ReadFileBytes(benchmark::State& state) {
  const std::string& path = ChartPath(static_cast<int>(state.range(0)));
  TimeReadingBytes(state, path, state.range(1) != 0);
  state.SetLabel(std::to_string(std::filesystem::file_size(path)) + " bytes");
}
BENCHMARK(BM_ReadFileBytes)
    ->ArgNames({"version", "cold"})
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_ReadUrsaChart(benchmark::State& state) {
  TimeReadingPattern(state, ChartPath(static_cast<int>(state.range(0))), state.range(1) != 0, ReadUrsaChart);
}
BENCHMARK(BM_ReadUrsaChart)
    ->ArgNames({"version", "cold"})
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
