#include "formats/stitchtext/stitch_text_reader.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/binary_fields.h"
#include "base/numbers.h"
#include "base/value_helpers.h"
#include "formats/stitchtext/dmc_code_table.h"
#include "formats/stitchtext/stitch_text_lines.h"
#include "model/floss_tables.h"
#include "model/main_state.h"
#include "model/record_limits.h"

namespace {

constexpr std::int16_t kStitchTextVariant = 1;
constexpr std::uint8_t kUsedByCells = 1;
constexpr std::uint8_t kUsedByBackStitches = 2;

// Half-cell offsets of a back stitch from the cell's top-left corner, per
// position 1..6: top, bottom, left and right edges, the two diagonals.
struct EdgeShape {
  int x1, y1, x2, y2;
};
constexpr EdgeShape kEdgeShapes[] = {
    {0, 0, 2, 0}, {0, 2, 2, 2}, {0, 0, 0, 2}, {2, 0, 2, 2}, {0, 0, 2, 2}, {2, 0, 0, 2},
};
// A seventh or later position is drawn like the fifth.
const EdgeShape& ShapeOfPosition(std::size_t position) { return kEdgeShapes[position <= 6 ? position - 1 : 4]; }

std::int16_t LineNumber(std::string_view text) { return RoundToInt16(NumberAtStart(text)); }

std::int16_t Narrow16(std::int64_t value) {
  if (value < -32768 || value > 32767) throw std::overflow_error("half-cell position beyond 16 bits");
  return static_cast<std::int16_t>(value);
}

// Where the next cell of the rows goes: columns 1..width, wrapping to the
// next row after the last column. Rows may run far below the grid, where
// cells are dropped, so the row is 64-bit and long runs move by arithmetic.
class StitchCursor {
 public:
  std::int32_t Column() const { return column_; }
  std::int64_t Row() const { return row_; }

  void Advance(std::int64_t cells, std::int32_t width) {
    if (cells <= 0) return;
    // The first step also brings a column beyond a narrowed grid back to 1.
    if (++column_ > width) {
      column_ = 1;
      ++row_;
    }
    --cells;
    if (width < 1) {
      row_ += cells;
      return;
    }
    const std::int64_t index = column_ - 1 + cells;
    row_ += index / width;
    column_ = static_cast<std::int32_t>(index % width) + 1;
  }

  // Calls visit(column, row) for each of `count` cells from the cursor on
  // that lies within rows 1..height, and moves past them all.
  template <class Visit>
  void Run(std::int32_t count, std::int32_t width, std::int32_t height, Visit visit) {
    std::int64_t left = count;
    for (; left > 0 && row_ <= height; --left) {
      visit(column_, row_);
      Advance(1, width);
    }
    Advance(left, width);
  }

 private:
  std::int32_t column_ = 1;
  std::int64_t row_ = 1;
};

class StitchTextRead {
 public:
  StitchTextRead(PatternModel& pattern, PatternFile& file)
      : pattern_(pattern), file_(file), highest_code_(FlossTables().DmcCodeTableSize) {}

  bool Run();

 private:
  bool Size(std::string_view value);
  void StitchRowLine(std::string_view value);
  std::uint8_t AssignColour(std::string_view code_text, std::uint8_t use);
  void Finish();

