// Reading I.L.SOFT charts whose canvas is full, against reading their bytes
// into memory: a Stitch R-XP file of 1,000 x 1,000 cells in items of 1 to 25
// cells and 199 colours with 100,000 back stitches, and an X-Stitch
// Designer Gold 3.0 file of 500 x 500 cells in runs. A read should cost no
// more than three times the bytes alone.
//
// A read of the large file touches some 17 MB (the bytes, the canvas, the
// cropped grid, the stitch list). Where glibc gives that memory back between
// reads, each read faults it in afresh, which on a virtual machine with slow
// page faults outweighs the reading; run with
// GLIBC_TUNABLES=glibc.malloc.mmap_threshold=67108864:glibc.malloc.trim_threshold=268435456
// to keep the heap, as a long-running program does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/file_bytes.h"
#include "cold_file.h"
#include "formats/ilsoft/ilsoft_reader.h"
#include "kit/byte_builder.h"
#include "kit/ilsoft_file.h"
#include "kit/test_files.h"
#include "model/main_state.h"

namespace {

constexpr int kColours = 199;
constexpr int kBackStitches = 100000;

// Cell codes of whole, half, three-quarter and two-colour cells.
constexpr std::uint16_t kCodes[] = {1, 3, 4, 4612, 65280, 1, 256, 36};

std::string StitchRXPFile() {
  ILSoftFile f(1);
  ILSoftItemStream items;
  const std::int64_t cells = std::int64_t{999} * 1000 + 999;  // the stream stops at the last cell
  std::int64_t placed = 0;
  for (int item = 0; placed < cells; ++item) {
    int n = static_cast<int>(std::min<std::int64_t>(item % 25 + 1, cells - placed));
    while (!ILSoftItemStream::HasFullCellItem(n)) --n;
    std::string bytes(1, static_cast<char>(n <= 12 ? 4 * (n - 1) + 3 : 0));
    if (n > 12) {
      // The item bytes of 14 and more cells.
      for (int z : {55, 61, 67, 71, 83, 87, 91, 95, 99})
        if (z / 4 + 1 == n) bytes[0] = static_cast<char>(z);
    }
    for (int i = 0; i < n; ++i) {
      const std::int64_t at = placed + i;
      const std::uint16_t code = kCodes[at % 8];
      bytes += static_cast<char>(at % kColours + 1);
      bytes += static_cast<char>((at / 7) % kColours + 1);
      bytes += static_cast<char>(code >> 8);
      bytes += static_cast<char>(code & 0xFF);
    }
    items.Raw(bytes, n);
    placed += n;
  }
  f.Grid = items.Bytes();
  for (int i = 0; i <= kColours; ++i)
    f.Colours.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 128});
  f.Names.push_back("");
  for (int i = 1; i <= kColours; ++i) f.Names.push_back((i % 2 ? "DMC: " : "Anchor: ") + std::to_string(i));
  for (int i = 0; i < kBackStitches; ++i) {
    const auto x = static_cast<std::int16_t>(i % 1990);
    const auto y = static_cast<std::int16_t>(i / 51);
    f.Objects.push_back(ilsoft_objects::BackStitch(x, y, static_cast<std::int16_t>(x + 4),
                                                   static_cast<std::int16_t>(y + 2),
                                                   static_cast<std::uint16_t>(i % kColours + 1)));
  }
  return f.Bytes();
}

std::string DesignerGold3File() {
  ILSoftFile f(3);
  ILSoftRunWords runs(500);
  for (int run = 0; runs.Position() < 500 * 500; ++run) {
    const int left = static_cast<int>(500 * 500 - runs.Position());
    runs.Run(static_cast<std::uint8_t>(run % 127 + 1), std::min(left, run % 40 + 1));
  }
  f.Grid = runs.Bytes();
  f.Colours.resize(150);
  return f.Bytes();
}

// The files are written once for all runs.
const std::string& FilePath(int variant) {
  static TempFolder folder;
  static const std::string stitch = [] {
    const std::string p = folder.File("bench.pt7");
    ByteBuilder().Bytes(StitchRXPFile()).WriteTo(p);
    return p;
  }();
  static const std::string gold = [] {
    const std::string p = folder.File("bench.pt6");
    ByteBuilder().Bytes(DesignerGold3File()).WriteTo(p);
    return p;
  }();
  return variant == 1 ? stitch : gold;
}

// Each file's bytes and then the reader, each timed with the file in the
// page cache and evicted from it.
void BM_Read(benchmark::State& state) {
  const std::string& path = FilePath(static_cast<int>(state.range(0)));
  const bool reader = state.range(1) != 0;
  const bool cold = state.range(2) != 0;
  MainState().CurrentPatternPath = path;
  for (auto _ : state) {
    if (cold) TOLVARENNE_COLD(state, path);
    if (reader) {
      PatternModel m;
      ResetPattern(m);
      if (!ReadILSoftFile(m)) state.SkipWithError("read failed");
      benchmark::DoNotOptimize(m.BackStitchCount());
    } else {
      std::string bytes;
      benchmark::DoNotOptimize(ReadFileBytes(path, INT32_MAX, bytes));
    }
  }
  state.SetLabel(std::string(reader ? "reader, " : "bytes, ") + std::to_string(std::filesystem::file_size(path)) +
                 " bytes");
}

void FilesReadersAndTemperatures(benchmark::internal::Benchmark* b) {
  b->ArgNames({"variant", "reader", "cold"});
  for (int variant : {1, 3})
    for (int reader : {0, 1})
      for (int cold : {0, 1}) b->Args({variant, reader, cold});
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Read)->Apply(FilesReadersAndTemperatures);

}  // namespace
