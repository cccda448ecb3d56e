// Reading PCStitch patterns of 1,000 x 1,000 cells in 255 colours (runs of
// 1 to 3 cells) with 100,000 back stitches, against reading their bytes into
// memory: version 9 (every fifth run with two layers, 10,000 knots) and
// version 7 (a partial-cell record for every tenth run, 10,000 knots and
// 10,000 beads).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "base/file_bytes.h"
#include "cold_file.h"
#include "formats/pcstitch/pcstitch_reader.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "pcstitch_file_builder.h"

namespace {

// Measures how much decoding a PCStitch pattern adds to merely reading its bytes, for two versions
// of the format. Each pattern is generated from a fixed seed, built into bytes and written to a
// temporary folder when its path is first asked for. The benchmarks fetch that path before
// entering their loops, so generation is never timed. The byte loop and the pattern loop then take
// the same file, once per cache state.
constexpr int kSide = 1000;
constexpr int kColours = 255;
constexpr int kBackStitches = 100000;
constexpr int kKnots = 10000;

// A linear congruential step that wraps at 32 bits. The upper 16 bits are returned because the low
// bits of such a generator repeat after short cycles. From seed 12345 the first result is 54236,
// which makes the first version 9 run 1 + 54236 % 3 = 3 cells long.
std::uint32_t Next(std::uint32_t& seed) {
  seed = seed * 1103515245u + 12345u;
  return seed >> 16;
}

// The files are written once for all runs.
const std::string& PatternPath() {
  // Must come before the path, whose initialiser writes into this folder.
  static TempFolder folder;
  static const std::string path = [] {
    pcs::Pattern p;
    p.version = '9';
    p.number = 90001;
    p.width = kSide;
    p.height = kSide;
    p.colours.resize(kColours);
    std::uint32_t seed = 12345;
    const auto next = [&seed] { return Next(seed); };
    for (int left = kSide * kSide; left > 0;) {
      pcs::Run run;
      // Capped at the cells left, so the counts add up to exactly 1,000,000 and the loop ends at
      // zero.
      run.count = std::min<int>(left, 1 + static_cast<int>(next() % 3));
      run.layers.push_back({static_cast<std::int32_t>(next() % kColours), 1});
      // Decided by a draw, so about one run in five; the two layers replace the single one.
      // Colours count from 0 here, but from 1 in the version 7 pattern.
      if (next() % 5 == 0) run.layers = {{static_cast<std::int32_t>(next() % kColours), 41},
                                         {static_cast<std::int32_t>(next() % kColours), 44}};
      left -= run.count;
      p.block.runs.push_back(std::move(run));
    }
    for (int i = 0; i < kBackStitches; ++i) {
      const auto x = static_cast<std::int16_t>(next() % kSide);
      const auto y = static_cast<std::int16_t>(next() % kSide);
      p.block.back_stitches.push_back({x, y, 1, x, y, 9, static_cast<std::int32_t>(next() % kColours), 1});
    }
    // Braced values are evaluated from left to right, which fixes the order of the draws and keeps
    // the file the same in every run.
    for (int i = 0; i < kKnots; ++i)
      p.block.knots.push_back({static_cast<std::int16_t>(next() % kSide), static_cast<std::int16_t>(next() % kSide),
                               5, static_cast<std::int32_t>(next() % kColours), 0});
    const std::string file = folder.File("bench.pat");
    ByteBuilder().Bytes(pcs::Build(p)).WriteTo(file);
    return file;
  }();
  return path;
}

const std::string& Pattern7Path() {
  static TempFolder folder;
  static const std::string path = [] {
    pcs::Pattern7 p;
    p.width = kSide;
    p.height = kSide;
    p.colours.resize(kColours);
    std::uint32_t seed = 6789;
    int cell = 0;
    while (cell < kSide * kSide) {
      const auto count = static_cast<std::int16_t>(std::min<int>(kSide * kSide - cell, 1 + Next(seed) % 3));
      const auto colour = static_cast<std::uint16_t>(1 + Next(seed) % kColours);
      // The colour is 1 to 255 and stays within the low byte, clear of the 0x0100 bit: colour 200
      // gives 0x01C8. More than 255 colours would spill into the high byte.
      p.runs.push_back({count, static_cast<std::uint16_t>(0x0100 | colour)});
      if (p.runs.size() % 10 == 0) {
        // Cells are numbered down one column after another, while columns and rows count from 1:
        // cell 2345 is column 3, row 346. This has to happen before the cell number advances, so
        // that the record names the first cell of its run.
        const auto column = static_cast<std::int16_t>(cell / kSide + 1);
        const auto row = static_cast<std::int16_t>(cell % kSide + 1);
        p.partials.push_back({column, row, {static_cast<std::uint16_t>(0x0900 | colour), 0x0C01, 0xFF00, 0xFF00}});
      }
      cell += count;
    }
    for (int i = 0; i < kBackStitches; ++i) {
      const auto x = static_cast<std::int16_t>(1 + Next(seed) % kSide);
      const auto y = static_cast<std::int16_t>(1 + Next(seed) % kSide);
      p.back_stitches.push_back({x, y, 1, x, y, 9, static_cast<std::uint8_t>(1 + Next(seed) % kColours), 0});
    }
    // The last value alternates between 0 and 5, giving 10,000 records of each sort. Positions run
    // to 2,000, twice the grid's side.
    for (int i = 0; i < 2 * kKnots; ++i)
      p.knots.push_back({static_cast<std::int16_t>(1 + Next(seed) % (2 * kSide)),
                         static_cast<std::int16_t>(1 + Next(seed) % (2 * kSide)),
                         static_cast<std::uint8_t>(1 + Next(seed) % kColours), static_cast<std::uint8_t>(i % 2 * 5)});
    const std::string file = folder.File("bench7.pat");
    ByteBuilder().Bytes(pcs::Build(p)).WriteTo(file);
    return file;
  }();
  return path;
}

// Each read is timed with the file in the page cache and evicted from it.
void ReadBytes(benchmark::State& state, const std::string& path) {
  const bool cold = state.range(0) != 0;
  for (auto _ : state) {
    if (cold) TOLVARENNE_COLD(state, path);
    std::string bytes;
    benchmark::DoNotOptimize(ReadFileBytes(path, INT32_MAX, bytes));
  }
}

void ReadPattern(benchmark::State& state, const std::string& path) {
  // The reader is given only the model, so the path goes through the shared state. Setting it here
  // keeps one benchmark from reading the file of the one before.
  MainState().CurrentPatternPath = path;
  const bool cold = state.range(0) != 0;
  for (auto _ : state) {
    if (cold) TOLVARENNE_COLD(state, path);
    // A fresh model for each read, so nothing carries over; creating and resetting it is part of
    // the measured time.
    PatternModel pattern;
    ResetPattern(pattern);
    if (!ReadPCStitchPattern(pattern)) state.SkipWithError("not read");
    benchmark::DoNotOptimize(pattern.BackStitchCount());
  }
}

void BM_ReadPcs9Bytes(benchmark::State& state) { ReadBytes(state, PatternPath()); }
void BM_ReadPcs9File(benchmark::State& state) { ReadPattern(state, PatternPath()); }
void BM_ReadPcs7Bytes(benchmark::State& state) { ReadBytes(state, Pattern7Path()); }
void BM_ReadPcs7File(benchmark::State& state) { ReadPattern(state, Pattern7Path()); }
BENCHMARK(BM_ReadPcs9Bytes)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPcs9File)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPcs7Bytes)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPcs7File)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
