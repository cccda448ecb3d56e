/*
 * Feeds short hand-built texts to the reader and compares the grid, back stitches, palette and
 * texts in pattern_ with values worked out by hand; the last two tests call the line matcher and
 * the row splitter alone. Read does a full read, while ReadIn takes flags for stopping at the
 * version or at the size. Colours come from an installed code table whose record n is named "Name
 * n", so a code from the file can be told from the palette index it receives. Back stitches are in
 * half cells: cell (x, y) spans 2x-2 to 2x across and 2y-2 to 2y down.
 */
#include "formats/stitchtext/stitch_text_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/stitchtext/stitch_text_lines.h"
#include "kit/byte_builder.h"
#include "kit/recording_busy_port.h"
#include "model/main_state.h"
#include "services/busy_port.h"
#include "stitch_text_support.h"

namespace {

using StitchTextReader = StitchTextTest;

// The grid as rows of palette indices of full cells ("." empty, "?" any
// other cell).
std::vector<std::string> GridRows(const PatternModel& p) {
  std::vector<std::string> rows;
  for (int y = 1; y <= p.Grid.Height(); ++y) {
    std::string row;
    for (int x = 1; x <= p.Grid.Width(); ++x) {
      const StitchCell c = p.Grid.Get(x, y);
      if (c.IsEmpty()) {
        // Indices from 10 up would take two characters and shift the columns, so they show as "?"
        // as well.
        row += '.';
      } else if (c.TopLeft == c.TopRight && c.TopLeft == c.BottomLeft && c.TopLeft == c.BottomRight && c.FormFlags == 0 &&
                 c.TopLeft < 10) {
        row += static_cast<char>('0' + c.TopLeft);
      } else {
        row += '?';
      }
    }
    rows.push_back(row);
  }
  return rows;
}

// The colour is the palette index, not the code in the file. The defaulted comparison lets whole
// vectors be compared, order included.
struct Stitch {
  int x1, y1, x2, y2, colour;
  bool operator==(const Stitch&) const = default;
};

// Keeps the order of the model's list, which several tests rely on, and checks on the way that the
// reader gave each stitch style 0.
std::vector<Stitch> BackStitches(const PatternModel& p) {
  std::vector<Stitch> stitches;
  for (const BackStitch& b : p.BackStitches) {
    EXPECT_EQ(b.Style, 0);
    stitches.push_back({b.X1, b.Y1, b.X2, b.Y2, b.ColorIndex});
  }
  return stitches;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Stitch.
void PrintTo(const Stitch& s, std::ostream* os) {
  *os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ") colour " << s.colour;
}

TEST_F(StitchTextReader, ReadsTextsSizeAndIdentity) {
  ASSERT_TRUE(Read(StitchText({"Version: 1.5", "Pattern name: Caf\xE9 rose", "Copyright: (c) me ", "Creator: Ann",
                               "Homepage: http://example.org", "Size: 4,3"})));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 1);
  EXPECT_FLOAT_EQ(pattern_.FileVersionReal, 1.5f);
  // The file holds one byte, E9, for the accented letter, and the model holds its UTF-8 form, C3
  // A9.
  EXPECT_EQ(pattern_.PatternTitle, "Caf\xC3\xA9 rose");
  EXPECT_EQ(pattern_.PatternCopyright, "(c) me ");  // the value is taken unchanged
  EXPECT_EQ(pattern_.PatternAuthor, "Ann");
  EXPECT_EQ(pattern_.PatternWebPage, "http://example.org");
  EXPECT_EQ(pattern_.PatternWidth, 4);
  EXPECT_EQ(pattern_.PatternHeight, 3);
  EXPECT_EQ(pattern_.ColorCount, 0);
  EXPECT_EQ(pattern_.FabricName, "Aida");
  EXPECT_EQ(pattern_.FabricCountX, 13);
}

TEST_F(StitchTextReader, WithoutAVersionLineTheVersionStaysAsReset) {
  ASSERT_TRUE(Read(StitchText({"Size: 1,1"})));
  EXPECT_EQ(pattern_.FileVersionReal, 0);
}

TEST_F(StitchTextReader, RunsOfACodeAndBareCountsFillTheGridInReadingOrder) {
  // Three cells are filled, then the bare count skips five, crossing into row 2. The cursor is
  // then on the ninth cell, which is column 4 of row 2, and a row without a count fills one cell.
  ASSERT_TRUE(Read(StitchText({"Size: 5,2", "@ 12:3", "@ :5", "@ 12"})));
  EXPECT_EQ(GridRows(pattern_), (std::vector<std::string>{"111..", "...1."}));
  EXPECT_EQ(pattern_.ColorCount, 1);
  EXPECT_EQ(pattern_.Palette[1].UsageFlags, 1);
  EXPECT_EQ(pattern_.BackStitchCount(), 0);
}

TEST_F(StitchTextReader, BackStitchPositionsFollowTheirSides) {
  // The fourth position after the colour is the right side of cell (1, 1). The second row has no
  // colour, so its cell stays empty, yet its first position still draws the top side of cell (2,
  // 1).
  ASSERT_TRUE(Read(StitchText({"Size: 3,2", "@ 12,,,,5", "@ ,3"})));
  EXPECT_EQ(GridRows(pattern_), (std::vector<std::string>{"1..", "..."}));
  // Code 12 is index 1, code 5 index 2, code 3 index 3.
  EXPECT_EQ(BackStitches(pattern_), (std::vector<Stitch>{{2, 0, 2, 2, 2}, {2, 0, 4, 0, 3}}));
  // Usage is 1 for a colour of full cells and 2 for one of back stitches.
  EXPECT_EQ(pattern_.Palette[1].UsageFlags, 1);
  EXPECT_EQ(pattern_.Palette[2].UsageFlags, 2);
  EXPECT_EQ(pattern_.Palette[3].UsageFlags, 2);
}

// In order the positions are top, bottom, left, right, the diagonal falling to the right and the
// one falling to the left. The seventh and the tenth draw the falling-right diagonal again. The
// row "@ :4" before each case moves the cursor to the fifth cell, the middle of the 3 by 3 grid.
TEST_F(StitchTextReader, EachPositionHasItsShape) {
  // Cell (2, 2): half cells 2..4 each way.
  const std::pair<const char*, Stitch> cases[] = {
      {"@ 1,2", {2, 2, 4, 2, 2}},          {"@ 1,,2", {2, 4, 4, 4, 2}},       {"@ 1,,,2", {2, 2, 2, 4, 2}},
      {"@ 1,,,,2", {4, 2, 4, 4, 2}},       {"@ 1,,,,,2", {2, 2, 4, 4, 2}},    {"@ 1,,,,,,2", {4, 2, 2, 4, 2}},
      {"@ 1,,,,,,,2", {2, 2, 4, 4, 2}},    {"@ 1,,,,,,,,,,2", {2, 2, 4, 4, 2}},
  };
  for (const auto& [row, stitch] : cases) {
    ASSERT_TRUE(Read(StitchText({"Size: 3,3", "@ :4", row}))) << row;
    EXPECT_EQ(BackStitches(pattern_), std::vector<Stitch>{stitch}) << row;
  }
}

TEST_F(StitchTextReader, ACodeFramingTwoCellsGivesEightBackStitches) {
  ASSERT_TRUE(Read(StitchText({"Size: 2,1", "@ 7,1,1,1,1:2"})));
  // Each side is drawn for both cells before the next side begins. The line between the cells
  // therefore appears twice, as the left side of the second and the right side of the first, and
  // the duplicate is kept.
  EXPECT_EQ(GridRows(pattern_), (std::vector<std::string>{"11"}));
  EXPECT_EQ(BackStitches(pattern_), (std::vector<Stitch>{{0, 0, 2, 0, 2},
                                                         {2, 0, 4, 0, 2},
                                                         {0, 2, 2, 2, 2},
                                                         {2, 2, 4, 2, 2},
                                                         {0, 0, 0, 2, 2},
                                                         {2, 0, 2, 2, 2},
                                                         {2, 0, 2, 2, 2},
                                                         {4, 0, 4, 2, 2}}));
  EXPECT_EQ(pattern_.Palette[1].UsageFlags, 1);
  EXPECT_EQ(pattern_.Palette[2].UsageFlags, 2);
}

TEST_F(StitchTextReader, ARowRunsIntoTheNextGridRowAndCellsPastTheLastAreDropped) {
  // The second row covers cells 3 to 5 and so wraps after one cell. The last row asks for five
  // cells but only the sixth is left, so one cell and one back stitch remain of it.
  ASSERT_TRUE(Read(StitchText({"Size: 3,2", "@ 1:2", "@ 2,3:3", "@ 1,4:5"})));
  EXPECT_EQ(GridRows(pattern_), (std::vector<std::string>{"112", "221"}));
  // The back stitches follow the cells into the next row; those past the
  // last row are dropped too.
  EXPECT_EQ(BackStitches(pattern_), (std::vector<Stitch>{{4, 0, 6, 0, 3},
                                                         {0, 2, 2, 2, 3},
                                                         {2, 2, 4, 2, 3},
                                                         {4, 2, 6, 2, 4}}));
}

TEST_F(StitchTextReader, LongRunsBelowTheGridMoveTheCursorByArithmetic) {
  // Each row would be 32,767 steps, 20,000 rows 655 million, if the cursor
  // went cell by cell below the grid.
  std::string text = StitchText({"Size: 3,2", "@ 1:5"});
  for (int i = 0; i < 20000; ++i) text += "@ 2,3:32767\r\n";
  ASSERT_TRUE(Read(text));
  // The first row leaves one cell free, so just the first of the 20,000 rows adds a cell and a
  // back stitch.
  EXPECT_EQ(GridRows(pattern_), (std::vector<std::string>{"111", "112"}));
  EXPECT_EQ(pattern_.BackStitchCount(), 1);
}

TEST_F(StitchTextReader, NotesAreJoinedAndOtherLinesIgnored) {
  // A note needs the blank after "%", and only that one blank is removed, so the second keeps its
  // other one. "Version:2" lacks its blank and is ignored in the same way.
  ASSERT_TRUE(Read(StitchText({"% First", "%Not a note", "Size: 1,1", "Comment: none", "%  Second", "Version:2"})));
  EXPECT_EQ(pattern_.PatternNotes, "First\r\n Second");
  EXPECT_EQ(pattern_.FileVersionReal, 0);
}

TEST_F(StitchTextReader, ALowerCaseVersionLineIsIgnored) {
  ASSERT_TRUE(Read(StitchText({"version: 4", "Size: 1,1"})));
  EXPECT_EQ(pattern_.FileVersionReal, 0);
  // A scan for the version that finds none runs to the end of the text and still succeeds.
  ASSERT_TRUE(ReadIn(true, false, StitchText({"version: 4", "Size: 1,1"})));
  EXPECT_EQ(pattern_.FileVersionReal, 0);
}

TEST_F(StitchTextReader, ScanOnlyStopsAtTheVersionEvenAfterTheSize) {
  // The rows after the Version line would fail the read.
  ASSERT_TRUE(ReadIn(true, false, StitchText({"Size: 4,5", "Version: 2", "@ 999", "Size: x"})));
  EXPECT_EQ(pattern_.FileVersionReal, 2);
  EXPECT_EQ(pattern_.Grid.Width(), 4);
  EXPECT_EQ(pattern_.Grid.Height(), 5);
  EXPECT_EQ(pattern_.LoadedFormatVariant, 1);
}

TEST_F(StitchTextReader, SizeOnlyStopsAtTheSize) {
  // A width of 6000 is accepted because this mode makes no grid, and the bad code after the size
  // is never reached.
  ASSERT_TRUE(ReadIn(false, true, StitchText({"Size: 6000,7", "@ 999"})));
  EXPECT_EQ(pattern_.PatternWidth, 6000);
  EXPECT_EQ(pattern_.PatternHeight, 7);
  EXPECT_EQ(pattern_.Grid.Width(), 0);
}

TEST_F(StitchTextReader, ColoursKeepTheOrderOfFirstUse) {
  // Code 310 needs a larger table than the usual one, where 21 is already too high.
  InstallCodeTable(400);
  ASSERT_TRUE(Read(StitchText({"Size: 3,1", "@ 310", "@ 1", "@ 310"})));
  EXPECT_EQ(GridRows(pattern_), (std::vector<std::string>{"121"}));
  EXPECT_EQ(pattern_.Palette[1].FlossNumber[0], "C310");
  EXPECT_EQ(pattern_.Palette[2].FlossNumber[0], "C1");
}

TEST_F(StitchTextReader, PaletteEntriesComeFromTheCodeTable) {
  ASSERT_TRUE(Read(StitchText({"Size: 1,1", "Background: 3", "@ 12"})));
  // Index 0 of the palette is the fabric, so stitch colours begin at 1.
  const PaletteEntry& fabric = pattern_.Palette[0];
  EXPECT_EQ(fabric.Rgb[0], TestCodeColour(3));
  EXPECT_EQ(pattern_.FabricColorName, "Name 3");
  EXPECT_EQ(pattern_.FabricName, "Aida");

  const PaletteEntry& e = pattern_.Palette[1];
  EXPECT_EQ(e.BrandCode[0], "DMC");
  EXPECT_EQ(e.BrandName[0], "DMC");
  EXPECT_EQ(e.LineDescription[0], "DMC Stranded Cotton");
  EXPECT_EQ(e.Rgb[0], TestCodeColour(12));
  EXPECT_EQ(e.FlossNumber[0], "C12");  // title-cased
  EXPECT_EQ(e.FlossName[0], "Name 12");
  EXPECT_EQ(e.StrandsByKind, fabric.StrandsByKind);
  EXPECT_EQ(e.MakerBrandId, 0);
  EXPECT_EQ(e.CraftProductId, 1);
  EXPECT_EQ(e.CraftBrandId, 1);
  EXPECT_EQ(e.SymbolFont, "Arial");
  EXPECT_EQ(e.UsageFlags, 1);
  EXPECT_FALSE(e.HasBlend());
}

TEST_F(StitchTextReader, CodesPastTheOldSixteenBitPositionsAreRead) {
  InstallCodeTable(1000);
  // The highest code is itself valid: 1000 is read from a table of 1000.
  ASSERT_TRUE(Read(StitchText({"Size: 2,1", "Background: 999", "@ 900", "@ 1000"})));
  EXPECT_EQ(pattern_.Palette[1].Rgb[0], TestCodeColour(900));
  EXPECT_EQ(pattern_.Palette[1].FlossName[0], "Name 900");
  EXPECT_EQ(pattern_.Palette[2].FlossName[0], "Name 1000");
  EXPECT_EQ(pattern_.Palette[0].Rgb[0], TestCodeColour(999));
}

// Unlike a stitch code outside the table, which fails the read, such a background is tolerated.
// Only a number past 16 bits is refused, as the damaged files below show.
TEST_F(StitchTextReader, ABackgroundNamingNoRecordLeavesTheFabricWhite) {
  for (const char* line : {"Background: 21", "Background: -1", "Background: 32767"}) {
    ASSERT_TRUE(Read(StitchText({"Size: 1,1", line, "@ 1"}))) << line;
    EXPECT_EQ(pattern_.Palette[0].Rgb[0], 0xFFFFFF) << line;
    EXPECT_EQ(pattern_.FabricColorName, "") << line;
    EXPECT_EQ(pattern_.FabricName, "Aida") << line;
  }
  // Without a Background line the fabric is code 0's.
  ASSERT_TRUE(Read(StitchText({"Size: 1,1"})));
  EXPECT_EQ(pattern_.FabricColorName, "Name 0");
}

TEST_F(StitchTextReader, ATableEndingEarlyGivesEmptyRecords) {
  // The table announces codes up to 20 but ends after the five records 0 to 4. Code 5 still passes
  // the range check and gives an empty entry with colour 0, while the fabric falls back to white.
  InstallCodeTable(20, 5);
  ASSERT_TRUE(Read(StitchText({"Size: 2,1", "Background: 10", "@ 4", "@ 5"})));
  EXPECT_EQ(pattern_.Palette[0].Rgb[0], 0xFFFFFF);
  EXPECT_EQ(pattern_.Palette[1].FlossName[0], "Name 4");
  EXPECT_EQ(pattern_.Palette[2].FlossNumber[0], "");
  EXPECT_EQ(pattern_.Palette[2].Rgb[0], 0);
}

TEST_F(StitchTextReader, DamagedFilesAreRefused) {
  // Several cases sit right at a limit, such as code 21 or size 32768. The first differs from a
  // good header only in the case of one letter, and a bare count before the size is refused
  // although it names no colour.
  const std::pair<const char*, std::string> cases[] = {
      {"a wrong first line", "# This is a pattern file for the stitch program\r\nSize: 1,1\r\n"},
      {"no header line", TextLines({"Size: 1,1"})},
      {"a size without a comma", StitchText({"Size: 3 4"})},
      {"a row before the size", StitchText({"@ 1", "Size: 1,1"})},
      {"an empty row before the size", StitchText({"@ :2", "Size: 1,1"})},
      {"a code past the table", StitchText({"Size: 1,1", "@ 21"})},
      {"a negative code", StitchText({"Size: 1,1", "@ -1"})},
      {"a back-stitch code past the table", StitchText({"Size: 1,1", "@ 1,,21"})},
      {"a number past 16 bits", StitchText({"Size: 32768,1"})},
      {"a count past 16 bits", StitchText({"Size: 1,1", "@ 1:40000"})},
      {"a background past 16 bits", StitchText({"Background: -32769", "Size: 1,1"})},
      {"a negative size", StitchText({"Size: -1,5"})},
      {"no size", StitchText({"Pattern name: x"})},
      {"a size beyond a chart", StitchText({"Size: 4001,1", "@ 1:5"})},
      {"a zero size", StitchText({"Size: 0,3"})},
  };
  for (const auto& [what, text] : cases) EXPECT_FALSE(Read(text)) << what;
}

TEST_F(StitchTextReader, MoreThan255CodesAreRefused) {
  InstallCodeTable(300);
  // The grid has 256 cells, so the 256th code still falls inside it, and the table goes to 300.
  // The refusal can then only come from the number of colours.
  std::string text = StitchText({"Size: 16,16"});
  for (int code = 1; code <= 255; ++code) text += "@ " + std::to_string(code) + "\r\n";
  ASSERT_TRUE(Read(text));
  EXPECT_EQ(pattern_.ColorCount, 255);
  text += "@ 256\r\n";
  EXPECT_FALSE(Read(text));
}

TEST_F(StitchTextReader, ALaterSizeLineStartsANewGridAndCodeMap) {
  ASSERT_TRUE(Read(StitchText({"Size: 2,1", "@ 5", "Size: 2,2", "@ 5"})));
  // The grid is new and code 5 gets a new index; the count goes on.
  EXPECT_EQ(GridRows(pattern_), (std::vector<std::string>{".2", ".."}));
  EXPECT_EQ(pattern_.ColorCount, 2);
  EXPECT_EQ(pattern_.Palette[2].FlossNumber[0], "C5");
}

TEST_F(StitchTextReader, BackStitchesAreCappedPerRead) {
  // Each row repeats one side 120 times over 32,767 cells of a 4000 x 4000
  // grid: four such rows pass the cap.
  std::string row = "@ ";
  for (int i = 0; i < 120; ++i) row += ",1";
  // One row makes 120 times 32,767, or 3,932,040 back stitches. Five rows cover only 163,835 of
  // the 16 million cells, so the end of the grid does not cut them short.
  row += ":32767\r\n";
  std::string text = StitchText({"Size: 4000,4000"});
  for (int i = 0; i < 5; ++i) text += row;
  EXPECT_FALSE(Read(text));
}

TEST_F(StitchTextReader, WithoutTheCodeTableTheFileIsNotOpened) {
  const std::string path = folder_.File("chart.spf");
  ByteBuilder().Bytes(StitchText({"Size: 1,1"})).WriteTo(path);
  MainState().CurrentPatternPath = path;
  // The busy port records cursor changes, so an empty record shows that the reader gave up before
  // it began its work.
  RecordingBusyPort busy;
  SetBusyPort(&busy);
  MainState().DmcCodesFound = false;
  ResetPattern(pattern_);
  EXPECT_FALSE(ReadStitchTextPattern(pattern_));
  EXPECT_TRUE(busy.cursor.empty());
  EXPECT_EQ(pattern_.LoadedFormatVariant, 0);

  MainState().DmcCodesFound = true;
  EXPECT_TRUE(ReadStitchTextPattern(pattern_));
  EXPECT_FALSE(busy.cursor.empty());
  // The port is a local object and only its address was handed over, so it must be withdrawn
  // before the test returns.
  SetBusyPort(nullptr);
}

TEST_F(StitchTextReader, AMissingTableFileFailsTheRead) {
  // The table is still marked as found, so this reaches the step after that check: loading the
  // file, whose failure must fail the read.
  MainState().DmcCodesPath = folder_.File("missing.tbl");
  EXPECT_FALSE(Read(StitchText({"Size: 1,1"})));
}

TEST(StitchTextLines, FormsAreMatchedByPrefixInOrder) {
  // The blank after the colon belongs to the prefix, so "Size:1,2" does not match and a second
  // blank stays in the value. Nothing may stand before the prefix, not even a space.
  const std::tuple<const char*, StitchTextLine, const char*> cases[] = {
      {"Version: 1", StitchTextLine::kVersion, "1"},
      {"Pattern name: a b", StitchTextLine::kPatternName, "a b"},
      {"Copyright: ", StitchTextLine::kCopyright, ""},
      {"Creator:  x", StitchTextLine::kCreator, " x"},
      {"Homepage: h", StitchTextLine::kHomepage, "h"},
      {"Background: 5", StitchTextLine::kBackground, "5"},
      {"Size: 1,2", StitchTextLine::kSize, "1,2"},
      {"% note", StitchTextLine::kNote, "note"},
      {"@ 1,2:3", StitchTextLine::kStitchRow, "1,2:3"},
      {"Size:1,2", StitchTextLine::kOther, ""},
      {"size: 1,2", StitchTextLine::kOther, ""},
      {" @ 1", StitchTextLine::kOther, ""},
      {"", StitchTextLine::kOther, ""},
  };
  for (const auto& [line, kind, value] : cases) {
    std::string_view rest;
    EXPECT_EQ(MatchStitchTextLine(line, rest), kind) << line;
    EXPECT_EQ(rest, value) << line;
  }
}

TEST(StitchTextLines, RowsSplitIntoColourEdgesAndCount) {
  struct Case {
    const char* text;
    const char* colour;
    std::vector<std::string_view> edges;
    bool has_count;
    const char* count;
  };
  // The first colon ends the edges, and all after it is the count, even further colons or commas:
  // "7,:2:9" has one empty edge and the count "2:9".
  const Case cases[] = {
      {"12", "12", {}, false, ""},
      {"12:3", "12", {}, true, "3"},
      {":5", "", {}, true, "5"},
      {"", "", {}, false, ""},
      {"12,,,,5", "12", {"", "", "", "5"}, false, ""},
      {",3", "", {"3"}, false, ""},
      {"7,1,1,1,1:2", "7", {"1", "1", "1", "1"}, true, "2"},
      {"7,:2:9", "7", {""}, true, "2:9"},
      {"1:2,3", "1", {}, true, "2,3"},
  };
  // One row object serves all cases, so the splitter must clear what the last call left: the empty
  // text comes after ":5" and must report no count.
  StitchRow row;
  for (const Case& c : cases) {
    SplitStitchRow(c.text, row);
    EXPECT_EQ(row.Colour, c.colour) << c.text;
    EXPECT_EQ(row.Edges, c.edges) << c.text;
    EXPECT_EQ(row.HasCount, c.has_count) << c.text;
    EXPECT_EQ(row.Count, c.count) << c.text;
  }
}

}  // namespace
