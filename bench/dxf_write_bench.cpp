// Writing a DXF drawing of 100,000 stitches on 20 threads (each stitch a
// LINE of four formatted numbers), against writing the same bytes to the
// same file through the replacing writer alone.
#include <benchmark/benchmark.h>

#include <string>

#include "base/replacement/replacing_file_writer.h"
#include "formats/embroidery/dxf_writer.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "model/export_state.h"

namespace {

constexpr int kStitches = 100000;
constexpr int kThreads = 20;

struct Job {
  PatternModel design;
  OneBasedList<std::int16_t> blocks;
  TempFolder folder;
  std::string path;
};

// A zigzag of 4 mm stitches over a 300 x 200 mm design; every 500th record
// jumps away.
Job& TheJob() {
  static Job job;
  static const bool built = [] {
    Job& j = job;
    ModelBuilder b;
    b.Embroidery(3000, 2000);
    for (int c = 1; c <= kThreads; ++c) {
      b.AddColor(c, "DMC", std::to_string(300 + c), 0x0A0B0C * c);
      j.blocks.Add(static_cast<std::int16_t>(c));
    }
    j.design = b.Build();
    j.design.EmbroideryStitches.Reserve(kStitches);
    for (int i = 0; i < kStitches; ++i) {
      const bool jump = i % 500 == 250;
      const auto x = static_cast<std::int16_t>(jump ? 5000 : 600 + (i % 2) * 80 + (i % 4000));
      const auto y = static_cast<std::int16_t>(700 + (i % 1000) * 3);
      const auto block = static_cast<std::uint8_t>(1 + i / (kStitches / kThreads));
      j.design.EmbroideryStitches.Add({x, y, block, static_cast<std::uint8_t>(jump ? 1 : 0)});
    }
    j.path = j.folder.File("bench.dxf");
    return true;
  }();
  (void)built;
  return job;
}

void BM_WriteDxf(benchmark::State& state) {
  Job& job = TheJob();
  for (auto _ : state) {
    if (WriteDXFFile(job.design, job.blocks, job.path, CompanionPolicy::kReplace) != kStageIdle)
      state.SkipWithError("the write failed");
  }
}
BENCHMARK(BM_WriteDxf)->Unit(benchmark::kMillisecond);

void BM_WriteSameBytesReplacing(benchmark::State& state) {
  Job& job = TheJob();
  const std::string dxf = EncodeDxf(job.design, job.blocks, DxfUnits::kMillimetres);
  for (auto _ : state) {
    if (!WriteFileReplacing(job.path, dxf)) state.SkipWithError("the write failed");
  }
}
BENCHMARK(BM_WriteSameBytesReplacing)->Unit(benchmark::kMillisecond);

}  // namespace
