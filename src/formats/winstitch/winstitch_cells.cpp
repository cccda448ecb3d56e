/*
 * Converts grid cells to and from two encodings: three-byte codes in columns of fixed size, and
 * row records that hold one layer each. The readers write into the allocated pattern.Grid and mark
 * colours in the caller's UrsaColorUse, which ApplyUrsaColorUse merges into the palette
 * afterwards. The writers classify each cell under the caller's flags and append bytes to `out`.
 * Rows count from 1 in the grid and from 0 in the file, so both directions shift by one.
 */
#include "formats/winstitch/winstitch_cells.h"

#include <algorithm>
#include <vector>

#include "base/byte_writer.h"
#include "model/cell_classification.h"
#include "services/settings.h"

namespace {

// Colour 0 is no colour and leaves no mark. The index is not checked here, so callers pass values
// already narrowed to a byte.
void Mark(UrsaColorUse& use, std::int64_t color) {
  if (color > 0) use[static_cast<std::size_t>(color)] |= kUsedByCells;
}

std::uint8_t AsByte(std::int64_t color) {
  // Colours may come from decimal text; a bare cast would turn 256 into 0 and empty the quarter.
  if (color < 0 || color > 255) throw FieldError("cell colour outside 0..255");
  return static_cast<std::uint8_t>(color);
}

// The decoding of one code; inline so that the grid loops keep it in place.
inline bool Decode(std::int64_t a, std::int64_t b, std::int64_t type, StitchCell& cell, UrsaColorUse& use) {
  if (type == kCellTypeFull) {
    // The second colour is not looked at for a full cross, so an odd value there does not fail.
    const std::uint8_t v = AsByte(a);
    cell.TopLeft = cell.TopRight = cell.BottomLeft = cell.BottomRight = v;
    Mark(use, v);
    return true;
  }
  if (type != kCellTypeFallingDiagonal && type != kCellTypeRisingDiagonal) return false;
  if (a < 0 || b < 0 || (a == 0 && b == 0)) return false;
  // Both colours are converted before any quarter is written, so a throw leaves the cell as it
  // was.
  const std::uint8_t va = a > 0 ? AsByte(a) : 0;
  const std::uint8_t vb = b > 0 ? AsByte(b) : 0;
  // With a = 5 and b = 7, TL, BL and BR become 5 and TR 7. With a = 0 only TL, TR and BR become 7,
  // and BL keeps what it held, since nothing clears it.
  if (type == kCellTypeFallingDiagonal) {
    if (va != 0) {
      cell.TopLeft = cell.BottomLeft = cell.BottomRight = va;
      if (vb != 0) cell.TopRight = vb;
    } else {
      cell.TopLeft = cell.TopRight = cell.BottomRight = vb;
    }
  } else {
    if (va != 0) {
      cell.TopLeft = cell.TopRight = cell.BottomLeft = va;
      if (vb != 0) cell.BottomRight = vb;
    } else {
      cell.TopRight = cell.BottomLeft = cell.BottomRight = vb;
    }
  }
  Mark(use, va);
  Mark(use, vb);
  return true;
}

void CheckFixedColumnRows(int height) {
  if (height > kFixedColumnRows) throw FieldError("more rows than a fixed column holds");
}

}  // namespace

bool DecodeUrsaCellCode(const UrsaCellCode& code, StitchCell& cell, UrsaColorUse& use) {
  return Decode(code.A, code.B, code.Type, cell, use);
}

void ApplyUrsaColorUse(PatternModel& pattern, const UrsaColorUse& use) {
  // Runs over all 256 marks whatever ColorCount says, so the palette needs an entry for each of
  // them.
  for (std::size_t i = 0; i < use.size(); ++i) pattern.Palette[i].UsageFlags |= use[i];
}

std::int16_t UrsaClassifyFlags() {
  const Settings& s = Setting();
  return static_cast<std::int16_t>(kIgnorePetites | (s.CvQuaPCS ? kQuartersAsThreeQuarters : 0) |
                                   (s.CvHlfPCS ? kHalvesAsFull : 0));
}

