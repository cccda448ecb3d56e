// The PDF export of a print run's pages (kind 0) with 50 A4 page images,
// beside loading the same files into a bare writer and closing it, and
// beside reading their bytes warm and cold: the export should cost at most
// 1.2 times the bare load.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/byte_writer.h"
#include "base/file_bytes.h"
#include "base/replacement/replacing_file_writer.h"
#include "cold_file.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "model/print_state.h"
#include "printing/pdf/pdf_document.h"
#include "printing/pdf/pdf_export.h"
#include "printing/pdf/pdf_images.h"
#include "printing/print_target.h"

namespace {

constexpr int kPages = 50;
constexpr float kA4WidthTwips = 11906;
constexpr float kA4HeightTwips = 16838;

std::string BenchFolder() {
  static const std::string folder = [] {
    const auto path = std::filesystem::temp_directory_path() / "tolvarenne_pdf_export_bench";
    std::filesystem::create_directories(path);
    return path.string();
  }();
  return folder;
}

// Page images as a print run leaves them: white pages at 15 twips per
// pixel holding a block of coloured cells with grid lines.
void WritePageImages() {
  static bool written = false;
  if (written) return;
  MainState().InstanceTempFolder = BenchFolder();
  const std::int32_t width = static_cast<std::int32_t>(kA4WidthTwips / 15 + 0.5f);
  const std::int32_t height = static_cast<std::int32_t>(kA4HeightTwips / 15 + 0.5f);
  const std::uint32_t row_bytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
  for (int page = 1; page <= kPages; ++page) {
    std::string bytes;
    ByteWriter out(bytes);
    out.Bytes("BM").U32(54 + row_bytes * static_cast<std::uint32_t>(height)).U32(0).U32(54);
    out.U32(40).I32(width).I32(height).U16(1).U16(24).U32(0).U32(row_bytes * static_cast<std::uint32_t>(height));
    out.I32(3780).I32(3780).U32(0).U32(0);
    std::string row(row_bytes, '\0');
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool inside = x > 60 && x < width - 60 && y > 60 && y < height - 60;
        const bool grid = x % 12 == 0 || y % 12 == 0;
        const std::uint32_t cell =
            static_cast<std::uint32_t>((x / 12) * 2654435761u + (y / 12) * 40503u + static_cast<std::uint32_t>(page));
        const std::uint32_t colour = !inside ? 0xFFFFFF : grid ? 0x404040 : cell & 0xFFFFFF;
        row[static_cast<std::size_t>(x) * 3] = static_cast<char>(colour & 0xFF);
        row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<char>((colour >> 8) & 0xFF);
        row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<char>((colour >> 16) & 0xFF);
      }
      out.Bytes(row);
    }
    WriteFileReplacing(PageImagePath(page), bytes);
  }
  // On disk before any timing, so that no write-back runs during the first
  // benchmark.
  for (int page = 1; page <= kPages; ++page) {
    const int fd = ::open(PageImagePath(page).c_str(), O_RDONLY);
    if (fd >= 0) {
      ::fdatasync(fd);
      ::close(fd);
    }
  }
  written = true;
}

std::string OutputPath() { return BenchFolder() + "/run.pdf"; }

void EvictPageImages(benchmark::State& state) {
  state.PauseTiming();
  for (int page = 1; page <= kPages; ++page) EvictFromPageCache(PageImagePath(page));
  state.ResumeTiming();
}

void BM_ExportRunPages(benchmark::State& state) {
  WritePageImages();
  PrintPage().PageWidthTwips = kA4WidthTwips;
  PrintPage().PageHeightTwips = kA4HeightTwips;
  ExportRun().ExportOutputPath = OutputPath();
  for (auto _ : state) {
    if (state.range(0) != 0) EvictPageImages(state);
    PrintPage().PageCounter = kPages;
    if (!ExportChartToPDF(Pattern(), 0)) state.SkipWithError("the export failed");
  }
}
BENCHMARK(BM_ExportRunPages)->ArgName("cold")->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

// The same files loaded into a writer that draws nothing, then closed.
void BM_BareWriterLoad(benchmark::State& state) {
  WritePageImages();
  for (auto _ : state) {
    if (state.range(0) != 0) EvictPageImages(state);
    PdfDocument document;
    document.InitPDFFile(OutputPath());
    for (int page = 1; page <= kPages; ++page)
      if (!pdf::LoadImgFromBMPFile(document, "Img" + std::to_string(page), PageImagePath(page), pdf::kImageColor))
        state.SkipWithError("a page image did not load");
    document.ClosePDFFile();
  }
}
BENCHMARK(BM_BareWriterLoad)->ArgName("cold")->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ReadPageImages(benchmark::State& state) {
  WritePageImages();
  for (auto _ : state) {
    if (state.range(0) != 0) EvictPageImages(state);
    for (int page = 1; page <= kPages; ++page) {
      std::string bytes;
      benchmark::DoNotOptimize(ReadFileBytes(PageImagePath(page), INT32_MAX, bytes));
    }
  }
}
BENCHMARK(BM_ReadPageImages)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
