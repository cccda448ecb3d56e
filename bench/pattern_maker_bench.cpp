// Reading large Pattern Maker files, beside reading the same files' bytes
// into memory: a read should cost no more than three times the bytes alone.
// Two 2,000 x 2,000 charts with 100,000 back-stitch lines each: a 4.07 file
// with its plain grid, and a 5.16 file whose scrambled grid holds runs and
// references to cell records.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_bytes.h"
#include "cold_file.h"
#include "formats/patternmaker/pattern_maker_reader.h"
#include "kit/byte_builder.h"
#include "kit/pattern_maker_file.h"
#include "model/main_state.h"

namespace {

constexpr int kSide = 2000;
constexpr int kLines = 100000;

PatternMakerFile LargeFile(std::uint16_t version) {
  PatternMakerFile f;
  f.Version = version;
  f.Width = f.Height = kSide;
  for (int i = 1; i <= 200; ++i) {
    PatternMakerColour c;
    c.Number = std::to_string(i);
    c.Name = "Colour " + c.Number;
    c.Rgb = static_cast<std::uint32_t>(i * 0x010203);
    f.Colours.push_back(c);
  }
  for (int i = 0; i < kLines; ++i) {
    const auto x = static_cast<std::int16_t>(i % 4000);
    const auto y = static_cast<std::int16_t>(i / 25);
    f.Objects.push_back(
        PatternMakerObject::Line(x, y, static_cast<std::int16_t>(x + 2), static_cast<std::int16_t>(y + 1),
                                 static_cast<std::int16_t>(i % 200)));
  }
  f.CellRecords = {{0x0003, {1, 2, 0, 0, 0, 0}}, {0x0106, {0, 5, 9, 0, 0, 0}}, {0x0820, {0, 0, 0, 0, 0, 7}}};
  if (version == 0x0407) {
    f.GridCodes.reserve(static_cast<std::size_t>(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        f.GridCodes.push_back(static_cast<std::uint16_t>((x + y) % 37 == 0 ? 0x8000 | (x % 3) : (x / 7 + y) % 200));
    return f;
  }
  // Runs of 1 to 12 cells, every tenth run a reference, in blocks of about
  // 4,096 words.
  f.GridKey = {0x1F2E3D4C, 0x5B6A7988, 0x0F1E2D3C, 0x4B5A6978};
  std::int64_t left = std::int64_t{kSide} * kSide;
  std::vector<std::uint32_t> block;
  for (int run = 0; left > 0; ++run) {
    if (run % 10 == 9) {
      block.push_back(ReferenceWord(static_cast<std::uint16_t>(run % 3)));
      --left;
    } else {
      const auto count = static_cast<std::uint16_t>(std::min<std::int64_t>(run % 12 + 1, left));
      block.push_back(CodeWord(static_cast<std::uint16_t>(0x4000 | count)));
      block.push_back(CodeWord(static_cast<std::uint16_t>(run % 200)));
      left -= count;
    }
    if (block.size() >= 4096) {
      f.GridBlocks.push_back(std::move(block));
      block.clear();
    }
  }
  if (!block.empty()) f.GridBlocks.push_back(std::move(block));
  return f;
}

const std::string& FilePath(std::uint16_t version) {
  static const std::string plain = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "tolvarenne_pm_bench.pat").string();
    ByteBuilder().Bytes(LargeFile(0x0407).Bytes()).WriteTo(p);
    return p;
  }();
  static const std::string scrambled = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "tolvarenne_pm_bench.xsd").string();
    ByteBuilder().Bytes(LargeFile(0x0510).Bytes()).WriteTo(p);
    return p;
  }();
  return version == 0x0407 ? plain : scrambled;
}

// Each read is timed with the file in the page cache and evicted from it.
void BM_ReadFileBytes(benchmark::State& state) {
  const std::string& path = FilePath(static_cast<std::uint16_t>(state.range(0)));
  const bool cold = state.range(1) != 0;
  for (auto _ : state) {
    if (cold) TOLVARENNE_COLD(state, path);
    std::string bytes;
    benchmark::DoNotOptimize(ReadFileBytes(path, INT32_MAX, bytes));
  }
  state.SetLabel(std::to_string(std::filesystem::file_size(path)) + " bytes");
}

void BM_ReadPatternMaker(benchmark::State& state) {
  const std::string& path = FilePath(static_cast<std::uint16_t>(state.range(0)));
  MainState().CurrentPatternPath = path;
  const bool cold = state.range(1) != 0;
  for (auto _ : state) {
    if (cold) TOLVARENNE_COLD(state, path);
    PatternModel m;
    ResetPattern(m);
    if (!ReadPatternMakerFile(m)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(m.BackStitchCount());
  }
}

void VersionsAndTemperatures(benchmark::internal::Benchmark* b) {
  b->ArgNames({"version", "cold"});
  for (int version : {0x0407, 0x0510})
    for (int cold : {0, 1}) b->Args({version, cold});
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_ReadFileBytes)->Apply(VersionsAndTemperatures);
BENCHMARK(BM_ReadPatternMaker)->Apply(VersionsAndTemperatures);

}  // namespace
