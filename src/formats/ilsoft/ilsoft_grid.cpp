#include "formats/ilsoft/ilsoft_grid.h"

#include <algorithm>

#include "base/field_error.h"
#include "formats/ilsoft/ilsoft_cell_codes.h"

namespace ilsoft {

namespace {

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

std::uint8_t QuarterColour(QuarterSource source, std::uint8_t keep, const ItemCell& cell) {
  switch (source) {
    case QuarterSource::kA:
      return cell.A;
    case QuarterSource::kB:
      return cell.B;
    case QuarterSource::kKeep:
      break;
  }
  return keep;
}

// The rule of the last code looked up: neighbouring cells mostly share one.
class CellCodeCache {
 public:
  const CellCodeRule* Find(std::uint16_t code) {
    if (!valid_ || code != code_) {
      rule_ = FindCellCode(code);
      code_ = code;
      valid_ = true;
    }
    return rule_;
  }

 private:
  const CellCodeRule* rule_ = nullptr;
  std::uint16_t code_ = 0;
  bool valid_ = false;
};

void PlaceWithRule(Canvas& canvas, const ItemCell& cell, const CellCodeRule* rule) {
  if (!canvas.CursorInside()) return;
  if (rule == nullptr) {
    if (canvas.Census != nullptr) canvas.Census->UnlistedCodes.insert(cell.Code());
  } else {
    const CellForm& form = cell.A != 0 ? rule->Form : rule->FormWhenAIsZero;
    StitchCell& target = canvas.Grid.At(canvas.Column + 1, canvas.Row + 1);
    target.TopLeft = QuarterColour(form.Quarters[0], target.TopLeft, cell);
    target.TopRight = QuarterColour(form.Quarters[1], target.TopRight, cell);
    target.BottomLeft = QuarterColour(form.Quarters[2], target.BottomLeft, cell);
    target.BottomRight = QuarterColour(form.Quarters[3], target.BottomRight, cell);
    if (form.Uses & kUsesA) canvas.ColourUsed[cell.A] = 1;
    if (form.Uses & kUsesB) canvas.ColourUsed[cell.B] = 1;
  }
  canvas.Extents.GrowColumn(static_cast<float>(canvas.Column));
  canvas.Extents.GrowRow(static_cast<float>(canvas.Row));
  ++canvas.Column;
}

// Decodes the item that starts with the byte z.
class ItemDecoder {
 public:
  ItemDecoder(ByteReader& in, Canvas& canvas) : in_(in), canvas_(canvas) {}

  void Decode(std::uint8_t z) {
    if (z == kFillerByte) {
      in_.U8();
      return;
    }
    if (z >= kFirstSkipByte) {
      canvas_.CarryOver();
      canvas_.Column += SkipCount(z);
      in_.U8();
      return;
    }
    const int cells = z / 4 + 1;
    switch (kItemKinds[z]) {
      case ItemKind::kItem0:
        Start();
        cell_.A = in_.U8();
        cell_.FirstCodeByte = in_.U8();
        cell_.B = in_.U8();
        cell_.SecondCodeByte = 0;
        Place();
        break;
      case ItemKind::kItem1:
        Start();
        cell_.A = in_.U8();
        cell_.FirstCodeByte = in_.U8();
        if (NextByteIs(kSecondByteMark)) {
          in_.U8();
          cell_.B = cell_.FirstCodeByte;
          cell_.FirstCodeByte = kSecondByteMark;
          cell_.SecondCodeByte = in_.U8();
        } else {
          // The byte belongs to the next item.
          cell_.B = 0;
          cell_.SecondCodeByte = 0;
        }
        Place();
        break;
      case ItemKind::kCodesOnly:
        for (int i = 0; i < cells; ++i) {
          Start();
          cell_.A = in_.U8();
          cell_.FirstCodeByte = in_.U8();
          cell_.SecondCodeByte = in_.U8();
          Place();
        }
        break;
      case ItemKind::kPair:
        cell_.SecondCodeByte = 0;
        for (int i = 0; i < cells; ++i) {
          Start();
          cell_.A = in_.U8();
          cell_.B = in_.U8();
          if (i < cells - 1) cell_.FirstCodeByte = in_.U8();
          Place();
        }
        break;
      case ItemKind::kMiddleCodes:
        for (int i = 0; i < cells; ++i) {
          Start();
          ReadColoursAndFirstCode();
          cell_.SecondCodeByte = i == 0 || i == cells - 1 ? 0 : in_.U8();
          Place();
        }
        break;
      case ItemKind::kFullCells:
        for (int i = 0; i < cells; ++i) {
          Start();
          ReadColoursAndFirstCode();
          cell_.SecondCodeByte = in_.U8();
          Place();
        }
        break;
      case ItemKind::kLaterCodes:
        for (int i = 0; i < cells; ++i) {
          Start();
          ReadColoursAndFirstCode();
          cell_.SecondCodeByte = i == 0 ? 0 : in_.U8();
          Place();
        }
        break;
      case ItemKind::kSpacedCodes:
        for (int i = 0; i < cells; ++i) {
          Start();
          cell_.A = in_.U8();
          cell_.FirstCodeByte = in_.U8();
          cell_.SecondCodeByte = in_.U8();
          Place();
          if (i < cells - 1) in_.U8();
        }
        break;
      case ItemKind::kOther:
        if (canvas_.Census != nullptr) canvas_.Census->OtherItems.insert(z);
        in_.Skip(z + 1);
        canvas_.Column += cells;
        canvas_.CarryOver();
        break;
    }
  }

 private:
  void Start() { canvas_.CarryOver(); }
  void ReadColoursAndFirstCode() {
    cell_.A = in_.U8();
    cell_.B = in_.U8();
    cell_.FirstCodeByte = in_.U8();
  }
  void Place() { PlaceWithRule(canvas_, cell_, codes_.Find(cell_.Code())); }
  bool NextByteIs(std::uint8_t value) const {
    const std::string_view rest = in_.Rest();
    return !rest.empty() && static_cast<std::uint8_t>(rest.front()) == value;
  }

  ByteReader& in_;
  Canvas& canvas_;
  ItemCell cell_;
  CellCodeCache codes_;
};

// Reports progress in batches.
class ProgressBatch {
 public:
  explicit ProgressBatch(const GridProgress& progress) : progress_(progress) {}
  ~ProgressBatch() {
    if (pending_ > 0 && progress_) progress_(pending_);
  }
  ProgressBatch(const ProgressBatch&) = delete;
  ProgressBatch& operator=(const ProgressBatch&) = delete;
  void Step() {
    if (++pending_ == kProgressBatch) {
      if (progress_) progress_(pending_);
      pending_ = 0;
    }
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

void PlaceCanvasCell(Canvas& canvas, const ItemCell& cell) { PlaceWithRule(canvas, cell, FindCellCode(cell.Code())); }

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
}

void DecodeRunWords(ByteReader& in, Canvas& canvas, const GridProgress& progress) {
  ProgressBatch batch(progress);
  do {
    const std::uint16_t word = in.U16();
    PlaceRun(canvas, CheckedColour(word >> 8), RunLength(static_cast<std::uint8_t>(word & 0xFF)));
    batch.Step();
  } while (!in.AtEnd() && CanvasIncomplete(canvas));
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
  RequireCompleteCanvas(canvas);
}

}  // namespace ilsoft
