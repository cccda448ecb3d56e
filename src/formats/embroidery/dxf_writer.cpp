#include "formats/embroidery/dxf_writer.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "base/numbers.h"
#include "base/progress_clock.h"
#include "base/text_codec.h"
#include "base/text_fields.h"
#include "base/utf8_characters.h"
#include "base/value_helpers.h"
#include "formats/embroidery/sewn_threads.h"
#include "formats/notes_preamble.h"
#include "model/conversion_state.h"
#include "model/floss_tables.h"
#include "model/nearest_color.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/status_line.h"
#include "services/text_keys.h"

namespace {

constexpr std::size_t kLayerNameLength = 31;
// Our reader, like the line readers of release 12 programs, takes at most
// 256 bytes of a line with its CR LF; a longer text would break the pairs.
constexpr std::size_t kTextValueLength = 254;
constexpr int kDecimals = 6;
// The two text lines under the design, in text heights below its bottom.
constexpr double kFirstTextDrop = 1.5;
constexpr double kSecondTextDrop = 3.1666;
// Where the text tracking starts, as if there were a stitch that far right.
constexpr std::int32_t kSmallestXStart = 65536;
constexpr std::int32_t kLargestYStart = 0;

// A pair of lines: the group code and its value. The code alone says how the
// value is written, so the sections below are plain data.
struct Group {
  constexpr Group(int code_, std::string_view text_) : code(code_), text(text_) {}
  constexpr Group(int code_, float number_) : code(code_), number(number_) {}
  int code;
  std::string_view text;  // Windows-1252 already
  float number = 0;
};

constexpr bool IsNumberCode(int code) {
  switch (code) {
    case 10: case 11: case 20: case 21: case 40: case 41: case 42: case 62: case 70: case 72: case 73:
      return true;
    default:
      return false;
  }
}

// Codes whose value is a zero in the printed form of a number: a blank
// before it and one after.
constexpr bool IsPrintedZeroCode(int code) { return code == 30 || code == 50 || code == 71; }

class GroupWriter {
 public:
  explicit GroupWriter(std::string& out) : out_(out) {}

  void Put(const Group& group) {
    out_ += ' ';
    out_ += std::to_string(group.code);
    out_ += "\r\n";
    if (IsNumberCode(group.code)) {
      out_ += FormatRounded(group.number, kDecimals);
    } else if (IsPrintedZeroCode(group.code)) {
      out_ += " 0 ";
    } else {
      out_ += group.text;
    }
    out_ += "\r\n";
  }
  void Put(std::span<const Group> groups) {
    for (const Group& g : groups) Put(g);
  }

 private:
  std::string& out_;
};

// The design's geometry in drawing units.
struct Frame {
  float scale = 0;        // drawing units per 0.05 mm
  float text_height = 0;  // 2 mm in the drawing's units
  std::int32_t width = 0;   // the size the drawing is centred on, 0.1 mm
  std::int32_t height = 0;
  std::int32_t odd_width = 0;
  std::int32_t odd_height = 0;

  float X(std::int32_t x) const { return static_cast<float>(x - width + odd_width) * scale; }
  float Y(std::int32_t y) const { return static_cast<float>(height - y + odd_height) * scale; }
};

Frame FrameOf(const PatternModel& pattern, DxfUnits units) {
  Frame f;
  const bool inches = units == DxfUnits::kInches;
  f.scale = inches ? static_cast<float>(0.05 / 25.4) : 0.05f;
  f.text_height = inches ? static_cast<float>(2 / 25.4) : 2.0f;
  if (pattern.IsEmbroideryPattern) {
    f.width = pattern.PatternWidth;
    f.height = pattern.PatternHeight;
  } else {
    // A converted chart keeps its size in cells. Its stitches start about a
    // cell from 0, so half their largest position, not half their span,
    // encloses them.
    std::int32_t max_x = 0;
    std::int32_t max_y = 0;
    for (const PointStitch& s : pattern.EmbroideryStitches) {
      max_x = std::max<std::int32_t>(max_x, s.X);
      max_y = std::max<std::int32_t>(max_y, s.Y);
    }
    f.width = (max_x + 1) / 2;
    f.height = (max_y + 1) / 2;
  }
  f.odd_width = f.width % 2 != 0 ? 1 : 0;
  f.odd_height = f.height % 2 != 0 ? 1 : 0;
  return f;
}

// Control characters would end the value's line or mean nothing to a
// drawing program: C0 controls, DEL and the C1 controls.
std::string WithoutControls(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x20 || c == 0x7F) continue;
    if (c == 0xC2 && i + 1 < utf8.size()) {
      const auto next = static_cast<unsigned char>(utf8[i + 1]);
      if (next >= 0x80 && next <= 0x9F) {
        ++i;
        continue;
      }
    }
    out += utf8[i];
  }
  return out;
}

