// Reading a quilting path of 100,000 points in each quilting format, side by
// side with a DST file of 100,000 stitches: a binary format should take at
// most twice as long as the DST, a text format five times.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "cold_file.h"
#include "formats/embroidery/dst_reader.h"
#include "formats/quilting/cqp_reader.h"
#include "formats/quilting/hqf_reader.h"
#include "formats/quilting/iqp_reader.h"
#include "formats/quilting/mqr_reader.h"
#include "formats/quilting/qli_reader.h"
#include "formats/quilting/quilt_pat_reader.h"
#include "formats/quilting/quilt_txt_reader.h"
#include "formats/quilting/ssd_reader.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "model/main_state.h"

namespace {

// Shared by the quilting files and the DST file, so their times can be compared directly.
constexpr int kPoints = 100000;

// A zigzag over a two-inch square: point i in inches.
double X(int i) { return (i % 2000) * 0.001; }
// Points alternate between a low and a high line, and each sweep of 2,000 points lies 0.01 higher.
// The integer division i / 2000 gives the sweep: point 2001 is at x = 0.001, y = 1.51. With 50
// sweeps y stays below 2.
double Y(int i) { return (i % 2 == 0 ? 0.0 : 1.5) + (i / 2000) * 0.01; }

// The pattern must hold exactly two conversions for doubles. Text beyond 63 characters would be
// cut off, far more than any line here needs.
std::string Format(const char* pattern, double a, double b) {
  char line[64];
  std::snprintf(line, sizeof line, pattern, a, b);
  return line;
}

std::string HqfFile() {
  std::string text;
  // A line holds a segment with both its ends, so the loop starts at 1 and every inner point is
  // written twice: 99,999 lines for 100,000 points.
  for (int i = 1; i < kPoints; ++i)
    text += Format("%.3f %.3f ", X(i - 1), Y(i - 1)) + Format("%.3f %.3f\r\n", X(i), Y(i));
  return text;
}

std::string CqpFile() {
  // The first point stands between PU and PD, so the loop below goes on from point 1.
  std::string text = "PU\r\n" + Format("X%.3f Y%.3f\r\n", X(0), Y(0)) + "PD\r\n";
  for (int i = 1; i < kPoints; ++i) text += Format("X%.3f Y%.3f\r\n", X(i), Y(i));
  return text;
}

std::string SsdFile() {
  std::string text = ":NAME\r\nbench\r\n:END\r\n:POINTSEQUENCE\r\n";
  for (int i = 0; i < kPoints; ++i) text += Format("%.3f  %.3f\r\n", X(i), Y(i));
  return text + ":END\r\n";
}

std::string TxtFile() {
  std::string text = "\"bench\r\n";
  for (int i = 0; i < kPoints; ++i) text += Format("%.3f %.3f\r\n", X(i), Y(i));
  return text;
}

std::string QliFile() {
  std::string text = "#CAD2DMC\r\n";
  // Coordinates are whole thousandths of an inch, fine enough to keep the 0.001 steps of X apart:
  // point 2001 becomes "VP 1,1510".
  for (int i = 0; i < kPoints; ++i) text += Format("VP %.0f,%.0f\r\n", X(i) * 1000, Y(i) * 1000);
  return text + "VE\r\n";
}

std::string PatFile() {
  std::string text;
  // The line number wraps after 9,000 points to stay at four digits, from N1000 to N9999. Only the
  // first point is a G00 move; the rest are G01 lines.
  for (int i = 0; i < kPoints; ++i)
    text += "N" + std::to_string(1000 + i % 9000) + Format(i == 0 ? "G00X%.4fY%.4f\r\n" : "G01X%.4fY%.4f\r\n", X(i), Y(i));
  return text + "N1000M02\r\n";
}

std::string IqpFile() {
  ByteBuilder b;
  b.Bytes("StitchV2").Zeros(8).I32(4).Text32("bench").I32(7).I32(kPoints * 4);
  // Each point takes 8 bytes, two 32-bit floats.
  for (int i = 0; i < kPoints; ++i) b.F32(static_cast<float>(X(i))).F32(static_cast<float>(Y(i)));
  b.Zeros(4).Text32("");
  return b.Data();
}

std::string MqrFile() {
  ByteBuilder b;
  // The kPoints in the header must agree with the number of pairs the loop writes.
  b.U32(0).Bytes(".PUQ").I32(0).Zeros(4).I32(kPoints).Zeros(28);
  // Coordinates are fixed point with 4,096 units to the inch, cut to whole units and kept in the
  // low 24 bits. Point 1 becomes 4 and 6144.
  for (int i = 0; i < kPoints; ++i)
    b.U32(static_cast<std::uint32_t>(X(i) * 4096) & 0xFFFFFFu).U32(static_cast<std::uint32_t>(Y(i) * 4096) & 0xFFFFFFu);
  return b.Data();
}

// Stitches 4 mm long back and forth with ten colour changes, as the DST
// benchmark reads them.
std::string DstFile() {
  std::string bytes = "LA:Bench\rST: 100011\rCO: 10\r+X: 10\r-X: 0\r+Y: 10\r-Y: 0\rAX:+0\r";
  // The header text is shorter than 512 bytes, so this pads it with spaces and the records start
  // at byte 512.
  bytes.resize(512, ' ');
  const std::string right("\x85\x05\x03", 3);
  const std::string left("\x4A\x0A\x03", 3);
  for (int i = 0; i < kPoints; ++i) {
    bytes += i % 2 == 0 ? right : left;
    if ((i + 1) % (kPoints / 11) == 0 && i + 1 < kPoints) bytes += std::string("\0\0\xC3", 3);
  }
  // The length is passed because the record begins with zero bytes; built from the bare literal,
  // the string would be empty.
  return bytes + std::string("\0\0\xF3", 3);
}

// Each file is written once for all runs.
const std::string& FilePath(const std::string& extension, std::string (*make)()) {
  static TempFolder folder;
  // The extension alone is the key: a second call with the same one returns the first file and
  // ignores its maker. Map entries do not move on insertion, so the returned references stay
  // valid.
  static std::map<std::string, std::string> paths;
  auto found = paths.find(extension);
  if (found == paths.end()) {
    const std::string path = folder.File("bench." + extension);
    ByteBuilder().Bytes(make()).WriteTo(path);
    found = paths.emplace(extension, path).first;
  }
  return found->second;
}

// Binds the variant, so that the reader fits the function pointer BM_Read takes.
bool ReadCqp(PatternModel& pattern) { return ReadCQPFile(pattern, CqpVariant::kCqp); }

// Each read is timed with the file in the page cache and evicted from it.
void BM_Read(benchmark::State& state, const char* extension, std::string (*make)(), bool (*read)(PatternModel&)) {
  const std::string& path = FilePath(extension, make);
  // The readers receive only the pattern; the path reaches them through this global state.
  MainState().CurrentPatternPath = path;
  const bool cold = state.range(0) != 0;
  for (auto _ : state) {
    // Repeated in every iteration, since each read brings the file back into the cache.
    if (cold) TOLVARENNE_COLD(state, path);
    // A fresh pattern for each read, so no points carry over from the one before.
    PatternModel pattern;
    ResetPattern(pattern);
    if (!read(pattern)) state.SkipWithError("not read");
    // One of the two counts belongs to DST and the other to the quilting formats; the sum lets one
    // function serve both.
    benchmark::DoNotOptimize(pattern.QuiltPointCount() + pattern.EmbroideryStitchCount());
  }
}

// Registers a cached run (0) and a cold run (1) for each format.
#define QUILT_BENCHMARK(name, extension, make, read) \
  BENCHMARK_CAPTURE(BM_Read, name, extension, make, read)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)

// Each line below needs an extension of its own, as FilePath tells the files apart by it.
QUILT_BENCHMARK(dst, "dst", DstFile, ReadDSTFile);
QUILT_BENCHMARK(iqp, "iqp", IqpFile, ReadIQPFile);
QUILT_BENCHMARK(mqr, "mqr", MqrFile, ReadMQRFile);
QUILT_BENCHMARK(hqf, "hqf", HqfFile, ReadHQFFile);
QUILT_BENCHMARK(cqp, "cqp", CqpFile, ReadCqp);
QUILT_BENCHMARK(ssd, "ssd", SsdFile, ReadSSDFile);
QUILT_BENCHMARK(txt, "txt", TxtFile, ReadQuiltTXTFile);
QUILT_BENCHMARK(qli, "qli", QliFile, ReadQLIFile);
QUILT_BENCHMARK(pat, "pat", PatFile, ReadQuiltPATFile);

}  // namespace
