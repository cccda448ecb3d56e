#include "formats/embroidery/dxf_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/field_error.h"
#include "base/numbers.h"
#include "base/text_fields.h"
#include "base/utf8_characters.h"
#include "formats/embroidery/dxf_lines.h"
#include "formats/embroidery/stitch_normalisation.h"
#include "formats/embroidery/stitch_reader_helpers.h"
#include "model/floss_tables.h"
#include "model/record_limits.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

constexpr std::int16_t kDxfVariant = 18;
// Drawing units to 0.1 mm.
constexpr float kMillimetreScale = 10;
constexpr float kInchScale = 254;
constexpr std::string_view kQbotComment = "DXF created by QBOT Designer";

// Bits of the setting RdUntDXF.
constexpr int kInchesByDefault = 1;
constexpr int kIgnoreFileUnits = 2;

struct AcadVersion {
  std::string_view Text;
  float Version;
};
constexpr AcadVersion kAcadVersions[] = {
    {"AC1006", 10}, {"AC1009", 12}, {"AC1012", 13}, {"AC1014", 14},
    {"AC1015", 2000}, {"AC1018", 2004}, {"AC1021", 2007},
};

enum class State { kNone, kSection, kTables, kTable, kLayerEntry, kEntities, kLine, kPolyline, kLwPolyline, kVertex };
enum class ClosedFigure { kNone, kWaiting, kPending };

struct Pair {
  int Code = 0;
  std::string_view Value;
};

// A group code: an integer line, blanks around it allowed.
int GroupCode(std::string_view line) {
  const std::string_view text = TrimBlanks(line);
  std::size_t at = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
  if (at == text.size()) throw FieldError("group code is not a number");
  std::int32_t value = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') throw FieldError("group code is not a number");
    value = value * 10 + (text[at] - '0');
    if (value > 32768) throw FieldError("group code beyond 16 bits");
  }
  value = text[0] == '-' ? -value : value;
  if (value > 32767) throw FieldError("group code beyond 16 bits");
  return value;
}

// "???-*": three characters, a hyphen and anything after it, the way the
// embroidery export names a layer by brand and thread number.
bool HasBrandForm(const std::string& name) {
  const std::vector<std::string_view> characters = SplitCharacters(name);
  return characters.size() >= 4 && characters[3] == "-";
}

class DxfReader {
 public:
  DxfReader(PatternModel& pattern, PatternFile& file)
      : pattern_(pattern), file_(file), lines_(ByteReader(file.Reader()).Rest()), state_(StitchRead()) {}

  bool Read();

 private:
  enum class Outcome { kGoOn, kEndOfDrawing, kStoppedEarly };

  bool ReadPair(Pair& pair);
  Pair NextPair();
  Outcome Handle(const Pair& pair);
  Outcome HandleName(std::string_view name);
  Outcome ReadHeader();
  void SizeFromHeader(double width, double height);
  std::int32_t Coordinate(std::string_view value);
  void SelectLayer(std::string_view name);
  int AddColor(std::string_view number);
  int PointColor();
  void AppendPoint(std::int32_t x, std::int32_t y, bool jump, bool widen);
  bool StartsAtLast() const;
  void AppendVertex();
  void CloseFigure();
  bool Finish();

  PatternModel& pattern_;
  PatternFile& file_;
  DxfLineScanner lines_;
  std::string code_buffer_;
  std::string value_buffer_;
  StitchReadState& state_;
  float scale_ = 0;
  State section_state_ = State::kNone;
  bool in_entities_ = false;
  int color_ = 0;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  std::int32_t x2_ = 0;
  std::int32_t y2_ = 0;
  std::int32_t last_x_ = 0;
  std::int32_t last_y_ = 0;
  ClosedFigure closed_ = ClosedFigure::kNone;
  bool first_vertex_ = false;
  std::int64_t vertices_left_ = 0;
};

// The pair's value stays valid until the next pair is read.
bool DxfReader::ReadPair(Pair& pair) {
  if (lines_.AtEnd()) return false;
  pair.Code = GroupCode(lines_.Next(code_buffer_));
  pair.Value = lines_.Next(value_buffer_);
  return true;
}

