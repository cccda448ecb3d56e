#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/embroidery/machine_thread_charts.h"
#include "formats/embroidery/pes_reader.h"
#include "formats/embroidery/pes_stitch_blocks.h"
#include "kit/test_files.h"
#include "services/language_texts.h"
#include "services/text_keys.h"
#include "stitch_file_builders.h"
#include "stitch_reader_test_fixture.h"

namespace {

using Points = std::vector<TestPoint>;

class PesReader : public StitchReaderTest {
 protected:
  bool Read(const PesTestFile& file) { return StitchReaderTest::Read(file.Bytes(), ReadPesContent); }
  const PaletteEntry& Entry(int i) const { return pattern_.Palette[static_cast<std::size_t>(i)]; }
  // The Brother thread of a chart position, as the palette choice gives it.
  static MachineThreadEntry Brother(int position) {
    FillBrotherChart();
    return MachineThreadChart()[static_cast<std::size_t>(position)];
  }
};

TEST(PesColourIndex, LowByteFoldedIntoTheChart) {
  const std::pair<int, int> cases[] = {{0, 0},   {5, 5},   {61, 61},  {65, 65},    {66, 0},
                                       {74, 53}, {75, 9},  {200, 134}, {0x1234, 52}, {0xFF4A, 53}};
  for (const auto& [word, index] : cases) EXPECT_EQ(PesColourIndex(static_cast<std::uint16_t>(word)), index) << word;
}

TEST_F(PesReader, AJumpBlockThenStitchesInBrotherColours) {
  ASSERT_TRUE(Read(PesTestFile("0001")
                       .Name("  Rose  ")
                       .Block({1, 5, {{0, 0}, {10, 10}}})
                       .Block({0, 5, {{10, 10}, {20, 10}, {20, 30}}})));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 3);
  EXPECT_TRUE(pattern_.IsEmbroideryPattern);
  EXPECT_EQ(pattern_.FileVersionReal, 1);
  EXPECT_EQ(pattern_.PatternTitle, "Rose");
  EXPECT_EQ(pattern_.ColorCount, 1);
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 1);
  // Y already points down; the block's first point is where the needle is.
  EXPECT_EQ(TestPoints(pattern_), (Points{{0, 0, 1, 1}, {20, 0, 1, 0}, {20, 40, 1, 0}}));
  EXPECT_EQ(pattern_.PatternWidth, 10);
  EXPECT_EQ(pattern_.PatternHeight, 20);

  // Colour index 5 is the Brother chart's fifth thread.
  const MachineThreadEntry red = Brother(5);
  EXPECT_EQ(red.Code, 800);
  EXPECT_EQ(Entry(1).FlossNumber[0], "800");
  EXPECT_EQ(Entry(1).FlossName[0], red.Name);
  EXPECT_EQ(Entry(1).Rgb[0], red.Rgb);
  EXPECT_EQ(Entry(1).BrandCode[0], "BRP");
  EXPECT_EQ(Entry(1).BrandName[0], "Brother");
  EXPECT_EQ(Entry(1).MakerBrandId, 253);
  EXPECT_EQ(Entry(1).CraftProductId, 254);
  EXPECT_EQ(Entry(1).CraftBrandId, 254);
  EXPECT_EQ(Entry(1).SymbolFont, "Arial");
  EXPECT_EQ(Entry(1).SymbolCode, 33);
  EXPECT_FALSE(Entry(1).HasBlend());
  EXPECT_EQ(Entry(1).UsageFlags, kUsedByMachineStitches);
}

// Stitches that span more than any size the file's 16-bit fields give are
// blocks read in a layout the file does not have: the file is refused as
// damaged, not as a design larger than the program reads.
TEST_F(PesReader, StitchesBeyondAnySizeTheFileGivesAreNoDesignTooLarge) {
  EXPECT_FALSE(Read(PesTestFile("0111").Size(499, 493).Block({0, 5, {{-20000, 0}, {-19000, 10}, {20000, 10}}})));
  EXPECT_EQ(pattern_.ReadLimitMet, ReadLimit::kNone);
  // Within the program's limit, however far from its stated size, it reads.
  EXPECT_TRUE(Read(PesTestFile("0111").Size(499, 493).Block({0, 5, {{-16000, 0}, {-15000, 10}, {16000, 10}}})));
  EXPECT_EQ(pattern_.PatternWidth, 32000);
}

