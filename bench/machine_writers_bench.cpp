// Writing a design of 100,000 stitches (10 threads, long jumps that are
// split) as EXP, KSM, PCS, 10O and JEF, each with its companions, against
// writing the same bytes to the same files through the replacing writer
// alone.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "base/replacement/replacing_file_writer.h"
#include "formats/embroidery/companion_writer.h"
#include "formats/embroidery/embroidery_export.h"
#include "formats/embroidery/exp_writer.h"
#include "formats/embroidery/jef_writer.h"
#include "formats/embroidery/ksm_writer.h"
#include "formats/embroidery/pcs_writer.h"
#include "formats/embroidery/ten_o_writer.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "model/export_state.h"

namespace {

// TheJob builds the designs once and Formats lists the five formats; the benchmark argument is an
// index into that list. One benchmark times the full writer, the other encodes the same design
// beforehand and times only the replacing of the files. The difference between them is the cost of
// encoding.
constexpr int kStitches = 100000;
constexpr int kThreads = 10;

struct Job {
  PatternModel design;
  PatternModel small;  // PCS holds 65535 stitches at most
  OneBasedList<std::int16_t> blocks;
  TempFolder folder;
};

// A zigzag of 4 mm stitches; every 500th record jumps 30 mm away and back.
PatternModel Zigzag(int stitches) {
  ModelBuilder b;
  b.Embroidery(1000, 1000);
  for (int c = 1; c <= kThreads; ++c)
    b.AddColor(c, "CUS", std::to_string(c), 0x0F1F2F * c, "Thread " + std::to_string(c));
  PatternModel design = b.Build();
  // The stitches go straight into the built model, and room for all of them is made at once.
  design.EmbroideryStitches.Reserve(stitches);
  for (int i = 0; i < stitches; ++i) {
    // One record in 500 jumps, at i = 250, 750 and so on. It lands at x = 12000 between neighbours
    // at 6080, a move of 5,920 units against the usual 80.
    const bool jump = i % 500 == 250;
    const auto x = static_cast<std::int16_t>(jump ? 12000 : 6000 + (i % 2) * 80);
    const auto y = static_cast<std::int16_t>(6000 + (i % 1000));
    // Equal blocks numbered from 1: with 100,000 stitches i = 9999 gives 1, 10000 gives 2 and
    // 99999 gives 10. The count must be a multiple of kThreads, or the remainder lands in block
    // 11, which has no colour.
    const auto block = static_cast<std::uint8_t>(1 + i / (stitches / kThreads));
    design.EmbroideryStitches.Add({x, y, block, static_cast<std::uint8_t>(jump ? 1 : 0)});
  }
  return design;
}

Job& TheJob() {
  static Job job;
  static const bool built = [] {
    job.design = Zigzag(kStitches);
    job.small = Zigzag(60000);
    for (int c = 1; c <= kThreads; ++c) job.blocks.Add(static_cast<std::int16_t>(c));
    return true;
  }();
  (void)built;
  return job;
}

// The export code finds the writer for one benchmark, and encode makes the main file's bytes for
// the other. The flags tell the second which companions to build, so that both write the same set
// of files.
struct Format {
  const char* extension;
  int export_code;
  bool ten_o_colours;
  bool companions;
  bool pcs;
  std::function<std::string(const PatternModel&, const OneBasedList<std::int16_t>&)> encode;
};

const std::vector<Format>& Formats() {
  static const std::vector<Format> formats{
      {".exp", 2050, false, true, false, [](const PatternModel& d, const auto&) { return EncodeExp(d); }},
      {".ksm", 2052, false, true, false, [](const PatternModel& d, const auto&) { return EncodeKsm(d); }},
      {".pcs", 2053, false, false, true, [](const PatternModel& d, const auto& b) { return EncodePcs(d, b); }},
      {".10o", 2054, true, true, false, [](const PatternModel& d, const auto&) { return EncodeTenO(d); }},
      {".jef", 2055, false, false, false, [](const PatternModel& d, const auto& b) { return EncodeJef(d, b); }},
  };
  return formats;
}

void BM_WriteWithWriter(benchmark::State& state) {
  Job& job = TheJob();
  const Format& format = Formats()[static_cast<std::size_t>(state.range(0))];
  const PatternModel& design = format.pcs ? job.small : job.design;
  const std::string path = job.folder.File(std::string("bench") + format.extension);
  // The lookup stays outside the loop. Its result is used unchecked, so each code in Formats()
  // must belong to a known writer.
  const EmbroideryWriter write = FindEmbroideryWriter(format.export_code)->Write;
  for (auto _ : state) {
    // From the second round on the files already exist, hence the policy that replaces companions.
    if (write(design, job.blocks, path, CompanionPolicy::kReplace) != kStageIdle)
      state.SkipWithError("the write failed");
  }
  state.SetLabel(format.extension);
}
// The range covers the indexes of Formats(); a format added there needs a wider range here and in
// the benchmark below.
BENCHMARK(BM_WriteWithWriter)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_WriteSameBytesReplacing(benchmark::State& state) {
  Job& job = TheJob();
  const Format& format = Formats()[static_cast<std::size_t>(state.range(0))];
  const PatternModel& design = format.pcs ? job.small : job.design;
  const std::string path = job.folder.File(std::string("bench") + format.extension);
  // Encoded before the loop, so that the rounds time nothing but file writes.
  const std::string bytes = format.encode(design, job.blocks);
  std::vector<CompanionFile> companions;
  if (format.companions) companions = BuildColorCompanions(design, job.blocks, path, format.ten_o_colours);
  for (auto _ : state) {
    bool written = WriteFileReplacing(path, bytes);
    // The write stands before the && so that each companion is still written after an earlier
    // failure.
    for (const CompanionFile& c : companions) written = WriteFileReplacing(c.Path, c.Bytes) && written;
    if (!written) state.SkipWithError("the write failed");
  }
  state.SetLabel(format.extension);
}
BENCHMARK(BM_WriteSameBytesReplacing)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
