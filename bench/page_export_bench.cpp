// The preview's page export of 100 pages as JPEG pictures and as one
// multi-page TIFF, beside what Qt alone needs to read the same cold page
// images and encode them in memory. The export should stay within 1.3x of
// that.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <unistd.h>

#include <filesystem>

#include "base/file_bytes.h"
#include "cold_file.h"
#include "platform/render/page_picture_writers.h"
#include "printing/preview/page_export.h"
#include "printing/preview/page_export_names.h"

namespace fs = std::filesystem;

namespace {

// Times a full page export against plain Qt decoding and encoding of the same page images. The
// bitmaps are drawn on disk at the first use of the folder, and both loops then find them by page
// number through the same function. Each iteration starts by evicting the pages with the clock
// stopped, so both sides pay for reading them again.
constexpr int kPages = 100;

// Drawn once per process, never on the clock: the export asks for the folder ahead of its loop,
// and the Qt loop first reaches it while timing is paused. The process id keeps simultaneous runs
// apart.
const fs::path& Folder() {
  static const fs::path folder = [] {
    const fs::path f = fs::temp_directory_path() / ("tolvarenne-page-export-bench-" + std::to_string(::getpid()));
    fs::create_directories(f / "out");
    for (int n = 1; n <= kPages; ++n) {
      QImage page(794, 1123, QImage::Format_RGB32);
      page.fill(Qt::white);
      QPainter painter(&page);
      // Squares of 19 pixels at steps of 20 leave white lines one pixel wide. The page number
      // shifts the hue, so pages differ: the first square has hue 101 on page 1 and 102 on page 2.
      for (int y = 60; y < 1060; y += 20)
        for (int x = 40; x < 750; x += 20) painter.fillRect(x, y, 19, 19, QColor::fromHsv((x + y + n) % 360, 180, 220));
      painter.end();
      page.save(QString::fromStdString((f / ("Prn" + std::to_string(n) + ".bmp")).string()), "BMP");
    }
    return f;
  }();
  return folder;
}

std::string Page(int n) { return (Folder() / ("Prn" + std::to_string(n) + ".bmp")).string(); }

void EvictPages(benchmark::State& state) {
  state.PauseTiming();
  for (int n = 1; n <= kPages; ++n) EvictFromPageCache(Page(n));
  state.ResumeTiming();
}

void Export(benchmark::State& state, std::int16_t format) {
  QtPagePictureWriter writer;
  PageExportJob job;
  job.Format = format;
  job.PageCount = kPages;
  job.Folder = (Folder() / "out").string() + "/";
  job.PatternPath = "/patterns/Bench.pat";
  job.PageImage = Page;
  for (auto _ : state) {
    EvictPages(state);
    if (!WritePageExport(job, writer).Ok) state.SkipWithError("export failed");
  }
}

void QtInMemory(benchmark::State& state, const char* format, int quality, int compression) {
  for (auto _ : state) {
    EvictPages(state);
    std::size_t total = 0;
    // Each page becomes a picture of its own in a fresh buffer, for TIFF too.
    for (int n = 1; n <= kPages; ++n) {
      std::string bytes;
      ReadFileBytes(Page(n), kMaxPageImageBytes, bytes);
      const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                            static_cast<int>(bytes.size()), "BMP");
      QByteArray data;
      QBuffer buffer(&data);
      buffer.open(QIODevice::WriteOnly);
      QImageWriter out(&buffer, format);
      // A negative value leaves Qt's default in place.
      if (quality >= 0) out.setQuality(quality);
      if (compression >= 0) out.setCompression(compression);
      out.write(image);
      total += static_cast<std::size_t>(data.size());
    }
    benchmark::DoNotOptimize(total);
  }
}

void BM_PageExportJpg(benchmark::State& state) { Export(state, kPageExportJpg); }
void BM_QtJpgInMemory(benchmark::State& state) { QtInMemory(state, "jpeg", 90, -1); }
void BM_PageExportMultiPageTiff(benchmark::State& state) { Export(state, kPageExportMultiTif); }
void BM_QtTiffInMemory(benchmark::State& state) { QtInMemory(state, "tiff", -1, 1); }

// Wall time, because CPU time would leave out the waiting for the disk.
BENCHMARK(BM_PageExportJpg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QtJpgInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PageExportMultiPageTiff)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QtTiffInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