// A pair the header asks for: the file must still hold it.
Pair DxfReader::NextPair() {
  Pair pair;
  if (!ReadPair(pair)) throw FieldError("header ends inside a variable");
  return pair;
}

bool DxfReader::Read() {
  pattern_.LoadedFormatVariant = kDxfVariant;
  pattern_.IsEmbroideryPattern = true;
  state_.Start(kExtentsMinimumStart, kExtentsMaximumOfPoints);
  Pair pair;
  Outcome outcome = Outcome::kGoOn;
  while (outcome == Outcome::kGoOn && ReadPair(pair)) {
    outcome = Handle(pair);
    file_.UpdateReadProgress();
  }
  // The lines are scanned from a view of the rest: the file's reader moves
  // past what they took, so that a read of the first bytes of a file knows
  // whether it stayed within them.
  file_.Reader().Skip(static_cast<std::int64_t>(lines_.Offset()));
  if (outcome == Outcome::kStoppedEarly) return true;
  return Finish();
}

DxfReader::Outcome DxfReader::Handle(const Pair& pair) {
  const std::string_view value = pair.Value;
  const State state = section_state_;
  const bool in_figure = state == State::kLwPolyline || state == State::kVertex;
  switch (pair.Code) {
    case 0:
      return HandleName(value);
    case 2:
      if (value == "HEADER") return ReadHeader();
      if (value == "TABLES") {
        section_state_ = State::kTables;
      } else if (value == "ENTITIES") {
        section_state_ = State::kEntities;
        in_entities_ = true;
      } else if (state == State::kLayerEntry) {
        AddColor(value);
      }
      break;
    case 8:
      // Block definitions are not drawn; their layers select nothing.
      if (in_entities_) SelectLayer(value);
      break;
    case 62:
      if (state == State::kLayerEntry && pattern_.ColorCount >= 1) {
        PaletteEntry& entry = pattern_.Palette[static_cast<std::size_t>(pattern_.ColorCount)];
        const std::int64_t index = IntegerAtStart(value);
        const std::size_t aci = index >= 1 && index <= 255 ? static_cast<std::size_t>(index) : 1;
        const std::string& name = entry.FlossNumber[0];
        entry.BrandCode[0] = "ACA";
        // Colour 7 is black or white by the drawing's background: black
        // on fabric, unless the layer names a thread.
        const bool black = name == "0" || (aci == 7 && !HasBrandForm(name));
        entry.Rgb[0] = black ? 0 : FlossTables().AciColourTable[aci];
      }
      break;
    case 70:
      if ((state == State::kPolyline || state == State::kLwPolyline) && (IntegerAtStart(value) & 1) != 0)
        closed_ = ClosedFigure::kWaiting;
      break;
    case 90:
      if (state == State::kLwPolyline) vertices_left_ = IntegerAtStart(value);
      break;
    case 10:
      if (state == State::kLine || in_figure) {
        x_ = Coordinate(value);
        if (closed_ == ClosedFigure::kWaiting) x2_ = x_;
      }
      break;
    case 11:
      if (state == State::kLine) x2_ = Coordinate(value);
      break;
    case 20:
      if (state == State::kLine || in_figure) {
        y_ = Coordinate(value);
        if (closed_ == ClosedFigure::kWaiting) {
          y2_ = y_;
          closed_ = ClosedFigure::kPending;
        }
        if (in_figure && vertices_left_ >= 1) AppendVertex();
      }
      break;
    case 21:
      if (state == State::kLine) {
        y2_ = Coordinate(value);
        if (!StartsAtLast()) AppendPoint(x_, y_, true, true);
        AppendPoint(x2_, y2_, false, true);
        last_x_ = x2_;
        last_y_ = y2_;
      }
      break;
    case 999:
      if (value == kQbotComment) scale_ = kInchScale;
      break;
    default:
      break;
  }
  return Outcome::kGoOn;
}

