// Writing a document of 1,000 pages of 200 path operators each, beside
// reading the written file cold and writing its bytes in one block through
// the same replacing writer: the document should cost at most three times
// the block write.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/file_bytes.h"
#include "base/replacement/replacing_file_writer.h"
#include "cold_file.h"
#include "printing/pdf/pdf_document.h"
#include "printing/pdf/pdf_path_graphics.h"
#include "printing/pdf/pdf_values.h"

namespace {

constexpr int kPages = 1000;
constexpr int kOperatorsPerPage = 200;

std::string BenchPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

// 200 operators a page: colours, line widths, moves, lines, curves and
// rectangles (each rectangle writes "n", "re" and its paint).
void WriteDocument(const std::string& path) {
  PdfDocument d;
  d.SetScaleMode(kPdfMillimetres);
  d.InitPDFFile(path);
  for (int p = 0; p < kPages; ++p) {
    d.BeginPage();
    for (int i = 0; i < kOperatorsPerPage / 10; ++i) {
      const float x = 10.0f + static_cast<float>(i) * 9.5f;
      const float y = 20.0f + static_cast<float>(p % 50) * 5.25f;
      pdf::SetColorFill(d, (p * 7919 + i * 104729) & 0xFFFFFF);
      pdf::SetColorStroke(d, -(i * 13 % 256));
      pdf::SetLineWidth(d, 0.25f);
      pdf::MoveTo(d, x, y);
      pdf::LineTo(d, x + 5.125f, y + 2.5f, 0);
      pdf::Curve(d, x + 6, y + 3, x + 7, y + 1.75f, x + 8.333f, y, pdf::kStroke);  // 2 operators
      pdf::Rectangle(d, x, y + 100, 7.5f, 4.25f, pdf::kFill | pdf::kStroke, 0);  // 3 operators
    }
    d.EndPage();
  }
  d.ClosePDFFile();
}

const std::string& DocumentPath() {
  static const std::string path = [] {
    const std::string p = BenchPath("tolvarenne_pdf_bench.pdf");
    WriteDocument(p);
    return p;
  }();
  return path;
}

void BM_WritePdfDocument(benchmark::State& state) {
  const std::string path = BenchPath("tolvarenne_pdf_bench_out.pdf");
  for (auto _ : state) WriteDocument(path);
  state.SetLabel(std::to_string(std::filesystem::file_size(path)) + " bytes");
  std::filesystem::remove(path);
}
BENCHMARK(BM_WritePdfDocument)->Unit(benchmark::kMillisecond);

void BM_ReadDocumentCold(benchmark::State& state) {
  const std::string& path = DocumentPath();
  for (auto _ : state) {
    TOLVARENNE_COLD(state, path);
    std::string bytes;
    benchmark::DoNotOptimize(ReadFileBytes(path, INT32_MAX, bytes));
  }
}
BENCHMARK(BM_ReadDocumentCold)->Unit(benchmark::kMillisecond);

void BM_WriteDocumentBytesInOneBlock(benchmark::State& state) {
  std::string bytes;
  ReadFileBytes(DocumentPath(), INT32_MAX, bytes);
  const std::string path = BenchPath("tolvarenne_pdf_bench_block.pdf");
  for (auto _ : state) {
    if (!WriteFileReplacing(path, bytes)) state.SkipWithError("write failed");
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteDocumentBytesInOneBlock)->Unit(benchmark::kMillisecond);

}  // namespace
