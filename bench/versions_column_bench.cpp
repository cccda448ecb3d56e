// The versions column of a folder of 1,000 pattern files (500 charts in the
// own format, 500 DST designs): listing the folder and reading every file's
// version into a scratch model, as a folder change does. The column must
// fill within one second; the counter gives the time per file. A folder of
// 1,000 large drawings (8.4 MB each, sparse on disk) is listed beside the
// fill of its column: a version is read from the header alone, so the fill
// must not grow with the files' size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/uxs/uxs_format.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "mainwindow/browser_listing.h"
#include "mainwindow/versions_column.h"

namespace {

constexpr int kFilesPerFormat = 500;

// A 100 x 100 chart in 20 colours.
std::string ChartBytes() {
  ModelBuilder chart;
  chart.Chart(100, 100);
  for (int c = 1; c <= 20; ++c) chart.AddColor(c, "DMC", std::to_string(300 + c), c * 0x0A0B0C);
  for (int y = 1; y <= 100; ++y) {
    for (int x = 1; x <= 100; ++x) chart.Full(x, y, (x + y) % 20 + 1);
  }
  return EncodeUxs(chart.Build(), uxs::kModeKeepSource);
}

// A design of 2,000 stitches back and forth.
std::string DesignBytes() {
  std::string bytes = "LA:Bench\rST:   2000\rCO:  0\r+X:   10\r-X:    0\r+Y:   10\r-Y:    0\rAX:+    0\rAY:+    0\r";
  bytes.resize(512, ' ');
  for (int i = 0; i < 2000; ++i) bytes += i % 2 == 0 ? std::string("\x85\x05\x03", 3) : std::string("\x4A\x0A\x03", 3);
  return bytes + std::string("\0\0\xF3", 3);
}

const TempFolder& Folder() {
  static const TempFolder folder;
  static const bool written = [] {
    const std::string chart = ChartBytes();
    const std::string design = DesignBytes();
    for (int i = 0; i < kFilesPerFormat; ++i) {
      ByteBuilder().Bytes(chart).WriteTo(folder.File("chart" + std::to_string(i) + ".uxs"));
      ByteBuilder().Bytes(design).WriteTo(folder.File("design" + std::to_string(i) + ".dst"));
    }
    return true;
  }();
  (void)written;
  return folder;
}

constexpr int kLargeDrawings = 1000;
constexpr std::uintmax_t kLargeDrawingBytes = 8'400'000;

// Drawings whose header gives the version and whose body, never read by the
// column, is a hole in the file.
const TempFolder& LargeDrawings() {
  static const TempFolder folder;
  static const bool written = [] {
    const std::string header = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  9\n$EXTMIN\n";
    for (int i = 0; i < kLargeDrawings; ++i) {
      const std::string path = folder.File("drawing" + std::to_string(i) + ".dxf");
      ByteBuilder().Bytes(header).WriteTo(path);
      std::filesystem::resize_file(path, kLargeDrawingBytes);
    }
    return true;
  }();
  (void)written;
  return folder;
}

void BM_ListLargeDrawings(benchmark::State& state) {
  const std::string folder = LargeDrawings().Path().string();
  for (auto _ : state) {
    std::vector<std::string> names;
    if (!ListPatternFiles(folder, names) || names.size() != kLargeDrawings) state.SkipWithError("folder not listed");
    benchmark::DoNotOptimize(names.data());
  }
}
BENCHMARK(BM_ListLargeDrawings)->Unit(benchmark::kMillisecond);

void BM_FillVersionsOfLargeDrawings(benchmark::State& state) {
  const std::string folder = LargeDrawings().Path().string();
  for (auto _ : state) {
    std::vector<std::string> names;
    if (!ListPatternFiles(folder, names)) state.SkipWithError("folder not listed");
    const std::vector<std::string> rows = ReadVersionTexts(folder, names);
    if (rows.size() != kLargeDrawings || rows.front() != "12") state.SkipWithError("versions not read");
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetLabel(std::to_string(kLargeDrawings) + " files of 8.4 MB");
}
BENCHMARK(BM_FillVersionsOfLargeDrawings)->Unit(benchmark::kMillisecond);

void BM_FillVersionsColumn(benchmark::State& state) {
  const std::string folder = Folder().Path().string();
  std::size_t files = 0;
  for (auto _ : state) {
    std::vector<std::string> names;
    if (!ListPatternFiles(folder, names)) state.SkipWithError("folder not listed");
    const std::vector<std::string> rows = ReadVersionTexts(folder, names);
    if (rows.size() != 2 * kFilesPerFormat || rows.front() == "-") state.SkipWithError("versions not read");
    files = rows.size();
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["per_file"] = benchmark::Counter(static_cast<double>(files) * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel(std::to_string(files) + " files");
}
BENCHMARK(BM_FillVersionsColumn)->Unit(benchmark::kMillisecond);

}  // namespace