DxfReader::Outcome DxfReader::HandleName(std::string_view name) {
  State& state = section_state_;
  // Lines and figures count only where the drawing is: the BLOCKS section
  // defines blocks that an INSERT may draw elsewhere, often a copy of the
  // whole drawing.
  if (in_entities_) {
    if (name == "LINE") {
      state = State::kLine;
      closed_ = ClosedFigure::kNone;
      return Outcome::kGoOn;
    }
    if (name == "POLYLINE") {
      state = State::kPolyline;
      closed_ = ClosedFigure::kNone;
      first_vertex_ = true;
      return Outcome::kGoOn;
    }
    if (name == "LWPOLYLINE") {
      state = State::kLwPolyline;
      closed_ = ClosedFigure::kNone;
      first_vertex_ = true;
      vertices_left_ = 0;
      return Outcome::kGoOn;
    }
    if (name == "VERTEX") {
      state = State::kVertex;
      vertices_left_ = 1;
      return Outcome::kGoOn;
    }
    if (name == "SEQEND") {
      if (state == State::kVertex && closed_ == ClosedFigure::kPending) CloseFigure();
      state = State::kEntities;
      vertices_left_ = 0;
      return Outcome::kGoOn;
    }
  }
  if (name == "LAYER") {
    state = State::kLayerEntry;
  } else if (name == "SECTION") {
    state = State::kSection;
  } else if (name == "TABLE") {
    state = State::kTable;
  } else if (name == "ENDSEC") {
    state = State::kNone;
    in_entities_ = false;
  } else if (name == "EOF") {
    return Outcome::kEndOfDrawing;
  } else if (state == State::kLine || state == State::kPolyline || state == State::kLwPolyline ||
             state == State::kVertex) {
    // Any other entity (TEXT, CIRCLE, INSERT ...) ends the figure before
    // it, so its coordinates are not read as a line.
    state = State::kEntities;
    closed_ = ClosedFigure::kNone;
  }
  return Outcome::kGoOn;
}

DxfReader::Outcome DxfReader::ReadHeader() {
  double min_x = 0;
  double min_y = 0;
  double max_x = 0;
  double max_y = 0;
  bool has_min = false;
  bool has_max = false;
  // Taken as they are: extents rounded to whole units would make a drawing
  // just under the largest size look larger than it.
  auto extent = [](const Pair& pair) { return NumberAtStart(pair.Value); };
  for (;;) {
    const Pair pair = NextPair();
    if (pair.Code == 0 && pair.Value == "ENDSEC") break;
    if (pair.Code != 9) continue;
    if (pair.Value == "$ACADVER") {
      const std::string_view version = NextPair().Value;
      const auto* known = std::find_if(std::begin(kAcadVersions), std::end(kAcadVersions),
                                       [&](const AcadVersion& v) { return v.Text == version; });
      if (known != std::end(kAcadVersions)) {
        pattern_.FileVersionReal = known->Version;
      } else {
        pattern_.FileVersionText = "?";
      }
      if (file_.ScanOnly()) return Outcome::kStoppedEarly;
    } else if (pair.Value == "$EXTMIN") {
      min_x = extent(NextPair());
      min_y = extent(NextPair());
      has_min = true;
    } else if (pair.Value == "$EXTMAX") {
      max_x = extent(NextPair());
      max_y = extent(NextPair());
      has_max = true;
    } else if (pair.Value == "$LUNITS") {
      const std::int64_t units = IntegerAtStart(NextPair().Value);
      if (units == 1 || units == 2 || units == 5) scale_ = kMillimetreScale;
      if (units == 3 || units == 4) scale_ = kInchScale;
      if ((Setting().RdUntDXF & kIgnoreFileUnits) != 0) scale_ = 0;
    }
  }
  section_state_ = State::kNone;
  if (scale_ == 0) scale_ = (Setting().RdUntDXF & kInchesByDefault) != 0 ? kInchScale : kMillimetreScale;
  if (pattern_.FileVersionReal == 0) pattern_.FileVersionReal = 10;
  // Extents that were never worked out are no extents: a drawing program
  // leaves a minimum above the maximum (1e+20 and -1e+20) until it measures
  // the drawing. Such a drawing, and one whose header gives none, is
  // measured by its entities, as a drawing without a header is.
  const bool has_extents = has_min && has_max && min_x <= max_x && min_y <= max_y;
  if (has_extents) {
    // A header may hold any number of digits.
    for (const double value : {min_x, min_y, max_x, max_y}) {
      if (!(std::abs(value) < 2147483648.0)) throw std::overflow_error("drawing extent beyond 32 bits");
    }
    SizeFromHeader(max_x - min_x, max_y - min_y);
    if (file_.SizeOnly()) return Outcome::kStoppedEarly;
  }
  state_.Start(kExtentsMinimumStart, kExtentsMaximumOfPoints);
  return Outcome::kGoOn;
}

