/*
 * Turns a grid of cell codes into packed bytes, and works out the cell a code stands for, so that
 * a decoder's result can be compared with an independent answer. EncodeTestGrid orders the cells
 * with TestScanOrder, folds equal neighbours into runs, narrows the codes with TestCodeValue and
 * packs the values into 16-bit words. CellOfCode and MainStitchOf work on single cells and take no
 * part in the encoding. A code holds its form in the high byte and its colour in the low byte.
 */
#include "velmorin_test_encoder.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <tuple>

#include "kit/byte_builder.h"
#include "model/cell_classification.h"

std::vector<std::pair<int, int>> TestScanOrder(int order, int width, int height) {
  std::vector<std::pair<int, int>> cells;
  for (int y = 1; y <= height; ++y)
    for (int x = 1; x <= width; ++x) cells.emplace_back(x, y);
  // Sort keys: rows, columns, rising diagonals by x + y, falling diagonals by
  // x - y from the top-right corner; along a diagonal from the lowest cell.
  const auto key = [order](const std::pair<int, int>& c) {
    const auto [x, y] = c;
    // On a 2 x 2 grid order 3 visits (1,1), (1,2), (2,1), (2,2), and order 4 visits (2,1), (2,2),
    // (1,1), (1,2). Negating y puts the lowest cell of a diagonal first.
    switch (order) {
      case 1: return std::tuple(y, x);
      case 2: return std::tuple(x, y);
      case 3: return std::tuple(x + y, -y);
      case 4: return std::tuple(-(x - y), -y);
      default: throw std::invalid_argument("no such order");
    }
  };
  std::stable_sort(cells.begin(), cells.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  return cells;
}

std::uint16_t TestCodeValue(std::uint16_t code, std::uint8_t flags) {
  const int form = code >> 8;
  const int colour = code & 0xFF;
  const auto fits = [](bool ok) {
    if (!ok) throw std::invalid_argument("the coding cannot hold the code");
  };
  if (code == 0) return 0;
  // Narrowed values stay below the run marker, under 0x80 in 8 bits and under 0x800 in 12. Code
  // 0x0503, form 5 and colour 3, becomes 0x2B with flags 0x50, 0x53 with 0x40 and 0x283 with 0x90.
  if (flags & 0x40) {
    if (flags & 0x10) {
      fits(form < 16 && colour < 8);
      return static_cast<std::uint16_t>(form << 3 | colour);
    }
    if (flags & 0x20) {
      fits(form == 0 && colour < 128);
      return static_cast<std::uint16_t>(colour);
    }
    fits(form < 8 && colour < 16);
    return static_cast<std::uint16_t>(form << 4 | colour);
  }
  if (flags & 0x80) {
    if (flags & 0x10) {
      fits(form < 16 && colour < 128);
      return static_cast<std::uint16_t>(form << 7 | colour);
    }
    fits(code < 0x800);
    return code;
  }
  fits(code < 0x8000);
  return code;
}

std::string EncodeTestGrid(const TestCodeGrid& grid, std::uint8_t flags, bool runs) {
  const bool packed8 = flags & 0x40;
  const bool packed12 = flags & 0x80;
  // With both packings the 8-bit values cannot hold the 12-bit marker.
  const bool has_runs = runs && !(packed8 && packed12);
  // The marker is the top bit of a value and the bits below it hold the run length, so the longest
  // run is the marker less one.
  const std::uint16_t run_bit = packed12 ? 0x800 : packed8 ? 0x80 : 0x8000;
  const int longest = packed12 ? 2047 : packed8 ? 127 : 32767;

  std::vector<std::uint16_t> values;
  const auto cells = TestScanOrder((flags & 7) == 0 ? 1 : flags & 7, grid.Width, grid.Height);
  for (std::size_t i = 0; i < cells.size();) {
    const std::uint16_t code = grid.At(cells[i].first, cells[i].second);
    std::size_t n = 1;
    while (has_runs && i + n < cells.size() && static_cast<int>(n) < longest &&
           grid.At(cells[i + n].first, cells[i + n].second) == code)
      ++n;
    // A lone cell is written bare. A run is a marker word and one value: four cells of code 0x0001
    // become 0x8004, 0x0001 when unpacked.
    if (n >= 2) values.push_back(static_cast<std::uint16_t>(run_bit | n));
    values.push_back(TestCodeValue(code, flags));
    i += n;
  }

  std::vector<std::uint16_t> words;
  if (packed8) {
    values.resize((values.size() + 1) / 2 * 2, 0);
    for (std::size_t i = 0; i < values.size(); i += 2)
      words.push_back(static_cast<std::uint16_t>(values[i] << 8 | values[i + 1]));
  } else if (packed12) {
    // Four 12-bit values fill three words, so the list is rounded up to a multiple of four: 5
    // values become 8. Values 0x802, 0x001, 0x003, 0x000 give the words 0x8020, 0x0100, 0x3000.
    values.resize((values.size() + 3) / 4 * 4, 0);
    for (std::size_t i = 0; i < values.size(); i += 4) {
      const std::uint64_t bits = std::uint64_t{values[i]} << 36 | std::uint64_t{values[i + 1]} << 24 |
                                 std::uint64_t{values[i + 2]} << 12 | values[i + 3];
      words.push_back(static_cast<std::uint16_t>(bits >> 32));
      words.push_back(static_cast<std::uint16_t>(bits >> 16));
      words.push_back(static_cast<std::uint16_t>(bits));
    }
  } else {
    words = values;
  }
  ByteBuilder bytes;
  for (std::uint16_t w : words) bytes.U16(w);
  return bytes.Data();
}

// The quarters each form names (TL, TR, BL, BR), written apart from the
// decoder's table.
StitchCell CellOfCode(std::uint16_t code) {
  const int form = code >> 8;
  const auto c = static_cast<std::uint8_t>(code & 0xFF);
  switch (form) {
    case 0: return {c, c, c, c, 0};
    case 1: return {c, c, c, 0, 0};
    case 2: return {c, c, 0, c, 0};
    case 3: return {c, 0, c, c, 0};
    case 4: return {0, c, c, c, 0};
    case 5: return {c, 0, 0, c, 0};
    case 6: return {0, c, c, 0, 0};
    case 7: return {c, 0, 0, 0, 0};
    case 8: return {0, c, 0, 0, 0};
    case 9: return {0, 0, c, 0, 0};
    case 10: return {0, 0, 0, c, 0};
    default: return {};
  }
}

// The main stitch of a cell as the writer keeps it: the quarters of its kind
// in the colour of the kind's lead quarter; a mixed cell keeps its first
// filled quarter.
StitchCell MainStitchOf(const StitchCell& cell) {
  const std::array<std::uint8_t, 4> q{cell.TopLeft, cell.TopRight, cell.BottomLeft, cell.BottomRight};
  // Mask bits 1, 2, 4 and 8 stand for top left, top right, bottom left and bottom right, so 11
  // leaves out the bottom left. Kinds without a top-left quarter take their colour from q[1].
  const auto with = [](std::uint8_t mask, std::uint8_t c) {
    return StitchCell{static_cast<std::uint8_t>(mask & 1 ? c : 0), static_cast<std::uint8_t>(mask & 2 ? c : 0),
                      static_cast<std::uint8_t>(mask & 4 ? c : 0), static_cast<std::uint8_t>(mask & 8 ? c : 0), 0};
  };
  switch (ClassifyCellStitches(cell, kIgnorePetites)) {
    case kCellEmpty: return {};
    case kCellFull: return with(15, q[0]);
    case kCellThreeQuarter012: return with(7, q[0]);
    case kCellThreeQuarter013: return with(11, q[0]);
    case kCellThreeQuarter023: return with(13, q[0]);
    case kCellThreeQuarter123: return with(14, q[1]);
    case kCellHalfFalling: return with(9, q[0]);
    case kCellHalfRising: return with(6, q[1]);
    default:
      for (int i = 0; i < 4; ++i)
        if (q[static_cast<std::size_t>(i)] != 0) return with(static_cast<std::uint8_t>(1 << i), q[static_cast<std::size_t>(i)]);
      return {};
  }
}

