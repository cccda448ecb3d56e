#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/embroidery/vp3_reader.h"
#include "services/language_texts.h"
#include "services/text_keys.h"
#include "stitch_file_builders.h"
#include "stitch_reader_test_fixture.h"

namespace {

using namespace std::string_literals;
using Points = std::vector<TestPoint>;

class Vp3Reader : public StitchReaderTest {
 protected:
  bool ReadVp3(const std::string& bytes) { return Read(bytes, ReadVp3Content); }
  const PaletteEntry& Entry(int i) const { return pattern_.Palette[static_cast<std::size_t>(i)]; }

  static Vp3TestBlock Block(std::string stitches, std::string brand = "Madeira Rayon 40") {
    Vp3TestBlock block;
    block.Colour = {0, 255, 0};
    block.Code = "1248";
    block.Name = "Erin Green";
    block.Brand = std::move(brand);
    block.Stitches = std::move(stitches);
    return block;
  }
};

TEST_F(Vp3Reader, ColourBlocksWithTheirThreadsAndStitches) {
  Vp3TestBlock second = Block(Vp3LongMove(100, -50) + Vp3Stitch(-20, 10), "Sulky Rayon 40");
  second.Colour = {10, 20, 30};
  second.Parts = 3;
  second.Code = "1005";
  second.Name = "Black";
  ASSERT_TRUE(ReadVp3(Vp3TestFile({Block(Vp3Stitch(10, 20) + Vp3Stitch(5, 0) + Vp3Stitch(0, -30)), second})));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 11);
  EXPECT_EQ(pattern_.FileVersionReal, 1);
  ASSERT_EQ(pattern_.ColorCount, 2);
  // Y points down, no flip: (10,20), (15,20), (15,-10), then the long move
  // to (115,-60) as a jump and (95,-50). x 10..115, y -60..20.
  EXPECT_EQ(TestPoints(pattern_),
            (Points{{0, 160, 1, 0}, {10, 160, 1, 0}, {10, 100, 1, 0}, {210, 0, 2, 1}, {170, 20, 2, 0}}));
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 1);
  EXPECT_EQ(pattern_.PatternWidth, 105);
  EXPECT_EQ(pattern_.PatternHeight, 80);

  EXPECT_EQ(Entry(1).Rgb[0], MakeColor(0, 255, 0));
  EXPECT_EQ(Entry(1).FlossNumber[0], "1248");
  EXPECT_EQ(Entry(1).FlossName[0], "Erin Green");
  EXPECT_EQ(Entry(1).BrandCode[0], "MAR");
  EXPECT_EQ(Entry(1).LineDescription[0], "Marathon Metallic");
  EXPECT_EQ(Entry(1).SymbolCode, 33);
  EXPECT_EQ(Entry(2).Rgb[0], MakeColor(10, 20, 30));
  EXPECT_EQ(Entry(2).FlossNumber[0], "1005");
  EXPECT_EQ(Entry(2).BrandCode[0], "SUL");
  EXPECT_EQ(Entry(2).BrandName[0], "Sulky");
  EXPECT_EQ(Entry(2).SymbolFont, "Arial");
  EXPECT_EQ(Entry(2).UsageFlags, kUsedByMachineStitches);
}

TEST_F(Vp3Reader, BrandTexts) {
  const std::pair<const char*, const char*> cases[] = {
      {"Brother Polyester", "BRP"}, {"JANOME", "JAN"},           {"madeira metallic", "MMG"},
      {"Madeira Rayon 40", "MAR"},  {"Robison-Anton Rayon", "RAR"}, {"ROBISON ANTON", "RAR"},
      {"robison_anton poly", "RAR"}, {"ROBISONANTON", "CUS"},     {"Sulky Rayon", "SUL"},
      {"MADEIRA", "CUS"},           {"Madeira Polyneon", "CUS"}, {"", "CUS"},
      {"Isacord", "CUS"}};
  for (const auto& [text, code] : cases) EXPECT_EQ(BrandCodeFromThreadText(text), code) << text;

  // Listed brands give their fields; a code the list lacks stays with the
  // custom brand's numbers and texts.
  ASSERT_TRUE(ReadVp3(Vp3TestFile({Block(Vp3Stitch(10, 20) + Vp3Stitch(5, 5), "Robison-Anton Rayon 40"),
                                   Block(Vp3Stitch(5, 5), "Madeira Metallic"), Block(Vp3Stitch(5, 5), "")})));
  EXPECT_EQ(Entry(1).BrandCode[0], "RAR");
  EXPECT_EQ(Entry(1).MakerBrandId, 253);
  EXPECT_EQ(Entry(1).BrandName[0], "Robison-Anton");
  EXPECT_EQ(Entry(2).BrandCode[0], "MMG");
  EXPECT_EQ(Entry(2).MakerBrandId, 253);
  EXPECT_EQ(Entry(2).CraftProductId, 254);
  EXPECT_EQ(Entry(2).CraftBrandId, 254);
  EXPECT_EQ(Entry(2).LineDescription[0], GetText(text_key::kUnknownBrand));
  EXPECT_EQ(Entry(2).BrandName[0], GetText(text_key::kUnknownBrand));
  EXPECT_EQ(Entry(3).BrandCode[0], "CUS");
}