// The header's size at the drawing's scale. A drawing larger than a design
// may be is drawn smaller: the scale falls by a tenth at a time until it
// fits, for the size and every coordinate read after it, and the model
// keeps the share of its size it was read at. One of more than
// kMaxDrawingUnits is larger than the program reads, whatever its units.
void DxfReader::SizeFromHeader(double width, double height) {
  if (width > kMaxDrawingUnits || height > kMaxDrawingUnits)
    ThrowPastReadLimit<std::overflow_error>(ReadLimit::kDrawingUnits, "drawing wider than 16 bits");
  const float own_scale = scale_;
  for (;;) {
    pattern_.ReadScale = scale_ / own_scale;
    const double scaled_width = std::floor(width * scale_ + 0.5);
    const double scaled_height = std::floor(height * scale_ + 0.5);
    if (scaled_width <= kMaxDesignSide && scaled_height <= kMaxDesignSide &&
        pattern_.Grid.AllocateVirtual(static_cast<int>(scaled_width), static_cast<int>(scaled_height))) {
      pattern_.PatternWidth = static_cast<std::int16_t>(scaled_width);
      pattern_.PatternHeight = static_cast<std::int16_t>(scaled_height);
      return;
    }
    // Each retry lowers the scale, so the sides fit at last.
    if (scaled_width == 0 && scaled_height == 0) throw std::length_error("no canvas for the drawing");
    scale_ = static_cast<float>(static_cast<double>(scale_) * 0.9);
  }
}

// floor(scale x v + 0.5) in 0.1 mm (FilePosition: a drawing far from the
// origin is read, the extents judge its size).
std::int32_t DxfReader::Coordinate(std::string_view value) {
  // A drawing without a header has not chosen its units yet.
  if (scale_ == 0) scale_ = (Setting().RdUntDXF & kInchesByDefault) != 0 ? kInchScale : kMillimetreScale;
  return FilePosition(std::floor(static_cast<double>(scale_) * NumberAtStart(value) + 0.5));
}

int DxfReader::AddColor(std::string_view number) {
  if (pattern_.ColorCount >= PatternModel::kMaxColors) throw std::out_of_range("more than 255 layers");
  ++pattern_.ColorCount;
  pattern_.Palette[static_cast<std::size_t>(pattern_.ColorCount)].FlossNumber[0] = std::string(number);
  return pattern_.ColorCount;
}

void DxfReader::SelectLayer(std::string_view name) {
  // Entities mostly follow the layer of the entity before them.
  if (color_ != 0 && pattern_.Palette[static_cast<std::size_t>(color_)].FlossNumber[0] == name) return;
  for (int i = 1; i <= pattern_.ColorCount; ++i) {
    if (pattern_.Palette[static_cast<std::size_t>(i)].FlossNumber[0] == name) {
      color_ = i;
      return;
    }
  }
  if (name == "0" && color_ == 0) PointColor();
}

// The current colour for a point. Before any known layer it is the colour
// of layer "0", made on first use as the layer "0" of an entity makes it,
// so that no point is left without a colour.
int DxfReader::PointColor() {
  if (color_ != 0) return color_;
  for (int i = 1; i <= pattern_.ColorCount; ++i) {
    if (pattern_.Palette[static_cast<std::size_t>(i)].FlossNumber[0] == "0") return color_ = i;
  }
  color_ = AddColor("0");
  PaletteEntry& entry = pattern_.Palette[static_cast<std::size_t>(color_)];
  entry.BrandCode[0] = "ACA";
  entry.Rgb[0] = 0;
  return color_;
}

