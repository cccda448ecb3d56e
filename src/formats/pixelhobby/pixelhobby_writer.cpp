/*
 * Builds the whole board in memory, then hands it to the export writer. The used area sets the
 * plate count, the plates set the board size, and the chart is centred on them. Fields are
 * appended strictly in file order, so adding or dropping one shifts everything behind it. Record 0
 * is the fabric, which lets a cell's colour number serve as its record number unchanged. Encoding
 * uses up entries of the palette it is given, so another board needs a fresh one.
 */
#include "formats/pixelhobby/pixelhobby_writer.h"

#include <algorithm>

#include "base/binary_fields.h"
#include "base/byte_writer.h"
#include "base/text_fields.h"
#include "formats/export_file_writer.h"
#include "formats/pixelhobby/pixelhobby_format.h"

namespace {

using namespace pixelhobby;

// The used area in one pass over the grid, row by row.
struct UsedArea {
  // Columns and rows count from 1, and both ends belong to the area.
  int FirstColumn = 0;
  int LastColumn = 0;
  int FirstRow = 0;
  int LastRow = 0;
};

UsedArea FindUsedArea(const PatternModel& p) {
  // The first edges start past the far side so that any used cell lowers them. A last column still
  // at 0 afterwards means nothing was found.
  UsedArea a{p.PatternWidth + 1, 0, p.PatternHeight + 1, 0};
  if (p.Grid.IsVirtual()) return a;
  const int width = std::min<int>(p.PatternWidth, p.Grid.Width());
  const int height = std::min<int>(p.PatternHeight, p.Grid.Height());
  for (int y = 1; y <= height; ++y) {
    int first = 0;
    int last = 0;
    for (int x = 1; x <= width; ++x) {
      if (p.Grid(x, y).TopLeft == 0) continue;
      if (first == 0) first = x;
      last = x;
    }
    // A blank row must not reach the minimum below, where its 0 would become the first column.
    if (first == 0) continue;
    a.FirstColumn = std::min(a.FirstColumn, first);
    a.LastColumn = std::max(a.LastColumn, last);
    if (a.FirstRow > y) a.FirstRow = y;
    a.LastRow = y;
  }
  return a;
}

// For 101 pixels on plates of 50 this gives 3; exactly 100 gives 2.
int CeilDiv(int value, int divisor) { return (value + divisor - 1) / divisor; }

// Writes the first 36 bytes, up to the orientation. The two versions differ in the kind and the
// version Longs alone.
void PutHeader(ByteWriter& out, int header_version) {
  const bool v1 = header_version == 1;
  out.Text(kMagic);
  out.I32(v1 ? kHeaderKindV1 : kHeaderKindV2).I32(0);
  out.I32(v1 ? kVersionFirstV1 : kVersionFirstV2).I32(v1 ? kVersionSecondV1 : kVersionSecondV2);
  out.I32(kPlateLong).I32(kPlateShort);
  for (std::int32_t v : kPlateLongs28) out.I32(v);
}

}  // namespace

int FindUsedGridEdge(const PatternModel& pattern, int mode) {
  const UsedArea a = FindUsedArea(pattern);
  switch (mode) {
    case kFirstUsedColumn: return a.FirstColumn;
    case kLastUsedColumn: return a.LastColumn;
    case kFirstUsedRow: return a.FirstRow;
    case kLastUsedRow: return a.LastRow;
    default: return 0;
  }
}

int BoardPlates::Width() const { return Across * (Orientation == kOrientationLying ? kPlateLong : kPlateShort); }
int BoardPlates::Height() const { return Down * (Orientation == kOrientationLying ? kPlateShort : kPlateLong); }

// A used area of 80 x 50 needs 2 x 2 lying plates but 2 x 1 standing ones, so it stands.
BoardPlates ChooseBoardPlates(int w, int h) {
  const BoardPlates lying{kOrientationLying, CeilDiv(w, kPlateLong), CeilDiv(h, kPlateShort)};
  const BoardPlates standing{kOrientationStanding, CeilDiv(w, kPlateShort), CeilDiv(h, kPlateLong)};
  const std::int64_t lying_count = std::int64_t{lying.Across} * lying.Down;
  const std::int64_t standing_count = std::int64_t{standing.Across} * standing.Down;
  return standing_count < lying_count ? standing : lying;
}