UrsaCellCode EncodeUrsaCellCode(const StitchCell& cell, std::int16_t flags) {
  switch (ClassifyCellStitches(cell, flags)) {
    case kCellFull:
      return {cell.TopLeft, cell.TopLeft, kCellTypeFull};
    case kCellThreeQuarter012:
    case kCellThreeQuarter123:
      // TL and BR lie off the shared TR-BL diagonal, so each belongs to one three-quarter alone.
      // TL, TR, BL = 5 with BR = 7 gives {5, 7, 2}, which decodes to the same four quarters.
      return {cell.TopLeft, cell.BottomRight, kCellTypeRisingDiagonal};
    case kCellThreeQuarter013:
    case kCellThreeQuarter023:
      return {cell.BottomLeft, cell.TopRight, kCellTypeFallingDiagonal};
    case kCellFullRising:
      return {cell.TopRight, cell.TopRight, kCellTypeFull};
    default:
      // Decodes as a full cross of colour 0, which empties the cell.
      return {0, 0, kCellTypeFull};
  }
}

UrsaCellLayers EncodeUrsaCellLayers(const StitchCell& cell, std::int16_t flags) {
  UrsaCellLayers layers;
  // Layers are numbered from 1, the arrays from 0. Used is set even for value 0: a three-quarter
  // of colour 5 without BR gives 5, 0 and place 2, and the place value is what opens that corner
  // again on reading.
  auto set = [&layers](int layer, std::uint8_t value) {
    layers.Value[static_cast<std::size_t>(layer - 1)] = value;
    layers.Used[static_cast<std::size_t>(layer - 1)] = true;
  };
  switch (ClassifyCellStitches(cell, flags)) {
    case kCellFull:
      set(kLayerFull, cell.TopLeft);
      break;
    case kCellThreeQuarter012:
    case kCellThreeQuarter123:
      set(kLayerFull, cell.TopLeft);
      set(kLayerSecond, cell.BottomRight);
      set(kLayerPlace, kPlaceBottomRight);
      break;
    case kCellThreeQuarter013:
    case kCellThreeQuarter023:
      set(kLayerFull, cell.BottomLeft);
      set(kLayerSecond, cell.TopRight);
      set(kLayerPlace, kPlaceTopRight);
      break;
    case kCellFullRising:
      set(kLayerFull, cell.TopRight);
      break;
    default:
      break;
  }
  return layers;
}

void ReadUrsaFixedColumns(PatternModel& pattern, PatternFile& file, UrsaColorUse& use) {
  const int width = pattern.PatternWidth;
  const int height = pattern.PatternHeight;
  // Past 1000 rows, the code offsets below would run into the next column.
  CheckFixedColumnRows(height);
  ByteReader& in = file.Reader();
  // The writer puts the block's byte length here; the size is taken from the width instead.
  in.Skip(4);
  const std::string_view block = in.Bytes(std::int64_t{width} * kFixedColumnBytes);
  const auto* const columns = reinterpret_cast<const unsigned char*>(block.data());
  // The columns are taken a band at a time, row by row, so that the cells
  // are written along the grid's rows.
  constexpr int kBand = 16;
  StitchGrid& grid = pattern.Grid;
  for (int first = 0; first < width; first += kBand) {
    const int band = std::min(kBand, width - first);
    for (int y = 1; y <= height; ++y) {
      StitchCell* row = grid.Row(y).data() + first;
      // Column `first` (from 0) begins at first * 3000 and row y at (y - 1) * 3 within it: first =
      // 16 and y = 5 give 48012.
      const unsigned char* code = columns + std::size_t(first) * kFixedColumnBytes + std::size_t(y - 1) * 3;
      // Each step jumps a whole column ahead, to the same row of the next one. A code that places
      // nothing leaves its cell alone.
      for (int i = 0; i < band; ++i, code += kFixedColumnBytes) Decode(code[0], code[1], code[2], row[i], use);
    }
    file.UpdateReadProgress(band);
  }
}

