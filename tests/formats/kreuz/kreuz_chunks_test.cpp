// Kreuz version 2.2: the compressed colour and grid chunks, the design
// information and the notes.
#include <gtest/gtest.h>

#include "base/field_error.h"
#include "formats/kreuz/kreuz_chunks.h"
#include "kreuz_file_builder.h"
#include "kreuz_test_support.h"

namespace {

using krz::CellRecord;

// Position in this list, counted from 1, is the palette entry, so colour bytes 1 to 4 in the
// cells, lines and knots below name these colours and 0 means none. The third, (199, 43, 59), is
// the entry expected to get floss number 321.
const std::vector<Color> kColours = {MakeColor(0, 0, 0), MakeColor(255, 255, 255), MakeColor(199, 43, 59),
                                     MakeColor(70, 106, 142)};

// A 4 x 3 chart with a few cells, a back stitch and a knot.
krz::Grid SmallGrid() {
  // A cell record holds four quarter colours, four line colours and a last byte left at 0. Width
  // and height keep their defaults of 4 and 3, so the first At call creates all 5 x 4 records and
  // the ones not set here stay empty.
  krz::Grid grid;
  grid.At(1, 1) = {1, 1, 1, 1, 0, 0, 0, 0, 0};
  grid.At(4, 3) = {3, 4, 0, 2, 0, 0, 0, 0, 0};
  grid.BackStitches = {{3, 4, 5, 6, 2}};
  grid.Knots = {{5, 7, 4}};
  return grid;
}

using KreuzChunks = KreuzTest;

TEST_F(KreuzChunks, ReadsColoursGridListsDesignAndNotes) {
  ASSERT_TRUE(Read(krz::ChunkFile(kColours, SmallGrid(), "Notes of the chart")));
  EXPECT_FLOAT_EQ(pattern_.FileVersionReal, 2.2f);
  EXPECT_EQ(pattern_.LoadedFormatVariant, 1);
  EXPECT_EQ(pattern_.PatternWidth, 4);
  EXPECT_EQ(pattern_.PatternHeight, 3);
  EXPECT_EQ(pattern_.Grid.Width(), 4);
  EXPECT_EQ(pattern_.Grid.Height(), 3);
  EXPECT_EQ(pattern_.ColorCount, 4);
  EXPECT_EQ(Cell(1, 1), (StitchCell{1, 1, 1, 1, 0}));
  EXPECT_EQ(Cell(4, 3), (StitchCell{3, 4, 0, 2, 0}));
  EXPECT_TRUE(Cell(2, 1).IsEmpty());
  // (3, 4) -> (5, 6) halved with halves to even: 1.5 -> 2, 2.5 -> 2, 3.
  ASSERT_EQ(pattern_.BackStitchCount(), 1);
  // The fields run X1, X2, Y1, Y2 and colour, so this line goes from (2, 2) to (2, 3). The pattern
  // counts two units to a cell, the file's list four.
  EXPECT_EQ(pattern_.BackStitches[1], (BackStitch{2, 2, 2, 3, 2, 0}));
  ASSERT_EQ(pattern_.KnotCount(), 1);
  EXPECT_EQ(pattern_.FrenchKnots[1], (PointStitch{2, 4, 4, 0}));  // 2.5 -> 2, 3.5 -> 4
  // Entry 2 is flagged by cell (4, 3) and by the back stitch, entry 4 by the same cell and by the
  // knot.
  EXPECT_EQ(pattern_.Palette[2].UsageFlags, kUsedByCells | kUsedByBackStitches);
  EXPECT_EQ(pattern_.Palette[4].UsageFlags, kUsedByCells | kUsedByKnots);
  // ChunkFile writes cell size 10 and strand codes 1 and 0. 254 / 10 + 0.5 = 25.9 is cut to 25,
  // and (code + 1) x 2 gives 4 strands for the first five kinds and 2 for the last two.
  EXPECT_EQ(pattern_.FabricCountX, 25);
  EXPECT_EQ(pattern_.Palette[0].StrandsByKind, (std::array<std::uint8_t, 7>{4, 4, 4, 4, 4, 2, 2}));
  EXPECT_EQ(pattern_.Palette[3].FlossNumber[0], "321");
  EXPECT_EQ(pattern_.PatternNotes, "Notes of the chart");
}

// Bytes 4 to 7 of a cell record, counted from 0, each draw one line in the palette entry they
// name, and 0 draws none. With two units to a cell, the top edge of cell (2, 2) runs from (2, 2)
// to (4, 2).
TEST_F(KreuzChunks, LineFlagsAreTheLinesColours) {
  krz::Grid grid = SmallGrid();
  grid.At(2, 2) = {0, 0, 0, 0, 3, 0, 1, 0, 0};     // top edge in 3, a diagonal in 1
  grid.At(5, 1) = {6, 6, 6, 6, 0, 4, 0, 0, 0};     // extra column: a left edge
  grid.At(3, 4) = {0, 0, 0, 0, 2, 0, 0, 0, 0};     // extra row: a top edge
  ASSERT_TRUE(Read(krz::ChunkFile(kColours, grid)));
  EXPECT_EQ(pattern_.PatternWidth, 4);  // the extra column only holds lines
  EXPECT_EQ(pattern_.PatternHeight, 3);
  ASSERT_EQ(pattern_.BackStitchCount(), 5);
  // Lines come out row by row, not in the order the cells were set above. The left edge of column
  // 5 lies at x = (5 - 1) x 2 = 8, which is the right border of the 4-wide pattern, so the line
  // still belongs to the chart.
  EXPECT_EQ(pattern_.BackStitches[1], (BackStitch{8, 8, 0, 2, 4, 0}));  // row 1 first
  EXPECT_EQ(pattern_.BackStitches[2], (BackStitch{2, 4, 2, 2, 3, 0}));
  EXPECT_EQ(pattern_.BackStitches[3], (BackStitch{2, 4, 2, 4, 1, 0}));
  EXPECT_EQ(pattern_.BackStitches[4], (BackStitch{4, 6, 6, 6, 2, 0}));
  EXPECT_EQ(pattern_.BackStitches[5], (BackStitch{2, 2, 2, 3, 2, 0}));  // then the list
  // The quarters of the extra column lie outside the pattern; their colour
  // still counts as used, and listed.
  EXPECT_EQ(pattern_.Palette[6].UsageFlags, kUsedByCells);
  EXPECT_EQ(pattern_.ColorCount, 6);
  // Only this one bit is compared, because entry 4 is also used by a cell and by the knot.
  EXPECT_EQ(pattern_.Palette[4].UsageFlags & kUsedByBackStitches, kUsedByBackStitches);
}

// 101 x 101 records of 9 bytes take 91,809 bytes, so offsets into the chunk no longer fit in 16
// bits. The colour follows x + y, so reading a neighbouring record gives a different one: cell
// (37, 52) must hold 1 + 89 % 4 = 2.
TEST_F(KreuzChunks, AChartLargerThanSixtyFourKilobytesOfRecords) {
  krz::Grid grid;
  grid.Width = 100;
  grid.Height = 100;
  for (int y = 1; y <= 100; ++y) {
    for (int x = 1; x <= 100; ++x) {
      const auto c = static_cast<std::uint8_t>(1 + (x + y) % 4);
      grid.At(x, y) = {c, c, c, c, 0, 0, 0, 0, 0};
    }
  }
  grid.BackStitches = {{0, 0, 200, 200, 3}};
  ASSERT_GT(krz::GridData(grid).size(), 65536u);
  ASSERT_TRUE(Read(krz::ChunkFile(kColours, grid)));
  EXPECT_EQ(pattern_.PatternWidth, 100);
  EXPECT_EQ(Cell(100, 100).TopLeft, 1);
  EXPECT_EQ(Cell(37, 52).BottomRight, 1 + (37 + 52) % 4);
  EXPECT_EQ(pattern_.BackStitches[1], (BackStitch{0, 100, 0, 100, 3, 0}));
}

// Every cell drawing its four lines: a little over four million, more than
// a chart may hold, so the read fails instead of growing without end.
TEST_F(KreuzChunks, LinesBeyondWhatAChartMayHoldFailTheRead) {
  krz::Grid grid;
  // 1001 x 1001 cells with four lines each give 4,008,004, whereas 1000 x 1000 would give exactly
  // 4,000,000. Both sides stay below the 4000 tested in DamagedChunksFail, so it is the number of
  // lines that refuses the file.
  grid.Width = 1001;
  grid.Height = 1001;
  for (int y = 1; y <= grid.Height; ++y) {
    for (int x = 1; x <= grid.Width; ++x) grid.At(x, y) = {0, 0, 0, 0, 1, 1, 1, 1, 0};
  }
  EXPECT_FALSE(Read(krz::ChunkFile(kColours, grid)));
}

TEST_F(KreuzChunks, AChunkEndingAfterTheGridHasNoLists) {
  krz::Grid grid = SmallGrid();
  grid.Lists = false;
  ASSERT_TRUE(Read(krz::ChunkFile(kColours, grid)));
  EXPECT_EQ(pattern_.BackStitchCount(), 0);
  EXPECT_EQ(pattern_.KnotCount(), 0);
  EXPECT_EQ(Cell(4, 3).TopLeft, 3);
}

TEST_F(KreuzChunks, BlankOrMissingListCountsMeanNoList) {
  krz::Grid grid = SmallGrid();
  grid.Lists = false;
  const std::string cells = krz::GridData(grid);
  // One complete list: the count 1, then a 10-byte entry of four 16-bit coordinates, the colour
  // and a zero byte.
  const std::string back_stitch = ByteBuilder().I32(1).I16(2).I16(2).I16(4).I16(4).U8(1).U8(0).Data();
  struct Case {
    const char* what;
    std::string data;
    int back_stitches;
    int knots;
  };
  // 0x20202020 is four space characters where a count belongs. It takes up its four bytes and
  // stands for no entries, so in the second case the knot count right behind it is still found.
  const Case cases[] = {
      {"both blank", cells + ByteBuilder().I32(0x20202020).I32(0x20202020).Data(), 0, 0},
      {"blank back stitches, knots follow", cells + ByteBuilder().I32(0x20202020).I32(1).I16(1).I16(1).U8(1).U8(0).Data(), 0, 1},
      {"no knot count", cells + back_stitch, 1, 0},
      {"blank knots", cells + back_stitch + ByteBuilder().I32(0x20202020).Data(), 1, 0},
      {"empty lists", cells + ByteBuilder().I32(0).I32(0).Data(), 0, 0},
  };
  for (const Case& c : cases) {
    const std::string file = krz::Header(2) + krz::Chunk("colS", krz::ColourData(kColours)) + krz::Chunk("data", c.data);
    ASSERT_TRUE(Read(file)) << c.what;
    EXPECT_EQ(pattern_.BackStitchCount(), c.back_stitches) << c.what;
    EXPECT_EQ(pattern_.KnotCount(), c.knots) << c.what;
  }
}

TEST_F(KreuzChunks, WithoutDesignInformationTheFabricStaysAndStrandsAreZero) {
  const std::string file = krz::Header(2) + krz::Chunk("colS", krz::ColourData(kColours)) +
                           krz::Chunk("data", krz::GridData(SmallGrid()));
  ASSERT_TRUE(Read(file));
  EXPECT_EQ(pattern_.FabricCountX, 13);
  EXPECT_EQ(pattern_.FabricCountY, 13);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(pattern_.Palette[i].StrandsByKind, (std::array<std::uint8_t, 7>{})) << i;
}

TEST_F(KreuzChunks, DesignInformationLongerThanItsFields) {
  const std::string file = krz::Header(2) + krz::Chunk("colS", krz::ColourData(kColours)) +
                           krz::Chunk("data", krz::GridData(SmallGrid())) + krz::DesignInfo(2, 1, 14, 7) +
                           krz::NoteChunk("after");
  ASSERT_TRUE(Read(file));
  // The chunk states 5 + 7 = 12 bytes, and the notes are found only if the seven extra ones are
  // passed over by that length. Strand codes 2 and 1 give (2 + 1) x 2 = 6 and (1 + 1) x 2 = 4.
  EXPECT_EQ(pattern_.FabricCountX, 18);  // 254 / 14 + 0.5 = 18.6
  EXPECT_EQ(pattern_.Palette[0].StrandsByKind, (std::array<std::uint8_t, 7>{6, 6, 6, 6, 6, 4, 4}));
  EXPECT_EQ(pattern_.PatternNotes, "after");
}

TEST_F(KreuzChunks, AnUnexpectedTagTakesItsChunksPlace) {
  // In place of "colS": four bytes passed over, then "data" is found.
  const std::string no_colours = krz::Header(2) + "Xtra" + krz::Chunk("data", krz::GridData(SmallGrid())) +
                                 krz::DesignInfo(1, 0, 10) + krz::NoteChunk("kept");
  ASSERT_TRUE(Read(no_colours));
  EXPECT_EQ(pattern_.PatternNotes, "kept");
  // No colour list: the stitches' highest entry becomes the count.
  EXPECT_EQ(pattern_.ColorCount, 4);
  // No colour was read for this entry, yet it still gets a floss number.
  EXPECT_EQ(pattern_.Palette[4].FlossNumber[0], "310");

  // In place of "DesI": "DesI" is then read where "Note" is expected, so
  // neither chunk is taken.
  const std::string shifted = krz::Header(2) + krz::Chunk("colS", krz::ColourData(kColours)) +
                              krz::Chunk("data", krz::GridData(SmallGrid())) + "Xtra" + krz::DesignInfo(1, 0, 10) +
                              krz::NoteChunk("lost");
  // Losing both chunks does not fail the read; the fabric count is the 13 also seen when a file
  // has no design information.
  ASSERT_TRUE(Read(shifted));
  EXPECT_EQ(pattern_.FabricCountX, 13);
  EXPECT_EQ(pattern_.PatternNotes, "");
}

TEST_F(KreuzChunks, SizeOnlyReadsTheWholeFile) {
  ASSERT_TRUE(ReadSizeOnly(krz::ChunkFile(kColours, SmallGrid())));
  EXPECT_EQ(pattern_.PatternWidth, 4);
  // The stitches are there as well, so for 2.2 this mode does not stop at the dimensions.
  EXPECT_EQ(pattern_.BackStitchCount(), 1);
}

TEST_F(KreuzChunks, DamagedChunksFail) {
  const std::string colours = krz::Chunk("colS", krz::ColourData(kColours));
  const std::string grid = krz::GridData(SmallGrid());
  std::string corrupt = krz::Chunk("data", grid);
  // Bytes 0 to 9 are the tag, the length and the two-byte zlib header. Starting at 12 keeps them
  // whole, so the fault lies inside the compressed data.
  for (std::size_t i = 12; i < corrupt.size(); i += 3) corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
  std::string cut_stream = krz::Chunk("data", grid);
  // This drops the four-byte checksum that ends a zlib stream and two bytes before it. The length
  // is then rewritten to match, so the chunk fits the file and only inflating it can fail.
  cut_stream.resize(cut_stream.size() - 6);
  ByteBuilder cut_length;
  cut_length.Text("data").I32(static_cast<std::int32_t>(cut_stream.size() - 8)).Bytes(cut_stream.substr(8));
  // GridData adds the missing records up to 4002 x 2, so the width is the only thing wrong with
  // this grid.
  krz::Grid wide = SmallGrid();
  wide.Width = 4001;
  wide.Height = 1;
  krz::Grid flat = SmallGrid();
  flat.Height = 0;

  struct Case {
    const char* what;
    std::string body;
  };
  // The offsets count back from the end of the grid data, which closes with a 4-byte count, a
  // 10-byte back stitch, a 4-byte count and a 6-byte knot. A count of 3 back stitches needs 30
  // bytes where 10 + 4 + 6 = 20 are left. The cut colour list stops 100 bytes into its fourth
  // 182-byte record, and strand code 200 would mean 402 strands.
  const Case cases[] = {
      {"a corrupt chunk", colours + corrupt},
      {"a chunk cut off", colours + cut_length.Data()},
      {"a grid cut off", colours + krz::Chunk("data", grid.substr(0, 8 + 10 * 9))},
      {"a back stitch cut off", colours + krz::Chunk("data", grid.substr(0, grid.size() - 4 - 6 - 3))},
      {"a count past the list", colours + krz::Chunk("data", grid.substr(0, grid.size() - 4 - 6 - 4 - 10) +
                                                                  ByteBuilder().I32(3).Data() +
                                                                  grid.substr(grid.size() - 4 - 6 - 10))},
      {"a negative list count", colours + krz::Chunk("data", grid.substr(0, grid.size() - 4 - 6) +
                                                                  ByteBuilder().I32(-1).Data())},
      {"a side past 4000", colours + krz::Chunk("data", krz::GridData(wide))},
      {"a side of 0", colours + krz::Chunk("data", krz::GridData(flat))},
      {"256 colours", krz::Chunk("colS", krz::ColourData(std::vector<Color>(256))) + krz::Chunk("data", grid)},
      {"a colour cut off", krz::Chunk("colS", krz::ColourData(kColours).substr(0, 8 + 3 * 182 + 100)) +
                               krz::Chunk("data", grid)},
      {"a negative chunk length", ByteBuilder().Text("colS").I32(-4).Data() + krz::Chunk("data", grid)},
      {"a chunk past the file", ByteBuilder().Text("colS").I32(1 << 20).Data() + colours},
      {"cell size 0", colours + krz::Chunk("data", grid) + krz::DesignInfo(1, 0, 0)},
      {"strands past a byte", colours + krz::Chunk("data", grid) + krz::DesignInfo(200, 0, 10)},
      {"notes past the file", colours + krz::Chunk("data", grid) + krz::DesignInfo(1, 0, 10) +
                                  ByteBuilder().Text("Note").I32(50).Text("short").Data()},
      {"no grid", colours},
  };
  for (const Case& c : cases) EXPECT_FALSE(Read(krz::Header(2) + c.body)) << c.what;
}

TEST(KreuzInflate, AChunkPastItsBoundDoesNotInflate) {
  const std::string bytes(5000, 'x');
  EXPECT_EQ(InflateKreuzChunk(krz::Compressed(bytes)), bytes);
  // The bound applies to the inflated size, since 5000 equal bytes compress to far fewer than
  // 4999, and a chunk that reaches it exactly is accepted.
  EXPECT_EQ(InflateKreuzChunk(krz::Compressed(bytes), 5000), bytes);
  EXPECT_THROW(InflateKreuzChunk(krz::Compressed(bytes), 4999), FieldError);
  EXPECT_THROW(InflateKreuzChunk("not zlib data"), FieldError);
}

}  // namespace
