#include "formats/patternmaker/pattern_maker_grid.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using namespace patternmaker;

// A cell that refers to an extra cell record holds the record number in
// quarters 0 to 2 and this form byte until the records are read.
constexpr std::uint8_t kReferenceMark = 255;

// Cell code bits.
constexpr std::uint16_t kReferenceBit = 0x8000;
constexpr std::uint16_t kRecordBits = 0x7FFF;
constexpr std::uint16_t kRunBit = 0x4000;  // scrambled grids only
constexpr std::uint16_t kRunBits = 0x3FFF;
constexpr std::uint16_t kEmptyBits = 0x0F00;
constexpr std::uint32_t kWordReferenceBit = 0x80000000u;  // 5.x words

// The longest run one code gives, and the bytes that code it at least: a
// 4.12 word holds a run prefix and its colour, 5.x needs a word for each.
constexpr std::int64_t kMaxRun = kRunBits;
constexpr int kMinBytesPerRun412 = 4;
constexpr int kMinBytesPerRun5 = 8;

// Progress is reported after this many scrambled words.
constexpr int kWordsPerReport = 1024;

std::uint16_t Little16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Little32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
const unsigned char* RestOf(const ByteReader& in) {
  return reinterpret_cast<const unsigned char*>(in.Rest().data());
}

StitchCell FullCell(std::uint8_t colour) { return {colour, colour, colour, colour, 0}; }

StitchCell ReferenceCell(std::uint32_t record) {
  return {static_cast<std::uint8_t>(record & 0xFF), static_cast<std::uint8_t>((record >> 8) & 0xFF),
          static_cast<std::uint8_t>((record >> 16) & 0xFF), 0, kReferenceMark};
}

// A cell holding a reference (its distance from cell (1, 1)) and its record
// number, kept beside the cell so that the record pass need not read the
// cell back.
struct PendingReference {
  std::uint32_t Cell;
  std::uint16_t Record;
};

// What the grid pass leaves for the record pass and the palette. Each
// reference took at least two bytes of the file, which bounds the list.
struct GridState {
  std::array<bool, 256> used{};  // colours written into cells
  std::vector<PendingReference> references;
  StitchCell* first = nullptr;  // cell (1, 1)

  void AddReference(StitchCell* cell, std::uint32_t record) {
    references.push_back({static_cast<std::uint32_t>(cell - first), static_cast<std::uint16_t>(record)});
  }
};

void AllocateGrid(PatternModel& p, GridState& state) {
  if (!p.Grid.Allocate(p.PatternWidth, p.PatternHeight)) throw FieldError("chart size out of range");
  state.first = p.Grid.Row(1).data();
}

void ReadPlainGrid(PatternModel& p, PatternFile& file, GridState& state) {
  ByteReader& in = file.Reader();
  const std::int64_t width = p.PatternWidth;
  if (width < 1 || p.PatternHeight < 1 || width * p.PatternHeight * 2 > in.Remaining())
    throw FieldError("grid beyond the data");
  AllocateGrid(p, state);
  for (int y = 1; y <= p.PatternHeight; ++y) {
    const unsigned char* code = RestOf(in);
    StitchCell* cell = p.Grid.Row(y).data();
    for (std::int64_t x = 0; x < width; ++x, ++cell, code += 2) {
      const std::uint16_t c = Little16(code);
      if (c & kReferenceBit) {
        *cell = ReferenceCell(c & kRecordBits);
        state.AddReference(cell, c & kRecordBits);
      } else if ((c & kEmptyBits) == 0) {
        // A low byte of 255 gives colour 0: the cell stays empty.
        const auto colour = static_cast<std::uint8_t>(c + 1);
        *cell = FullCell(colour);
        state.used[colour] = true;
      }
    }
    in.Skip(width * 2);
    file.UpdateReadProgress(static_cast<int>(width));
  }
}

// A full cell of each colour repeated kSpan times: most runs are short, and
// a run of up to kSpan cells is written as one fixed-size copy, which may
// spill into the following cells of its row. Those are written after it,
// as every cell of a scrambled grid is, in order.
constexpr int kSpan = 8;
struct CellSpan {
  unsigned char Bytes[kSpan * sizeof(StitchCell)];
};

// Writes the cells of a scrambled grid in row order from (1, 1).
class ScrambledCells {
 public:
  ScrambledCells(StitchGrid& grid, GridState& state)
      : grid_(grid), state_(state), width_(grid.Width()), left_(std::int64_t{grid.Width()} * grid.Height()),
        row_(grid.Row(1).data()), spans_(256) {
    for (int colour = 0; colour < 256; ++colour) {
      const StitchCell cell = FullCell(static_cast<std::uint8_t>(colour));
      for (int i = 0; i < kSpan; ++i)
        std::memcpy(spans_[static_cast<std::size_t>(colour)].Bytes + i * sizeof(StitchCell), &cell, sizeof cell);
    }
  }

