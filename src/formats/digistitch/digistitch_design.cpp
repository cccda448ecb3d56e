/*
 * Reads a stored grid with its back stitches and knots, and moves the design into a grid cut to
 * the area it covers. The box of that area grows from the cells first, then from the stitches and
 * the knots, so the cells can be decoded only after all three are known. Points are held in half
 * cells of the stored grid until the cut is fixed, then shifted by the same amount as the cells.
 * Stored colours count from 0 and become palette indexes from 1, leaving 0 for no colour.
 */
#include "formats/digistitch/digistitch_design.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>
#include <string_view>

#include "formats/digistitch/digistitch_cell_kinds.h"
#include "formats/digistitch/digistitch_format.h"
#include "model/record_limits.h"

namespace {

using namespace digistitch;

std::int16_t FitDesign16(std::int64_t value) {
  if (value < -32768 || value > 32767) throw std::out_of_range("position beyond 16 bits");
  return static_cast<std::int16_t>(value);
}

// Palette index of a 0-based colour of a stitch or knot (-1..254).
std::uint8_t StitchColour(std::int16_t colour) {
  // Adding 1 maps -1 to entry 0 and 254 to 255, the last index a byte can hold.
  if (colour < -1 || colour > 254) throw std::out_of_range("stitch colour beyond the palette");
  return static_cast<std::uint8_t>(colour + 1);
}

// The half-cell offset of a knot's position within its cell.
struct KnotOffset {
  int X = 0;
  int Y = 0;
};
constexpr KnotOffset KnotOffsetOf(int position) {
  constexpr KnotOffset kOffsets[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
  // Position 5 gives {2, 1}, the middle of the cell's right edge. Position 0 and values outside
  // the table fall back to the top-left corner.
  return position >= 1 && position <= 8 ? kOffsets[position] : KnotOffset{};
}

// Widens the box by every row's first and last cell of a nonzero kind.
void FindCells(std::string_view cells, int width, int height, DigiStitchBox& box) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(cells.data());
  for (int y = 1; y <= height; ++y) {
    const unsigned char* row = bytes + static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(width) * kCellBytes;
    int first = 0;
    for (int x = 1; x <= width; ++x) {
      // The first byte of a stored cell is its kind. A kind missing from the table still widens
      // the box, though it decodes to an empty cell.
      if (row[(x - 1) * kCellBytes] != 0) {
        first = x;
        break;
      }
    }
    if (first == 0) continue;
    // The row holds at least one nonzero kind here, so the backward scan stops at `first` at the
    // latest. Kinds at columns 3 and 7 give 3 and 7.
    int last = width;
    while (row[(last - 1) * kCellBytes] == 0) --last;
    box.Extend(first, y);
    box.Extend(last, y);
  }
}

void ReadBackStitches(PatternModel& pattern, ByteReader& in, DigiStitchBox& box) {
  const std::int32_t count = in.I32();
  if (count < 0 || count * kBackStitchBytes > in.Remaining()) throw FieldError("back stitches beyond the data");
  CheckRecordCount(count);
  pattern.BackStitches.Clear();
  pattern.BackStitches.Reserve(count);
  for (int i = 0; i < count; ++i) {
    BackStitch stitch;
    stitch.ColorIndex = StitchColour(in.I16());
    // The file stores y before x for both ends.
    const std::int16_t y1 = in.I16();
    const std::int16_t x1 = in.I16();
    const std::int16_t y2 = in.I16();
    const std::int16_t x2 = in.I16();
    // Cell corners doubled into half cells.
    stitch.X1 = FitDesign16(2 * x1);
    stitch.Y1 = FitDesign16(2 * y1);
    stitch.X2 = FitDesign16(2 * x2);
    stitch.Y2 = FitDesign16(2 * y2);
    pattern.BackStitches.Add(stitch);
    pattern.Palette[stitch.ColorIndex].UsageFlags |= kUsedByBackStitches;
    // The box takes the corners before doubling. Corner x lies on the right edge of column x, so
    // only a corner on the left or top border brings in 0.
    box.Extend(x1, y1);
    box.Extend(x2, y2);
  }
}

void ReadKnots(PatternModel& pattern, ByteReader& in, DigiStitchBox& box) {
  const std::int32_t count = in.I32();
  if (count < 0 || count * kKnotBytes > in.Remaining()) throw FieldError("knots beyond the data");
  CheckRecordCount(count);
  pattern.FrenchKnots.Clear();
  pattern.FrenchKnots.Reserve(count);
  for (int i = 0; i < count; ++i) {
    const std::int16_t row = in.I16();
    const std::int16_t column = in.I16();
    const KnotOffset offset = KnotOffsetOf(in.I16());
    PointStitch knot;
    knot.ColorIndex = StitchColour(in.I16());
    // Row 4, column 7 and position 4 give X 15 and Y 9, the centre of cell (8, 5), and the box is
    // widened to that cell. The doubled value and the sum are both checked against 16 bits.
    knot.X = FitDesign16(FitDesign16(2 * column) + offset.X);
    knot.Y = FitDesign16(FitDesign16(2 * row) + offset.Y);
    pattern.FrenchKnots.Add(knot);
    pattern.Palette[knot.ColorIndex].UsageFlags |= kUsedByKnots;
    // The cell nearest the knot, halves rounded up.
    box.Extend(static_cast<int>(std::floor(knot.X / 2.0 + 0.5)), static_cast<int>(std::floor(knot.Y / 2.0 + 0.5)));
  }
}

// Decodes one stored cell into `target`, marking its colours as used.
void DecodeCell(PatternModel& pattern, const unsigned char* stored, StitchCell& target) {
  // The kind selects, for each quarter, one of the colour bytes behind it. Kind 98 with colours 4,
  // 9 and 11 gives the quarters 5, 10, 12 and 5.
  const DigiStitchCellKind& kind = kDigiStitchKindByByte[stored[0]];
  std::uint8_t quarters[4] = {0, 0, 0, 0};
  for (int q = 0; q < 4; ++q) {
    const int slot = kind.SlotOfQuarter[static_cast<std::size_t>(q)];
    if (slot < 0) continue;
    const unsigned char value = stored[1 + slot];
    // 255 + 1 would wrap to 0 and turn the stitch into an empty quarter. Slots that the kind does
    // not use are not looked at.
    if (value == 255) throw std::out_of_range("colour 256 beyond the palette");
    quarters[q] = static_cast<std::uint8_t>(value + 1);
    pattern.Palette[quarters[q]].UsageFlags |= kUsedByCells;
  }
  target.TopLeft = quarters[0];
  target.TopRight = quarters[1];
  target.BottomLeft = quarters[2];
  target.BottomRight = quarters[3];
}

}  // namespace