std::string EncodePixelHobby(const PatternModel& p, int header_version, PixelPalette& palette) {
  if (!p.IsChart()) throw FieldError("a board holds a chart only");
  if (header_version != 1 && header_version != 2) throw FieldError("header version 1 or 2");
  // The fabric takes a record of its own, so 254 colours fill all 255.
  const int records = p.ColorCount + 1;
  if (records > kMaxColourRecords) throw FieldError("more colours than a board holds");
  const UsedArea area = FindUsedArea(p);
  // Has to come before the sizes: with nothing used, the first column lies beyond the last and the
  // width would not be positive.
  if (area.LastColumn == 0) throw FieldError("no pixel in the chart");
  const int w = area.LastColumn - area.FirstColumn + 1;
  const int h = area.LastRow - area.FirstRow + 1;
  const BoardPlates plates = ChooseBoardPlates(w, h);
  const int board_width = plates.Width();
  const int board_height = plates.Height();

  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(kBoardFileFixedBytes) +
                static_cast<std::size_t>(records) * (kColourRecordSize + kIndexEntrySize) +
                static_cast<std::size_t>(board_width) * static_cast<std::size_t>(board_height) * kPixelSize);
  ByteWriter out(bytes);
  PutHeader(out, header_version);
  out.I32(plates.Orientation).I32(plates.Across).I32(plates.Down);
  // The plate fields end at 48, and these 260 bytes bring the next Longs to offset 308.
  PutFillBytes(out, kReservedAfterPlates, 0);
  for (std::int32_t v : kHeaderLongs308) out.I32(v);
  out.I32(w).I32(h);
  PutInt32Repeated(out, kZeroLongs324, 0);
  out.I32(w).I32(h);
  for (std::int32_t v : kHeaderLongs356) out.I32(v);
  out.I32(records);

  // The fabric chooses first, then the colours in palette order.
  for (int i = 0; i <= p.ColorCount; ++i) {
    // An entry once taken is gone for the colours after it, so two chart colours of equal value
    // still get different records.
    const PixelPaletteEntry& e = palette.Entry(palette.TakeNearestPixelColor(p.Palette[static_cast<std::size_t>(i)].Rgb[0]));
    out.I32(1).U8(1);
    out.Text(PadText(e.Code, kColourNumberLength, 0, false));
    out.I32(e.Rgb);
  }
  // With three colours the list is -1, 0, 1, 2, the fabric being -1.
  for (int i = 0; i <= p.ColorCount; ++i) out.I16(static_cast<std::int16_t>(i - 1));

  // The used area in the middle; the odd pixel of a margin goes right or
  // down. Cells outside the used area are empty, so only its rows and
  // columns need the grid.
  const int left = (board_width - w) / 2;
  // On a board 50 wide, a used width of 45 leaves 2 pixels on the left and 3 on the right.
  const int top = (board_height - h) / 2;
  // The mark bit with a low byte of 0 points at record 0, the fabric.
  const std::uint16_t fabric = kPixelBit;
  std::string row(static_cast<std::size_t>(board_width) * kPixelSize, '\0');
  auto put = [&row](int column, std::uint16_t pixel) {
    row[static_cast<std::size_t>(column) * 2] = static_cast<char>(pixel & 0xFF);
    row[static_cast<std::size_t>(column) * 2 + 1] = static_cast<char>(pixel >> 8);
  };
  // The margins are filled once and stay. The loop below overwrites just the used columns, so one
  // buffer serves all the rows.
  for (int c = 0; c < board_width; ++c) put(c, fabric);
  const std::string empty_row = row;
  for (int r = 0; r < board_height; ++r) {
    // With a top margin of 3 and a first used row of 5, board row 3 shows chart row 5.
    const int y = r - top + area.FirstRow;
    if (y < area.FirstRow || y > area.LastRow) {
      out.Bytes(empty_row);
      continue;
    }
    // Colour 7 becomes 0x207, and an empty quarter becomes 0x200, the same as the margin.
    for (int x = area.FirstColumn; x <= area.LastColumn; ++x)
      put(left + x - area.FirstColumn, static_cast<std::uint16_t>(kPixelBit + p.Grid(x, y).TopLeft));
    out.Bytes(row);
  }
  PutFillBytes(out, kTrailerBytes, 0);
  return bytes;
}

void WritePixelHobbyFile(const PatternModel& pattern, int header_version, const std::string& path) {
  WriteExportFile(path, [&] {
    // Loading inside the callback makes a palette error count as a failed write, and lets every
    // board start with all colours free.
    PixelPalette palette = LoadPixelPalette();
    return EncodePixelHobby(pattern, header_version, palette);
  });
}
