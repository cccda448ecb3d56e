#include "formats/velmorin/velmorin_grid.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "model/cell_classification.h"

namespace {

// Counted grids come in blocks of this many bytes.
constexpr std::int64_t kBlockBytes = 2048;
// Progress is reported once per this many code groups.
constexpr int kGroupsPerReport = 256;

// Quarters a form names: bit 0 top-left, 1 top-right, 2 bottom-left,
// 3 bottom-right. Forms 0x0B and up name none.
constexpr std::array<std::uint8_t, 11> kFormQuarters{
    0b1111, 0b0111, 0b1011, 0b1101, 0b1110, 0b1001, 0b0110, 0b0001, 0b0010, 0b0100, 0b1000};

std::uint8_t QuartersOfForm(int form) {
  return form < static_cast<int>(kFormQuarters.size()) ? kFormQuarters[static_cast<std::size_t>(form)] : 0;
}

inline void WriteQuarters(StitchCell& cell, std::uint8_t quarters, std::uint8_t colour) {
  if (quarters == 0b1111) {
    cell.TopLeft = cell.TopRight = cell.BottomLeft = cell.BottomRight = colour;
    return;
  }
  if (quarters & 1) cell.TopLeft = colour;
  if (quarters & 2) cell.TopRight = colour;
  if (quarters & 4) cell.BottomLeft = colour;
  if (quarters & 8) cell.BottomRight = colour;
}

void NoteUsage(VelmorinUsage& usage, std::uint16_t code) {
  const std::uint8_t colour = code & 0xFF;
  if (code != 0 && colour != 0) usage[colour] |= kUsedByCells;
}

std::uint16_t MakeCode(int form, int colour) { return static_cast<std::uint16_t>((form << 8) | colour); }

void DecodePlainGrid(ByteReader& in, StitchGrid& grid, VelmorinUsage& usage, const VelmorinProgress& progress) {
  for (int y = 1; y <= grid.Height(); ++y) {
    for (int x = 1; x <= grid.Width(); ++x) SetVelmorinCell(grid, usage, x, y, in.U16());
    if (progress) progress(1);
  }
}

}  // namespace

VelmorinGridCoding ParseVelmorinGridFlags(std::uint8_t flags) {
  VelmorinGridCoding coding;
  coding.Flags = flags;
  coding.Plain = flags == 0;
  coding.Order = flags & kVelmorinOrderBits;
  coding.Compact = (flags & kVelmorinCompact) != 0;
  coding.ColorOnly = (flags & kVelmorinColorOnly) != 0;
  if (flags & kVelmorinPacked8)
    coding.CodeBits = 8;
  else if (flags & kVelmorinPacked12)
    coding.CodeBits = 12;
  // With both packings the values are 8-bit but the markers 12-bit.
  if (flags & kVelmorinPacked12) {
    coding.RunBit = 0x800;
    coding.LongestRun = 2047;
  } else if (flags & kVelmorinPacked8) {
    coding.RunBit = 0x80;
    coding.LongestRun = 127;
  }
  return coding;
}

VelmorinCodeReader::VelmorinCodeReader(ByteReader& in, const VelmorinGridCoding& coding, std::int32_t coded_bytes,
                                       std::int64_t cells)
    : in_(in),
      coding_(coding),
      direct_(coded_bytes <= 0),
      remaining_bytes_(std::clamp<std::int64_t>(coded_bytes, 0, 2 * std::max<std::int64_t>(cells, 0))) {
  if (direct_) block_ = in.Rest();
}

std::uint16_t VelmorinCodeReader::WordOfNextBlock() {
  if (direct_) throw FieldError("grid words past the end of the data");
  const std::int64_t n = std::min(kBlockBytes, remaining_bytes_);
  if (n == 0) return 0;
  remaining_bytes_ -= n;
  // An odd last byte is counted but never read.
  block_ = in_.Bytes(n / 2 * 2);
  block_at_ = 0;
  return block_.empty() ? 0 : Word();
}

void VelmorinCodeReader::Finish() {
  if (direct_) in_.Skip(static_cast<std::int64_t>(block_at_));
  block_at_ = block_.size();
  if (direct_) block_ = {};
}