void ReadDigiStitchDesign(PatternModel& pattern, ByteReader& in, int width, int height) {
  if (width < 0 || height < 0) throw std::out_of_range("negative grid side");
  const std::int64_t stored_cells = std::int64_t{width} * height;
  // The check covers both blocks at once, the unread bytes and the cell records, before either is
  // passed.
  if (stored_cells * kBytesPerCell > in.Remaining()) throw FieldError("grid beyond the data");
  in.Skip(stored_cells);  // one unread byte per cell
  // This is a view, so the bytes behind it must stay in place until the cells are decoded below.
  const std::string_view cells = in.Bytes(stored_cells * kCellBytes);

  DigiStitchBox box;
  FindCells(cells, width, height, box);
  ReadBackStitches(pattern, in, box);
  ReadKnots(pattern, in, box);

  // Cut to the box unless it already reaches all four borders.
  const bool whole = box.Left <= 1 && box.Top <= 1 && box.Right >= width && box.Bottom >= height;
  const DigiStitchBox cut = whole ? DigiStitchBox{1, 1, width, height} : box;
  // Columns 3 to 12 give a width of 10. Without any stitch the box keeps its start values, and -1
  // - 10000 + 1 gives -10000, which Allocate refuses.
  const int new_width = cut.Right - cut.Left + 1;
  const int new_height = cut.Bottom - cut.Top + 1;
  if (!pattern.Grid.Allocate(new_width, new_height)) throw std::out_of_range("cut size outside 1..4000");

  // Cells of the box that lie outside the stored grid (a box from a border
  // corner) stay empty.
  const auto* bytes = reinterpret_cast<const unsigned char*>(cells.data());
  // The clamps keep the reads inside the stored bytes. With a Top of 0, stored row 1 goes to row 2
  // of the new grid and row 1 stays empty.
  const int first_row = std::max(cut.Top, 1);
  const int last_row = std::min(cut.Bottom, height);
  const int first_column = std::max(cut.Left, 1);
  const int last_column = std::min(cut.Right, width);
  for (int y = first_row; y <= last_row; ++y) {
    const std::span<StitchCell> row = pattern.Grid.Row(y - cut.Top + 1);
    const unsigned char* stored = bytes + (static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(width) +
                                           static_cast<std::size_t>(first_column - 1)) * kCellBytes;
    for (int x = first_column; x <= last_column; ++x, stored += kCellBytes) {
      if (stored[0] != 0) DecodeCell(pattern, stored, row[static_cast<std::size_t>(x - cut.Left)]);
    }
  }

  // The shift is in half cells: a Left of 3 moves points by 4, so X 10 becomes 6. A Left of 0
  // gives -2 and moves them right, past the added empty column.
  const int shift_x = 2 * (cut.Left - 1);
  const int shift_y = 2 * (cut.Top - 1);
  for (BackStitch& stitch : pattern.BackStitches) {
    stitch.X1 = FitDesign16(stitch.X1 - shift_x);
    stitch.X2 = FitDesign16(stitch.X2 - shift_x);
    stitch.Y1 = FitDesign16(stitch.Y1 - shift_y);
    stitch.Y2 = FitDesign16(stitch.Y2 - shift_y);
  }
  for (PointStitch& knot : pattern.FrenchKnots) {
    knot.X = FitDesign16(knot.X - shift_x);
    knot.Y = FitDesign16(knot.Y - shift_y);
  }
  // The casts lose nothing, as Allocate has already accepted both sides.
  pattern.PatternWidth = static_cast<std::int16_t>(new_width);
  pattern.PatternHeight = static_cast<std::int16_t>(new_height);
}