  std::int64_t Left() const { return left_; }

  void Apply(std::uint16_t code) {
    if (code & kReferenceBit) {
      Reference(code & kRecordBits);
    } else if (code & kRunBit) {
      run_ = code & kRunBits;
    } else {
      std::uint8_t colour = 0;
      if ((code & kEmptyBits) == 0) {
        const int low = code & 0xFF;
        if (low == 255) throw FieldError("cell colour beyond the palette");
        colour = static_cast<std::uint8_t>(low + 1);
      }
      const std::int64_t count = run_ == 0 ? 1 : run_;
      run_ = 0;
      state_.used[colour] = true;
      if (count <= kSpan && x_ + kSpan <= width_ && count <= left_) {
        std::memcpy(row_ + x_, spans_[colour].Bytes, sizeof(CellSpan));
        x_ += count;
        left_ -= count;
      } else {
        Fill(count, FullCell(colour));
      }
    }
  }

  void Reference(std::uint32_t record) {
    Fill(1, ReferenceCell(record));
    state_.AddReference(row_ + x_ - 1, record);
  }

 private:
  // Rows are entered when their first cell is written, so that a grid
  // filled to its last cell never moves past its last row.
  void Fill(std::int64_t count, const StitchCell& cell) {
    if (count > left_) throw FieldError("cells beyond the last row");
    left_ -= count;
    if (x_ + count <= width_) {  // most runs stay in their row
      std::fill_n(row_ + x_, count, cell);
      x_ += count;
      return;
    }
    while (count > 0) {
      if (x_ == width_) {
        row_ = grid_.Row(++y_).data();
        x_ = 0;
      }
      const std::int64_t part = std::min(count, width_ - x_);
      std::fill_n(row_ + x_, part, cell);
      x_ += part;
      count -= part;
    }
  }

  StitchGrid& grid_;
  GridState& state_;
  std::int64_t width_;
  std::int64_t left_;
  StitchCell* row_;
  std::int64_t x_ = 0;  // 0-based column in the row
  int y_ = 1;
  int run_ = 0;  // pending run length, 0 when none
  std::vector<CellSpan> spans_;  // by colour
};

template <bool two_codes_a_word>
void ReadScrambledGrid(PatternModel& p, PatternFile& file, GridState& state) {
  ByteReader& in = file.Reader();
  if (two_codes_a_word) in.Skip(kGridLead412);
  std::array<std::uint32_t, 4> key{};
  for (std::uint32_t& k : key) k = in.U32();
  // The grid is allocated only once the bytes left can code its cells.
  const std::int64_t cells = std::int64_t{p.PatternWidth} * p.PatternHeight;
  if (p.PatternWidth < 1 || p.PatternHeight < 1 ||
      (cells + kMaxRun - 1) / kMaxRun * (two_codes_a_word ? kMinBytesPerRun412 : kMinBytesPerRun5) > in.Remaining())
    throw FieldError("grid beyond the data");
  AllocateGrid(p, state);

  GridDescrambler descrambler(key);
  ScrambledCells out(p.Grid, state);
  while (out.Left() > 0) {
    // 16-bit units; a 5.x block counts words.
    std::int64_t units = in.I32();
    if (units < 0) throw FieldError("negative block length");
    if (!two_codes_a_word) units *= 2;
    if (units * 2 > in.Remaining()) throw FieldError("block beyond the data");
    const unsigned char* data = RestOf(in);
    const unsigned char* reported = data;
    int words = 0;
    for (; units >= 2; units -= 2, data += 4) {
      const std::uint32_t word = descrambler.Next(Little32(data));
      if constexpr (two_codes_a_word) {
        out.Apply(static_cast<std::uint16_t>(word));
        out.Apply(static_cast<std::uint16_t>(word >> 16));
      } else if (word & kWordReferenceBit) {
        out.Reference((word >> 16) & kRecordBits);
      } else {
        out.Apply(static_cast<std::uint16_t>(word >> 16));
      }
      if (++words == kWordsPerReport) {
        in.Skip(data + 4 - reported);
        reported = data + 4;
        file.UpdateReadProgress(words);
        words = 0;
      }
    }
    if (units == 1) {
      // A last single unit, its sign extended to a word.
      const auto unit = static_cast<std::int16_t>(Little16(data));
      out.Apply(static_cast<std::uint16_t>(descrambler.Next(static_cast<std::uint32_t>(std::int32_t{unit}))));
      data += 2;
      ++words;
    }
    in.Skip(data - reported);
    file.UpdateReadProgress(words);
  }
}