// Inlined into the decoder's loop, where the reader's state stays in
// registers.
template <int Bits>
[[gnu::always_inline]] inline std::uint16_t VelmorinCodeReader::NextOf() {
  remapped_ = false;
  if constexpr (Bits == 16) {
    return Word();
  } else if constexpr (Bits == 8) {
    if (phase_ == 0) words_[0] = Word();
    const std::uint16_t v = phase_ == 0 ? words_[0] >> 8 : words_[0] & 0xFF;
    phase_ ^= 1;
    if (v >= 0x80) return v;  // a marker of the 8-bit coding
    remapped_ = true;
    if (coding_.Compact) return static_cast<std::uint16_t>((v & 0x78) * 32 + (v & 7));
    if (coding_.ColorOnly) return v;
    return static_cast<std::uint16_t>((v & 0x70) * 16 + (v & 0x0F));
  } else {
    if (phase_ == 0) {
      for (std::uint16_t& w : words_) w = Word();
      phase_ = 1;
    }
    std::uint16_t v = 0;
    switch (phase_) {
      case 1: v = words_[0] >> 4; break;
      case 2: v = static_cast<std::uint16_t>(((words_[0] & 0xF) << 8) | (words_[1] >> 8)); break;
      case 3: v = static_cast<std::uint16_t>(((words_[1] & 0xFF) << 4) | (words_[2] >> 12)); break;
      default: v = words_[2] & 0xFFF; break;
    }
    phase_ = phase_ == 4 ? 0 : phase_ + 1;
    if (v < 0x800 && coding_.Compact) {
      remapped_ = true;
      return static_cast<std::uint16_t>(((v * 2) & 0xFF00) + (v & 0x7F));
    }
    return v;
  }
}

std::uint16_t VelmorinCodeReader::Next() {
  switch (coding_.CodeBits) {
    case 8: return NextOf<8>();
    case 12: return NextOf<12>();
    default: return NextOf<16>();
  }
}

void VelmorinScanStart(int order, int& x, int& y) {
  const bool from_column_0 = order == 1 || order == 4;
  x = from_column_0 ? 0 : 1;
  y = from_column_0 ? 1 : 0;
}

void AdvanceVelmorinScan(int order, int width, int height, int& x, int& y) {
  switch (order) {
    case 1:
      if (++x > width) {
        x = 1;
        ++y;
      }
      return;
    case 2:
      if (++y > height) {
        y = 1;
        ++x;
      }
      return;
    case 3:
      // Diagonals of equal x + y, each from its lowest cell up.
      if (y == 0) {
        y = 1;
      } else if (y != 1 && x != width) {
        ++x;
        --y;
      } else {
        ++x;
        while (y < height && x > 1) {
          --x;
          ++y;
        }
      }
      return;
    case 4:
      // Diagonals of equal x - y from the top-right corner, each from its
      // lowest cell up.
      if (x == 0) {
        x = width;
      } else if (x != 1 && y != 1) {
        --x;
        --y;
      } else {
        --x;
        while (x < width && y < height) {
          ++x;
          ++y;
        }
      }
      return;
    default:
      throw std::out_of_range("no such scan order");
  }
}

void SetVelmorinCell(StitchGrid& grid, VelmorinUsage& usage, int x, int y, std::uint16_t code) {
  if (code == 0) return;
  NoteUsage(usage, code);
  const std::uint8_t quarters = QuartersOfForm(code >> 8);
  if (quarters != 0) WriteQuarters(grid.At(x, y), quarters, static_cast<std::uint8_t>(code & 0xFF));
}

namespace {

// Applies a run of one code along a scan order, from the cell after (x, y).
// Rows are filled a stretch at a time; the other orders cell by cell.
template <int Order>
struct ScanWriter {
  StitchGrid& grid;
  int width, height;
  int x = 0, y = 0;
  std::int64_t done = 0;  // cells passed in the order
  StitchCell* row = nullptr;  // cells 1..width of row y (rows only)