// A TEXT value: no controls, in Windows-1252, short enough for its line.
std::string TextValue(std::string_view utf8) {
  std::string bytes = EncodeWindows1252(WithoutControls(utf8));
  if (bytes.size() > kTextValueLength) bytes.resize(kTextValueLength);
  return bytes;
}

void PutHeader(GroupWriter& out, const Frame& f, DxfUnits units) {
  const float width = static_cast<float>(f.width) * f.scale;
  const float height = static_cast<float>(f.height) * f.scale;
  const Group header[] = {
      {0, "SECTION"}, {2, "HEADER"},
      {9, "$ACADVER"}, {1, "AC1009"},
      {9, "$EXTMIN"}, {10, -width}, {20, -height},
      {9, "$EXTMAX"}, {10, width}, {20, height},
      {9, "$PDSIZE"}, {40, 0.0f},
      {9, "$LUNITS"}, {70, static_cast<float>(static_cast<int>(units) + 2)},
      {0, "ENDSEC"},
  };
  out.Put(header);
}

void PutTables(GroupWriter& out, const std::vector<std::string>& layers, const std::vector<std::int16_t>& colours) {
  const Group start[] = {
      {0, "SECTION"}, {2, "TABLES"},
      {0, "TABLE"}, {2, "LAYER"}, {70, static_cast<float>(layers.size() + 1)},
      {0, "LAYER"}, {2, "0"}, {70, 0.0f}, {62, 7.0f}, {6, "CONTINUOUS"},
  };
  out.Put(start);
  for (std::size_t k = 0; k < layers.size(); ++k) {
    const Group layer[] = {
        {0, "LAYER"}, {2, layers[k]}, {70, 0.0f}, {62, static_cast<float>(colours[k])}, {6, "CONTINUOUS"},
    };
    out.Put(layer);
  }
  constexpr Group rest[] = {
      {0, "ENDTAB"},
      {0, "TABLE"}, {2, "LTYPE"}, {70, 1.0f},
      {0, "LTYPE"}, {2, "CONTINUOUS"}, {70, 0.0f}, {3, "Solid Line"}, {72, 65.0f}, {73, 0.0f}, {40, 0.0f},
      {0, "ENDTAB"},
      {0, "TABLE"}, {2, "STYLE"}, {70, 1.0f},
      {0, "STYLE"}, {2, "STANDARD"}, {70, 0.0f}, {40, 0.0f}, {41, 0.8f}, {50, 0.0f}, {71, 0.0f}, {42, 0.2f},
      {3, "txt"}, {4, ""},
      {0, "ENDTAB"},
      {0, "ENDSEC"},
  };
  out.Put(rest);
}

void PutText(GroupWriter& out, float x, float y, float height, std::string_view value) {
  const Group text[] = {
      {0, "TEXT"}, {8, "0"}, {10, x}, {20, y}, {30, 0.0f}, {40, height}, {1, value},
  };
  out.Put(text);
}

}  // namespace

std::int16_t NearestAciColor(Color rgb) {
  const std::span<const Color> table(FlossTables().AciColourTable);
  return static_cast<std::int16_t>(NearestColorPosition(rgb, table.subspan(1, kAciColourCount)));
}

std::string DxfLayerName(const PaletteEntry& thread) {
  const std::string text = thread.BrandCode[0] + "-" + thread.FlossNumber[0];
  std::string name;
  for (const std::string_view character : SplitCharacters(text)) {
    if (name.size() == kLayerNameLength) break;
    const char c = character.size() == 1 ? character[0] : '\0';
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$' ||
                      c == '-' || c == '_';
    name += kept ? c : '_';
  }
  return name;
}

bool DxfDrawsAnyLine(const OneBasedList<PointStitch>& stitches) {
  for (int i = 2; i <= stitches.Count(); ++i) {
    if (stitches[i].Style == 0) return true;
  }
  return false;
}

