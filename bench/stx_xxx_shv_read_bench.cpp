// Reading STX, XXX, EMD, PSF and SHV files of 100,000 stitches and 10 colour
// changes side by side with a DST file of the same design: each read should
// take at most twice as long as the DST read.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cold_file.h"
#include "formats/embroidery/dst_reader.h"
#include "formats/embroidery/emd_reader.h"
#include "formats/embroidery/psf_reader.h"
#include "formats/embroidery/shv_reader.h"
#include "formats/embroidery/stx_reader.h"
#include "formats/embroidery/xxx_reader.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "model/main_state.h"

namespace {

// Builds the same design in six file formats, writes each file once to a temporary folder and
// times the matching reader on it. StepX, StepY and ChangeAfter define the moves and colour
// changes; the DST builder spells the two moves as fixed records instead, so a change to the steps
// must be made there too. BM_Read gets the path from DesignPath, passes it to the reader through
// the shared CurrentPatternPath and reads into a new pattern each time.
constexpr int kStitches = 100000;
constexpr int kColourChanges = 10;
// Whole division: 100,000 / 11 = 9,090, so the last colour takes the remainder and has 9,100
// stitches.
constexpr int kStitchesPerColour = kStitches / (kColourChanges + 1);

// Stitches 4 mm long back and forth, one 0.1 mm step down each time.
int StepX(int i) { return i % 2 == 0 ? 40 : -40; }
// Alternates in step with StepX, so every second stitch ends back at the start and the coordinates
// stay small.
int StepY(int i) { return i % 2 == 0 ? 1 : -1; }
// True after stitches 9,089, 18,179 and so on to 90,899, counted from 0. The second condition
// rejects the eleventh multiple, 99,990, which would add a change too many.
bool ChangeAfter(int i) {
  return (i + 1) % kStitchesPerColour == 0 && (i + 1) / kStitchesPerColour <= kColourChanges;
}

std::string Pair(int dx, int dy) {
  return ByteBuilder().I8(static_cast<std::int8_t>(dx)).I8(static_cast<std::int8_t>(dy)).Data();
}

std::string DstBytes() {
  // The ST count takes in every record: 100,000 stitches, 10 colour changes and the end record.
  std::string bytes = "LA:Bench\rST: 100011\rCO: 10\r+X: 10\r-X: 0\r+Y: 10\r-Y: 0\rAX:+0\r";
  bytes.resize(512, ' ');
  const std::string right("\x85\x05\x03", 3);  // dx +1 +9 +3 +27, dy +1
  const std::string left("\x4A\x0A\x03", 3);   // its opposite
  for (int i = 0; i < kStitches; ++i) {
    bytes += i % 2 == 0 ? right : left;
    // The length of 3 is given because a plain literal would end at its first zero byte.
    if (ChangeAfter(i)) bytes += std::string("\0\0\xC3", 3);
  }
  return bytes + std::string("\0\0\xF3", 3);
}

// The two-byte formats differ only in their headers and colour codes.
std::string PairRecords(const std::string& colour_change) {
  std::string records;
  // Two bytes a stitch, and up to four for a colour change, the length of the XXX code.
  records.reserve(2 * kStitches + 4 * kColourChanges);
  for (int i = 0; i < kStitches; ++i) {
    records += Pair(StepX(i), StepY(i));
    if (ChangeAfter(i)) records += colour_change;
  }
  return records;
}

std::string StxBytes() {
  ByteBuilder file;
  // These fields add up to 3 + 4 + 13 + 4 + 4 + 4 + 4 = 36 bytes, the value stored in the first
  // number; keep the two equal when a field changes.
  file.Bytes("STX").Bytes("1.10").Zeros(13).I32(36).Zeros(4).I32(0).I32(kStitches);
  return file.Bytes(PairRecords("\x80\x01")).Data();
}

std::string XxxBytes() {
  ByteBuilder file;
  file.Zeros(256).Bytes(PairRecords(std::string("\x7F\x08\x00\x00", 4))).Bytes({0x7F, 0x7F}).Zeros(5);
  // One more colour than there are changes: 11 entries, the last 10 * 0x102030 = 0xA141E0.
  for (int i = 0; i <= kColourChanges; ++i) file.U32(0x102030u * static_cast<std::uint32_t>(i));
  return file.Data();
}

std::string EmdBytes() {
  return ByteBuilder().Bytes("JEMD").Zeros(12).I32(kStitches).Zeros(28).Bytes(PairRecords("\x80\x2A")).Data();
}

std::string PsfBytes() {
  ByteBuilder list;
  list.Zeros(5).I16(kColourChanges + 1);
  for (int i = 0; i <= kColourChanges; ++i)
    list.Zeros(5).Text16("Unknown").Text16("Thread").Text16("1").Zeros(12).U8(static_cast<std::uint8_t>(i * 20))
        .U8(0).U8(0);
  ByteBuilder table;
  table.Zeros(2).I32(kColourChanges);
  // Ten changes lead to colours 2 to 11; the first colour needs no entry.
  for (int i = 0; i < kColourChanges; ++i) table.Zeros(4).U32(static_cast<std::uint32_t>(i + 2)).Zeros(8);
  ByteBuilder records;
  for (int i = 0; i < kStitches; ++i) {
    const int dx = StepX(i);
    const int dy = StepY(i);
    // Signs go into the first byte and the sizes follow without them, dy before dx: the move -40,
    // -1 becomes 0xE0, 1, 40.
    records.U8(static_cast<std::uint8_t>(0x80 | (dx < 0 ? 0x20 : 0) | (dy < 0 ? 0x40 : 0)))
        .U8(static_cast<std::uint8_t>(dy < 0 ? -dy : dy))
        .U8(static_cast<std::uint8_t>(dx < 0 ? -dx : dx));
    if (ChangeAfter(i)) records.Bytes({0x88, 0, 0});
  }
  // A colour change fills a three-byte record of its own, so it counts here and in the offsets
  // below.
  const std::int32_t record_count = kStitches + kColourChanges;
  // The header written below is 260 bytes long, so the list starts at 260 + 3 * 100,010 = 300,290.
  // List and table are built before the header because it stores where both begin.
  const std::int32_t list_at = 260 + 3 * record_count;
  const std::int32_t table_at = list_at + static_cast<std::int32_t>(list.Size());
  ByteBuilder file;
  file.Bytes("V9.99").Zeros(4).I32(record_count).Zeros(15).I32(table_at).Zeros(10).I32(list_at).Zeros(214);
  return file.Bytes(records.Data()).Bytes(list.Data()).Bytes(table.Data()).Data();
}

// SHV codes no colour change: each colour begins where a long move leaves.
std::string ShvBytes() {
  ByteBuilder records;
  // The first colour starts at the origin without a change before it, which makes 11 starts for 10
  // changes.
  std::vector<std::pair<int, int>> starts{{0, 0}};
  int x = 0;
  int y = 0;
  records.Bytes({0x80, 0x01}).U16BE(0).U16BE(0);
  for (int i = 0; i < kStitches; ++i) {
    records.Bytes(Pair(StepX(i), StepY(i)));
    x += StepX(i);
    y += StepY(i);
    if (ChangeAfter(i)) {
      // The position after the stitch just written is where the next colour starts. As 9,090 is
      // even, that is 0, 0 each time.
      starts.emplace_back(x, y);
      records.Bytes({0x80, 0x01}).U16BE(0).U16BE(0);
    }
  }
  ByteBuilder file;
  file.Zeros(86).Text8("bench").U8(50).U8(50).Zeros(50 * 50 / 2 + 4);
  file.U8(static_cast<std::uint8_t>(starts.size())).I16(10436).Zeros(16);
  for (std::size_t i = 0; i < starts.size(); ++i)
    file.Zeros(4).U8(static_cast<std::uint8_t>(i)).Zeros(5).U16BE(static_cast<std::uint16_t>(starts[i].first))
        .U16BE(static_cast<std::uint16_t>(starts[i].second));
  return file.Bytes(records.Data()).Data();
}

// Files written once for all runs.
const std::string& DesignPath(const std::string& name, std::string (*bytes)()) {
  // Both statics last for the whole process, so the cold and warm runs of a format share one file.
  // The name alone is the key: a second builder under a name already used would not be called.
  static TempFolder folder;
  static std::vector<std::pair<std::string, std::string>> written;
  for (const auto& [written_name, path] : written) {
    if (written_name == name) return path;
  }
  const std::string path = folder.File(name);
  const std::string data = bytes();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
  written.emplace_back(name, path);
  return written.back().second;
}

// Each read is timed with the file in the page cache and evicted from it.
void BM_Read(benchmark::State& state, const char* name, std::string (*bytes)(), bool (*reader)(PatternModel&)) {
  // Copied, since the reference returned points into a vector that may move its strings when
  // another name is added.
  const std::string path = DesignPath(name, bytes);
  MainState().CurrentPatternPath = path;
  const bool cold = state.range(0) != 0;
  for (auto _ : state) {
    if (cold) TOLVARENNE_COLD(state, path);
    PatternModel pattern;
    // Done inside the timed loop, so its cost is part of the result for each format, DST included.
    ResetPattern(pattern);
    if (!reader(pattern)) state.SkipWithError("not read");
    benchmark::DoNotOptimize(pattern.EmbroideryStitchCount());
  }
}

// The format name serves twice, as the benchmark's label and as the file's extension: dst gives
// "bench.dst". Argument 0 reads from the page cache, 1 after eviction.
#define READ_BENCHMARK(format, bytes, reader)                                            \
  BENCHMARK_CAPTURE(BM_Read, format, "bench." #format, bytes, reader)                    \
      ->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)

READ_BENCHMARK(dst, DstBytes, ReadDSTFile);
READ_BENCHMARK(stx, StxBytes, ReadSTXFile);
READ_BENCHMARK(xxx, XxxBytes, ReadXXXFile);
READ_BENCHMARK(emd, EmdBytes, ReadEMDFile);
READ_BENCHMARK(psf, PsfBytes, ReadPSFFile);
READ_BENCHMARK(shv, ShvBytes, ReadSHVFile);

}  // namespace