  void Run(std::int64_t count, std::uint8_t quarters, std::uint8_t colour) {
    done += count;
    if constexpr (Order == 1) {
      // Rows: a stretch of a row at a time, (x, y) the last cell written.
      while (count > 0) {
        if (x == width || y == 0) {
          x = 0;
          ++y;
          row = grid.Row(y).data();
        }
        const int n = static_cast<int>(std::min<std::int64_t>(count, width - x));
        if (quarters != 0) {
          for (StitchCell* cell = row + x; cell != row + x + n; ++cell) WriteQuarters(*cell, quarters, colour);
        }
        x += n;
        count -= n;
      }
    } else {
      for (std::int64_t i = 0; i < count; ++i) {
        AdvanceVelmorinScan(Order, width, height, x, y);
        if (quarters != 0) WriteQuarters(grid.At(x, y), quarters, colour);
      }
    }
  }
};

// The reader and the position live here, so that the compiler may keep them
// in registers across the byte stores into the grid.
template <int Order, int Bits>
void DecodeCodedGrid(ByteReader& in, const VelmorinGridCoding& coding, std::int32_t coded_bytes, StitchGrid& grid,
                     VelmorinUsage& usage, const VelmorinProgress& progress) {
  VelmorinCodeReader reader(in, coding, coded_bytes, std::int64_t{grid.Width()} * grid.Height());
  ScanWriter<Order> writer{grid, grid.Width(), grid.Height()};
  if constexpr (Order != 1) VelmorinScanStart(Order, writer.x, writer.y);
  const std::int64_t total = std::int64_t{writer.width} * writer.height;
  const std::uint16_t run_bit = coding.RunBit;
  // Kept here and merged at the end: the byte stores into the grid would
  // otherwise make the compiler reload the caller's array each time.
  std::array<bool, 256> used{};
  int groups = 0;
  // Once counted words run out every value is an empty cell: stop there.
  while (writer.done < total && !reader.Exhausted()) {
    const std::uint16_t value = reader.NextOf<Bits>();
    std::int64_t count = 1;
    std::uint16_t code = value;
    if ((value & run_bit) != 0 && !reader.Remapped()) {
      count = value ^ run_bit;
      if (count == 0) throw std::out_of_range("run marker of no cells");
      code = reader.NextOf<Bits>();
    }
    used[code & 0xFF] = true;
    const std::uint8_t quarters = code == 0 ? 0 : QuartersOfForm(code >> 8);
    if (count > total - writer.done) {
      // A run past the last cell may only be empty.
      if (quarters != 0) throw std::out_of_range("run past the last cell");
      break;
    }
    writer.Run(count, quarters, static_cast<std::uint8_t>(code & 0xFF));
    if (++groups == kGroupsPerReport) {
      if (progress) progress(groups);
      groups = 0;
    }
  }
  if (groups != 0 && progress) progress(groups);
  reader.Finish();
  // Colour 0 names no entry.
  for (std::size_t colour = 1; colour < used.size(); ++colour)
    if (used[colour]) usage[colour] |= kUsedByCells;
}

template <int Order>
void DecodeInOrder(ByteReader& in, const VelmorinGridCoding& coding, std::int32_t coded_bytes, StitchGrid& grid,
                   VelmorinUsage& usage, const VelmorinProgress& progress) {
  switch (coding.CodeBits) {
    case 8: return DecodeCodedGrid<Order, 8>(in, coding, coded_bytes, grid, usage, progress);
    case 12: return DecodeCodedGrid<Order, 12>(in, coding, coded_bytes, grid, usage, progress);
    default: return DecodeCodedGrid<Order, 16>(in, coding, coded_bytes, grid, usage, progress);
  }
}

}  // namespace

void DecodeVelmorinGrid(ByteReader& in, const VelmorinGridCoding& coding, std::int32_t coded_bytes,
                        VelmorinGridKind kind, StitchGrid& grid, VelmorinUsage& usage,
                        const VelmorinProgress& progress) {
  if (coding.Plain) return DecodePlainGrid(in, grid, usage, progress);
  // Any other order would leave the position in the hidden row 0.
  const int order = kind == VelmorinGridKind::kMotif ? 1 : coding.Order;
  if (order < 1 || order > 4) throw std::out_of_range("coded grid without a scan order");
  switch (order) {
    case 1: return DecodeInOrder<1>(in, coding, coded_bytes, grid, usage, progress);
    case 2: return DecodeInOrder<2>(in, coding, coded_bytes, grid, usage, progress);
    case 3: return DecodeInOrder<3>(in, coding, coded_bytes, grid, usage, progress);
    default: return DecodeInOrder<4>(in, coding, coded_bytes, grid, usage, progress);
  }
}

