// Reading a Kreuz 2.2 chart and a DigiStitch version 4 chart of the same
// 1,000 x 1,000 cells (short runs in 255 colours) with 100,000 back
// stitches, against reading their bytes into memory, with each file in the
// page cache and evicted from it. The Kreuz file holds about 10 MB deflated
// to 1 MB, so zlib's inflate of its two chunks alone is timed too: the
// floor of any read of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/byte_reader.h"
#include "base/file_bytes.h"
#include "cold_file.h"
#include "digistitch_file_builder.h"
#include "formats/digistitch/digistitch_reader.h"
#include "formats/kreuz/kreuz_chunks.h"
#include "formats/kreuz/kreuz_reader.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "kreuz_file_builder.h"
#include "model/floss_tables.h"
#include "model/main_state.h"

namespace {

// Cells makes one random grid that both chart files are built from, and each path function writes
// its file once, on its first call. The registered functions pass such a path to ReadBytes or
// ReadPattern, so the building is over before the timing loop starts. The benchmark argument 0 or
// 1 chooses between a cached and an evicted file.
constexpr int kSide = 1000;
constexpr int kColours = 255;
constexpr int kBackStitches = 100000;

// A linear congruential generator: the seed advances in place with unsigned wraparound, and the
// upper 16 bits are the result, 0 to 65535. Fixed starting seeds make each program run build the
// same charts.
std::uint32_t Next(std::uint32_t& seed) {
  seed = seed * 1103515245u + 12345u;
  return seed >> 16;
}

// The palette index (1..255) of every cell, row by row: runs of 1 to 3.
const std::vector<std::uint8_t>& Cells() {
  static const std::vector<std::uint8_t> cells = [] {
    std::vector<std::uint8_t> c(static_cast<std::size_t>(kSide) * kSide);
    std::uint32_t seed = 4242;
    for (std::size_t i = 0; i < c.size();) {
      // Capped at the cells left, so that the last run cannot write past the end. Neighbouring
      // runs may draw the same colour and then form a longer one.
      const std::size_t run = std::min<std::size_t>(c.size() - i, 1 + Next(seed) % 3);
      const auto colour = static_cast<std::uint8_t>(1 + Next(seed) % kColours);
      std::fill_n(c.begin() + static_cast<std::ptrdiff_t>(i), run, colour);
      i += run;
    }
    return c;
  }();
  return cells;
}

const std::string& KreuzPath() {
  // Declared before the path, because the lambda below writes into this folder.
  static TempFolder folder;
  static const std::string path = [] {
    krz::Grid grid;
    grid.Width = kSide;
    grid.Height = kSide;
    // The grid counts from 1 and Cells() from 0: x = 1, y = 2 is cell 1000 of the list.
    for (int y = 1; y <= kSide; ++y) {
      for (int x = 1; x <= kSide; ++x) {
        const std::uint8_t c = Cells()[static_cast<std::size_t>(y - 1) * kSide + static_cast<std::size_t>(x - 1)];
        grid.At(x, y) = {c, c, c, c, 0, 0, 0, 0, 0};
      }
    }
    // DigiStitchPath starts from the same seed and also draws x, y and colour in that order, so
    // the back stitches match one for one. Only the scale differs: a start of 999 there is 1998
    // here, and an offset of 2 there is 4 here.
    std::uint32_t seed = 777;
    for (int i = 0; i < kBackStitches; ++i) {
      const auto x = static_cast<std::int16_t>(2 * (Next(seed) % kSide));
      const auto y = static_cast<std::int16_t>(2 * (Next(seed) % kSide));
      grid.BackStitches.push_back({x, y, static_cast<std::int16_t>(x + 4), static_cast<std::int16_t>(y + 2),
                                   static_cast<std::uint8_t>(1 + Next(seed) % kColours)});
    }
    std::vector<Color> colours(kColours);
    // The mask keeps the third component in a byte: i = 40 gives 280, which becomes 24.
    for (int i = 0; i < kColours; ++i) colours[static_cast<std::size_t>(i)] = MakeColor(i, 255 - i, (i * 7) & 255);
    return ByteBuilder().Bytes(krz::ChunkFile(colours, grid, "benchmark")).WriteTo(folder.File("bench.krz"));
  }();
  return path;
}

const std::string& DigiStitchPath() {
  static TempFolder folder;
  static const std::string path = [] {
    ptn::File file;
    file.Width = kSide;
    file.Height = kSide;
    file.Records.resize(236);
    for (std::size_t i = 0; i < file.Records.size(); ++i) {
      file.Records[i].Number = std::to_string(100 + i);
      file.Records[i].Rgb = MakeColor(static_cast<int>(i), 100, 200);
    }
    file.Cells.resize(static_cast<std::size_t>(kSide) * kSide);
    // The file has 236 records for 255 colours, so the index wraps: colour 1 becomes 0, 236
    // becomes 235, 237 becomes 0 again and 255 becomes 18.
    for (std::size_t i = 0; i < file.Cells.size(); ++i)
      file.Cells[i] = {1, {static_cast<std::uint8_t>((Cells()[i] - 1) % 236), 0, 0, 0}};
    std::uint32_t seed = 777;
    for (int i = 0; i < kBackStitches; ++i) {
      const auto x = static_cast<std::int16_t>(Next(seed) % kSide);
      const auto y = static_cast<std::int16_t>(Next(seed) % kSide);
      // The colour comes first here and y goes before x, unlike the back stitches of the Kreuz
      // grid.
      file.BackStitches.push_back({static_cast<std::int16_t>(Next(seed) % 236), y, x, static_cast<std::int16_t>(y + 1),
                                   static_cast<std::int16_t>(x + 2)});
    }
    return ByteBuilder().Bytes(ptn::Build(file)).WriteTo(folder.File("bench.ptn"));
  }();
  return path;
}

// The tables are loaded once per process and ahead of the timing loop, so their loading does not
// count in a read. The folder must be set first, since LoadAllFlossTables takes no argument.
void LoadFloss() {
  static const bool loaded = [] {
    MainState().FlossFolder = (ProgramFolder() / "Floss").string();
    LoadAllFlossTables();
    return true;
  }();
  (void)loaded;
}

void ReadBytes(benchmark::State& state, const std::string& path) {
  const bool cold = state.range(0) != 0;
  for (auto _ : state) {
    if (cold) TOLVARENNE_COLD(state, path);
    // A new string each round, so the memory for the bytes is part of the cost, as it is for a
    // read.
    std::string bytes;
    benchmark::DoNotOptimize(ReadFileBytes(path, INT32_MAX, bytes));
  }
}

void ReadPattern(benchmark::State& state, const std::string& path, bool (*read)(PatternModel&)) {
  LoadFloss();
  MainState().CurrentPatternPath = path;
  const bool cold = state.range(0) != 0;
  for (auto _ : state) {
    if (cold) TOLVARENNE_COLD(state, path);
    // The model is made, reset and freed inside the timed loop, so no round gains from what the
    // last one left in it.
    PatternModel pattern;
    ResetPattern(pattern);
    if (!read(pattern)) state.SkipWithError("not read");
    benchmark::DoNotOptimize(pattern.BackStitchCount());
  }
}

// Inflates the colour and grid chunks of the file's bytes, as the read does.
void BM_InflateKreuzChunks(benchmark::State& state) {
  std::string bytes;
  // Read once before the loop, so that only the inflating is timed.
  ReadFileBytes(KreuzPath(), INT32_MAX, bytes);
  for (auto _ : state) {
    // A new reader each round starts again at the first byte.
    ByteReader in(bytes);
    in.Skip(14);
    std::size_t inflated = 0;
    for (int chunk = 0; chunk < 2; ++chunk) {
      // Each chunk has four bytes that are passed over, then a 32-bit length, then that many
      // deflated bytes.
      in.Skip(4);
      inflated += InflateKreuzChunk(in.Bytes(in.I32())).size();
    }
    benchmark::DoNotOptimize(inflated);
  }
}

void BM_ReadKreuzBytes(benchmark::State& state) { ReadBytes(state, KreuzPath()); }
void BM_ReadKreuzFile(benchmark::State& state) { ReadPattern(state, KreuzPath(), ReadKreuzFile); }
void BM_ReadDigiStitchBytes(benchmark::State& state) { ReadBytes(state, DigiStitchPath()); }
void BM_ReadDigiStitchFile(benchmark::State& state) { ReadPattern(state, DigiStitchPath(), ReadDigiStitchFile); }
BENCHMARK(BM_InflateKreuzChunks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadKreuzBytes)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadKreuzFile)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDigiStitchBytes)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDigiStitchFile)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