std::string EncodeDxf(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks, DxfUnits units) {
  const Frame f = FrameOf(pattern, units);
  const OneBasedList<PointStitch>& stitches = pattern.EmbroideryStitches;
  const int count = stitches.Count();
  for (const PointStitch& s : stitches) {
    if (s.ColorIndex < 1 || s.ColorIndex > blocks.Count()) throw std::out_of_range("stitch of no thread block");
  }
  // Our reader makes a design of the lines alone: a drawing without one
  // would be a file it refuses.
  if (!DxfDrawsAnyLine(stitches)) throw std::invalid_argument("design without a sewn stitch");

  // A layer per thread sewn, in sewing order, as the other machine files
  // list their threads. A layer is a name: a thread sewn again draws on the
  // layer it had, so that the table holds each name once (readers keep only
  // the first of a name) and no more layers than the palette has entries.
  const OneBasedList<std::int16_t> threads = SewnThreads(pattern, blocks);
  std::vector<std::string> layers;
  std::vector<std::int16_t> colours;
  std::vector<std::size_t> layer_of_thread;
  for (const std::int16_t index : threads) {
    const PaletteEntry& thread = pattern.Palette.at(static_cast<std::size_t>(index));
    std::string name = DxfLayerName(thread);
    const auto known = std::find(layers.begin(), layers.end(), name);
    layer_of_thread.push_back(static_cast<std::size_t>(known - layers.begin()));
    if (known != layers.end()) continue;
    layers.push_back(std::move(name));
    colours.push_back(NearestAciColor(thread.Rgb[0]));
  }

  std::string out;
  // A LINE takes some 90 bytes.
  out.reserve(2048 + layers.size() * 64 + static_cast<std::size_t>(count) * 96);
  GroupWriter groups(out);
  PutHeader(groups, f, units);
  PutTables(groups, layers, colours);
  constexpr Group entities[] = {{0, "SECTION"}, {2, "ENTITIES"}};
  groups.Put(entities);

  std::int32_t smallest_x = kSmallestXStart;
  std::int32_t largest_y = kLargestYStart;
  std::size_t run = 0;  // the thread (run of a block) of the stitch before, from 0
  ProgressClock clock;
  for (int i = 1; i <= count; ++i) {
    if ((i & 1023) == 0 && clock.Due()) {
      Conversion().StitchProgressCount = i;
      ShowStatus(status::kWritingStitches, StatusPercent(i, count));
    }
    const PointStitch& s = stitches[i];
    // Jumps, trims and lock stitches draw nothing but start the next line.
    if (i > 1 && s.Style == 0) {
      const PointStitch& p = stitches[i - 1];
      // The line into a new thread's first stitch is still the old thread.
      const Group line[] = {
          {0, "LINE"}, {8, layers[layer_of_thread[run]]},
          {10, f.X(p.X)}, {20, f.Y(p.Y)}, {11, f.X(s.X)}, {21, f.Y(s.Y)},
      };
      groups.Put(line);
    }
    if (i > 1 && s.ColorIndex != stitches[i - 1].ColorIndex) ++run;
    smallest_x = std::min<std::int32_t>(smallest_x, s.X);
    largest_y = std::max<std::int32_t>(largest_y, s.Y);
  }

  // The texts start at the design's left edge under its bottom edge, both
  // rounded to whole units.
  const auto text_x = static_cast<std::int32_t>(RoundHalfEven(f.X(smallest_x)));
  const auto base_y = static_cast<std::int32_t>(RoundHalfEven(f.Y(largest_y)));
  const double h = f.text_height;
  const std::string product = TextValue(NotesPreambleProductLine());
  // The controls go before the text is put in too: the language texts take
  // a NUL of a parameter for a mark of their own.
  const std::string source = TextValue(GetText(text_key::kNotesPreambleSource,
                                               ReplaceAll("\xC2\xAE", "(r)", WithoutControls(pattern.SourceFormatText))));
  PutText(groups, static_cast<float>(text_x), static_cast<float>(base_y - kFirstTextDrop * h), f.text_height, product);
  PutText(groups, static_cast<float>(text_x), static_cast<float>(base_y - kSecondTextDrop * h), f.text_height, source);
  constexpr Group end[] = {{0, "ENDSEC"}, {0, "EOF"}};
  groups.Put(end);
  return out;
}

std::int16_t WriteDXFFile(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks,
                          const std::string& path, CompanionPolicy) {
  const DxfUnits units = Setting().WrUntDXF == 1 ? DxfUnits::kInches : DxfUnits::kMillimetres;
  return WriteWithCompanions(
      path, [&] { return EncodeDxf(pattern, blocks, units); }, [] { return std::vector<CompanionFile>{}; });
}