TEST_F(PesReader, AFirstBlockOfStitchesStartsWithAJumpToItsFirstPoint) {
  ASSERT_TRUE(Read(PesTestFile().Block({0, 5, {{10, 10}, {20, 10}, {20, 30}}})));
  EXPECT_EQ(TestPoints(pattern_), (Points{{0, 0, 1, 1}, {20, 0, 1, 0}, {20, 40, 1, 0}}));
}

TEST_F(PesReader, AJumpBlockFromTheLastJumpsEndMovesThatJump) {
  ASSERT_TRUE(Read(PesTestFile()
                       .Block({1, 5, {{0, 0}, {10, 10}}})
                       .Block({1, 5, {{10, 10}, {40, 50}}})
                       .Block({0, 5, {{40, 50}, {45, 50}, {45, 60}}})));
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 1);
  EXPECT_EQ(TestPoints(pattern_), (Points{{0, 0, 1, 1}, {10, 0, 1, 0}, {10, 20, 1, 0}}));
  // The first jump's end no longer counts in the size: 5 x 10, not 35 x 50.
  EXPECT_EQ(pattern_.PatternWidth, 5);
  EXPECT_EQ(pattern_.PatternHeight, 10);

  // A jump block from elsewhere adds a jump of its own.
  ASSERT_TRUE(Read(PesTestFile()
                       .Block({1, 5, {{0, 0}, {10, 10}}})
                       .Block({1, 5, {{11, 10}, {40, 50}}})
                       .Block({0, 5, {{45, 60}}})));
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 2);
  EXPECT_EQ(pattern_.PatternWidth, 35);
}

TEST_F(PesReader, ColourChangesToTheSameAndBackToAnEarlierThread) {
  ASSERT_TRUE(Read(PesTestFile()
                       .Block({1, 5, {{0, 0}, {10, 10}}})
                       .Block({0, 5, {{20, 10}}})
                       .Block({0, 5, {{20, 20}}})
                       .Block({0, 7, {{30, 20}}})
                       .Block({0, 5, {{30, 30}}})));
  ASSERT_EQ(pattern_.ColorCount, 3);
  EXPECT_EQ(TestPoints(pattern_),
            (Points{{0, 0, 1, 1}, {20, 0, 1, 0}, {20, 20, 1, 0}, {40, 20, 2, 0}, {40, 40, 3, 0}}));
  EXPECT_EQ(Entry(1).FlossNumber[0], "800");
  EXPECT_EQ(Entry(2).FlossNumber[0], std::to_string(Brother(7).Code));
  EXPECT_EQ(Entry(3).FlossNumber[0], "800");
}

TEST_F(PesReader, PointCountsFrom0x8000AreUnsigned) {
  PesTestBlock block{0, 5, {}};
  for (int i = 0; i < 0x8000; ++i) block.Points.push_back({i % 100 + 1, (i / 100) % 100});
  ASSERT_TRUE(Read(PesTestFile().Block(block).Block({0, 7, {{500, 500}}})));
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 0x8000 + 1);
  EXPECT_EQ(pattern_.ColorCount, 2);
}

TEST_F(PesReader, ColourIndicesFoldedAndOutsideTheChart) {
  // 74 is thread 53, 67 thread 1; index 0 and 134 are no Brother thread.
  ASSERT_TRUE(Read(PesTestFile()
                       .Block({0, 74, {{0, 0}, {10, 10}}})
                       .Block({0, 67, {{20, 10}}})
                       .Block({0, 0, {{20, 20}}})
                       .Block({0, 200, {{30, 20}}})));
  ASSERT_EQ(pattern_.ColorCount, 4);
  EXPECT_EQ(Entry(1).FlossNumber[0], std::to_string(Brother(53).Code));
  EXPECT_EQ(Entry(2).FlossNumber[0], std::to_string(Brother(1).Code));
  for (int i : {3, 4}) {
    EXPECT_EQ(Entry(i).FlossNumber[0], "#" + std::to_string(i));
    EXPECT_EQ(Entry(i).Rgb[0], 0);
    EXPECT_EQ(Entry(i).FlossName[0], "");
    EXPECT_EQ(Entry(i).BrandCode[0], "CUS");
    EXPECT_EQ(Entry(i).MakerBrandId, 253);
    EXPECT_EQ(Entry(i).LineDescription[0], GetText(text_key::kUnknownBrand));
  }
}