  PatternModel& pattern_;
  PatternFile& file_;
  const std::int32_t highest_code_;
  std::int16_t background_code_ = 0;
  bool has_size_ = false;
  bool has_grid_ = false;
  // The palette index given to each code 0..highest_code_, 0 while unseen;
  // made afresh by each Size line.
  std::vector<std::int16_t> code_map_;
  StitchCursor cursor_;
  StitchRow row_;
};

bool StitchTextRead::Run() {
  ByteReader& in = file_.Reader();
  if (ReadTextLine(in) != kStitchTextHeader) return false;
  pattern_.LoadedFormatVariant = kStitchTextVariant;
  std::string scratch;
  while (!in.AtEnd()) {
    const std::string_view line = ReadTextLineView(in, scratch);
    std::string_view value;
    switch (MatchStitchTextLine(line, value)) {
      case StitchTextLine::kVersion: {
        const float version = static_cast<float>(NumberAtStart(value));
        if (!std::isfinite(version)) throw std::overflow_error("version beyond a float");
        pattern_.FileVersionReal = version;
        if (file_.ScanOnly()) return true;
        break;
      }
      case StitchTextLine::kPatternName: pattern_.PatternTitle = value; break;
      case StitchTextLine::kCopyright: pattern_.PatternCopyright = value; break;
      case StitchTextLine::kCreator: pattern_.PatternAuthor = value; break;
      case StitchTextLine::kHomepage: pattern_.PatternWebPage = value; break;
      case StitchTextLine::kBackground: background_code_ = LineNumber(value); break;
      case StitchTextLine::kSize:
        if (Size(value)) return true;
        break;
      case StitchTextLine::kNote:
        if (!pattern_.PatternNotes.empty()) pattern_.PatternNotes += "\r\n";
        pattern_.PatternNotes += value;
        break;
      case StitchTextLine::kStitchRow: StitchRowLine(value); break;
      case StitchTextLine::kOther: break;
    }
    file_.UpdateReadProgress();
  }
  Finish();
  return IsPatternSizeValid(pattern_);
}

// True when the read stops here (size-only mode).
bool StitchTextRead::Size(std::string_view value) {
  const std::size_t comma = value.find(',');
  if (comma == std::string_view::npos) throw std::invalid_argument("size without a comma");
  pattern_.PatternWidth = LineNumber(value.substr(0, comma));
  pattern_.PatternHeight = LineNumber(value.substr(comma + 1));
  if (file_.SizeOnly()) return true;
  if (pattern_.PatternWidth < 0 || pattern_.PatternHeight < 0) throw std::out_of_range("negative size");
  // A grid larger than a chart may be is never stored: its rows still move
  // the cursor, and the size check refuses the file at its end.
  has_grid_ = pattern_.Grid.Allocate(pattern_.PatternWidth, pattern_.PatternHeight);
  if (!has_grid_) pattern_.Grid.Release();
  code_map_.assign(highest_code_ >= 0 ? static_cast<std::size_t>(highest_code_) + 1 : 0, 0);
  has_size_ = true;
  return false;
}

void StitchTextRead::StitchRowLine(std::string_view value) {
  if (!has_size_) throw std::logic_error("stitch row before the size");
  SplitStitchRow(value, row_);
  const std::int32_t count = row_.HasCount ? LineNumber(row_.Count) : 1;
  const std::int32_t width = pattern_.PatternWidth;
  const std::int32_t height = pattern_.PatternHeight;

  StitchCell cell;
  if (!row_.Colour.empty()) {
    const std::uint8_t index = AssignColour(row_.Colour, kUsedByCells);
    cell.TopLeft = cell.TopRight = cell.BottomLeft = cell.BottomRight = index;
  }
  const StitchCursor start = cursor_;
  if (has_grid_) {
    cursor_.Run(count, width, height, [&](std::int32_t x, std::int64_t y) {
      pattern_.Grid.At(x, static_cast<int>(y)) = cell;
    });
  } else {
    cursor_.Run(count, width, 0, [](std::int32_t, std::int64_t) {});
  }
  const StitchCursor end = cursor_;

  for (std::size_t position = 1; position <= row_.Edges.size(); ++position) {
    if (row_.Edges[position - 1].empty()) continue;
    const std::uint8_t index = AssignColour(row_.Edges[position - 1], kUsedByBackStitches);
    const EdgeShape& shape = ShapeOfPosition(position);
    cursor_ = start;
    cursor_.Run(count, width, height, [&](std::int32_t x, std::int64_t y) {
      CheckRecordCount(1, pattern_.BackStitchCount());
      const std::int64_t left = 2 * static_cast<std::int64_t>(x) - 2;
      const std::int64_t top = 2 * y - 2;
      BackStitch stitch;
      stitch.X1 = Narrow16(left + shape.x1);
      stitch.X2 = Narrow16(left + shape.x2);
      stitch.Y1 = Narrow16(top + shape.y1);
      stitch.Y2 = Narrow16(top + shape.y2);
      stitch.ColorIndex = index;
      pattern_.BackStitches.Add(stitch);
    });
  }
  cursor_ = end;
}

// The palette index of a code, given in order of first use.
std::uint8_t StitchTextRead::AssignColour(std::string_view code_text, std::uint8_t use) {
  const std::int16_t code = LineNumber(code_text);
  if (code < 0 || code > highest_code_) throw std::out_of_range("colour code outside the DMC code table");
  std::int16_t& index = code_map_[static_cast<std::size_t>(code)];
  if (index == 0) {
    if (pattern_.ColorCount >= PatternModel::kMaxColors) throw std::out_of_range("more than 255 colours");
    index = ++pattern_.ColorCount;
  }
  pattern_.Palette.at(static_cast<std::size_t>(index)).UsageFlags |= use;
  return static_cast<std::uint8_t>(index);
}

void StitchTextRead::Finish() {
  const DmcCodeTable table(MainState().DmcCodesPath);
  PaletteEntry& fabric = pattern_.Palette[0];
  // A background that names no record leaves the fabric as the reset made it.
  if (table.HasRecord(background_code_, highest_code_)) {
    const DmcCodeRecord record = table.Record(background_code_);
    fabric.Rgb[0] = record.Rgb;
    pattern_.FabricColorName = record.Name;
  }
  pattern_.FabricName = "Aida";

  for (std::size_t code = 0; code < code_map_.size(); ++code) {
    const std::int16_t index = code_map_[code];
    if (index == 0) continue;
    PaletteEntry& entry = pattern_.Palette.at(static_cast<std::size_t>(index));
    DmcCodeRecord record = table.Record(static_cast<std::int32_t>(code));
    entry.BrandCode[0] = fabric.BrandCode[0];
    entry.Rgb[0] = record.Rgb;
    entry.FlossNumber[0] = std::move(record.Number);
    entry.FlossName[0] = std::move(record.Name);
    entry.StrandsByKind = fabric.StrandsByKind;
    CompleteDmcFlossEntry(pattern_, index);
  }
}

}  // namespace

void CompleteDmcFlossEntry(PatternModel& pattern, int index) {
  PaletteEntry& entry = pattern.Palette.at(static_cast<std::size_t>(index));
  entry.MakerBrandId = 0;
  entry.CraftProductId = 1;
  entry.CraftBrandId = 1;
  entry.LineDescription[0] = "DMC Stranded Cotton";
  entry.BrandName[0] = "DMC";
  entry.FlossNumber[0] = ToTitleCase(entry.FlossNumber[0]);
  entry.SymbolFont = "Arial";
}

bool ReadStitchTextContent(PatternModel& pattern, PatternFile& file) {
  if (!MainState().DmcCodesFound) return false;
  return StitchTextRead(pattern, file).Run();
}

bool ReadStitchTextPattern(PatternModel& pattern) {
  if (!MainState().DmcCodesFound) return false;
  return ReadPatternFile(pattern, ReadStitchTextContent);
}
