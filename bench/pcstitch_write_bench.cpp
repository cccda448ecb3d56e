// Writing a large chart as PCStitch 7 and 9, beside writing the same bytes
// alone through the replacing writer: a write should cost at most about
// three times the bytes alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "base/replacement/replacing_file_writer.h"
#include "formats/export_file_writer.h"
#include "formats/pcstitch/pcstitch7_writer.h"
#include "formats/pcstitch/pcstitch89_writer.h"
#include "model/export_state.h"

namespace {

// 999 x 999 cells in 200 colours, in short runs with partial cells among
// them, 100,000 back stitches and 10,000 knots.
PatternModel LargeChart() {
  PatternModel m;
  m.PatternWidth = m.PatternHeight = 999;
  // Has to precede the cell loops, which index the grid from 1 to 999.
  m.Grid.Allocate(999, 999);
  m.ColorCount = 200;
  for (int i = 1; i <= 200; ++i) {
    // Entries start at 1, matching the colour numbers 1 to 200 used by the cells, lines and knots
    // below.
    PaletteEntry& e = m.Palette[static_cast<std::size_t>(i)];
    e.BrandCode[0] = "DMC";
    e.FlossNumber[0] = std::to_string(3000 + i);
    e.FlossName[0] = "Colour " + std::to_string(i);
    e.Rgb = {i * 0x010203, kNoColor};
  }
  for (int x = 1; x <= 999; ++x) {
    for (int y = 1; y <= 999; ++y) {
      // Colours change every three cells in either direction, and the second colour is the next
      // one, with 200 wrapping to 1, so the two always differ.
      const auto c = static_cast<std::uint8_t>((x / 3 + y / 3) % 200 + 1);
      const auto d = static_cast<std::uint8_t>(c % 200 + 1);
      // Going down a column the remainder moves by 3, so 11 cells in a row meet every remainder
      // once: seven whole cells, three partial or mixed ones and an empty one. At most three whole
      // cells follow each other, which keeps runs short.
      switch ((x + 3 * y) % 11) {
        case 0: m.Grid.At(x, y) = StitchCell{c, 0, 0, c, 0}; break;
        case 1: m.Grid.At(x, y) = StitchCell{c, c, c, d, 0}; break;
        case 2: m.Grid.At(x, y) = StitchCell{c, 0, d, 0, 0}; break;
        case 3: m.Grid.At(x, y) = StitchCell{}; break;
        default: m.Grid.At(x, y) = StitchCell{c, c, c, c, 0};
      }
    }
  }
  for (int k = 0; k < 100000; ++k) {
    const auto x = static_cast<std::int16_t>(k % 1990);
    // Lines start 30 lower after every 1,990: number 2000 starts at x 10, y 30. The last start at
    // y 1500, so the final remainder never takes effect.
    const auto y = static_cast<std::int16_t>((k / 1990) * 30 % 1990);
    m.BackStitches.Add(BackStitch{x, static_cast<std::int16_t>(x + 3), y, static_cast<std::int16_t>(y + 1),
                                  static_cast<std::uint8_t>(k % 200 + 1), static_cast<std::uint8_t>(k % 7)});
  }
  for (int k = 0; k < 10000; ++k)
    m.FrenchKnots.Add(PointStitch{static_cast<std::int16_t>(k % 1990), static_cast<std::int16_t>(k / 10 % 1990),
                                  static_cast<std::uint8_t>(k % 200 + 1), static_cast<std::uint8_t>(k % 6)});
  return m;
}

const PatternModel& Chart() {
  // Built once and shared, so both benchmarks encode the same chart.
  static const PatternModel chart = LargeChart();
  return chart;
}

// A preview bitmap's size: 120 x 120 pixels at 24 bits.
const std::string kPreview(54 + 360 * 120, '\x7F');

std::string Target() { return (std::filesystem::temp_directory_path() / "pcstitch_write_bench.pat").string(); }

std::string Encode(int version) {
  return version == 7 ? EncodePCStitch7(Chart()) : EncodePCStitch89(Chart(), version, kPreview, "");
}

void BM_WritePCStitch(benchmark::State& state) {
  const int version = static_cast<int>(state.range(0));
  const std::string path = Target();
  Chart();  // built before the clock runs
  for (auto _ : state) {
    // Encoding happens inside the callback and so counts towards the time, unlike in the byte
    // benchmark below.
    if (!WriteExportFile(path, [&] { return Encode(version); })) state.SkipWithError("write failed");
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_WritePCStitch)->ArgName("version")->Arg(7)->Arg(9)->Unit(benchmark::kMillisecond);

void BM_WriteSameBytes(benchmark::State& state) {
  // Encoded ahead of the loop, which leaves only the file replacement on the clock.
  const std::string bytes = Encode(static_cast<int>(state.range(0)));
  const std::string path = Target();
  for (auto _ : state) {
    if (!WriteFileReplacing(path, bytes)) state.SkipWithError("write failed");
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  // Both benchmarks use this path, so each removes the file once its loop is done.
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteSameBytes)->ArgName("version")->Arg(7)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace
