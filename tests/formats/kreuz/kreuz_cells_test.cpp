// The cell routine both Kreuz layouts share and the stream positions of
// versions 2.0 and 2.1.
#include "formats/kreuz/kreuz_cells.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Quarters = std::array<std::uint8_t, 4>;

TEST(KreuzStreamPosition, SkipsTakeWPlusOneCellsPerRowEnd) {
  struct Case {
    KreuzStreamPosition from;
    int cells;
    KreuzStreamPosition to;
  };
  // Rows of W = 10 are 11 cells long; the extra column is x = 10.
  const Case cases[] = {
      {{5, 0}, 5, {10, 0}},  // into the extra column, no row end crossed
      {{5, 0}, 6, {0, 1}},   // one row end
      {{5, 0}, 20, {3, 2}},  // two row ends: 11 cells each
      {{0, 0}, 38, {5, 3}},
      {{0, 4}, 11, {0, 5}},
      {{12, 0}, 1, {2, 1}},  // a 2.1 run may leave X past the row
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AfterKreuzSkip(c.from, c.cells, 10), c.to) << c.from.X << "+" << c.cells;
  }
}

TEST(KreuzStreamPosition, Version20RunsWrapAndVersion21RunsDoNot) {
  KreuzStreamPosition v20;
  KreuzStreamPosition v21;
  for (int k = 0; k < 11; ++k) {
    v20 = AfterKreuzCell(v20, 10, true);
    v21 = AfterKreuzCell(v21, 10, false);
  }
  EXPECT_EQ(v20, (KreuzStreamPosition{0, 1}));
  EXPECT_EQ(v21, (KreuzStreamPosition{11, 0}));
}

TEST(KreuzStreamPosition, AWholeRunIsItsCellsOneByOne) {
  for (bool wraps : {true, false}) {
    for (int width : {1, 3, 10}) {
      for (int start = 0; start <= width; ++start) {
        for (int cells : {0, 1, 2, width, width + 1, 3 * width + 2, 40}) {
          KreuzStreamPosition stepped{start, 2};
          for (int k = 0; k < cells; ++k) stepped = AfterKreuzCell(stepped, width, wraps);
          EXPECT_EQ(AfterKreuzRun({start, 2}, cells, width, wraps), stepped)
              << "wraps " << wraps << " width " << width << " from " << start << " cells " << cells;
        }
      }
    }
  }
}

TEST(KreuzRecord, FlagBitsChooseQuartersAndLines) {
  struct Case {
    std::uint16_t flags;
    Quarters quarters;
    Quarters lines;
  };
  const Quarters c = {3, 3, 4, 3};
  const Quarters l = {5, 6, 7, 8};
  const Case cases[] = {
      {0x001E, {4, 4, 5, 4}, {0, 0, 0, 0}},  // bits 1..4: every quarter from its own colour
      {0x0003, {4, 0, 0, 0}, {0, 0, 0, 0}},  // bit 0 is not read
      {0x0010, {0, 0, 0, 4}, {0, 0, 0, 0}},
      {0x003E, {4, 0, 4, 0}, {0, 0, 0, 0}},  // partial 62: each test on its own
      {0x0026, {4, 0, 0, 0}, {0, 0, 0, 0}},  // partial 38: c0 = c1
      {0x002A, {0, 0, 0, 0}, {0, 0, 0, 0}},  // partial 42: c0 differs from c2
      {0x0034, {0, 0, 4, 0}, {0, 0, 0, 0}},  // partial 52: c1 = c3
      {0x0038, {0, 0, 0, 0}, {0, 0, 0, 0}},  // partial 56: c2 differs from c3
      {0x0021, {0, 0, 0, 0}, {0, 0, 0, 0}},  // another partial number sets nothing
      {0x0040, {0, 0, 0, 0}, {7, 0, 0, 0}},  // top edge from l1
      {0x0080, {0, 0, 0, 0}, {0, 6, 0, 0}},  // left edge from l0
      {0x0100, {0, 0, 0, 0}, {0, 0, 8, 0}},
      {0x0200, {0, 0, 0, 0}, {0, 0, 0, 9}},
      {0xFC00, {0, 0, 0, 0}, {0, 0, 0, 0}},  // bits 10..15 are not used
  };
  for (const Case& k : cases) {
    const KreuzCellParts parts = DecodeKreuzRecord(k.flags, c, l);
    EXPECT_EQ(parts.Quarters, k.quarters) << std::hex << k.flags;
    EXPECT_EQ(parts.Lines, k.lines) << std::hex << k.flags;
  }
  // In partial mode 42 and 56 set their quarter when the colours agree.
  EXPECT_EQ(DecodeKreuzRecord(0x002A, {2, 9, 2, 9}, l).Quarters, (Quarters{0, 3, 0, 0}));
  EXPECT_EQ(DecodeKreuzRecord(0x0038, {9, 9, 2, 2}, l).Quarters, (Quarters{0, 0, 0, 3}));
}

TEST(KreuzRecord, AColour255FailsOnlyWhereTheFlagsUseIt) {
  EXPECT_THROW(DecodeKreuzRecord(0x0002, {255, 0, 0, 0}, {}), std::out_of_range);
  EXPECT_THROW(DecodeKreuzRecord(0x0040, {}, {0, 255, 0, 0}), std::out_of_range);
  EXPECT_NO_THROW(DecodeKreuzRecord(0x0004, {255, 0, 0, 0}, {255, 255, 255, 255}));
}

TEST(KreuzRecord, Version22TakesItsBytesAsTheyAre) {
  const unsigned char record[9] = {1, 2, 255, 0, 0, 7, 0, 9, 0xEE};
  const KreuzCellParts parts = DecodeKreuzRecord22(record);
  EXPECT_EQ(parts.Quarters, (Quarters{1, 2, 255, 0}));
  EXPECT_EQ(parts.Lines, (Quarters{0, 7, 0, 9}));
}

TEST(KreuzCellLines, EdgesAndDiagonalsFromTheCellCorner) {
  PatternModel pattern;
  KreuzCellParts parts;
  parts.Lines = {1, 3, 4, 5};
  AddKreuzCellLines(pattern, parts, 6, 10);
  ASSERT_EQ(pattern.BackStitchCount(), 4);
  const BackStitch expected[] = {
      {6, 8, 10, 10, 1, 0},   // top edge
      {6, 6, 10, 12, 3, 0},   // left edge
      {6, 8, 10, 12, 4, 0},   // top-left to bottom-right
      {8, 6, 10, 12, 5, 0},   // top-right to bottom-left
  };
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pattern.BackStitches[i + 1], expected[i]) << i;
  EXPECT_EQ(pattern.Palette[3].UsageFlags, kUsedByBackStitches);
  AddKreuzCellLines(pattern, KreuzCellParts{}, 0, 0);
  EXPECT_EQ(pattern.BackStitchCount(), 4);
}

TEST(KreuzQuarterUsage, MarksEachColourSeenButTheEmptyQuarter) {
  PatternModel pattern;
  KreuzQuarterUsage usage;
  usage.Mark({0, 2, 0, 255});
  usage.Mark({2, 2, 2, 2});
  usage.ApplyTo(pattern);
  EXPECT_EQ(pattern.Palette[0].UsageFlags, 0);
  EXPECT_EQ(pattern.Palette[2].UsageFlags, kUsedByCells);
  EXPECT_EQ(pattern.Palette[255].UsageFlags, kUsedByCells);
  EXPECT_EQ(pattern.Palette[1].UsageFlags, 0);
}

}  // namespace