// The colour of a record byte, which stores the palette index minus 1.
std::uint8_t RecordColour(std::uint8_t stored, GridState& state) {
  if (stored == 255) throw FieldError("record colour beyond the palette");
  const auto colour = static_cast<std::uint8_t>(stored + 1);
  state.used[colour] = true;
  return colour;
}

StitchCell DecodeRecord(const unsigned char* record, GridState& state) {
  const std::uint16_t flags = Little16(record);
  const unsigned char* c = record + 2;
  StitchCell cell;
  if (flags & 0x0001) cell.TopLeft = cell.BottomRight = RecordColour(c[0], state);
  if (flags & 0x0002) cell.TopRight = cell.BottomLeft = RecordColour(c[1], state);
  if (flags & 0x0104) {
    cell.TopLeft = RecordColour(c[2], state);
    if (flags & 0x0100) cell.FormFlags |= 1;
  }
  if (flags & 0x0208) {
    cell.BottomLeft = RecordColour(c[3], state);
    if (flags & 0x0200) cell.FormFlags |= 4;
  }
  if (flags & 0x0410) {
    cell.TopRight = RecordColour(c[4], state);
    if (flags & 0x0400) cell.FormFlags |= 2;
  }
  if (flags & 0x0820) {
    cell.BottomRight = RecordColour(c[5], state);
    if (flags & 0x0800) cell.FormFlags |= 8;
  }
  return cell;
}

// Replaces every reference by its record. Each cell resolves to its own
// record whatever the order, so the cells are taken in the order they were
// read. A reference to a record the file does not hold leaves the cell
// empty.
void ReadExtraCellRecords(PatternFile& file, const PatternMakerRead& read, GridState& state) {
  constexpr int kCellsPerReport = 1024;
  ByteReader& in = file.Reader();
  const std::int64_t count = read.ExtraCellRecordCount;
  const int size = read.Class == VersionClass::kV5 ? kExtraCellRecordSizeV5 : kExtraCellRecordSize;
  if (count < 0 || count * size > in.Remaining()) throw FieldError("cell records beyond the data");
  const unsigned char* records = RestOf(in);
  // The cells lie far apart in a large grid: asking for them ahead lets
  // their cache misses overlap.
  constexpr std::size_t kAhead = 16;
  const std::vector<PendingReference>& pending = state.references;
  int cells = 0;
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (i + kAhead < pending.size()) __builtin_prefetch(state.first + pending[i + kAhead].Cell, 1);
    const std::int64_t n = pending[i].Record;
    state.first[pending[i].Cell] = n < count ? DecodeRecord(records + n * size, state) : StitchCell{};
    if (++cells == kCellsPerReport) {
      file.UpdateReadProgress(cells);
      cells = 0;
    }
  }
  in.Skip(count * size);
}

}  // namespace

GridDescrambler::GridDescrambler(const std::array<std::uint32_t, 4>& key)
    : mask_(ShiftLeftLong(key[0] & 0xFF, 24) | (ShiftLeftLong(ShiftRightLong(key[1], 8) & 0xFF, 16)) |
            ShiftLeftLong(ShiftRightLong(key[2], 16) & 0xFF, 8) | (key[3] & 0xFF)),
      sum_(key[0]),
      step_(key[1]) {
  // Counts come from the unsigned key words, so that a negative word gives
  // a rotation modulo 32 as any other.
  for (int b = 0; b < 16; ++b)
    rotations_[static_cast<std::size_t>(b)] =
        static_cast<std::uint8_t>(ShiftRightLong(key[static_cast<std::size_t>(b / 4)], b & 3) & 31);
}

void ReadPatternMakerGrid(PatternModel& p, PatternFile& file, const PatternMakerRead& read) {
  GridState state;
  if (read.VersionWord == kVersion412) {
    ReadScrambledGrid<true>(p, file, state);
  } else if (read.Class == VersionClass::kV5) {
    ReadScrambledGrid<false>(p, file, state);
  } else {
    ReadPlainGrid(p, file, state);
  }
  if (read.ExtraCellRecordCount != 0 || !state.references.empty()) ReadExtraCellRecords(file, read, state);
  for (int colour = 0; colour < 256; ++colour)
    if (state.used[static_cast<std::size_t>(colour)]) p.Palette[static_cast<std::size_t>(colour)].UsageFlags |= kUsedByCells;
}
