// Reading the same design of 100,000 stitches and 10 colour changes as PES,
// JEF, JEF+, SEW, EXP and KSM files, beside reading it as a DST file in the
// same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "cold_file.h"
#include "formats/embroidery/dst_reader.h"
#include "formats/embroidery/exp_reader.h"
#include "formats/embroidery/janome_reader.h"
#include "formats/embroidery/ksm_reader.h"
#include "formats/embroidery/pes_reader.h"
#include "kit/test_files.h"
#include "model/main_state.h"

namespace {

constexpr int kStitches = 100000;
constexpr int kColourChanges = 10;
constexpr int kColours = kColourChanges + 1;
constexpr int kStitchesPerColour = kStitches / kColours;

// Stitches 4 mm long back and forth, rising 0.1 mm each: moves of (40, 1)
// and (-40, -1), a colour change after every 1/11th.
int Dx(int i) { return i % 2 == 0 ? 40 : -40; }
int Dy(int i) { return i % 2 == 0 ? 1 : -1; }
bool ChangeAfter(int i) { return (i + 1) % kStitchesPerColour == 0 && (i + 1) / kStitchesPerColour < kColours; }
// Stitches of colour c (1-based); the last takes what is left.
int FirstOfColour(int c) { return (c - 1) * kStitchesPerColour; }
int EndOfColour(int c) { return c == kColours ? kStitches : c * kStitchesPerColour; }

void Put16(std::string& b, int v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& b, std::int32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, (v >> 16) & 0xFFFF);
}

std::string DstBytes() {
  std::string b = "LA:Bench\rST: 100011\rCO: 10\r+X: 10\r-X: 0\r+Y: 10\r-Y: 0\rAX:+0\r";
  b.resize(512, ' ');
  for (int i = 0; i < kStitches; ++i) {
    b += i % 2 == 0 ? std::string("\x85\x05\x03", 3) : std::string("\x4A\x0A\x03", 3);
    if (ChangeAfter(i)) b += std::string("\0\0\xC3", 3);
  }
  return b + std::string("\0\0\xF3", 3);
}

// Janome records: signed byte moves, 0x80 0x01 between colours.
std::string JanomeRecords() {
  std::string r;
  for (int i = 0; i < kStitches; ++i) {
    r += static_cast<char>(Dx(i));
    r += static_cast<char>(Dy(i));
    if (ChangeAfter(i)) r += std::string("\x80\x01", 2);
  }
  return r;
}

std::string JefBytes() {
  const std::string records = JanomeRecords();
  std::string b;
  Put32(b, 116 + 4 * kColours);
  b.append(20, '\0');
  Put32(b, kColours);
  Put32(b, static_cast<std::int32_t>(records.size() / 2));
  b.append(84, '\0');
  for (int c = 1; c <= kColours; ++c) Put32(b, c);
  return b + records;
}

std::string SewBytes() {
  std::string b;
  Put16(b, kColours);
  for (int c = 1; c <= kColours; ++c) Put16(b, c);
  b.resize(50, '\0');
  // Each colour's records, its colour change included.
  for (int c = 1; c <= kColours; ++c) Put16(b, EndOfColour(c) - FirstOfColour(c) + (c < kColours ? 1 : 0));
  b.resize(7544, '\0');
  return b + JanomeRecords();
}

std::string ExpBytes() {
  std::string b;
  for (int i = 0; i < kStitches; ++i) {
    b += static_cast<char>(Dx(i));
    b += static_cast<char>(Dy(i));
    if (ChangeAfter(i)) b += std::string("\x80\x01\x00\x00", 4);
  }
  return b;
}

std::string KsmBytes() {
  std::string b(512, '\0');
  for (int i = 0; i < kStitches; ++i) {
    // Flags 8: not jumping (a colour change switches jumping on).
    b += static_cast<char>(1);
    b += static_cast<char>(40);
    b += static_cast<char>(i % 2 == 0 ? 0x08 : 0x68);
    if (ChangeAfter(i)) b += std::string("\0\0\x1B", 3);
  }
  return b;
}

// Version 6: one stitch block per colour of absolute points, joined by
// block marks.
std::string PesBytes() {
  std::string b = "#PES0060";
  Put32(b, 0);
  b.append(4, '\0');
  b.append(3, '\0');   // three empty texts
  b.append(69, '\0');
  Put16(b, 0);         // no thread list
  b += "CEmbOne";
  b.append(46, '\0');
  Put16(b, 40);
  Put16(b, 1);
  b += "CSewSeg";
  int x = 0;
  int y = 0;
  for (int c = 1; c <= kColours; ++c) {
    if (c > 1) Put16(b, 0x8003);
    Put16(b, 0);
    Put16(b, c);
    Put16(b, EndOfColour(c) - FirstOfColour(c));
    for (int i = FirstOfColour(c); i < EndOfColour(c); ++i) {
      x += Dx(i);
      y += Dy(i);
      Put16(b, x);
      Put16(b, y);
    }
  }
  Put16(b, 1);
  b.append(6, '\0');
  return b;
}

struct BenchFile {
  const char* extension;
  std::string (*bytes)();
  bool (*read)(PatternModel&);
};

constexpr BenchFile kFiles[] = {
    {"dst", DstBytes, ReadDSTFile},  {"pes", PesBytes, ReadPESFile}, {"jef", JefBytes, ReadJEFFile},
    {"jef+", JefBytes, ReadJEFPlusFile}, {"sew", SewBytes, ReadSEWFile}, {"exp", ExpBytes, ReadEXPFile},
    {"ksm", KsmBytes, ReadKSMFile},
};

// The files, written once for all runs.
const std::string& DesignPath(int index) {
  static TempFolder folder;
  static std::string paths[std::size(kFiles)];
  std::string& path = paths[index];
  if (path.empty()) {
    path = folder.File(std::string("bench.") + kFiles[index].extension);
    const std::string bytes = kFiles[index].bytes();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}

// Each read is timed with the file in the page cache and evicted from it.
void BM_ReadStitchFile(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  const bool cold = state.range(1) != 0;
  const std::string& path = DesignPath(index);
  state.SetLabel(kFiles[index].extension);
  MainState().CurrentPatternPath = path;
  for (auto _ : state) {
    if (cold) TOLVARENNE_COLD(state, path);
    PatternModel pattern;
    ResetPattern(pattern);
    if (!kFiles[index].read(pattern) || pattern.EmbroideryStitchCount() != kStitches) state.SkipWithError("not read");
    benchmark::DoNotOptimize(pattern.EmbroideryStitchCount());
  }
}
BENCHMARK(BM_ReadStitchFile)
    ->ArgNames({"format", "cold"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
