// Kreuz versions 2.0 and 2.1: the header fields, the colours and the
// run-length cell stream.
#include <gtest/gtest.h>

#include "kreuz_file_builder.h"
#include "kreuz_test_support.h"

namespace {

using krz::FullCells;
using krz::Record;
using krz::Skip;

krz::StreamHead Head(int width = 10, int height = 10) {
  krz::StreamHead head;
  head.Width = width;
  head.Height = height;
  head.Colours = {MakeColor(0, 0, 0), MakeColor(255, 255, 255), MakeColor(199, 43, 59), MakeColor(70, 106, 142)};
  return head;
}

// Ends any stream of a small chart: past its last row.
void End(ByteBuilder& items) { Skip(items, 32767); }

using KreuzStream = KreuzTest;

TEST_F(KreuzStream, ARecordFillsItsRunOfCells) {
  ByteBuilder items;
  Skip(items, 2);
  FullCells(items, 3, 2);  // 0-based colour 2: palette index 3
  End(items);
  ASSERT_TRUE(Read(krz::StreamFile(0, Head(), items)));
  EXPECT_EQ(pattern_.PatternWidth, 10);
  EXPECT_EQ(pattern_.PatternHeight, 10);
  EXPECT_EQ(pattern_.Grid.Width(), 10);
  EXPECT_TRUE(Cell(2, 1).IsEmpty());
  for (int x = 3; x <= 5; ++x) EXPECT_EQ(Cell(x, 1), (StitchCell{3, 3, 3, 3, 0})) << x;
  EXPECT_TRUE(Cell(6, 1).IsEmpty());
  EXPECT_EQ(pattern_.Palette[3].UsageFlags, kUsedByCells);
  EXPECT_EQ(pattern_.Palette[1].UsageFlags, 0);
}

TEST_F(KreuzStream, Version20WrapsARunAtTheRowEndAndVersion21DoesNot) {
  // W = 10: a run of 11 from x = 0 fills cells 1..11 of row 1 (11 is the
  // extra column, so the quarters widen the pattern).
  ByteBuilder items;
  FullCells(items, 11, 0);
  FullCells(items, 1, 1);
  End(items);

  ASSERT_TRUE(Read(krz::StreamFile(0, Head(), items)));
  for (int x = 1; x <= 11; ++x) EXPECT_EQ(Cell(x, 1).TopLeft, 1) << x;
  EXPECT_EQ(Cell(1, 2).TopLeft, 2);  // version 2.0 goes on at x = 0 of row 2
  EXPECT_EQ(pattern_.PatternWidth, 11);

  ASSERT_TRUE(Read(krz::StreamFile(1, Head(), items)));
  EXPECT_FLOAT_EQ(pattern_.FileVersionReal, 2.1f);
  for (int x = 1; x <= 11; ++x) EXPECT_EQ(Cell(x, 1).TopLeft, 1) << x;
  EXPECT_EQ(Cell(12, 1).TopLeft, 2);  // version 2.1 stays in row 1 at x = 11
  EXPECT_TRUE(Cell(1, 2).IsEmpty());
  EXPECT_EQ(pattern_.PatternWidth, 12);
}

TEST_F(KreuzStream, SkipsAcrossRowEndsTakeWPlusOneCellsEach) {
  struct Case {
    int skip;
    int x;
    int y;
  };
  // From x = 5 in rows of W + 1 = 11 cells: 6 reach x = 0 of the next row;
  // 20 reach x = 3 two rows on (each row end takes 11 cells).
  for (const Case& c : {Case{6, 1, 2}, Case{20, 4, 3}, Case{5, 11, 1}}) {
    ByteBuilder items;
    Skip(items, 5);
    Skip(items, static_cast<std::int16_t>(c.skip));
    FullCells(items, 1, 3);
    End(items);
    ASSERT_TRUE(Read(krz::StreamFile(0, Head(), items))) << c.skip;
    EXPECT_EQ(Cell(c.x, c.y).TopLeft, 4) << c.skip;
  }
}

TEST_F(KreuzStream, PartialCellOfAllPartsSetsTheQuartersWhoseColoursAgree) {
  ByteBuilder items;
  Record(items, 1, 0x003E, {3, 3, 4, 3});
  End(items);
  ASSERT_TRUE(Read(krz::StreamFile(0, Head(), items)));
  EXPECT_EQ(Cell(1, 1), (StitchCell{4, 0, 4, 0, 0}));
}

TEST_F(KreuzStream, TopEdgeOfTheFirstCell) {
  ByteBuilder items;
  Record(items, 1, 0x0040, {}, {0, 2, 0, 0});
  End(items);
  ASSERT_TRUE(Read(krz::StreamFile(0, Head(), items)));
  ASSERT_EQ(pattern_.BackStitchCount(), 1);
  EXPECT_EQ(pattern_.BackStitches[1], (BackStitch{0, 2, 0, 0, 3, 0}));
  EXPECT_EQ(pattern_.Palette[3].UsageFlags, kUsedByBackStitches);
  EXPECT_TRUE(Cell(1, 1).IsEmpty());
}

TEST_F(KreuzStream, LinesInTheExtraColumnAndRowWidenThePattern) {
  ByteBuilder column;
  Skip(column, 10);
  Record(column, 1, 0x0080, {}, {0, 0, 0, 0});  // left edge of column W + 1
  End(column);
  ASSERT_TRUE(Read(krz::StreamFile(0, Head(), column)));
  EXPECT_EQ(pattern_.PatternWidth, 11);
  EXPECT_EQ(pattern_.PatternHeight, 10);
  ASSERT_EQ(pattern_.BackStitchCount(), 1);
  EXPECT_EQ(pattern_.BackStitches[1], (BackStitch{20, 20, 0, 2, 1, 0}));

  ByteBuilder row;
  Skip(row, 10 * 11 + 2);  // x = 2 of row 11, the extra row
  Record(row, 1, 0x0040, {}, {0, 1, 0, 0});
  End(row);
  ASSERT_TRUE(Read(krz::StreamFile(0, Head(), row)));
  EXPECT_EQ(pattern_.PatternWidth, 10);
  EXPECT_EQ(pattern_.PatternHeight, 11);
  EXPECT_EQ(pattern_.BackStitches[1], (BackStitch{4, 6, 20, 20, 2, 0}));
}

TEST_F(KreuzStream, AnEmptyRunOnlyMovesOn) {
  ByteBuilder items;
  Record(items, 0, 0x001E, {255, 255, 255, 255});  // applied to no cell: its colours are never used
  Record(items, 12, 0);                            // sets nothing: passed over
  FullCells(items, 1, 0);
  End(items);
  ASSERT_TRUE(Read(krz::StreamFile(0, Head(), items)));
  EXPECT_EQ(Cell(2, 2).TopLeft, 1);
  EXPECT_EQ(pattern_.PatternWidth, 10);
}

TEST_F(KreuzStream, HeaderBlocksBeforeTheColourCountArePassedOver) {
  krz::StreamHead head = Head();
  head.EightByteTag = true;
  head.Block = "some block";
  ByteBuilder items;
  FullCells(items, 1, 3);
  End(items);
  ASSERT_TRUE(Read(krz::StreamFile(0, head, items)));
  EXPECT_EQ(pattern_.ColorCount, 4);
  EXPECT_EQ(pattern_.Palette[4].FlossNumber[0], "798");
}

TEST_F(KreuzStream, NotesFollowTheStreamWhenTheFileGoesOn) {
  ByteBuilder items;
  End(items);
  ASSERT_TRUE(Read(krz::StreamFile(0, Head(), items, "Stitched by Ana\r\nLinen")));
  EXPECT_EQ(pattern_.PatternNotes, "Stitched by Ana\r\nLinen");
  ASSERT_TRUE(Read(krz::StreamFile(0, Head(), items)));
  EXPECT_EQ(pattern_.PatternNotes, "");
}

TEST_F(KreuzStream, StrandCountsAndFabricCountFromTheHead) {
  krz::StreamHead head = Head();
  head.CrossCode = 1;
  head.LineCode = 0;
  head.CellSize = 18;  // 254 / 18 + 0.5 = 14.6
  ByteBuilder items;
  End(items);
  ASSERT_TRUE(Read(krz::StreamFile(0, head, items)));
  const std::array<std::uint8_t, 7> strands = {4, 4, 4, 4, 4, 2, 2};
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(pattern_.Palette[i].StrandsByKind, strands) << i;
  EXPECT_EQ(pattern_.FabricCountX, 14);
  EXPECT_EQ(pattern_.FabricCountY, 14);
  head.CellSize = -10;  // a negative count becomes 13 in the size check
  ASSERT_TRUE(Read(krz::StreamFile(0, head, items)));
  EXPECT_EQ(pattern_.FabricCountX, 13);
}

TEST_F(KreuzStream, AStitchPastTheColourCountRaisesIt) {
  ByteBuilder items;
  FullCells(items, 1, 5);                  // palette index 6 of 4 colours
  Record(items, 1, 0x0100, {}, {0, 0, 6, 0});  // a diagonal of index 7
  End(items);
  ASSERT_TRUE(Read(krz::StreamFile(0, Head(), items)));
  EXPECT_EQ(pattern_.ColorCount, 7);
  for (int i = 5; i <= 7; ++i) {
    EXPECT_EQ(pattern_.Palette[i].BrandCode[0], "DMC") << i;  // black, the file gave no colour
    EXPECT_EQ(pattern_.Palette[i].SymbolCode, i + 32);
    EXPECT_EQ(pattern_.Palette[i].StrandsByKind, pattern_.Palette[0].StrandsByKind);
  }
}

TEST_F(KreuzStream, DamagedStreamsFail) {
  struct Case {
    const char* what;
    krz::StreamHead head;
    ByteBuilder items;
  };
  std::vector<Case> cases;
  {
    Case c{"skip of -32768", Head(), {}};
    c.items.I16(-32768);
    End(c.items);
    cases.push_back(c);
  }
  {
    Case c{"colour byte 255 in use", Head(), {}};
    FullCells(c.items, 1, 255);
    End(c.items);
    cases.push_back(c);
  }
  {
    Case c{"line colour 255 in use", Head(), {}};
    Record(c.items, 1, 0x0200, {}, {0, 0, 0, 255});
    End(c.items);
    cases.push_back(c);
  }
  {
    Case c{"cell size 0", Head(), {}};
    c.head.CellSize = 0;
    End(c.items);
    cases.push_back(c);
  }
  {
    Case c{"a cell past column 999", Head(1000, 2), {}};
    Skip(c.items, 999);
    FullCells(c.items, 1, 0);
    End(c.items);
    cases.push_back(c);
  }
  {
    Case c{"a cell past row 999", Head(2, 1000), {}};
    Skip(c.items, 3 * 999);
    FullCells(c.items, 1, 0);
    End(c.items);
    cases.push_back(c);
  }
  {
    Case c{"a stream that ends before its last row", Head(), {}};
    FullCells(c.items, 30, 0);
    cases.push_back(c);
  }
  {
    Case c{"256 colours", Head(), {}};
    c.head.Colours.resize(256);
    End(c.items);
    cases.push_back(c);
  }
  {
    Case c{"width beyond 16 bits", Head(40000, 2), {}};
    End(c.items);
    cases.push_back(c);
  }
  {
    Case c{"strands beyond a byte", Head(), {}};
    c.head.CrossCode = 127;
    End(c.items);
    cases.push_back(c);
  }
  {
    Case c{"width 0", Head(0, 10), {}};
    End(c.items);
    cases.push_back(c);
  }
  for (const Case& c : cases) EXPECT_FALSE(Read(krz::StreamFile(0, c.head, c.items))) << c.what;

  // A block whose length runs backwards or past the end.
  ByteBuilder items;
  End(items);
  std::string file = krz::StreamFile(0, Head(), items);
  const std::size_t count_at = 14 + 25;
  std::string backwards = file.substr(0, count_at) + ByteBuilder().I32(0xBAC1).I32(-8).Data() + file.substr(count_at);
  EXPECT_FALSE(Read(backwards));
  EXPECT_FALSE(Read(file.substr(0, count_at) + ByteBuilder().I32(0xBAC1).I32(1 << 30).Data() + file.substr(count_at)));
  // Notes longer than the file.
  EXPECT_FALSE(Read(file + ByteBuilder().I32(100).Text("short").Data()));
}

TEST_F(KreuzStream, TheLargestCellsTheStreamAddresses) {
  // Column and row 999 are the last ones the stream may set.
  ByteBuilder items;
  Skip(items, 998);
  FullCells(items, 1, 0);
  End(items);
  ASSERT_TRUE(Read(krz::StreamFile(0, Head(998, 2), items)));
  EXPECT_EQ(pattern_.PatternWidth, 999);
  EXPECT_EQ(Cell(999, 1).TopLeft, 1);
}

TEST_F(KreuzStream, LongEmptyRunsOfVersion21EndQuickly) {
  // Runs that set nothing move far past the row without touching a cell.
  ByteBuilder items;
  for (int i = 0; i < 5000; ++i) Record(items, 32767, 0);
  End(items);
  EXPECT_TRUE(Read(krz::StreamFile(1, Head(), items)));
}

}  // namespace
