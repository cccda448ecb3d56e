#include "formats/ilsoft/ilsoft_grid.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>

#include "base/field_error.h"
#include "formats/ilsoft/ilsoft_cell_codes.h"

namespace ilsoft {

namespace {

// Cells are written as one 32-bit value of their four quarter bytes.
static_assert(std::endian::native == std::endian::little);
static_assert(offsetof(StitchCell, TopLeft) == 0 && offsetof(StitchCell, BottomRight) == 3);

// Progress is reported once per this many items or words.
constexpr int kProgressBatch = 256;

// How the bytes of an item's cells are laid out, by the item byte Z < 128.
enum class ItemKind : std::uint8_t {
  kOther,        // filler: Z + 1 bytes, the cursor moves on
  kItem0,        // A, first code byte, B
  kItem1,        // A, first code byte, and a third byte only when it is 255
  kCodesOnly,    // A, both code bytes (B kept)
  kPair,         // A, B, first code byte; the last cell reuses the code
  kMiddleCodes,  // A, B, first code byte; second code byte for inner cells
  kFullCells,    // A, B, both code bytes
  kLaterCodes,   // A, B, first code byte; second code byte from the second cell
  kSpacedCodes,  // A, both code bytes (B kept), a byte between cells
};

constexpr auto kItemKinds = [] {
  std::array<ItemKind, 128> kinds{};
  kinds[0] = ItemKind::kItem0;
  kinds[1] = ItemKind::kItem1;
  for (int z : {2, 5}) kinds[z] = ItemKind::kCodesOnly;
  kinds[4] = ItemKind::kPair;
  for (int z : {9, 25}) kinds[z] = ItemKind::kMiddleCodes;
  for (int z : {3, 7, 11, 15, 19, 23, 27, 31, 35, 39, 43, 47, 55, 61, 67, 69, 71, 81, 83, 87, 91, 95, 99})
    kinds[z] = ItemKind::kFullCells;
  for (int z : {14, 18, 22}) kinds[z] = ItemKind::kLaterCodes;
  for (int z : {6, 10, 26, 30, 38, 42, 46, 50, 54, 58, 62, 66}) kinds[z] = ItemKind::kSpacedCodes;
  return kinds;
}();

constexpr std::uint8_t kSecondByteMark = 255;  // item 1's third byte when B follows
constexpr std::uint8_t kFillerByte = 255;      // followed by one ignored byte
constexpr std::uint8_t kFirstSkipByte = 128;

// The cells placed so far, as whole cells: the decoder compares integers
// per cell and gives the canvas's float extents the result once.
struct CellBounds {
  int MinColumn = std::numeric_limits<int>::max();
  int MaxColumn = std::numeric_limits<int>::min();
  int MinRow = std::numeric_limits<int>::max();
  int MaxRow = std::numeric_limits<int>::min();

  void Grow(int column, int row) {
    MinColumn = std::min(MinColumn, column);
    MaxColumn = std::max(MaxColumn, column);
    MinRow = std::min(MinRow, row);
    MaxRow = std::max(MaxRow, row);
  }
  void MergeInto(CanvasExtents& extents) const {
    if (MinColumn > MaxColumn) return;
    extents.GrowColumn(static_cast<float>(MinColumn));
    extents.GrowColumn(static_cast<float>(MaxColumn));
    extents.GrowRow(static_cast<float>(MinRow));
    extents.GrowRow(static_cast<float>(MaxRow));
  }
};

// The item stream's state while one item is decoded: the cursor, the cell
// bytes and the cells of the cursor's row. It lives in local variables, so
// that the byte-wide stores into the grid and the colour flags cannot make
// the compiler reload it after every cell.
struct Pen {
  int Column;
  int Row;
  ItemCell Cell;
  StitchCell* RowCells;  // cells 1..side of row RowNumber + 1
  int RowNumber;
  CellBounds Bounds;
};

// Bytes after the item byte of an item of cells of A, B and code bytes.
int ItemLength(ItemKind kind, int cells) {
  switch (kind) {
    case ItemKind::kCodesOnly:
      return 3 * cells;
    case ItemKind::kPair:
      return 3 * cells - 1;
    case ItemKind::kMiddleCodes:
      return 4 * cells - 2;
    case ItemKind::kFullCells:
      return 4 * cells;
    case ItemKind::kLaterCodes:
    case ItemKind::kSpacedCodes:
      return 4 * cells - 1;
    case ItemKind::kItem0:
    case ItemKind::kItem1:
    case ItemKind::kOther:
      break;
  }
  return 0;
}

// Decodes the items of a stream into a canvas.
class ItemDecoder {
 public:
  ItemDecoder(ByteReader& in, Canvas& canvas)
      : in_(in), canvas_(canvas), side_(canvas.Side),
        pen_{canvas.Column, canvas.Row, ItemCell{}, nullptr, -1, CellBounds{}} {}
  ItemDecoder(const ItemDecoder&) = delete;
  ItemDecoder& operator=(const ItemDecoder&) = delete;

