// The three grid encodings and the cell-code table, decoded straight into a
// canvas.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "base/field_error.h"
#include "formats/ilsoft/ilsoft_cell_codes.h"
#include "formats/ilsoft/ilsoft_grid.h"
#include "kit/ilsoft_file.h"

namespace {

using namespace ilsoft;

StitchCell Full(std::uint8_t colour) { return {colour, colour, colour, colour, 0}; }

// The cell at canvas position (column, row), from 0.
const StitchCell& At(const Canvas& canvas, int column, int row) { return canvas.Grid(column + 1, row + 1); }

// Decodes an item stream that ends with the given bytes; returns the bytes
// the decoder left unread.
struct Decoded {
  std::int64_t Unread = 0;
  int Items = 0;
};

Decoded DecodeItems(Canvas& canvas, const std::string& bytes) {
  ByteReader in(bytes);
  Decoded d;
  DecodeItemStream(in, canvas, [&d](int items) { d.Items += items; });
  d.Unread = in.Remaining();
  return d;
}

std::string Bytes(std::initializer_list<std::uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(ILSoftItemStream, ItemOneLeavesAThirdByteOtherThan255ToTheNextItem) {
  Canvas canvas(1000);
  // Item 0: A 5, code byte 0, B 7 (code 0 is not in the table). Item 2
  // keeps B 7, so A 0 with code 1 fills the cell with B. Item 1: A 9, code
  // byte 1, and a third byte 3 that is no 255 but the next item: one full
  // cell of colour 4 with code 1.
  const std::string stream = Bytes({0, 5, 0, 7, 2, 0, 0, 1, 1, 9, 1, 3, 4, 0, 0, 1});
  const Decoded d = DecodeItems(canvas, stream);
  EXPECT_EQ(d.Unread, 0);
  EXPECT_EQ(d.Items, 4);
  EXPECT_TRUE(At(canvas, 0, 0).IsEmpty());
  EXPECT_EQ(At(canvas, 1, 0), Full(7));
  EXPECT_EQ(At(canvas, 2, 0), Full(9));  // code 256: byte 1, second byte 0
  EXPECT_EQ(At(canvas, 3, 0), Full(4));
  EXPECT_EQ(canvas.Column, 4);
  // The empty cell of code 0 widens the extents all the same.
  EXPECT_EQ(canvas.Extents.MinColumn, 0);
  EXPECT_EQ(canvas.Extents.MaxColumn, 3);
  EXPECT_EQ(canvas.ColourUsed[5], 0);
  EXPECT_EQ(canvas.ColourUsed[9], 1);
  EXPECT_EQ(canvas.ColourUsed[7], 1);
}

TEST(ILSoftItemStream, ItemOneWith255TakesTheCodeByteAsSecondColour) {
  Canvas canvas(1000);
  // A 5, "code" byte 6, 255: B 6, first code byte 255, second code byte 0:
  // code 65280 puts A in three quarters and B bottom-left.
  DecodeItems(canvas, Bytes({1, 5, 6, 255, 0}));
  EXPECT_EQ(At(canvas, 0, 0), (StitchCell{5, 5, 6, 5, 0}));
  EXPECT_EQ(canvas.ColourUsed[5], 1);
  EXPECT_EQ(canvas.ColourUsed[6], 1);
}

TEST(ILSoftItemStream, Code4352WithoutFirstColourFillsTheCellWithTheSecond) {
  Canvas canvas(1000);
  DecodeItems(canvas, Bytes({3, 0, 9, 0x11, 0x00}));
  EXPECT_EQ(At(canvas, 0, 0), Full(9));
  EXPECT_EQ(canvas.ColourUsed[9], 1);
  EXPECT_EQ(canvas.ColourUsed[0], 0);
}

TEST(ILSoftItemStream, AnUnlistedCodeWritesNothingButWidensAndAdvances) {
  Canvas canvas(1000);
  canvas.Column = 7;
  canvas.Row = 3;
  DecodeItems(canvas, Bytes({3, 4, 5, 0x12, 0x34}));
  EXPECT_TRUE(At(canvas, 7, 3).IsEmpty());
  EXPECT_EQ(canvas.Column, 8);
  EXPECT_EQ(canvas.Extents.MinColumn, 7);
  EXPECT_EQ(canvas.Extents.MaxRow, 3);
  EXPECT_EQ(canvas.ColourUsed[4] + canvas.ColourUsed[5], 0);
}

TEST(ILSoftItemStream, SkipBytesMoveTheCursorAndConsumeOneMoreByte) {
  struct Case {
    std::uint8_t Z;
    int Columns;
  };
  for (const Case c : std::vector<Case>{{128, 25}, {157, 25}, {158, 24}, {161, 24}, {162, 23}, {198, 14},
                                        {200, 14}, {201, 14}, {246, 2}, {249, 2}, {250, 1}, {254, 1}}) {
    EXPECT_EQ(SkipCount(c.Z), c.Columns) << int(c.Z);
    Canvas canvas(1000);
    const Decoded d = DecodeItems(canvas, Bytes({c.Z, 3, 3, 6, 0, 0, 1}));
    EXPECT_EQ(d.Unread, 0) << int(c.Z);
    EXPECT_EQ(At(canvas, c.Columns, 0), Full(6)) << int(c.Z);
    EXPECT_EQ(canvas.Extents.MinColumn, c.Columns) << int(c.Z);
  }
}

TEST(ILSoftItemStream, ASkipCarriesAPendingOverflowFirst) {
  Canvas canvas(1000);
  canvas.Column = 990;
  // 25 columns: 1015, pending; the next skip carries it to row 1, column
  // 15, and moves on to 40.
  DecodeItems(canvas, Bytes({128, 0, 128, 0}));
  EXPECT_EQ(canvas.Row, 1);
  EXPECT_EQ(canvas.Column, 40);
}

TEST(ILSoftItemStream, Byte255IgnoresTheNextByte) {
  Canvas canvas(1000);
  const Decoded d = DecodeItems(canvas, Bytes({255, 3, 3, 2, 0, 0, 1}));
  EXPECT_EQ(d.Unread, 0);
  EXPECT_EQ(At(canvas, 0, 0), Full(2));
}

TEST(ILSoftItemStream, OtherItemValuesAreSkippedAndMoveTheCursor) {
  for (std::uint8_t z : {8, 12, 13, 100, 127}) {
    Canvas canvas(1000);
    canvas.Column = 998;
    std::string stream(1, static_cast<char>(z));
    stream += std::string(z + 1, '\x03');  // bytes that would be items
    stream += Bytes({3, 8, 0, 0, 1});
    const Decoded d = DecodeItems(canvas, stream);
    EXPECT_EQ(d.Unread, 0) << int(z);
    const int column = 998 + z / 4 + 1 - 1000;  // carried over at once
    EXPECT_EQ(At(canvas, column, 1), Full(8)) << int(z);
    EXPECT_TRUE(At(canvas, 998, 0).IsEmpty()) << int(z);
  }
}

// Each layout of cell bytes, with the code and colours every cell ends up
// with.
TEST(ILSoftItemStream, EveryItemLayoutReadsItsCellBytes) {
  struct Case {
    std::string Name;
    std::string Stream;
    std::vector<StitchCell> Cells;
  };
  const StitchCell empty{};
  const std::vector<Case> cases = {
      // A, code 1, code 2; B is kept from before (0 here, so code 2 on A 0
      // writes nothing visible).
      {"item 2", Bytes({2, 4, 0, 1}), {Full(4)}},
      {"item 5", Bytes({5, 4, 0, 1, 5, 0x01, 0x00}), {Full(4), Full(5)}},
      // Two cells of A, B, code byte; the last reuses the code byte.
      {"item 4", Bytes({4, 6, 0, 0x12, 7, 0}), {{0, 0, 0, 6, 0}, {0, 0, 0, 7, 0}}},
      // First and last cell without a second code byte.
      {"item 9", Bytes({9, 1, 0, 0x01, 2, 0, 0x00, 0x01, 3, 0, 0x01}), {Full(1), Full(2), Full(3)}},
      {"item 3", Bytes({3, 1, 2, 0x12, 0x04}), {{1, 1, 1, 2, 0}}},
      {"item 7", Bytes({7, 1, 0, 0, 1, 2, 0, 0, 1}), {Full(1), Full(2)}},
      // Second code byte from the second cell on.
      {"item 14", Bytes({14, 1, 0, 0x01, 2, 0, 0x00, 0x01, 3, 0, 0x00, 0x01, 4, 0, 0x00, 0x01}),
       {Full(1), Full(2), Full(3), Full(4)}},
      // A, code bytes, one byte between cells.
      {"item 6", Bytes({6, 1, 0, 1, 99, 2, 0, 1}), {Full(1), Full(2)}},
      {"item 0 code 0", Bytes({0, 5, 0, 7}), {empty}},
  };
  for (const Case& c : cases) {
    Canvas canvas(1000);
    const Decoded d = DecodeItems(canvas, c.Stream);
    EXPECT_EQ(d.Unread, 0) << c.Name;
    for (std::size_t i = 0; i < c.Cells.size(); ++i)
      EXPECT_EQ(At(canvas, static_cast<int>(i), 0), c.Cells[i]) << c.Name << " cell " << i;
    EXPECT_EQ(canvas.Column, static_cast<int>(c.Cells.size())) << c.Name;
  }
}

TEST(ILSoftItemStream, LongItemsCarryOverBeforeEachCell) {
  Canvas canvas(1000);
  canvas.Column = 999;
  // Item 99: 25 cells of A, B and both code bytes.
  std::string stream(1, static_cast<char>(99));
  for (int i = 0; i < 25; ++i) stream += Bytes({static_cast<std::uint8_t>(i + 1), 0, 0, 1});
  DecodeItems(canvas, stream);
  EXPECT_EQ(At(canvas, 999, 0), Full(1));
  EXPECT_EQ(At(canvas, 0, 1), Full(2));
  EXPECT_EQ(At(canvas, 23, 1), Full(25));
  EXPECT_EQ(canvas.Row, 1);
  EXPECT_EQ(canvas.Column, 24);
}

TEST(ILSoftItemStream, TheStreamStopsAtTheLastRowAndColumn) {
  // Cells just before the stop are placed; what follows the stop is left
  // for the colour records.
  const std::string stream = ILSoftItemStream().MoveTo(998, 999).Cell(3, 0, 1).Bytes();
  Canvas canvas(1000);
  const Decoded d = DecodeItems(canvas, stream + Bytes({3, 4, 0, 0, 1}));
  EXPECT_EQ(d.Unread, 5);
  EXPECT_EQ(canvas.Row, 999);
  EXPECT_EQ(canvas.Column, 999);
  EXPECT_EQ(At(canvas, 998, 999), Full(3));
  EXPECT_TRUE(At(canvas, 999, 999).IsEmpty());
}

TEST(ILSoftItemStream, CellsOutsideTheCanvasAreNotPlaced) {
  Canvas canvas(1000);
  canvas.Row = 1000;
  canvas.Column = 0;
  DecodeItems(canvas, Bytes({3, 4, 0, 0, 1}));
  EXPECT_EQ(canvas.Column, 0);  // not even the column advances
  EXPECT_EQ(canvas.ColourUsed[4], 0);
  EXPECT_EQ(canvas.Extents.MaxRow, 0);
}

TEST(ILSoftItemStream, AShortItemFails) {
  for (const std::string& stream : {Bytes({3, 1, 2}), Bytes({128}), Bytes({8, 0, 0}), Bytes({255})}) {
    Canvas canvas(1000);
    EXPECT_THROW(DecodeItems(canvas, stream), FieldError);
  }
}

// The table as the format defines it: quarters top-left, top-right,
// bottom-left, bottom-right from A, B or kept (.), for A not 0 and A = 0,
// and the colours used.
struct CodeCase {
  std::uint16_t Code;
  const char* Quarters;
  const char* QuartersWhenAIsZero;
  const char* Uses;
};
const CodeCase kExpectedCodes[] = {
    {1, "AAAA", "BBBB", "A/B"},     {17, "AAAA", "BBBB", "A/B"},    {256, "AAAA", "BBBB", "A/B"},
    {4352, "AAAA", "BBBB", "A/B"},  {2, "..A.", ".B..", "A/B"},     {3, ".AA.", "B..B", "A/B"},
    {4, "AA.A", "AA.A", "A"},       {18, "...A", "...A", "A"},      {20, ".AAA", ".AAA", "A"},
    {36, "A.A.", "A.A.", "A"},      {52, "..AA", "..AA", "A"},      {512, "..A.", "..A.", "A"},
    {516, "BABB", "BABB", "AB"},    {1026, "BABB", "BABB", "AB"},   {768, ".AA.", ".AA.", "A"},
    {1024, "A.AA", "A.AA", "A"},    {4098, "B...", "B...", "B"},    {4100, "AAA.", "AAA.", "A"},
    {4608, "...A", "...A", "A"},    {4610, "A..B", "A..B", "AB"},   {4612, "AAAB", "AAAB", "AB"},
    {5120, ".AAA", ".AAA", "A"},    {5122, "BAAA", "BAAA", "AB"},   {5124, "BAAA", "BAAA", "AB"},
    {8196, ".B.B", ".B.B", "B"},    {9216, "A.A.", "A.A.", "A"},    {12292, "BB..", "BB..", "B"},
    {13312, "..AA", "..AA", "A"},   {13316, "BBAA", "BBAA", "AB"},  {64768, "ABAA", "ABAA", "AB"},
    {65284, "ABAA", "ABAA", "AB"},  {65280, "AABA", "AABA", "AB"},  {65282, ".AB.", ".AB.", "AB"},
    {65283, "BAAB", "BAAB", "AB"},
};

StitchCell Expected(const char* quarters, std::uint8_t a, std::uint8_t b, std::uint8_t kept) {
  std::uint8_t q[4];
  for (int i = 0; i < 4; ++i) q[i] = quarters[i] == 'A' ? a : quarters[i] == 'B' ? b : kept;
  return {q[0], q[1], q[2], q[3], 0};
}

TEST(ILSoftCellCodes, TheTableHoldsEveryCodeOfTheFormat) {
  EXPECT_EQ(kCellCodes.size(), std::size(kExpectedCodes));
  for (const CodeCase& c : kExpectedCodes) {
    for (const std::uint8_t a : {std::uint8_t{3}, std::uint8_t{0}}) {
      Canvas canvas(1000);
      canvas.Grid.At(1, 1) = Full(7);
      ItemCell cell;
      cell.A = a;
      cell.B = 4;
      cell.FirstCodeByte = static_cast<std::uint8_t>(c.Code >> 8);
      cell.SecondCodeByte = static_cast<std::uint8_t>(c.Code & 0xFF);
      PlaceCanvasCell(canvas, cell);
      EXPECT_EQ(At(canvas, 0, 0), Expected(a != 0 ? c.Quarters : c.QuartersWhenAIsZero, a, 4, 7))
          << c.Code << " A " << int(a);
      const std::string uses = c.Uses;
      const bool uses_a = a != 0 ? uses.find('A') != std::string::npos : uses == "A" || uses == "AB";
      const bool uses_b = a != 0 ? uses == "AB" || uses == "B" : uses != "A";
      EXPECT_EQ(canvas.ColourUsed[a] != 0, uses_a) << c.Code << " A " << int(a);
      EXPECT_EQ(canvas.ColourUsed[4] != 0, uses_b) << c.Code << " A " << int(a);
      EXPECT_EQ(canvas.Column, 1);
    }
  }
}

TEST(ILSoftCellCodes, CodesOutsideTheTableFindNoRule) {
  for (std::uint16_t code : {0, 5, 16, 255, 257, 4353, 65285, 65535}) EXPECT_EQ(FindCellCode(code), nullptr) << code;
  EXPECT_NE(FindCellCode(65284), nullptr);
}

// Sub-format 3: run words.

Canvas DecodeRuns(const std::string& bytes, int side = 500, std::int64_t* unread = nullptr) {
  Canvas canvas(side);
  ByteReader in(bytes);
  if (side == 500) {
    DecodeRunWords(in, canvas, {});
  } else {
    DecodeCountedRunWords(in, canvas, {});
  }
  if (unread != nullptr) *unread = in.Remaining();
  return canvas;
}

TEST(ILSoftRunWords, RunLengthsOfTheLowByte) {
  EXPECT_EQ(RunLength(0), 128);
  EXPECT_EQ(RunLength(1), 128);
  EXPECT_EQ(RunLength(2), 127);
  EXPECT_EQ(RunLength(3), 127);
  EXPECT_EQ(RunLength(254), 1);
  EXPECT_EQ(RunLength(255), 1);
}

TEST(ILSoftRunWords, WordZeroIs128EmptyCells) {
  ILSoftRunWords runs(500);
  runs.Word(0x0000, 128).Run(2, 1).Finish();
  std::int64_t unread = -1;
  const Canvas canvas = DecodeRuns(runs.Bytes() + "tail", 500, &unread);
  EXPECT_EQ(unread, 4);
  EXPECT_TRUE(At(canvas, 127, 0).IsEmpty());
  EXPECT_EQ(At(canvas, 128, 0), Full(2));
  EXPECT_EQ(canvas.Extents.MinColumn, 128);
  EXPECT_EQ(canvas.Extents.MaxColumn, 128);
  EXPECT_EQ(canvas.ColourUsed[2], 1);
}

TEST(ILSoftRunWords, AWholeCanvasIsAcceptedAndOneCellShortOrOverIsNot) {
  ILSoftRunWords exact(500);
  exact.Run(3, 500 * 500);
  const Canvas canvas = DecodeRuns(exact.Bytes());
  EXPECT_EQ(canvas.Row, 499);
  EXPECT_EQ(canvas.Column, 500);
  EXPECT_EQ(At(canvas, 499, 499), Full(3));
  EXPECT_EQ(canvas.Extents.MaxColumn, 499);
  EXPECT_EQ(canvas.Extents.MaxRow, 499);

  ILSoftRunWords short_one(500);
  short_one.Run(3, 500 * 500 - 1);
  EXPECT_THROW(DecodeRuns(short_one.Bytes()), FieldError);

  // One over: the last word runs a cell into the row after the canvas.
  ILSoftRunWords over(500);
  over.Run(3, 500 * 500 - 2).Word(static_cast<std::uint16_t>(3 << 8 | ILSoftRunWords::RunByte(3)), 3);
  EXPECT_THROW(DecodeRuns(over.Bytes() + std::string(100, '\0')), FieldError);
}

TEST(ILSoftRunWords, AColourOf128OrMoreFails) {
  ILSoftRunWords runs(500);
  runs.Word(0x80FF, 1).Finish();
  EXPECT_THROW(DecodeRuns(runs.Bytes()), FieldError);
  ILSoftRunWords highest(500);
  highest.Run(127, 1).Finish();
  EXPECT_EQ(At(DecodeRuns(highest.Bytes()), 0, 0), Full(127));
}

TEST(ILSoftRunWords, ARunCompletesTheLastRow) {
  // A run that ends with one cell of the last row left, then the run of that
  // one cell.
  ILSoftRunWords runs(500);
  runs.Run(0, 499 * 500 + 370).Run(5, 129).Run(6, 1);
  const Canvas canvas = DecodeRuns(runs.Bytes());
  EXPECT_EQ(At(canvas, 498, 499), Full(5));
  EXPECT_EQ(At(canvas, 499, 499), Full(6));
  EXPECT_EQ(canvas.Extents.MinColumn, 370);
}

TEST(ILSoftRunWords, RunsCarryOverIntoTheNextRow) {
  ILSoftRunWords runs(500);
  runs.Run(0, 450).Run(4, 100).Finish();
  const Canvas canvas = DecodeRuns(runs.Bytes());
  EXPECT_EQ(At(canvas, 499, 0), Full(4));
  EXPECT_EQ(At(canvas, 49, 1), Full(4));
  EXPECT_TRUE(At(canvas, 50, 1).IsEmpty());
  EXPECT_EQ(canvas.Extents.MinColumn, 0);
  EXPECT_EQ(canvas.Extents.MaxColumn, 499);
  EXPECT_EQ(canvas.Extents.MinRow, 0);
  EXPECT_EQ(canvas.Extents.MaxRow, 1);
}

// Sub-format 4: runs with a colour-byte counter.

TEST(ILSoftCountedRunWords, LowByteThreeReadsAWordThenAByte) {
  ILSoftRunWords runs(300);
  // Colour 2 with low byte 3: the next value is a word (counter 3 - 2 = 1),
  // the one after it a single byte b = 5, read as the word 5 x 256.
  runs.Word(0x0203, 1).Word(0x0700, 1).Byte(5, 1).Run(0, 300 * 300 - 3);
  std::int64_t unread = -1;
  const Canvas canvas = DecodeRuns(runs.Bytes() + "x", 300, &unread);
  EXPECT_EQ(unread, 1);
  EXPECT_EQ(At(canvas, 0, 0), Full(2));
  EXPECT_EQ(At(canvas, 1, 0), Full(7));
  EXPECT_EQ(At(canvas, 2, 0), Full(5));
  EXPECT_TRUE(At(canvas, 3, 0).IsEmpty());
}

TEST(ILSoftCountedRunWords, AZeroByteIsFollowedByTheWordReadInstead) {
  ILSoftRunWords runs(300);
  runs.Word(0x0201, 1).Byte(0, 0).Word(0x0600, 1).Run(0, 300 * 300 - 2);
  const Canvas canvas = DecodeRuns(runs.Bytes(), 300);
  EXPECT_EQ(At(canvas, 0, 0), Full(2));
  EXPECT_EQ(At(canvas, 1, 0), Full(6));
}

TEST(ILSoftCountedRunWords, AByteOf128OrMoreFails) {
  ILSoftRunWords runs(300);
  runs.Word(0x0201, 1).Byte(128, 1).Finish();
  EXPECT_THROW(DecodeRuns(runs.Bytes(), 300), FieldError);
  ILSoftRunWords word(300);
  word.Word(0x8000, 1).Finish();
  EXPECT_THROW(DecodeRuns(word.Bytes(), 300), FieldError);
}

TEST(ILSoftCountedRunWords, AWholeCanvasIsAcceptedAndOneCellShortIsNot) {
  ILSoftRunWords exact(300);
  exact.Run(0, 300 * 300 - 1).Run(9, 1);
  const Canvas canvas = DecodeRuns(exact.Bytes(), 300);
  EXPECT_EQ(canvas.Row, 299);
  EXPECT_EQ(canvas.Column, 300);
  EXPECT_EQ(At(canvas, 299, 299), Full(9));

  ILSoftRunWords short_one(300);
  short_one.Run(0, 300 * 300 - 1);
  EXPECT_THROW(DecodeRuns(short_one.Bytes(), 300), FieldError);
}

TEST(ILSoftGridProgress, ReportsEveryItemInBatches) {
  Canvas canvas(1000);
  const std::string stream = ILSoftItemStream().Finish().Bytes();
  const Decoded d = DecodeItems(canvas, stream);
  EXPECT_EQ(d.Items, static_cast<int>(stream.size() / 2));
}

}  // namespace
