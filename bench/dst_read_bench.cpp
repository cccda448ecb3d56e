// Reading a DST file of 100,000 stitches and 10 colour changes, against
// reading its bytes into memory.
#include <benchmark/benchmark.h>

#include <string>

#include "cold_reads.h"
#include "formats/embroidery/dst_reader.h"

namespace {

constexpr int kStitches = 100000;
constexpr int kColourChanges = 10;

// Stitches 4 mm long back and forth, a colour change every 1/11th.
std::string DesignBytes() {
  std::string bytes = "LA:Bench\rST: 100011\rCO: 10\r+X: 10\r-X: 0\r+Y: 10\r-Y: 0\rAX:+0\r";
  bytes.resize(512, ' ');
  const std::string right("\x85\x05\x03", 3);  // dx +1 +9 +3 +27, dy +1
  const std::string left("\x4A\x0A\x03", 3);   // its opposite
  for (int i = 0; i < kStitches; ++i) {
    bytes += i % 2 == 0 ? right : left;
    if ((i + 1) % (kStitches / (kColourChanges + 1)) == 0 && i + 1 < kStitches) bytes += std::string("\0\0\xC3", 3);
  }
  return bytes + std::string("\0\0\xF3", 3);
}

const std::string& DesignPath() { return BenchFilePath("bench.dst", DesignBytes); }

// Each read is timed twice: with the file in the page cache (the bytes come
// from memory) and evicted from it (the bytes come from the disk).
void BM_ReadDstBytes(benchmark::State& state) { TimeReadingBytes(state, DesignPath(), state.range(0) != 0); }
BENCHMARK(BM_ReadDstBytes)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadDstFile(benchmark::State& state) {
  TimeReadingPattern(state, DesignPath(), state.range(0) != 0, ReadDSTFile);
}
BENCHMARK(BM_ReadDstFile)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