std::uint16_t VelmorinCellCode(const StitchCell& cell, const VelmorinColorNumbers& numbers) {
  const auto number = [&](std::uint8_t index) { return numbers[index]; };
  // Four equal quarters are empty or a full cross whatever the petite bits
  // say: the common cell, told without the classification's lists.
  if (cell.TopLeft == cell.TopRight && cell.TopLeft == cell.BottomLeft && cell.TopLeft == cell.BottomRight)
    return cell.TopLeft == 0 ? 0 : MakeCode(0, number(cell.TopLeft));
  const std::int16_t kind = ClassifyCellStitches(cell, kIgnorePetites);
  switch (kind) {
    case kCellEmpty: return 0;
    case kCellFull: return MakeCode(0, number(cell.TopLeft));
    case kCellThreeQuarter012:
    case kCellThreeQuarter013:
    case kCellThreeQuarter023: return MakeCode(kind - kCellThreeQuarter012 + 1, number(cell.TopLeft));
    case kCellThreeQuarter123: return MakeCode(4, number(cell.TopRight));
    case kCellHalfFalling: return MakeCode(5, number(cell.TopLeft));
    case kCellHalfRising: return MakeCode(6, number(cell.TopRight));
    case kCellFullRising: return MakeCode(0, number(cell.TopRight));
    default: break;
  }
  // A single quarter, or the first filled quarter of a mixed cell.
  const std::array<std::uint8_t, 4> quarters{cell.TopLeft, cell.TopRight, cell.BottomLeft, cell.BottomRight};
  for (int q = 0; q < 4; ++q) {
    if (quarters[static_cast<std::size_t>(q)] != 0) return MakeCode(7 + q, number(quarters[static_cast<std::size_t>(q)]));
  }
  return 0;
}

std::int64_t EncodeVelmorinGrid(const StitchGrid& grid, int width, int height, const VelmorinColorNumbers& numbers,
                                ByteWriter& out) {
  const auto same_quarters = [](const StitchCell& a, const StitchCell& b) {
    return a.TopLeft == b.TopLeft && a.TopRight == b.TopRight && a.BottomLeft == b.BottomLeft &&
           a.BottomRight == b.BottomRight;
  };
  // Words gather in a block handed on whole: a call per word to the writer
  // costs more than the coding.
  constexpr std::size_t kWordBlockBytes = 1 << 16;
  std::string block;
  block.reserve(kWordBlockBytes + 4);
  std::int64_t bytes = 0;
  const auto word = [&](std::uint16_t w) {
    block.push_back(static_cast<char>(w & 0xFF));
    block.push_back(static_cast<char>(w >> 8));
  };
  StitchCell run_cell;
  int run = 0;
  const auto flush = [&] {
    if (run == 0) return;
    if (run >= 2) word(static_cast<std::uint16_t>(0x8000 + run));
    word(VelmorinCellCode(run_cell, numbers));
    run = 0;
    if (block.size() >= kWordBlockBytes) {
      out.Bytes(block);
      bytes += static_cast<std::int64_t>(block.size());
      block.clear();
    }
  };
  // Cells beyond the grid (or all of a virtual one) are empty.
  const int stored_width = grid.IsVirtual() ? 0 : std::min(width, grid.Width());
  const int stored_height = grid.IsVirtual() ? 0 : std::min(height, grid.Height());
  const StitchCell empty{};
  for (int y = 1; y <= height; ++y) {
    for (int x = 1; x <= width; ++x) {
      const StitchCell& cell = y <= stored_height && x <= stored_width ? grid(x, y) : empty;
      if (run > 0 && (run == kVelmorinLongestRun16 || !same_quarters(cell, run_cell))) flush();
      if (run == 0) run_cell = cell;
      ++run;
    }
  }
  flush();
  out.Bytes(block);
  return bytes + static_cast<std::int64_t>(block.size());
}