  // Decodes the item that starts with the byte z.
  void Decode(std::uint8_t z) {
    Pen pen = pen_;
    DecodeWith(z, pen);
    pen_ = pen;
    canvas_.Column = pen.Column;
    canvas_.Row = pen.Row;
  }
  // Writes one cell with the given bytes at the cursor.
  void Place(const ItemCell& cell) {
    Pen pen = pen_;
    pen.Cell = cell;
    Place(pen);
    pen_ = pen;
    canvas_.Column = pen.Column;
  }
  // Gives the canvas the extents of the cells placed.
  void Finish() { pen_.Bounds.MergeInto(canvas_.Extents); }

 private:
  void DecodeWith(std::uint8_t z, Pen& pen) {
    if (z == kFillerByte) {
      in_.U8();
      return;
    }
    if (z >= kFirstSkipByte) {
      CarryOver(pen);
      pen.Column += SkipCount(z);
      in_.U8();
      return;
    }
    const int cells = z / 4 + 1;
    const ItemKind kind = kItemKinds[z];
    switch (kind) {
      case ItemKind::kItem0: {
        const auto* p = Item(3);
        Place(pen, p[0], p[2], p[1], 0);
        break;
      }
      case ItemKind::kItem1: {
        const auto* p = Item(2);
        if (NextByteIs(kSecondByteMark)) {
          in_.U8();
          Place(pen, p[0], p[1], kSecondByteMark, in_.U8());
        } else {
          // The byte belongs to the next item.
          Place(pen, p[0], 0, p[1], 0);
        }
        break;
      }
      case ItemKind::kCodesOnly: {
        const auto* p = Item(ItemLength(kind, cells));
        for (int i = 0; i < cells; ++i, p += 3) Place(pen, p[0], pen.Cell.B, p[1], p[2]);
        break;
      }
      case ItemKind::kPair: {
        const auto* p = Item(ItemLength(kind, cells));
        for (int i = 0; i < cells - 1; ++i, p += 3) Place(pen, p[0], p[1], p[2], 0);
        Place(pen, p[0], p[1], pen.Cell.FirstCodeByte, 0);
        break;
      }
      case ItemKind::kMiddleCodes: {
        const auto* p = Item(ItemLength(kind, cells));
        Place(pen, p[0], p[1], p[2], 0);
        p += 3;
        for (int i = 1; i < cells - 1; ++i, p += 4) Place(pen, p[0], p[1], p[2], p[3]);
        Place(pen, p[0], p[1], p[2], 0);
        break;
      }
      case ItemKind::kFullCells: {
        const auto* p = Item(ItemLength(kind, cells));
        for (int i = 0; i < cells; ++i, p += 4) Place(pen, p[0], p[1], p[2], p[3]);
        break;
      }
      case ItemKind::kLaterCodes: {
        const auto* p = Item(ItemLength(kind, cells));
        Place(pen, p[0], p[1], p[2], 0);
        p += 3;
        for (int i = 1; i < cells; ++i, p += 4) Place(pen, p[0], p[1], p[2], p[3]);
        break;
      }
      case ItemKind::kSpacedCodes: {
        // A byte between two cells is skipped.
        const auto* p = Item(ItemLength(kind, cells));
        for (int i = 0; i < cells; ++i, p += 4) Place(pen, p[0], pen.Cell.B, p[1], p[2]);
        break;
      }
      case ItemKind::kOther:
        if (canvas_.Census != nullptr) canvas_.Census->OtherItems.insert(z);
        in_.Skip(z + 1);
        pen.Column += cells;
        CarryOver(pen);
        break;
    }
  }