void DxfReader::AppendPoint(std::int32_t x, std::int32_t y, bool jump, bool widen) {
  const int color = PointColor();
  PointStitch point;
  point.X = x;
  point.Y = y;
  point.ColorIndex = static_cast<std::uint8_t>(color);
  point.Style = jump ? 1 : 0;
  CheckStitchRoom(pattern_);
  pattern_.EmbroideryStitches.Add(point);
  if (jump) ++pattern_.EmbroideryJumpCount;
  // Stored only when it changes: a byte store may alias anything and would
  // make every later point reload the list.
  std::uint8_t& usage = pattern_.Palette[static_cast<std::size_t>(color)].UsageFlags;
  if (usage != kUsedByMachineStitches) usage = kUsedByMachineStitches;
  if (!widen) return;
  StitchExtents& e = state_.DesignExtents;
  e.MinX = std::min(e.MinX, x);
  e.MaxX = std::max(e.MaxX, x);
  e.MinY = std::min(e.MinY, y);
  e.MaxY = std::max(e.MaxY, y);
}

// The current point is where the last line or vertex ended. Before the
// first point there is none: a drawing starting at its origin keeps its
// first start.
bool DxfReader::StartsAtLast() const {
  return pattern_.EmbroideryStitchCount() >= 1 && x_ == last_x_ && y_ == last_y_;
}

void DxfReader::AppendVertex() {
  // A figure begins with a jump, unless it goes on from the point before.
  AppendPoint(x_, y_, first_vertex_ && !StartsAtLast(), true);
  first_vertex_ = false;
  last_x_ = x_;
  last_y_ = y_;
  if (section_state_ != State::kLwPolyline) return;
  if (--vertices_left_ == 0) {
    section_state_ = State::kEntities;
    if (closed_ == ClosedFigure::kPending) CloseFigure();
  }
}

// Back to the first vertex; the closing point neither widens the extents
// nor becomes the point a next figure may go on from.
void DxfReader::CloseFigure() {
  AppendPoint(x2_, y2_, false, false);
  closed_ = ClosedFigure::kNone;
}

bool DxfReader::Finish() {
  GroupStitchesByColor(pattern_);
  const FlossTableState& tables = FlossTables();
  const int symbol = std::min(pattern_.ColorCount + 32, 255);
  for (int i = 1; i <= pattern_.ColorCount; ++i) {
    PaletteEntry& entry = pattern_.Palette[static_cast<std::size_t>(i)];
    if (HasBrandForm(entry.FlossNumber[0])) {
      const std::string name = entry.FlossNumber[0];
      const std::size_t hyphen = name.find('-');
      entry.BrandCode[0] = name.substr(0, hyphen);
      entry.FlossNumber[0] = name.substr(hyphen + 1);
    }
    const int brand = FindInSortedTable(kFlossBrandKind, entry.BrandCode[0], 1, tables.FlossBrandCount());
    if (brand != 0) {
      const FlossBrand& record = tables.FlossBrands[brand];
      entry.MakerBrandId = record.MakerBrandId;
      entry.CraftProductId = record.CraftProductId;
      entry.CraftBrandId = record.CraftBrandId;
      entry.LineDescription[0] = record.Description;
      entry.BrandName[0] = record.ShortName;
    } else {
      entry.BrandCode[0] = "CUS";
      entry.MakerBrandId = 253;
      entry.CraftProductId = 254;
      entry.CraftBrandId = 254;
      entry.BrandName[0] = GetText(text_key::kUnknownBrand);
      entry.LineDescription[0] = entry.BrandName[0];
    }
    // One symbol for all; the loader makes the shown symbols unique.
    entry.SymbolFont = "Arial";
    entry.SymbolCode = static_cast<std::int16_t>(symbol);
  }
  NormalizeStitchDesign(pattern_, state_.DesignExtents, false);
  return IsPatternSizeValid(pattern_);
}

}  // namespace

bool ReadDxfContent(PatternModel& pattern, PatternFile& file) { return DxfReader(pattern, file).Read(); }

bool ReadDXFFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadDxfContent); }
