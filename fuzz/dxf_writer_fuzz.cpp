// Builds a small design from arbitrary bytes (threads named by them, a
// source format text, stitches), writes it as a DXF drawing and reads it
// back with our reader: every line comes back as a stitch, after a jump
// where it starts elsewhere, on its layer, and every layer (one per thread
// sewn) as a thread. A design without a line is refused, not written.
//
// Input: flags (bit 0 inches, bit 1 a converted chart, bit 2 a long source
// text), thread count, per thread a name length, name bytes (the first three
// the brand) and three colour bytes; the source text's length and bytes;
// width and height (16 bits each); then 6 bytes per stitch: X, Y, thread,
// kind.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/numbers.h"
#include "formats/embroidery/dxf_reader.h"
#include "formats/embroidery/dxf_writer.h"
#include "formats/embroidery/sewn_threads.h"
#include "formats/pattern_file.h"
#include "model/main_state.h"
#include "services/settings.h"

namespace {

// Names the failed check, for the crash report.
#define Check(condition)                                                   \
  do {                                                                     \
    if (!(condition)) {                                                    \
      std::fprintf(stderr, "check failed, line %d: %s\n", __LINE__, #condition); \
      std::abort();                                                        \
    }                                                                      \
  } while (false)

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Left(std::size_t n) const { return size_ - at_ >= n; }
  std::uint8_t U8() { return Left(1) ? data_[at_++] : 0; }
  int U16() { return U8() | (U8() << 8); }
  std::string Bytes(std::size_t n) {
    n = std::min(n, size_ - at_);
    std::string text(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

struct Point {
  std::int32_t x, y;
  int color;
  int kind;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  const std::uint8_t flags = in.U8();
  const DxfUnits units = (flags & 1) != 0 ? DxfUnits::kInches : DxfUnits::kMillimetres;
  PatternModel design;
  design.IsEmbroideryPattern = (flags & 2) == 0;
  const int threads = 1 + in.U8() % 8;
  OneBasedList<std::int16_t> blocks;
  for (int k = 1; k <= threads; ++k) {
    const std::string name = in.Bytes(in.U8() % 40);
    PaletteEntry& entry = design.Palette[static_cast<std::size_t>(k)];
    entry.BrandCode[0] = name.substr(0, std::min<std::size_t>(3, name.size()));
    entry.FlossNumber[0] = name.size() > 3 ? name.substr(3) : "";
    entry.Rgb[0] = in.U8() | (in.U8() << 8) | (in.U8() << 16);
    blocks.Add(static_cast<std::int16_t>(k));
  }
  design.ColorCount = threads;
  design.SourceFormatText = in.Bytes(in.U8());
  if ((flags & 4) != 0) design.SourceFormatText += std::string(300, 'x');
  // Sides that keep the header's size within 16 bits in inches too.
  design.PatternWidth = static_cast<std::int16_t>(in.U16() % 30001);
  design.PatternHeight = static_cast<std::int16_t>(in.U16() % 30001);
  while (in.Left(6)) {
    PointStitch s;
    s.X = static_cast<std::int16_t>(in.U16() & 0x7FFF);
    s.Y = static_cast<std::int16_t>(in.U16() & 0x7FFF);
    s.ColorIndex = static_cast<std::uint8_t>(1 + in.U8() % threads);
    s.Style = static_cast<std::uint8_t>(in.U8() % 6);
    design.EmbroideryStitches.Add(s);
  }
  if (!design.IsEmbroideryPattern) {
    // A chart's size is in cells; the drawing does not use it.
    design.PatternWidth = static_cast<std::int16_t>(design.PatternWidth % 300);
  }

  std::size_t lines = 0;
  for (int i = 2; i <= design.EmbroideryStitchCount(); ++i) lines += design.EmbroideryStitches[i].Style == 0 ? 1 : 0;
  std::string file;
  try {
    file = EncodeDxf(design, blocks, units);
  } catch (const std::invalid_argument&) {
    // A drawing without a line holds no design, and our reader refuses it.
    Check(lines == 0);
    return 0;
  }
  Check(lines > 0);
  Check(file.size() >= 5 && file.compare(file.size() - 5, 5, "EOF\r\n") == 0);

  // The layers as written, one per thread sewn and each name once, and the
  // points our reader must make of the lines: in drawing units to 0.1 mm,
  // halves up.
  std::vector<std::string> layers = {"0"};
  for (const std::int16_t k : SewnThreads(design, blocks)) {
    std::string name = DxfLayerName(design.Palette[static_cast<std::size_t>(k)]);
    if (std::find(layers.begin() + 1, layers.end(), name) == layers.end()) layers.push_back(std::move(name));
  }
  const int layer_count = static_cast<int>(layers.size());
  const double scale = units == DxfUnits::kInches ? 254 : 10;
  std::vector<Point> expected;
  std::int32_t last_x = 0;
  std::int32_t last_y = 0;
  std::size_t line_count = 0;
  {
    std::size_t at = 0;
    auto next = [&](std::string_view& line) {
      if (at >= file.size()) return false;
      const std::size_t end = file.find("\r\n", at);
      Check(end != std::string::npos);
      line = std::string_view(file).substr(at, end - at);
      Check(line.size() <= 254);
      at = end + 2;
      return true;
    };
    std::string_view code;
    std::string_view value;
    bool in_line = false;
    int color = 0;
    std::int32_t v[4] = {};
    while (next(code) && next(value)) {
      const int c = std::atoi(std::string(code).c_str());
      if (c == 0) in_line = value == "LINE";
      if (c == 0 && in_line) ++line_count;
      if (!in_line) continue;
      if (c == 8) {
        color = static_cast<int>(std::find(layers.begin(), layers.end(), value) - layers.begin()) + 1;
        Check(color <= layer_count);
      }
      const int slot = c == 10 ? 0 : c == 20 ? 1 : c == 11 ? 2 : c == 21 ? 3 : -1;
      if (slot >= 0) v[slot] = static_cast<std::int32_t>(std::floor(scale * NumberAtStart(value) + 0.5));
      if (c == 21) {
        if (expected.empty() || v[0] != last_x || v[1] != last_y) expected.push_back({v[0], v[1], color, 1});
        expected.push_back({v[2], v[3], color, 0});
        last_x = v[2];
        last_y = v[3];
      }
    }
  }
  Check(line_count == lines);

  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  MainState().CurrentPatternPath.clear();
  Setting().RdUntDXF = 0;
  PatternModel read;
  ResetPattern(read);
  Check(ReadPatternBytes(read, file, ReadDxfContent));
  Check(!expected.empty());

  Check(read.ColorCount == layer_count);
  for (int k = 1; k < layer_count; ++k) {
    const std::string& name = layers[static_cast<std::size_t>(k)];
    const bool brand_form = name.size() >= 4 && name[3] == '-';
    Check(read.Palette[static_cast<std::size_t>(k + 1)].FlossNumber[0] ==
          (brand_form ? name.substr(name.find('-') + 1) : name));
  }

  // The reader groups the points by colour and moves them to the origin,
  // in 0.05 mm with Y down; its extents are the points' own.
  std::stable_sort(expected.begin(), expected.end(), [](const Point& a, const Point& b) { return a.color < b.color; });
  Check(static_cast<std::size_t>(read.EmbroideryStitchCount()) == expected.size());
  std::int32_t min_x = expected[0].x;
  std::int32_t max_y = expected[0].y;
  for (const Point& p : expected) {
    min_x = std::min(min_x, p.x);
    max_y = std::max(max_y, p.y);
  }
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const PointStitch& r = read.EmbroideryStitches[static_cast<int>(i) + 1];
    const Point& p = expected[i];
    Check(r.X == 2 * (p.x - min_x));
    Check(r.Y == 2 * (max_y - p.y));
    Check(r.ColorIndex == p.color && r.Style == p.kind);
  }
  return 0;
}
