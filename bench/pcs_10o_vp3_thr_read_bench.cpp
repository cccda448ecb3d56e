// Reading the same design of 100,000 stitches and 10 colour changes as PCS,
// PCM, 10O and VP3 files beside reading it as a DST file in the same run;
// THR counts its records in 16 bits, so it is read with 65,535 stitches
// beside a DST file of the same 65,535.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "cold_file.h"
#include "formats/embroidery/dst_reader.h"
#include "formats/embroidery/pcs_reader.h"
#include "formats/embroidery/ten_o_reader.h"
#include "formats/embroidery/thr_reader.h"
#include "formats/embroidery/vp3_reader.h"
#include "kit/test_files.h"
#include "model/main_state.h"

namespace {

constexpr int kStitches = 100000;
constexpr int kThrStitches = 65535;
constexpr int kColours = 11;

// Stitches 4 mm long back and forth, rising 0.1 mm each: moves of (40, 1)
// and (-40, -1), in 11 colours of equal runs (the last takes the rest).
int Dx(int i) { return i % 2 == 0 ? 40 : -40; }
int Dy(int i) { return i % 2 == 0 ? 1 : -1; }
int PerColour(int stitches) { return stitches / kColours; }
bool ChangeAfter(int i, int stitches) {
  return (i + 1) % PerColour(stitches) == 0 && (i + 1) / PerColour(stitches) < kColours;
}

void Put16(std::string& b, int v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}
void Put16BE(std::string& b, int v) {
  b += static_cast<char>((v >> 8) & 0xFF);
  b += static_cast<char>(v & 0xFF);
}
void Put32(std::string& b, std::uint32_t v) {
  Put16(b, static_cast<int>(v & 0xFFFF));
  Put16(b, static_cast<int>(v >> 16));
}
void Put32BE(std::string& b, std::uint32_t v) {
  Put16BE(b, static_cast<int>(v >> 16));
  Put16BE(b, static_cast<int>(v & 0xFFFF));
}

std::string DstBytes(int stitches) {
  std::string b = "LA:Bench\rST: 100011\rCO: 10\r+X: 10\r-X: 0\r+Y: 10\r-Y: 0\rAX:+0\r";
  b.resize(512, ' ');
  for (int i = 0; i < stitches; ++i) {
    b += i % 2 == 0 ? std::string("\x85\x05\x03", 3) : std::string("\x4A\x0A\x03", 3);
    if (ChangeAfter(i, stitches)) b += std::string("\0\0\xC3", 3);
  }
  return b + std::string("\0\0\xF3", 3);
}
std::string Dst100k() { return DstBytes(kStitches); }
std::string Dst65535() { return DstBytes(kThrStitches); }

// Absolute points away from the origin (a PCS record there only selects a
// colour).
int X(int i) { return 100 + (i % 2 == 0 ? 40 : 0); }
int Y(int i) { return 100 + (i % 2 == 0 ? 1 : 0); }

// The 16-bit stitch count cannot hold 100,000: a count of 0 never runs out
// once a stitch has lowered it, and the records run to the end of the file.
std::string PcsBytes(bool pcm) {
  std::string b = "2";
  b += '\0';
  pcm ? Put16BE(b, kColours) : Put16(b, kColours);
  for (int c = 0; c < kColours; ++c) pcm ? Put16BE(b, c) : Put32(b, 0x00FF00u);
  pcm ? Put16BE(b, 0) : Put16(b, 0);
  auto record = [&](int colour, int x, int y, int flags) {
    if (pcm) {
      Put32BE(b, static_cast<std::uint32_t>(x * 256));
      Put32BE(b, static_cast<std::uint32_t>(y * 256));
    } else {
      b += static_cast<char>(colour);
      b += static_cast<char>(x & 0xFF);
      b += static_cast<char>((x >> 8) & 0xFF);
      b += static_cast<char>((x >> 16) & 0xFF);
      b += '\0';
      b += static_cast<char>(y & 0xFF);
      b += static_cast<char>((y >> 8) & 0xFF);
      b += static_cast<char>((y >> 16) & 0xFF);
    }
    b += static_cast<char>(flags);
  };
  int colour = 0;
  for (int i = 0; i < kStitches; ++i) {
    record(colour, X(i), Y(i), 0);
    if (ChangeAfter(i, kStitches)) record(++colour, 0, 0, 3);
  }
  return b;
}
std::string Pcs() { return PcsBytes(false); }
std::string Pcm() { return PcsBytes(true); }

std::string TenOBytes() {
  std::string b;
  for (int i = 0; i < kStitches; ++i) {
    b += static_cast<char>(i % 2 == 0 ? 0x00 : 0x60);  // the signs of dy and dx
    b += static_cast<char>(1);
    b += static_cast<char>(40);
    if (ChangeAfter(i, kStitches)) b += std::string("\x05\x00\x00", 3);
  }
  return b;
}

std::string Vp3Bytes() {
  std::string b("%vsm%\0", 6);
  Put16BE(b, 0);
  b.append(7, '\0');
  Put16BE(b, 0);
  b.append(67, '\0');
  Put16BE(b, 0);
  b.append(24, '\0');
  Put16BE(b, 0);
  Put16BE(b, kColours);
  for (int c = 1; c <= kColours; ++c) {
    const int first = (c - 1) * PerColour(kStitches);
    const int end = c == kColours ? kStitches : c * PerColour(kStitches);
    b.append(15, '\0');
    b += static_cast<char>(1);
    b += '\0';
    b += std::string("\x00\xFF\x00", 3);
    b.append(5, '\0');
    for (const char* text : {"1248", "Erin Green", "Madeira Rayon 40"}) {
      Put16BE(b, static_cast<int>(std::strlen(text)));
      b += text;
    }
    b.append(8, '\0');
    Put16BE(b, 0);
    Put32BE(b, static_cast<std::uint32_t>(2 * (end - first) + 3));
    b.append(3, '\0');
    for (int i = first; i < end; ++i) {
      b += static_cast<char>(Dx(i));
      b += static_cast<char>(Dy(i));
    }
    b += '\0';
  }
  return b;
}

std::string ThrBytes() {
  std::string b = "rht";
  b += '\x02';
  b.append(4, '\0');
  Put16(b, kThrStitches);
  b.resize(170, '\0');
  int colour = 0;
  for (int i = 0; i < kThrStitches; ++i) {
    const float x = static_cast<float>(X(i)) * 0.6f;
    const float y = static_cast<float>(Y(i)) * 0.6f;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &x, 4);
    Put32(b, bits);
    std::memcpy(&bits, &y, 4);
    Put32(b, bits);
    Put32(b, static_cast<std::uint32_t>(colour));
    if (ChangeAfter(i, kThrStitches)) ++colour;
  }
  return b;
}