TEST_F(PesReader, OneColourPairedWithTheOneThreadOfTheList) {
  const PesTestFile one_thread = PesTestFile("0060")
                                     .Threads({{"1147", 0, 130, 60, "Erin Green", "MA Rayon"}})
                                     .Block({0, 3, {{0, 5}, {10, 5}, {10, 15}}});
  ASSERT_TRUE(Read(one_thread));
  EXPECT_EQ(pattern_.FileVersionReal, 60);
  EXPECT_EQ(Entry(1).FlossNumber[0], "1147");
  EXPECT_EQ(Entry(1).FlossName[0], "Erin Green");
  EXPECT_EQ(Entry(1).Rgb[0], MakeColor(0, 130, 60));
  EXPECT_EQ(Entry(1).BrandCode[0], "MAR");
  EXPECT_EQ(Entry(1).LineDescription[0], "Marathon Metallic");
  EXPECT_FALSE(Entry(1).HasBlend());
  EXPECT_TRUE(Entry(1).FlossNumber[1].empty());

  // A Brother thread names its chart position; the list's own colour gives way.
  ASSERT_TRUE(Read(PesTestFile("0056")
                       .Threads({{"900", 1, 2, 3, "20", "EMBROIDERY"}})
                       .Block({0, 2, {{0, 5}, {10, 5}, {10, 15}}})));
  EXPECT_EQ(Entry(1).FlossNumber[0], "900");
  EXPECT_EQ(Entry(1).Rgb[0], Brother(20).Rgb);
  EXPECT_EQ(Entry(1).BrandCode[0], "BRP");

  // A Brother thread whose name is no chart position keeps the list's code
  // and colour as a custom thread.
  ASSERT_TRUE(Read(PesTestFile("0050")
                       .Threads({{"B17", 1, 2, 3, "Sky", "Some Brand"}})
                       .Block({0, 2, {{0, 5}, {10, 5}, {10, 15}}})));
  EXPECT_EQ(Entry(1).FlossNumber[0], "B17");
  EXPECT_EQ(Entry(1).Rgb[0], MakeColor(1, 2, 3));
  EXPECT_EQ(Entry(1).FlossName[0], "");
  EXPECT_EQ(Entry(1).BrandCode[0], "CUS");

  // A longer list: the colour word is the list position, even of a thread
  // listed and not sewn; a position beyond the list takes the chart's thread.
  const std::vector<PesTestThread> two = {{"1147", 0, 130, 60, "Erin Green", "MA Rayon"}, {"9", 9, 9, 9, "x", "RA Rayon"}};
  ASSERT_TRUE(Read(PesTestFile("0060").Threads(two).Block({0, 1, {{0, 5}, {10, 5}, {10, 15}}})));
  EXPECT_EQ(Entry(1).FlossNumber[0], "9");
  EXPECT_EQ(Entry(1).BrandCode[0], "RAR");
  ASSERT_TRUE(Read(PesTestFile("0060").Threads(two).Block({0, 3, {{0, 5}, {10, 5}, {10, 15}}})));
  EXPECT_EQ(Entry(1).FlossNumber[0], std::to_string(Brother(3).Code));
  EXPECT_EQ(Entry(1).BrandCode[0], "BRP");
}

TEST_F(PesReader, ThreadsTakeTheRecordOfTheirSlot) {
  const std::vector<PesTestThread> three = {{"A", 1, 1, 1, "first", "RA Rayon"},
                                            {"B", 2, 2, 2, "second", "RA Polyester"},
                                            {"C", 3, 3, 3, "third", "MA Rayon"}};
  // Entry 1 uses slot 0, entry 2 slot 2, entry 3 slot 1.
  ASSERT_TRUE(Read(PesTestFile("0060")
                       .Threads(three)
                       .Block({0, 0, {{0, 5}, {10, 5}}})
                       .Block({0, 2, {{10, 15}}})
                       .Block({0, 1, {{20, 15}}})));
  ASSERT_EQ(pattern_.ColorCount, 3);
  EXPECT_EQ(Entry(1).FlossNumber[0], "A");
  EXPECT_EQ(Entry(1).BrandCode[0], "RAR");
  EXPECT_EQ(Entry(2).FlossNumber[0], "C");
  EXPECT_EQ(Entry(2).BrandCode[0], "MAR");
  EXPECT_EQ(Entry(3).FlossNumber[0], "B");
  EXPECT_EQ(Entry(3).BrandCode[0], "RAP");
  EXPECT_EQ(Entry(3).FlossName[0], "second");
  EXPECT_EQ(Entry(3).MakerBrandId, 253);

  // Two of three threads sewn: each takes its own slot.
  ASSERT_TRUE(Read(PesTestFile("0060").Threads(three).Block({0, 2, {{0, 5}, {10, 5}}}).Block({0, 1, {{10, 15}}})));
  ASSERT_EQ(pattern_.ColorCount, 2);
  EXPECT_EQ(Entry(1).FlossNumber[0], "C");
  EXPECT_EQ(Entry(2).FlossNumber[0], "B");

  // One thread per entry, but a colour word beyond the list: the words are
  // no list positions, and the list is in palette order.
  ASSERT_TRUE(Read(PesTestFile("0060")
                       .Threads(three)
                       .Block({0, 9, {{0, 5}, {10, 5}}})
                       .Block({0, 2, {{10, 15}}})
                       .Block({0, 1, {{20, 15}}})));
  EXPECT_EQ(Entry(1).FlossNumber[0], "A");
  EXPECT_EQ(Entry(2).FlossNumber[0], "B");
  EXPECT_EQ(Entry(3).FlossNumber[0], "C");
}