TEST_F(Vp3Reader, SignatureWithNulOrBlank) {
  const std::vector<Vp3TestBlock> blocks{Block(Vp3Stitch(10, 20) + Vp3Stitch(5, 5))};
  for (int mode = 0; mode < 3; ++mode) {
    Modes(mode == 1, mode == 2);
    EXPECT_TRUE(ReadVp3(Vp3TestFile(blocks))) << mode;
    EXPECT_TRUE(ReadVp3(Vp3TestFile(blocks, "%vsm% "))) << mode;
    EXPECT_FALSE(ReadVp3(Vp3TestFile(blocks, "%vsm%X"))) << mode;
    EXPECT_FALSE(ReadVp3(Vp3TestFile(blocks, "%VSM% "))) << mode;
    if (mode != 0) {
      EXPECT_TRUE(ReadVp3("%vsm%\0"s)) << mode;  // the signature alone
      EXPECT_EQ(pattern_.PatternWidth, 0) << mode;
    }
  }
}

TEST_F(Vp3Reader, ColourPartsAndEmptyBlocks) {
  // A part count of 0 skips as 1 does.
  Vp3TestBlock none = Block(Vp3Stitch(10, 20) + Vp3Stitch(5, 5));
  none.Parts = 0;
  Vp3TestBlock empty = Block("");
  empty.Colour = {1, 2, 3};
  ASSERT_TRUE(ReadVp3(Vp3TestFile({none, empty})));
  ASSERT_EQ(pattern_.ColorCount, 2);
  EXPECT_EQ(Entry(1).FlossName[0], "Erin Green");
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 2);
  // The empty block adds no point and its colour stays unused.
  EXPECT_EQ(Entry(2).Rgb[0], MakeColor(1, 2, 3));
  EXPECT_EQ(Entry(2).UsageFlags, 0);
}

TEST_F(Vp3Reader, StitchRecords) {
  // A long move that ends on the last point adds nothing, so no jump;
  // codes 0x80 0x00 and 0x80 0x03 do nothing; 0x80 with another byte moves
  // +128 and that byte, of the kind of the record before.
  const std::string stitches = Vp3Stitch(10, 20) + Vp3LongMove(0, 0) + Vp3Stitch(5, 5) +
                               std::string("\x80\x00\x80\x03", 4) + Vp3LongMove(0, -10) +
                               std::string("\x80\x05", 2) + Vp3Stitch(-100, 0) + std::string("\x80\xFE", 2);
  ASSERT_TRUE(ReadVp3(Vp3TestFile({Block(stitches)})));
  // (10,20), (15,25), a jump to (15,15), a jump of (+128,5) to (143,20), a
  // stitch to (43,20), a stitch of (+128,-2) to (171,18).
  const Points points = TestPoints(pattern_);
  ASSERT_EQ(points.size(), 6u);
  const int kinds[] = {0, 0, 1, 1, 0, 0};
  for (std::size_t i = 0; i < points.size(); ++i) EXPECT_EQ(points[i].kind, kinds[i]) << i;
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 2);
  EXPECT_EQ(pattern_.PatternWidth, 161);
  EXPECT_EQ(pattern_.PatternHeight, 10);
}

TEST_F(Vp3Reader, BlockLengthsAndTheEndOfTheFile) {
  // A length short of the records: the block ends after the records it
  // counts, with a record that reaches past it read whole; the next block
  // then begins where the records stopped.
  Vp3TestBlock counted = Block(Vp3Stitch(10, 20) + Vp3Stitch(5, 5));
  counted.Length = 2 + 3;
  ASSERT_TRUE(ReadVp3(Vp3TestFile({counted})));
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 1);

  // A length beyond the file: the stitches to its end stand, and the blocks
  // not reached are no colours.
  Vp3TestBlock beyond = Block(Vp3Stitch(10, 20) + Vp3Stitch(5, 5) + Vp3Stitch(5, -5));
  beyond.Length = 100000;
  const std::string cut = Vp3TestFile({Block(Vp3Stitch(3, 3)), beyond, Block(Vp3Stitch(1, 1))});
  ASSERT_TRUE(ReadVp3(cut));
  EXPECT_EQ(pattern_.ColorCount, 2);

  // Cut inside a header or before the first stitch: refused; inside the
  // stitches: what was read stands.
  const std::string bytes = Vp3TestFile({Block(Vp3Stitch(10, 20) + Vp3Stitch(5, 5) + Vp3LongMove(30, 30))});
  const std::size_t records = bytes.size() - 1 - 12;
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    EXPECT_EQ(ReadVp3(bytes.substr(0, length)), length >= records + 2) << length;
  }
  ASSERT_TRUE(ReadVp3(bytes.substr(0, records + 4 + 7)));
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 2);  // the long move is cut

  // More than 255 blocks, or a negative count.
  std::string many = Vp3TestFile({});
  many[many.size() - 2] = '\x01';
  EXPECT_FALSE(ReadVp3(many + std::string(100000, '\0')));
  many[many.size() - 2] = '\xFF';
  EXPECT_FALSE(ReadVp3(many));
}

}  // namespace