  // The item's bytes after its item byte: checked once, then read from
  // memory.
  const std::uint8_t* Item(int length) { return reinterpret_cast<const std::uint8_t*>(in_.Bytes(length).data()); }
  bool NextByteIs(std::uint8_t value) const {
    const std::string_view rest = in_.Rest();
    return !rest.empty() && static_cast<std::uint8_t>(rest.front()) == value;
  }
  [[gnu::always_inline]] void CarryOver(Pen& pen) const {
    if (pen.Column > side_ - 1) {
      ++pen.Row;
      pen.Column -= side_;
    }
  }
  // Carries over, sets the cell bytes and places the cell. Inlined into the
  // item loops, so that the pen stays in registers.
  [[gnu::always_inline]] void Place(Pen& pen, std::uint8_t a, std::uint8_t b, std::uint8_t first_code, std::uint8_t second_code) {
    CarryOver(pen);
    pen.Cell.A = a;
    pen.Cell.B = b;
    pen.Cell.FirstCodeByte = first_code;
    pen.Cell.SecondCodeByte = second_code;
    Place(pen);
  }
  // PlaceCanvasCell on the pen: outside the canvas nothing happens.
  [[gnu::always_inline]] void Place(Pen& pen) {
    if (static_cast<unsigned>(pen.Column) >= static_cast<unsigned>(side_) ||
        static_cast<unsigned>(pen.Row) >= static_cast<unsigned>(side_))
      return;
    if (pen.Row != pen.RowNumber) {
      pen.RowCells = canvas_.Grid.Row(pen.Row + 1).data();
      pen.RowNumber = pen.Row;
    }
    const ItemCell& cell = pen.Cell;
    const std::uint16_t code = cell.Code();
    const std::uint8_t rule = kCellCodeIndex[code];
    if (rule == 0 && canvas_.Census != nullptr) NoteUnlistedCode(code);
    const QuarterMasks& masks = kCellCodeMasks[rule][cell.A == 0 ? 1 : 0];
    StitchCell& target = pen.RowCells[pen.Column];
    std::uint32_t quarters;
    std::memcpy(&quarters, &target, sizeof quarters);
    quarters = (quarters & masks.Keep) | (cell.A * 0x01010101u & masks.A) | (cell.B * 0x01010101u & masks.B);
    std::memcpy(static_cast<void*>(&target), &quarters, sizeof quarters);
    canvas_.ColourUsed[cell.A] |= masks.Uses & kUsesA;
    canvas_.ColourUsed[cell.B] |= (masks.Uses & kUsesB) >> 1;
    pen.Bounds.Grow(pen.Column, pen.Row);
    ++pen.Column;
  }

  [[gnu::cold, gnu::noinline]] void NoteUnlistedCode(std::uint16_t code) { canvas_.Census->UnlistedCodes.insert(code); }

  ByteReader& in_;
  Canvas& canvas_;
  const int side_;
  Pen pen_;  // between items
};

// Reports progress in batches.
class ProgressBatch {
 public:
  explicit ProgressBatch(const GridProgress& progress) : progress_(progress) {}
  void Step() {
    if (++pending_ == kProgressBatch) Report();
  }
  // Reports what is left at the end of a grid.
  void Report() {
    if (pending_ > 0 && progress_) progress_(pending_);
    pending_ = 0;
  }

