// A 3,000 x 4,000 24-bit bitmap loaded into a PDF document, beside reading
// the same file cold and compressing its samples alone: reading and
// converting should cost at most three times the cold read, the whole load
// at most 1.2 times the compression.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "base/byte_writer.h"
#include "base/file_bytes.h"
#include "base/replacement/replacing_file_writer.h"
#include "cold_file.h"
#include "printing/pdf/pdf_bmp_reader.h"
#include "printing/pdf/pdf_document.h"
#include "printing/pdf/pdf_images.h"

namespace {

constexpr std::int32_t kWidth = 3000;
constexpr std::int32_t kHeight = 4000;

std::string BenchPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

// A chart-like picture: blocks of colour with grid lines, as the chart
// export writes it.
const std::string& BitmapPath() {
  static const std::string path = [] {
    const std::string p = BenchPath("tolvarenne_pdf_images_bench.bmp");
    const std::uint32_t row_bytes = (kWidth * 3 + 3) & ~3u;
    std::string bytes;
    ByteWriter out(bytes);
    out.Bytes("BM").U32(54 + row_bytes * kHeight).U32(0).U32(54);
    out.U32(40).I32(kWidth).I32(kHeight).U16(1).U16(24).U32(0).U32(row_bytes * kHeight).I32(3780).I32(3780).U32(0).U32(0);
    std::string row(row_bytes, '\0');
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool grid = x % 16 == 0 || y % 16 == 0;
        const std::uint32_t cell = static_cast<std::uint32_t>((x / 16) * 2654435761u + (y / 16) * 40503u);
        row[x * 3] = static_cast<char>(grid ? 0 : cell & 0xFF);
        row[x * 3 + 1] = static_cast<char>(grid ? 0 : (cell >> 8) & 0xFF);
        row[x * 3 + 2] = static_cast<char>(grid ? 0 : (cell >> 16) & 0xFF);
      }
      out.Bytes(row);
    }
    WriteFileReplacing(p, bytes);
    return p;
  }();
  return path;
}

// Reads are timed with the file in the page cache and evicted from it.
void BM_ReadBitmapBytes(benchmark::State& state) {
  const bool cold = state.range(0) != 0;
  BitmapPath();  // written before the timing
  for (auto _ : state) {
    if (cold) TOLVARENNE_COLD(state, BitmapPath());
    std::string bytes;
    benchmark::DoNotOptimize(ReadFileBytes(BitmapPath(), INT32_MAX, bytes));
  }
}
BENCHMARK(BM_ReadBitmapBytes)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadAndConvertBitmap(benchmark::State& state) {
  const bool cold = state.range(0) != 0;
  for (auto _ : state) {
    if (cold) TOLVARENNE_COLD(state, BitmapPath());
    PdfImageSamples image;
    if (!ReadBmpFile(BitmapPath(), false, image)) state.SkipWithError("read failed");
  }
}
BENCHMARK(BM_ReadAndConvertBitmap)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// zlib's compress of the samples, into a buffer of its bound.
void BM_CompressSamples(benchmark::State& state) {
  PdfImageSamples image;
  ReadBmpFile(BitmapPath(), false, image);
  for (auto _ : state) {
    uLongf size = compressBound(image.Samples.size());
    const std::unique_ptr<Bytef[]> out(new Bytef[size]);
    if (compress(out.get(), &size, reinterpret_cast<const Bytef*>(image.Samples.data()), image.Samples.size()) != Z_OK)
      state.SkipWithError("compress failed");
    benchmark::DoNotOptimize(out.get());
  }
}
BENCHMARK(BM_CompressSamples)->Unit(benchmark::kMillisecond);

// The whole load with the bitmap in the page cache: the compression is most
// of it.
void BM_LoadBitmapIntoDocument(benchmark::State& state) {
  const std::string path = BenchPath("tolvarenne_pdf_images_bench.pdf");
  for (auto _ : state) {
    PdfDocument d;
    d.InitPDFFile(path);
    if (!pdf::LoadImgFromBMPFile(d, "Img1", BitmapPath(), pdf::kImageColor)) state.SkipWithError("load failed");
    d.ClosePDFFile();
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadBitmapIntoDocument)->Unit(benchmark::kMillisecond);

}  // namespace
