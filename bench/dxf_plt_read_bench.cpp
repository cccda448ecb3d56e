// Reading a DXF drawing of 100,000 points (LINEs on 20 layers) and an HPGL
// file of 100,000 points (20 pens), each beside splitting the same file into
// its lines or commands, and beside reading a DST file of 100,000 stitches:
// each read should take at most five times either.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/file_bytes.h"
#include "cold_file.h"
#include "formats/embroidery/dst_reader.h"
#include "formats/embroidery/dxf_lines.h"
#include "formats/embroidery/dxf_reader.h"
#include "formats/embroidery/plt_reader.h"
#include "kit/test_files.h"
#include "model/main_state.h"

namespace {

constexpr int kPoints = 100000;
constexpr int kColours = 20;
constexpr int kPointsPerColour = kPoints / kColours;

// A zigzag of 4 mm stitches, 0.1 mm further down each time.
double PointX(int i) { return i % 2 == 0 ? 10.0 : 14.0; }
double PointY(int i) { return 10.0 + 0.1 * (i % 1000); }

std::string Format(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The header and layer table of the drawings below.
std::string DxfStart(const char* code_prefix, const char* end) {
  std::string text;
  auto pair = [&](int code, const std::string& value) {
    text += code_prefix + std::to_string(code) + end + value + end;
  };
  pair(0, "SECTION"), pair(2, "HEADER"), pair(9, "$ACADVER"), pair(1, "AC1009");
  pair(9, "$EXTMIN"), pair(10, "0"), pair(20, "0"), pair(9, "$EXTMAX"), pair(10, "20"), pair(20, "120");
  pair(0, "ENDSEC"), pair(0, "SECTION"), pair(2, "TABLES"), pair(0, "TABLE"), pair(2, "LAYER");
  for (int layer = 1; layer <= kColours; ++layer) {
    pair(0, "LAYER"), pair(2, "DMC-" + std::to_string(300 + layer)), pair(70, "0");
    pair(62, std::to_string(layer));
  }
  pair(0, "ENDTAB"), pair(0, "ENDSEC"), pair(0, "SECTION"), pair(2, "ENTITIES");
  return text;
}

// LINEs as the program's own embroidery export writes them, each from the
// point before; every 5,000 points the next layer.
std::string DxfText() {
  std::string text = DxfStart(" ", "\r\n");
  for (int i = 1; i < kPoints; ++i) {
    text += " 0\r\nLINE\r\n 8\r\nDMC-" + std::to_string(301 + i / kPointsPerColour) + "\r\n";
    text += " 10\r\n" + Format("%g", PointX(i - 1)) + "\r\n 20\r\n" + Format("%g", PointY(i - 1)) + "\r\n";
    text += " 11\r\n" + Format("%g", PointX(i)) + "\r\n 21\r\n" + Format("%g", PointY(i)) + "\r\n";
  }
  return text + " 0\r\nENDSEC\r\n 0\r\nEOF\r\n";
}

// The same LINEs as CAD programs write them, with subclass markers, handles,
// Z values and six decimals: more than twice the text.
std::string VerboseDxfText() {
  std::string text = DxfStart("", "\n");
  for (int i = 1; i < kPoints; ++i) {
    text += "0\nLINE\n100\nAcDbEntity\n100\nAcDbLine\n8\nDMC-" + std::to_string(301 + i / kPointsPerColour) + "\n";
    text += "5\n" + std::to_string(1000 + i) + "\n";
    text += "10\n" + Format("%.6f", PointX(i - 1)) + "\n20\n" + Format("%.6f", PointY(i - 1)) + "\n30\n0.000000\n";
    text += "11\n" + Format("%.6f", PointX(i)) + "\n21\n" + Format("%.6f", PointY(i)) + "\n31\n0.000000\n";
  }
  return text + "0\nENDSEC\n0\nEOF\n";
}

// One PD command a point, as plotter drivers write them; every 5,000 points
// the next pen.
std::string PltText() {
  std::string text = "IN;\r\nIP;\r\n";
  for (int i = 0; i < kPoints; ++i) {
    if (i % kPointsPerColour == 0) text += "SP" + std::to_string(1 + i / kPointsPerColour) + ";\r\n";
    const std::string point =
        std::to_string(static_cast<int>(PointX(i) * 40)) + "," + std::to_string(static_cast<int>(PointY(i) * 40));
    text += (i % kPointsPerColour == 0 ? "PU" : "PD") + point + ";\r\n";
  }
  return text + "EN;\r\n";
}

std::string DstBytes() {
  std::string bytes = "LA:Bench\rST: 100011\rCO: 10\r+X: 10\r-X: 0\r+Y: 10\r-Y: 0\rAX:+0\r";
  bytes.resize(512, ' ');
  const std::string right("\x85\x05\x03", 3);  // dx +1 +9 +3 +27, dy +1
  const std::string left("\x4A\x0A\x03", 3);   // its opposite
  for (int i = 0; i < kPoints; ++i) {
    bytes += i % 2 == 0 ? right : left;
    if ((i + 1) % (kPoints / 11) == 0 && (i + 1) / (kPoints / 11) <= 10) bytes += std::string("\0\0\xC3", 3);
  }
  return bytes + std::string("\0\0\xF3", 3);
}

// Files written once for all runs.
const std::string& DesignPath(const std::string& name, std::string (*bytes)()) {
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

// Each is timed with the file in the page cache and evicted from it.
void BM_Read(benchmark::State& state, const char* name, std::string (*bytes)(), bool (*reader)(PatternModel&)) {
  const std::string path = DesignPath(name, bytes);
  MainState().CurrentPatternPath = path;
  const bool cold = state.range(0) != 0;
  for (auto _ : state) {
    if (cold) TOLVARENNE_COLD(state, path);
    PatternModel pattern;
    ResetPattern(pattern);
    if (!reader(pattern)) state.SkipWithError("not read");
    benchmark::DoNotOptimize(pattern.EmbroideryStitchCount());
  }
}

// The file into lines by the drawing reader's own scanner.
void BM_SplitDxfLines(benchmark::State& state, const char* name, std::string (*text)()) {
  const std::string path = DesignPath(name, text);
  const bool cold = state.range(0) != 0;
  for (auto _ : state) {
    if (cold) TOLVARENNE_COLD(state, path);
    std::string bytes;
    ReadFileBytes(path, INT32_MAX, bytes);
    DxfLineScanner lines(bytes);
    std::string buffer;
    std::size_t characters = 0;
    while (!lines.AtEnd()) characters += lines.Next(buffer).size();
    benchmark::DoNotOptimize(characters);
  }
}

// The file into commands by the plotter reader's own splitter.
void BM_SplitPltCommands(benchmark::State& state) {
  const std::string path = DesignPath("bench.plt", PltText);
  const bool cold = state.range(0) != 0;
  for (auto _ : state) {
    if (cold) TOLVARENNE_COLD(state, path);
    std::string bytes;
    ReadFileBytes(path, INT32_MAX, bytes);
    PltCommandSplitter commands(bytes);
    std::size_t characters = 0;
    for (std::string_view command; commands.Next(command);) characters += command.size();
    benchmark::DoNotOptimize(characters);
  }
}

BENCHMARK_CAPTURE(BM_SplitDxfLines, dxf, "bench.dxf", DxfText)
    ->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, dxf, "bench.dxf", DxfText, ReadDXFFile)
    ->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SplitDxfLines, verbose_dxf, "verbose.dxf", VerboseDxfText)
    ->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, verbose_dxf, "verbose.dxf", VerboseDxfText, ReadDXFFile)
    ->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitPltCommands)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, plt, "bench.plt", PltText, ReadPLTFile)
    ->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, dst, "bench.dst", DstBytes, ReadDSTFile)
    ->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
