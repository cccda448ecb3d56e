// Writing a large Velmorin chart beside writing its bytes alone through the
// same replacing writer: the encoding should cost no more than about twice
// the bare write, the whole write at most three times it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "base/replacement/replacing_file_writer.h"
#include "formats/velmorin/velmorin_chart_writer.h"
#include "model/export_state.h"

namespace {

// 999 x 999 cells in 254 colours, in short runs with every kind of partial
// cell among them; 15,000 back stitches, knots and beads in all, and notes.
PatternModel LargeChart() {
  PatternModel m;
  m.PatternWidth = m.PatternHeight = 999;
  m.FabricCountX = m.FabricCountY = 14;
  m.Grid.Allocate(999, 999);
  m.ColorCount = 254;
  for (int i = 1; i <= 254; ++i) {
    PaletteEntry& e = m.Palette[static_cast<std::size_t>(i)];
    e.BrandCode[0] = "DMC";
    e.FlossNumber[0] = std::to_string(3000 + i);
  }
  for (int y = 1; y <= 999; ++y) {
    for (int x = 1; x <= 999; ++x) {
      const auto c = static_cast<std::uint8_t>((x / 3 + y / 2) % 254 + 1);
      const auto d = static_cast<std::uint8_t>(c % 254 + 1);
      switch ((x + 3 * y) % 11) {
        case 0: m.Grid.At(x, y) = StitchCell{c, 0, 0, c, 0}; break;
        case 1: m.Grid.At(x, y) = StitchCell{c, d, d, c, 0}; break;
        case 2: m.Grid.At(x, y) = StitchCell{c, c, c, 0, 0}; break;
        case 3: m.Grid.At(x, y) = StitchCell{0, 0, d, 0, 0}; break;
        case 4: m.Grid.At(x, y) = StitchCell{}; break;
        default: m.Grid.At(x, y) = StitchCell{c, c, c, c, 0};
      }
    }
  }
  for (int i = 1; i <= 13000; ++i) {
    const auto x = static_cast<std::int16_t>((i % 990) * 2);
    const auto y = static_cast<std::int16_t>((i / 990) * 2);
    m.BackStitches.Add({x, static_cast<std::int16_t>(x + 2), y, static_cast<std::int16_t>(y + 2),
                        static_cast<std::uint8_t>(i % 254 + 1), 0});
  }
  for (int i = 1; i <= 1000; ++i) {
    const PointStitch p{static_cast<std::int16_t>(i), static_cast<std::int16_t>(i / 3),
                        static_cast<std::uint8_t>(i % 254 + 1), 0};
    m.FrenchKnots.Add(p);
    m.Beads.Add(p);
  }
  for (int i = 0; i < 20; ++i) m.PatternNotes += std::string(150, static_cast<char>('a' + i)) + "\r\n";
  return m;
}

std::string OutputPath() { return (std::filesystem::temp_directory_path() / "tolvarenne_velmorin_bench.crx").string(); }

void BM_WriteVelmorinChart(benchmark::State& state) {
  const PatternModel m = LargeChart();
  const std::string path = OutputPath();
  for (auto _ : state) {
    WriteVelmorinChart(m, path);
    if (ExportRun().ExportStage != kStageIdle) state.SkipWithError("write failed");
  }
  state.SetLabel(std::to_string(std::filesystem::file_size(path)) + " bytes");
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteVelmorinChart)->Unit(benchmark::kMillisecond);

// The same bytes, encoded once before the timing.
void BM_WriteFileReplacing(benchmark::State& state) {
  const std::string bytes = EncodeVelmorinChart(LargeChart());
  const std::string path = OutputPath();
  for (auto _ : state) {
    if (!WriteFileReplacing(path, bytes)) state.SkipWithError("write failed");
  }
  state.SetLabel(std::to_string(bytes.size()) + " bytes");
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteFileReplacing)->Unit(benchmark::kMillisecond);

}  // namespace