void ReadUrsaRowRecords(PatternModel& pattern, PatternFile& file, UrsaColorUse& use) {
  const int width = pattern.PatternWidth;
  const int height = pattern.PatternHeight;
  StitchGrid& grid = pattern.Grid;
  ByteReader& in = file.Reader();
  // The second colours, by cell, from their record to the place record;
  // made at the first second colour.
  std::vector<std::uint8_t> second;
  auto second_at = [&second, width](int x, int y) -> std::uint8_t& {
    return second[std::size_t(y) * std::size_t(width + 1) + std::size_t(x)];
  };
  while (!in.AtEnd()) {
    const int row = in.I16() + 1;
    const std::int16_t layer = in.I16();
    // Tested before the values are fetched, so nothing more is read once a row lies beyond the
    // grid.
    if (row > height) break;
    if (row < 0) throw FieldError("row record above the grid");
    const auto* values = reinterpret_cast<const unsigned char*>(in.Bytes(width).data());
    // The spare byte after the values; without this read the next record would start one byte
    // early.
    in.U8();
    // Row 0 exists in the file's numbering but is never shown: its colours
    // count as used, nothing is placed.
    StitchCell* cells = row == 0 ? nullptr : grid.Row(row).data() - 1;
    if (layer == kLayerFull) {
      for (int x = 1; x <= width; ++x) {
        const std::uint8_t v = values[x - 1];
        if (v == 0) continue;
        use[v] |= kUsedByCells;
        if (cells) cells[x].TopLeft = cells[x].TopRight = cells[x].BottomLeft = cells[x].BottomRight = v;
      }
    } else if (layer == kLayerSecond) {
      // One row and one column larger than the grid, so that row 0 and columns counted from 1
      // index it directly.
      if (second.empty()) second.assign(std::size_t(width + 1) * std::size_t(height + 1), 0);
      for (int x = 1; x <= width; ++x) {
        const std::uint8_t v = values[x - 1];
        if (v == 0) continue;
        use[v] |= kUsedByCells;
        second_at(x, row) = v;
      }
    } else if (layer == kLayerPlace && cells) {
      // Relies on the row's full and second records having come before: it overwrites one corner
      // of the full cross, and a full record read later would cover that corner again. Without a
      // second colour the corner becomes 0, so 5 5 5 5 with place 2 leaves BR empty.
      for (int x = 1; x <= width; ++x) {
        const std::uint8_t v = values[x - 1];
        if (v != kPlaceTopRight && v != kPlaceBottomRight) continue;
        const std::uint8_t color = second.empty() ? 0 : second_at(x, row);
        (v == kPlaceTopRight ? cells[x].TopRight : cells[x].BottomRight) = color;
      }
    }
    file.UpdateReadProgress();
  }
}

void AppendUrsaFixedColumns(const PatternModel& pattern, std::int16_t flags, std::string& out) {
  const int width = pattern.PatternWidth;
  const int height = pattern.PatternHeight;
  CheckFixedColumnRows(height);
  ByteWriter(out).I32(width * kFixedColumnBytes);
  // Reused for all columns: each pass rewrites the first height * 3 bytes, and the rest stays zero
  // as the padding.
  std::string column(kFixedColumnBytes, '\0');
  for (int x = 1; x <= width; ++x) {
    for (int y = 1; y <= height; ++y) {
      const UrsaCellCode code = EncodeUrsaCellCode(pattern.Grid.Get(x, y), flags);
      char* at = column.data() + std::size_t(y - 1) * 3;
      at[0] = static_cast<char>(code.A);
      at[1] = static_cast<char>(code.B);
      at[2] = static_cast<char>(code.Type);
    }
    out += column;
  }
}

void AppendUrsaRowRecords(const PatternModel& pattern, std::int16_t flags, std::string& out) {
  const int width = pattern.PatternWidth;
  const int height = pattern.PatternHeight;
  ByteWriter writer(out);
  std::array<std::string, 3> buffers;
  for (int y = 1; y <= height; ++y) {
    std::array<bool, 3> used{};
    // One byte more than the width: the spare byte that ends a record.
    for (std::string& b : buffers) b.assign(std::size_t(width + 1), '\0');
    for (int x = 1; x <= width; ++x) {
      const UrsaCellLayers layers = EncodeUrsaCellLayers(pattern.Grid.Get(x, y), flags);
      for (std::size_t l = 0; l < 3; ++l) {
        if (!layers.Used[l]) continue;
        used[l] = true;
        buffers[l][std::size_t(x - 1)] = static_cast<char>(layers.Value[l]);
      }
    }
    // Written as full, second, place, the order ReadUrsaRowRecords depends on. A layer no cell of
    // the row sets gets no record, so an empty row writes nothing.
    for (std::size_t l = 0; l < 3; ++l) {
      if (!used[l]) continue;
      writer.I16(static_cast<std::int16_t>(y - 1)).I16(static_cast<std::int16_t>(l + 1));
      out += buffers[l];
    }
  }
}