TEST_F(PesReader, BrandsMissingFromTheListMakeCustomThreads) {
  // A brand list that lacks the embroidery brands: only DMC.
  TempFolder empty;
  FlossTables() = FlossTableState{};
  MainState().FlossFolder = empty.Path().string();
  LoadFlossBrands();
  ASSERT_TRUE(Read(PesTestFile("0060")
                       .Threads({{"2222", 10, 20, 30, "Jade", "RA Rayon"}})
                       .Block({0, 3, {{0, 5}, {10, 5}, {10, 15}}})));
  EXPECT_EQ(Entry(1).BrandCode[0], "CUS");
  EXPECT_EQ(Entry(1).FlossNumber[0], "2222");
  EXPECT_EQ(Entry(1).FlossName[0], "Jade");
  EXPECT_EQ(Entry(1).Rgb[0], MakeColor(10, 20, 30));
  EXPECT_EQ(Entry(1).MakerBrandId, 253);
  EXPECT_EQ(Entry(1).BrandName[0], GetText(text_key::kUnknownBrand));

  ASSERT_TRUE(Read(PesTestFile().Block({0, 5, {{0, 5}, {10, 5}, {10, 15}}})));
  EXPECT_EQ(Entry(1).FlossNumber[0], "800");
  EXPECT_EQ(Entry(1).BrandCode[0], "CUS");
}

TEST_F(PesReader, TheShippedBrandListHoldsTheEmbroideryBrands) {
  for (const char* code : {"BRP", "RAR", "RAP", "MAR", "JAN"}) {
    const int record = FindInSortedTable(kFlossBrandKind, code, 1, FlossTables().FlossBrandCount());
    ASSERT_NE(record, 0) << code;
    if (std::string(code) != "MAR" && std::string(code) != "JAN") {
      const FlossBrand& brand = FlossTables().FlossBrands[record];
      EXPECT_EQ(brand.MakerBrandId, 253) << code;
      EXPECT_EQ(brand.CraftProductId, 254) << code;
      EXPECT_EQ(brand.CraftBrandId, 254) << code;
    }
  }
}

TEST_F(PesReader, AFlatDesignIsOneUnitAcross) {
  ASSERT_TRUE(Read(PesTestFile().Block({0, 5, {{10, 7}, {20, 7}, {35, 7}}})));
  EXPECT_EQ(pattern_.PatternWidth, 25);
  EXPECT_EQ(pattern_.PatternHeight, 1);
  EXPECT_EQ(TestPoints(pattern_), (Points{{0, 0, 1, 1}, {20, 0, 1, 0}, {50, 0, 1, 0}}));
}

TEST_F(PesReader, MarksInsideAndAfterTheBlocks) {
  // A point with Y 0x3F80 skips 40 bytes and makes the next point a jump.
  PesTestBlock skipping{0, 5, {{10, 10}, {20, 10}, {7, 0x3F80}}, 5};
  for (int i = 0; i < 10; ++i) skipping.Points.push_back({0, 0});
  skipping.Points.push_back({50, 50});
  skipping.Points.push_back({60, 50});
  ASSERT_TRUE(Read(PesTestFile().Block(skipping)));
  EXPECT_EQ(TestPoints(pattern_),
            (Points{{0, 0, 1, 1}, {20, 0, 1, 0}, {80, 80, 1, 1}, {100, 80, 1, 0}}));

  // A block that holds fewer points than it says ends at the block mark.
  ASSERT_TRUE(Read(PesTestFile()
                       .Block({0, 5, {{10, 10}, {20, 10}}, 9})
                       .Block({0, 5, {{20, 30}}})));
  EXPECT_EQ(TestPoints(pattern_), (Points{{0, 0, 1, 1}, {20, 0, 1, 0}, {20, 40, 1, 0}}));

  // Words after a block that end nothing are one more point; with one PEC
  // colour the word 0 then ends the stitches.
  ASSERT_TRUE(Read(PesTestFile().PecColours(1).Block({0, 5, {{10, 10}, {20, 10}}}).EndWords({16, 32, 0, 0, 5, 5})));
  EXPECT_EQ(TestPoints(pattern_), (Points{{0, 0, 1, 1}, {20, 0, 1, 0}, {12, 44, 1, 0}}));
}

