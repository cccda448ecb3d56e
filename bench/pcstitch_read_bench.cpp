// Reading a version 9 PCStitch pattern of 1,000 x 1,000 cells in 255
// colours (runs of 1 to 3 cells, every fifth with two layers), 100,000 back
// stitches and 10,000 knots, against reading its bytes into memory.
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

constexpr int kSide = 1000;
constexpr int kColours = 255;
constexpr int kBackStitches = 100000;
constexpr int kKnots = 10000;

// A file written once for all runs.
const std::string& PatternPath() {
  static TempFolder folder;
  static const std::string path = [] {
    pcs::Pattern p;
    p.version = '9';
    p.number = 90001;
    p.width = kSide;
    p.height = kSide;
    p.colours.resize(kColours);
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return seed >> 16;
    };
    for (int left = kSide * kSide; left > 0;) {
      pcs::Run run;
      run.count = std::min<int>(left, 1 + static_cast<int>(next() % 3));
      run.layers.push_back({static_cast<std::int32_t>(next() % kColours), 1});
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
    for (int i = 0; i < kKnots; ++i)
      p.block.knots.push_back({static_cast<std::int16_t>(next() % kSide), static_cast<std::int16_t>(next() % kSide),
                               5, static_cast<std::int32_t>(next() % kColours), 0});
    const std::string file = folder.File("bench.pat");
    ByteBuilder().Bytes(pcs::Build(p)).WriteTo(file);
    return file;
  }();
  return path;
}

// Each read is timed with the file in the page cache and evicted from it.
void BM_ReadPcsBytes(benchmark::State& state) {
  PatternPath();  // written before the timing starts
  const bool cold = state.range(0) != 0;
  for (auto _ : state) {
    if (cold) TOLVARENNE_COLD(state, PatternPath());
    std::string bytes;
    benchmark::DoNotOptimize(ReadFileBytes(PatternPath(), INT32_MAX, bytes));
  }
}
BENCHMARK(BM_ReadPcsBytes)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadPcsFile(benchmark::State& state) {
  MainState().CurrentPatternPath = PatternPath();
  const bool cold = state.range(0) != 0;
  for (auto _ : state) {
    if (cold) TOLVARENNE_COLD(state, PatternPath());
    PatternModel pattern;
    ResetPattern(pattern);
    if (!ReadPCStitchPattern(pattern)) state.SkipWithError("not read");
    benchmark::DoNotOptimize(pattern.BackStitchCount());
  }
}
BENCHMARK(BM_ReadPcsFile)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
