// Writing a DST file of 100,000 stitches (10 colour changes, long jumps that
// are split) with its colour companions, against writing the same bytes to
// the same files through the replacing writer alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/replacement/replacing_file_writer.h"
#include "formats/embroidery/companion_writer.h"
#include "formats/embroidery/dst_writer.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "model/export_state.h"

namespace {

constexpr int kStitches = 100000;
constexpr int kThreads = 11;  // 10 colour changes

struct Job {
  PatternModel design;
  OneBasedList<std::int16_t> blocks;
  TempFolder folder;
  std::string path;
};

// A zigzag of 4 mm stitches; every 500th record jumps 30 mm away and back.
Job& TheJob() {
  static Job job;
  static const bool built = [] {
    Job& j = job;
    ModelBuilder b;
    b.Embroidery(1000, 1000);
    for (int c = 1; c <= kThreads; ++c) {
      b.AddColor(c, "CUS", std::to_string(c), 0x010101 * c, "Thread " + std::to_string(c));
      j.blocks.Add(static_cast<std::int16_t>(c));
    }
    j.design = b.Build();
    j.design.EmbroideryStitches.Reserve(kStitches);
    for (int i = 0; i < kStitches; ++i) {
      const bool jump = i % 500 == 250;
      const auto x = static_cast<std::int16_t>(jump ? 12000 : 6000 + (i % 2) * 80);
      const auto y = static_cast<std::int16_t>(6000 + (i % 1000));
      const auto block = static_cast<std::uint8_t>(1 + i / (kStitches / kThreads + 1));
      j.design.EmbroideryStitches.Add({x, y, block, static_cast<std::uint8_t>(jump ? 1 : 0)});
    }
    j.path = j.folder.File("bench.dst");
    return true;
  }();
  (void)built;
  return job;
}

void BM_WriteDstWithCompanions(benchmark::State& state) {
  Job& job = TheJob();
  for (auto _ : state) {
    if (WriteDSTFile(job.design, job.blocks, job.path, CompanionPolicy::kReplace) != kStageIdle)
      state.SkipWithError("the write failed");
  }
}
BENCHMARK(BM_WriteDstWithCompanions)->Unit(benchmark::kMillisecond);

void BM_WriteSameBytesReplacing(benchmark::State& state) {
  Job& job = TheJob();
  const std::string dst = EncodeDst(job.design);
  const std::vector<CompanionFile> companions = BuildColorCompanions(job.design, job.blocks, job.path, false);
  for (auto _ : state) {
    bool written = WriteFileReplacing(job.path, dst);
    for (const CompanionFile& c : companions) written = WriteFileReplacing(c.Path, c.Bytes) && written;
    if (!written) state.SkipWithError("the write failed");
  }
}
BENCHMARK(BM_WriteSameBytesReplacing)->Unit(benchmark::kMillisecond);

}  // namespace