 private:
  const GridProgress& progress_;
  int pending_ = 0;
};

// Places count whole cells of one colour (0 leaves them empty) from the
// cursor on, carrying over before each cell; cells outside the canvas are
// passed over.
void PlaceRun(Canvas& canvas, int colour, int count) {
  while (count > 0) {
    canvas.CarryOver();
    // The column steps by one, so after the carry-over it lies on the canvas.
    const int span = canvas.Column < canvas.Side ? std::min(count, canvas.Side - canvas.Column) : 1;
    if (colour > 0 && canvas.CursorInside()) {
      const StitchCell cell{static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour),
                            static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour), 0};
      canvas.Grid.FillRow(canvas.Column + 1, canvas.Row + 1, span, cell);
      canvas.ColourUsed[static_cast<std::size_t>(colour)] = 1;
      canvas.Extents.GrowColumn(static_cast<float>(canvas.Column));
      canvas.Extents.GrowColumn(static_cast<float>(canvas.Column + span - 1));
      canvas.Extents.GrowRow(static_cast<float>(canvas.Row));
    }
    canvas.Column += span;
    count -= span;
  }
}

// A colour byte of 128 or more is a negative colour to the files' program.
int CheckedColour(int high_byte) {
  if (high_byte >= 128) throw FieldError("grid colour out of range");
  return high_byte;
}

bool CanvasIncomplete(const Canvas& canvas) {
  return canvas.Row < canvas.Side - 1 || canvas.Column < canvas.Side;
}

void RequireCompleteCanvas(const Canvas& canvas) {
  if (canvas.Row != canvas.Side - 1 || canvas.Column != canvas.Side)
    throw FieldError("the grid does not end at the canvas's last cell");
}

}  // namespace

Canvas::Canvas(int side) : Side(side) {
  if (!Grid.Allocate(side, side)) throw FieldError("canvas side out of range");
}

void PlaceCanvasCell(Canvas& canvas, const ItemCell& cell) {
  ByteReader nothing;
  ItemDecoder decoder(nothing, canvas);
  decoder.Place(cell);
  decoder.Finish();
}

int SkipCount(std::uint8_t z) {
  if (z < 158) return 25;
  if (z < 250) return 24 - (z - 158) / 4;
  return 1;
}

int RunLength(std::uint8_t low) { return (257 - low) / 2; }

void DecodeItemStream(ByteReader& in, Canvas& canvas, const GridProgress& progress) {
  ItemDecoder items(in, canvas);
  ProgressBatch batch(progress);
  const int last = canvas.Side - 1;
  while (!in.AtEnd() && !(canvas.Row >= last && canvas.Column >= last)) {
    items.Decode(in.U8());
    batch.Step();
  }
  items.Finish();
  batch.Report();
}

void DecodeRunWords(ByteReader& in, Canvas& canvas, const GridProgress& progress) {
  ProgressBatch batch(progress);
  do {
    const std::uint16_t word = in.U16();
    PlaceRun(canvas, CheckedColour(word >> 8), RunLength(static_cast<std::uint8_t>(word & 0xFF)));
    batch.Step();
  } while (!in.AtEnd() && CanvasIncomplete(canvas));
  batch.Report();
  RequireCompleteCanvas(canvas);
}

void DecodeCountedRunWords(ByteReader& in, Canvas& canvas, const GridProgress& progress) {
  ProgressBatch batch(progress);
  int counter = 0;  // how many of the next values are read as a word or a byte
  do {
    std::uint16_t word;
    if (counter == 1) {
      counter = 0;
      const std::uint8_t b = in.U8();
      word = b != 0 ? static_cast<std::uint16_t>(CheckedColour(b) << 8) : in.U16();
    } else {
      word = in.U16();
      if (counter >= 2) counter -= 2;
    }
    const int high = word >> 8;
    const auto low = static_cast<std::uint8_t>(word & 0xFF);
    if (high == 0) {
      PlaceRun(canvas, 0, RunLength(low));
    } else {
      const int colour = CheckedColour(high);
      if (counter == 0) counter = low;
      PlaceRun(canvas, colour, 1);
    }
    batch.Step();
  } while (!in.AtEnd() && CanvasIncomplete(canvas));
  batch.Report();
  RequireCompleteCanvas(canvas);
}

}  // namespace ilsoft