TEST_F(PesReader, ScanOnlyAndSizeOnly) {
  const std::string good = PesTestFile("0056").Size(499, 493).Block({0, 5, {{0, 0}, {10, 10}}}).Bytes();
  Modes(true, false);
  EXPECT_TRUE(StitchReaderTest::Read(good, ReadPesContent));
  EXPECT_EQ(pattern_.FileVersionReal, 56);
  EXPECT_EQ(pattern_.PatternWidth, 0);
  EXPECT_TRUE(StitchReaderTest::Read(good.substr(0, 8), ReadPesContent));
  EXPECT_FALSE(StitchReaderTest::Read("#PEZ" + good.substr(4), ReadPesContent));
  EXPECT_FALSE(StitchReaderTest::Read(good.substr(0, 6), ReadPesContent));

  Modes(false, true);
  ASSERT_TRUE(StitchReaderTest::Read(good, ReadPesContent));
  EXPECT_EQ(pattern_.PatternWidth, 499);
  EXPECT_EQ(pattern_.PatternHeight, 493);
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 0);
  // The stitches are not needed for the size.
  EXPECT_TRUE(Read(PesTestFile().WithoutStitchSection()));
  // The size section must lie in the first 4096 bytes.
  EXPECT_FALSE(Read(PesTestFile().Padding(4096).Block({0, 5, {{0, 0}, {10, 10}}})));
  EXPECT_FALSE(StitchReaderTest::Read("#PEZ" + good.substr(4), ReadPesContent));

  Modes(false, false);
  EXPECT_FALSE(Read(PesTestFile().WithoutStitchSection()));
  EXPECT_FALSE(Read(PesTestFile().Padding(4096).Block({0, 5, {{0, 0}, {10, 10}}})));
}

TEST_F(PesReader, TruncatedFiles) {
  const PesTestFile file = PesTestFile("0060")
                               .Threads({{"1147", 0, 130, 60, "Erin Green", "MA Rayon"}})
                               .Block({1, 3, {{0, 0}, {10, 10}}})
                               .Block({0, 3, {{10, 10}, {20, 10}, {20, 30}, {40, 30}}});
  const std::string bytes = file.Bytes();
  ASSERT_TRUE(StitchReaderTest::Read(bytes, ReadPesContent));
  const Points whole = TestPoints(pattern_);
  const std::size_t stitches = bytes.find("CSewSeg");
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    const bool read = StitchReaderTest::Read(bytes.substr(0, length), ReadPesContent);
    // A file cut among its blocks keeps the points before the cut; one cut
    // before its first record (the jump to the second point) fails.
    if (length < stitches + 13 + 8) {
      EXPECT_FALSE(read) << length;
      continue;
    }
    ASSERT_TRUE(read) << length;
    EXPECT_LE(pattern_.EmbroideryStitchCount(), static_cast<int>(whole.size())) << length;
  }
  // Cut inside the last point: the three points before it stand.
  const std::size_t last_point = stitches + 7 + 6 + 8 + 2 + 6 + 12;
  ASSERT_TRUE(StitchReaderTest::Read(bytes.substr(0, last_point + 2), ReadPesContent));
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 3);
}

TEST_F(PesReader, DamagedFilesFail) {
  PesTestFile colours;
  colours.Block({0, 0, {{0, 0}, {1, 1}}});
  for (int i = 1; i <= 255; ++i) colours.Block({0, i % 2 == 0 ? 2 : 3, {{i, i + 1}}});
  const std::string pec_beyond = [] {
    std::string b = PesTestFile().Block({0, 5, {{0, 0}, {10, 10}}}).Bytes();
    b[8] = '\x7F';
    b[11] = '\x7F';
    return b;
  }();
  EXPECT_FALSE(Read(colours));  // 256 colours
  EXPECT_FALSE(StitchReaderTest::Read(pec_beyond, ReadPesContent));
  EXPECT_FALSE(StitchReaderTest::Read("", ReadPesContent));
  // A span beyond 16 bits.
  EXPECT_FALSE(Read(PesTestFile().Block({0, 5, {{-20000, 0}, {20000, 10}}})));
}

}  // namespace