struct BenchFile {
  const char* name;
  const char* extension;
  std::string (*bytes)();
  bool (*read)(PatternModel&);
  int stitches;
};

bool ReadPcs(PatternModel& p) { return ReadPCSFile(p, PcsVariant::kPcs); }
bool ReadPcm(PatternModel& p) { return ReadPCSFile(p, PcsVariant::kPcm); }

constexpr BenchFile kFiles[] = {
    {"dst", "dst", Dst100k, ReadDSTFile, kStitches},       {"pcs", "pcs", Pcs, ReadPcs, kStitches},
    {"pcm", "pcm", Pcm, ReadPcm, kStitches},               {"10o", "10o", TenOBytes, Read10OFile, kStitches},
    {"vp3", "vp3", Vp3Bytes, ReadVP3File, kStitches},      {"dst 65535", "dst", Dst65535, ReadDSTFile, kThrStitches},
    {"thr 65535", "thr", ThrBytes, ReadTHRFile, kThrStitches},
};

// The files, written once for all runs.
const std::string& DesignPath(int index) {
  static TempFolder folder;
  static std::string paths[std::size(kFiles)];
  std::string& path = paths[index];
  if (path.empty()) {
    path = folder.File("bench" + std::to_string(index) + "." + kFiles[index].extension);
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
  state.SetLabel(kFiles[index].name);
  MainState().CurrentPatternPath = path;
  for (auto _ : state) {
    if (cold) TOLVARENNE_COLD(state, path);
    PatternModel pattern;
    ResetPattern(pattern);
    if (!kFiles[index].read(pattern) || pattern.EmbroideryStitchCount() != kFiles[index].stitches)
      state.SkipWithError("not read");
    benchmark::DoNotOptimize(pattern.EmbroideryStitchCount());
  }
}
BENCHMARK(BM_ReadStitchFile)
    ->ArgNames({"format", "cold"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
