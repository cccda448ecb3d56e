// Decoding the Velmorin grid and back-stitch codings from memory, beside
// reading the same bytes from a file cold: a decode should cost no more than
// about three times the cold read of its bytes. The grid is 1,000 x 1,000 cells of short
// runs in the writer's coding and packed in 12 and 8 bits (order 1), and in
// 16 bits along the rising diagonals (order 3, reported only); the records
// are 100,000 back stitches. The whole read of a chart of that grid with 254
// colours, as many back stitches as its 16-bit count holds (32,767) and long
// notes is timed beside its bytes too.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "base/file_bytes.h"
#include "cold_file.h"
#include "formats/velmorin/velmorin_back_stitches.h"
#include "formats/velmorin/velmorin_chart_reader.h"
#include "formats/velmorin/velmorin_colour_records.h"
#include "formats/velmorin/velmorin_grid.h"
#include "formats/velmorin/velmorin_test_encoder.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "formats/velmorin/velmorin_test_files.h"

namespace {

constexpr int kSide = 1000;
constexpr int kBackStitches = 100000;

enum Data { kWriterGrid, kPacked12, kPacked8, kDiagonals, kRecords, kChart, kDataCount };
constexpr std::array<std::uint8_t, kDataCount> kFlags{kVelmorinWriterFlags, 0x81, 0x41, 0x03, 0, 0};
constexpr std::array<const char*, kDataCount> kNames{"writer.grid", "packed12.grid", "packed8.grid", "order3.grid",
                                                     "back.records", "chart.crx"};
constexpr int kChartColours = 254;
constexpr int kChartBackStitches = 32767;

// Runs of 1 to 4 cells of full crosses in 15 colours.
TestCodeGrid ShortRuns() {
  TestCodeGrid codes(kSide, kSide);
  std::size_t i = 0;
  for (int run = 0; i < codes.Codes.size(); ++run) {
    const int length = 1 + run % 4;
    for (int k = 0; k < length && i < codes.Codes.size(); ++k) codes.Codes[i++] = static_cast<std::uint16_t>(1 + run % 15);
  }
  return codes;
}

// Chains of four stitches: a record with its start and colour, then three
// that go on from the end before in the same colour (the writer's own list
// stops at 15,000 records, so these are coded here).
std::string BackStitchRecords(int count = kBackStitches) {
  ByteBuilder b;
  for (int chain = 0; chain < (count + 3) / 4; ++chain) {
    b.U16(static_cast<std::uint16_t>(1 + chain % 1500)).I16(static_cast<std::int16_t>(1 + chain / 1500 * 8));
    b.U16(VelmorinDeltaWord(1, 2)).I16(static_cast<std::int16_t>(1 + chain % 200));
    for (int k = 0; k < 3 && chain * 4 + k + 1 < count; ++k)
      b.U16(VelmorinCompactDelta(VelmorinDeltaWord(k - 1, 2), kVelmorinContinuedRecord));
  }
  return b.Data();
}

// The grid in the writer's coding, its colours 1..15 spread over 254.
std::string WriterGrid(const TestCodeGrid& codes, int colours) {
  StitchGrid grid;
  grid.Allocate(kSide, kSide);
  for (int y = 1; y <= kSide; ++y)
    for (int x = 1; x <= kSide; ++x) {
      const auto c = static_cast<std::uint8_t>((codes.At(x, y) * 17 + y) % colours + 1);
      grid.At(x, y) = {c, c, c, c, 0};
    }
  VelmorinColorNumbers numbers{};
  for (int i = 0; i < 256; ++i) numbers[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  std::string bytes;
  ByteWriter out(bytes);
  EncodeVelmorinGrid(grid, kSide, kSide, numbers, out);
  return bytes;
}

// 1,000 x 1,000 cells in blocks of 5, 254 colours, 32,767 records and notes
// of 30,000 characters after their header lines.
std::string LargeChart(const TestCodeGrid& codes) {
  TestChartFile chart;
  chart.CountCode = 5;
  chart.BlocksAcross = chart.BlocksDown = kSide / 5;
  for (int i = 1; i <= kChartColours; ++i)
    chart.Colours.push_back({static_cast<std::int16_t>(i < 5 ? i : 3000 + i), 0x1100, static_cast<std::uint8_t>(i)});
  chart.Grid = WriterGrid(codes, kChartColours);
  chart.BackStitchRecords = kChartBackStitches;
  chart.BackStitches = BackStitchRecords(kChartBackStitches);
  chart.Notes = "Titre: Bench\r\nAuteur: Anne\r\nCopyright: 2024\r\n\r\n";
  for (int line = 0; chart.Notes.size() < 30000; ++line) chart.Notes += "Line " + std::to_string(line) + " of the notes.\r\n";
  return chart.Bytes();
}

const std::string& DataPath(int data) {
  static TempFolder folder;
  static const std::array<std::string, kDataCount> paths = [] {
    std::array<std::string, kDataCount> p;
    const TestCodeGrid codes = ShortRuns();
    VelmorinColorNumbers numbers{};
    for (int i = 0; i < 256; ++i) numbers[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    for (int d = 0; d < kDataCount; ++d) {
      std::string bytes;
      ByteWriter out(bytes);
      if (d == kWriterGrid) {
        StitchGrid grid;
        grid.Allocate(kSide, kSide);
        for (int y = 1; y <= kSide; ++y)
          for (int x = 1; x <= kSide; ++x) {
            const auto c = static_cast<std::uint8_t>(codes.At(x, y));
            grid.At(x, y) = {c, c, c, c, 0};
          }
        EncodeVelmorinGrid(grid, kSide, kSide, numbers, out);
      } else if (d == kRecords) {
        bytes = BackStitchRecords();
      } else if (d == kChart) {
        bytes = LargeChart(codes);
      } else {
        bytes = EncodeTestGrid(codes, kFlags[static_cast<std::size_t>(d)], true);
      }
      p[static_cast<std::size_t>(d)] = folder.File(kNames[static_cast<std::size_t>(d)]);
      ByteBuilder().Bytes(bytes).WriteTo(p[static_cast<std::size_t>(d)]);
    }
    return p;
  }();
  return paths[static_cast<std::size_t>(data)];
}

// range(0): the data; range(1): 1 with the file evicted from the page cache.
// The decodes take the bytes from memory and allocate the grid each time.
void BM_ReadBytes(benchmark::State& state) {
  const std::string& path = DataPath(static_cast<int>(state.range(0)));
  state.SetLabel(kNames[static_cast<std::size_t>(state.range(0))]);
  for (auto _ : state) {
    if (state.range(1) != 0) TOLVARENNE_COLD(state, path);
    std::string bytes;
    benchmark::DoNotOptimize(ReadFileBytes(path, INT32_MAX, bytes));
  }
}

void BM_Decode(benchmark::State& state) {
  const int data = static_cast<int>(state.range(0));
  state.SetLabel(kNames[static_cast<std::size_t>(data)]);
  std::string bytes;
  ReadFileBytes(DataPath(data), INT32_MAX, bytes);
  for (auto _ : state) {
    ByteReader in(bytes);
    VelmorinUsage usage{};
    if (data == kRecords) {
      OneBasedList<BackStitch> back;
      OneBasedList<PointStitch> knots;
      DecodeVelmorinBackStitches(in, kBackStitches, 1.11f, false, back, knots, usage, [](int) {});
      benchmark::DoNotOptimize(back.Count());
    } else {
      StitchGrid grid;
      grid.Allocate(kSide, kSide);
      DecodeVelmorinGrid(in, ParseVelmorinGridFlags(kFlags[static_cast<std::size_t>(data)]), 0,
                         VelmorinGridKind::kChart, grid, usage, [](int) {});
      benchmark::DoNotOptimize(grid.Get(kSide, kSide));
    }
  }
}

// The whole read of the chart file, with the file in the page cache and
// evicted from it.
void BM_ReadChart(benchmark::State& state) {
  const std::string& path = DataPath(kChart);
  MainState().CurrentPatternPath = path;
  for (auto _ : state) {
    if (state.range(0) != 0) TOLVARENNE_COLD(state, path);
    PatternModel pattern;
    ResetPattern(pattern);
    if (!ReadVelmorinChart(pattern)) state.SkipWithError("not read");
    benchmark::DoNotOptimize(pattern.BackStitchCount());
  }
}
BENCHMARK(BM_ReadChart)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void EachData(benchmark::internal::Benchmark* b) {
  for (int data = 0; data < kDataCount; ++data)
    for (int cold : {0, 1}) b->Args({data, cold});
}

BENCHMARK(BM_ReadBytes)->ArgNames({"data", "cold"})->Apply(EachData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode)->ArgName("data")->DenseRange(0, kRecords)->Unit(benchmark::kMillisecond);

}  // namespace
