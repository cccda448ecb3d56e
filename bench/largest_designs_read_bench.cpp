// Reading the largest machine-embroidery designs: DST files of 1, 3 and 4
// million stitches (4 million is the most a design may hold), read as the
// loader reads them into the program's one pattern model. A read comes after
// the freed memory went back to the system (the first read of a run, or one
// after the reads rested); a re-read follows a read of the same design at
// once (a second read in one program run), so it may reuse what that read
// freed. Each reports the process's peak memory over the read beside its
// time. Then the key the preview's layer pictures are kept by, worked out
// at each drawing of the design read, for a design of the largest width.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "cold_reads.h"
#include "drawing/chart_layer_cache.h"
#include "formats/embroidery/dst_reader.h"

namespace {

constexpr int kColourChanges = 10;
constexpr int kStitchesPerRow = 1500;

// Rows of stitches sewn right and left, one row above the other (0.1 mm),
// a colour change every 1/11th of the stitches; `wide`: 2 mm stitches, a
// design 3 m wide, else 0.2 mm ones, 30 cm.
std::string DesignBytes(int stitches, bool wide) {
  std::string bytes = "LA:Bench\rST: " + std::to_string(stitches) + "\rCO: 10\r+X: 0\r-X: 0\r+Y: 0\r-Y: 0\rAX:+0\r";
  bytes.resize(512, ' ');
  bytes.reserve(bytes.size() + 3 * static_cast<std::size_t>(stitches + kColourChanges + 1));
  const std::string right = wide ? std::string("\x0A\x05\x03", 3) : std::string("\x02\x01\x03", 3);
  const std::string left = wide ? std::string("\x05\x0A\x03", 3) : std::string("\x01\x02\x03", 3);
  const std::string up("\x80\x00\x03", 3);
  const int per_colour = stitches / (kColourChanges + 1);
  int sewn = 0;
  auto sew = [&](const std::string& record) {
    bytes += record;
    ++sewn;
    if (sewn % per_colour == 0 && sewn < stitches && sewn / per_colour <= kColourChanges)
      bytes += std::string("\0\0\xC3", 3);
  };
  for (int row = 0; sewn < stitches; ++row) {
    for (int i = 0; i < kStitchesPerRow && sewn < stitches; ++i) sew(row % 2 == 0 ? right : left);
    if (sewn < stitches) sew(up);
  }
  return bytes + std::string("\0\0\xF3", 3);
}

template <int kMillions, bool kWide>
std::string MillionsOfStitches() {
  return DesignBytes(kMillions * 1'000'000, kWide);
}

const std::string& DesignPath(std::int64_t millions) {
  switch (millions) {
    case 1: return BenchFilePath("one_million.dst", MillionsOfStitches<1, false>);
    case 3: return BenchFilePath("three_million.dst", MillionsOfStitches<3, false>);
    default: return BenchFilePath("four_million.dst", MillionsOfStitches<4, false>);
  }
}

// The process's peak resident memory since the last reset, in MiB.
double PeakResidentMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  }
  return 0;
}

void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// One read as the loader makes it: the model reset, the file read into it.
void ReadDesign(benchmark::State& state) {
  ResetPattern(Pattern());
  if (!ReadDSTFile(Pattern())) state.SkipWithError("not read");
}

void TimeReads(benchmark::State& state, bool again) {
  MainState().CurrentPatternPath = DesignPath(state.range(0));
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The model starts empty each time, as after a file that was not read.
    ResetPattern(Pattern());
    if (again) {
      ReadDesign(state);
    } else {
      malloc_trim(0);
    }
    ResetPeakResident();
    state.ResumeTiming();
    ReadDesign(state);
    state.PauseTiming();
    peak = std::max(peak, PeakResidentMiB());
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(Pattern().PatternWidth);
  state.counters["stitches"] = Pattern().EmbroideryStitchCount();
  state.counters["peak_MiB"] = peak;
  ResetPattern(Pattern());
  malloc_trim(0);
}

void BM_ReadLargestDst(benchmark::State& state) { TimeReads(state, false); }
BENCHMARK(BM_ReadLargestDst)->ArgName("millions")->Arg(1)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_ReadLargestDstAgain(benchmark::State& state) { TimeReads(state, true); }
BENCHMARK(BM_ReadLargestDstAgain)->ArgName("millions")->Arg(1)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_LayerKeyOfTheWidestDst(benchmark::State& state) {
  MainState().CurrentPatternPath = BenchFilePath("four_million_wide.dst", MillionsOfStitches<4, true>);
  ReadDesign(state);
  state.counters["width_mm"] = Pattern().PatternWidth / 10.0;
  for (auto _ : state) benchmark::DoNotOptimize(PatternFingerprint(Pattern()));
  ResetPattern(Pattern());
  malloc_trim(0);
}
BENCHMARK(BM_LayerKeyOfTheWidestDst)->Unit(benchmark::kMillisecond);

}  // namespace
