/*
 * Checks the STX reader on files built in memory and, for the companion colours, on one written to
 * disk. Most tests assemble a header, a run of two-byte moves and 0x80 codes and perhaps a colour
 * table, pass the bytes to Read and then look at the model. The stored points come out already
 * normalised, so expected coordinates are doubled, measured from the design's corner and flipped
 * in Y. The later tests damage or shorten such files to show which losses a read survives.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/embroidery/stx_reader.h"
#include "formats/pattern_file.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "move_file_fixtures.h"
#include "move_reader_test_fixture.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

namespace {

// Hands the STX content reader to the base class, whose Read then needs only the bytes.
class StxReader : public MoveReaderTest {
 protected:
  StxReader() : MoveReaderTest(ReadStxContent) {}
};

TEST_F(StxReader, ReadsMovesCodesAndTheColourTable) {
  ASSERT_TRUE(Read(MoveFileFixtures()[0].Bytes));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 10);
  EXPECT_TRUE(pattern_.IsEmbroideryPattern);
  EXPECT_FLOAT_EQ(pattern_.FileVersionReal, 1.1f);
  // File points (10,20) (15,20) (15,10), colour change, jump code, (35,10)
  // (35,15) (32,15); x 10..35, y 10..20, Y flipped.
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{
                                      {0, 0, 1, 1}, {10, 0, 1, 0}, {10, 20, 1, 0},
                                      {50, 20, 2, 1}, {50, 10, 2, 0}, {44, 10, 2, 0}}));
  // The two jumps are the first point of the design and the one after the jump code.
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 2);
  EXPECT_EQ(pattern_.PatternWidth, 25);
  EXPECT_EQ(pattern_.PatternHeight, 10);
  // The colour change after the last move leaves an empty colour, dropped.
  ASSERT_EQ(pattern_.ColorCount, 2);
  const PaletteEntry& named = pattern_.Palette[1];
  EXPECT_EQ(named.BrandCode[0], "CUS");
  EXPECT_EQ(named.FlossNumber[0], "1147");
  EXPECT_EQ(named.FlossName[0], "Light Blue");
  EXPECT_EQ(named.Rgb[0], 0x00C08040);
  EXPECT_EQ(named.BrandName[0], GetText(text_key::kUnknownBrand));
  EXPECT_EQ(named.LineDescription[0], named.BrandName[0]);
  EXPECT_EQ(named.MakerBrandId, 253);
  EXPECT_EQ(named.CraftProductId, 254);
  EXPECT_EQ(named.CraftBrandId, 254);
  EXPECT_EQ(named.SymbolFont, "Arial");
  EXPECT_EQ(named.SymbolCode, 33);
  // "NO NAME" is no name: the number is the colour's own.
  const PaletteEntry& unnamed = pattern_.Palette[2];
  EXPECT_EQ(unnamed.FlossNumber[0], "2");
  EXPECT_EQ(unnamed.FlossName[0], "");
  EXPECT_EQ(unnamed.Rgb[0], 0x000000FF);
  // Symbol codes follow the colours in turn: 33 for the first and 34 for the second.
  EXPECT_EQ(unnamed.SymbolCode, 34);
}

TEST_F(StxReader, AJumpCodeWaitsForTheNextStoredPoint) {
  // The move back onto the last point stores nothing; the jump goes to the
  // next point that is stored.
  ASSERT_TRUE(Read(StxFile("1.00", 5,
                           MovePair(10, 0) + MovePair(5, 0) + "\x80\x02" + MovePair(0, 0) + MovePair(5, 5) +
                               MovePair(1, 0))));
  // The pen visits (10, 0), (15, 0), (15, 0) again, (20, 5) and (21, 5). The repeat is dropped, so
  // the pending jump marks (20, 5), stored as (20, 0). The first point is a jump although no code
  // precedes it.
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{0, 10, 1, 1}, {10, 10, 1, 0}, {20, 0, 1, 1},
                                                          {22, 0, 1, 0}}));
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 2);
}

TEST_F(StxReader, ControlCodesDoNotUseUpTheMoveCount) {
  std::string records;
  // Each move is followed by four two-byte codes that store nothing and start no colour. The
  // explicit length of 8 keeps the zero byte inside the string.
  for (int i = 0; i < 3; ++i) records += MovePair(2, 1) + std::string("\x80\x00\x80\x03\x80\x7F\x80\x80", 8);
  records += MovePair(50, 50);  // beyond the count
  ASSERT_TRUE(Read(StxFile("1.00", 3, records)));
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 3);
  EXPECT_EQ(pattern_.ColorCount, 1);
  // The pen reaches X 2, 4 and 6, a span of 4. Had the codes been counted, fewer points would be
  // stored; had the count been ignored, the (50, 50) move would widen the design.
  EXPECT_EQ(pattern_.PatternWidth, 4);
}

TEST_F(StxReader, ACountLargerThanTheMovesReadsToTheEnd) {
  const std::string moves = MovePair(4, 4) + MovePair(8, 0) + MovePair(0, 8);
  ASSERT_TRUE(Read(StxFile("1.00", 3, moves)));
  // The read with the exact count is the yardstick for all the counts below.
  const std::vector<MovePoint> expected = MovePoints(pattern_);
  ASSERT_EQ(expected.size(), 3u);
  // The one-byte tail is half a move; it must neither add a point nor make the read fail.
  for (const std::string& tail : {std::string(), std::string("\x05")}) {
    // Negative counts behave like oversized ones: the end of the data stops the loop.
    for (int count : {4, 1492, INT32_MAX, -1, INT32_MIN}) {
      ASSERT_TRUE(Read(StxFile("1.00", count, moves + tail))) << count;
      EXPECT_EQ(MovePoints(pattern_), expected) << count << " " << tail.size();
    }
  }
  // Files of version 1.00 may store 0 with their moves following.
  ASSERT_TRUE(Read(StxFile("1.00", 0, moves)));
  EXPECT_EQ(MovePoints(pattern_), expected);
}



TEST_F(StxReader, VersionText) {
  // Text that is no number gives version 0 and does not stop the file from being read.
  const std::pair<const char*, float> cases[] = {{"1.10", 1.1f}, {"0.05", 0.05f}, {"abcd", 0.0f}, {"2", 2.0f}};
  for (const auto& [text, version] : cases) {
    ASSERT_TRUE(Read(StxFile(text, 2, MovePair(1, 1) + MovePair(1, 1)))) << text;
    EXPECT_FLOAT_EQ(pattern_.FileVersionReal, version) << text;
  }
}

TEST_F(StxReader, ScanOnlyAndSizeOnlyStopAfterTheSignature) {
  const std::string good = MoveFileFixtures()[0].Bytes;
  for (bool scan : {true, false}) {
    // Each pass turns on one mode and turns off the other, so each is tested alone.
    MainState().ScanOnlyMode = scan;
    MainState().SizeOnlyMode = !scan;
    EXPECT_TRUE(Read(good));
    EXPECT_FLOAT_EQ(pattern_.FileVersionReal, 1.1f);
    // The version is known, yet no record was decoded.
    EXPECT_EQ(pattern_.EmbroideryStitchCount(), 0);
    EXPECT_TRUE(Read(good.substr(0, 7)));  // only the start is looked at
    EXPECT_FALSE(Read("STY" + good.substr(3)));
    EXPECT_FALSE(Read(""));
  }
}

TEST_F(StxReader, TruncatedFiles) {
  // With a colour table every cut fails: the table lies past the end.
  const std::string with_table = MoveFileFixtures()[0].Bytes;
  for (std::size_t size = 0; size < with_table.size(); ++size)
    EXPECT_FALSE(Read(with_table.substr(0, size))) << size;
  // Without one, a cut inside the records keeps the moves before it.
  const std::string moves = MovePair(4, 4) + MovePair(8, 2) + MovePair(0, 8);
  const std::string plain = StxFile("1.00", 3, moves);
  // Without a table the moves are the last bytes of the file, so the rest of its length is the
  // header.
  const std::size_t header = plain.size() - moves.size();
  for (std::size_t size = 0; size < header; ++size) EXPECT_FALSE(Read(plain.substr(0, size))) << size;
  for (std::size_t size = header; size <= plain.size(); ++size) {
    // A move takes two bytes and the division drops half a move: five bytes past the header give 2
    // points.
    const int points = static_cast<int>((size - header) / 2);
    // Before the first whole move there is no design.
    ASSERT_EQ(Read(plain.substr(0, size)), points > 0) << size;
    if (points > 0) {
      EXPECT_EQ(pattern_.EmbroideryStitchCount(), points) << size;
    }
  }
}

TEST_F(StxReader, DamagedFilesFail) {
  std::string far;
  // 300 moves of 120 would end at 36000; the 274th, at 32880, is already beyond 32767.
  for (int i = 0; i < 300; ++i) far += MovePair(120, 0);
  std::string colours;
  // 257 colour changes call for 258 colours, while the palette stops at 255.
  for (int i = 0; i < 257; ++i) colours += MovePair(1, 1) + "\x80\x01";
  std::string offset_beyond = StxFile("1.00", 1, MovePair(1, 1));
  // Byte 20 belongs to the stitch offset, and 0x7F there sends it far past the end of this short
  // file.
  offset_beyond[20] = '\x7F';
  std::string negative_table = StxFile("1.00", 1, MovePair(1, 1), {{"a", "b", 1, 0}});
  // Byte 31 holds the sign of the table offset, so 0xFF turns it negative.
  negative_table[31] = '\xFF';
  std::string sub_records = StxFile("1.00", 1, MovePair(1, 1), {{"a", "b", 1, 0}});
  sub_records.back() = '\x7F';  // 0x7F00 sub-records
  const std::pair<const char*, std::string> cases[] = {
      {"position beyond 16 bits", StxFile("1.00", 300, far)},
      {"more than 255 colours", StxFile("1.00", 300, colours)},
      {"stitch offset beyond the file", offset_beyond},
      {"negative table offset", negative_table},
      {"sub-records beyond the file", sub_records},
  };
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(Read(bytes)) << name;
}

TEST_F(StxReader, WithoutATableTheColoursComeFromTheCompanion) {
  TempFolder folder;
  const std::string path = folder.File("Rose.stx");
  ByteBuilder().Bytes(StxFile("1.10", 3, MovePair(4, 4) + "\x80\x01" + MovePair(8, 0) + MovePair(0, 8)))
      .WriteTo(path);
  // The companion holds one 32-bit colour for each palette entry. Its name differs from the
  // design's in case, so the lookup has to ignore case.
  ByteBuilder().U32(0x112233).U32(0x445566).WriteTo(folder.File("ROSE.EDR"));
  // ReadSTXFile takes no path; it finds the design and its companion through this setting, which
  // must therefore be set first.
  MainState().CurrentPatternPath = path;
  ASSERT_TRUE(ReadSTXFile(pattern_));
  ASSERT_EQ(pattern_.ColorCount, 2);
  EXPECT_EQ(pattern_.Palette[1].Rgb[0], 0x112233);
  // The single colour change makes a second colour, which takes the second word of the companion.
  EXPECT_EQ(pattern_.Palette[2].Rgb[0], 0x445566);
  EXPECT_EQ(pattern_.Palette[2].BrandCode[0], "CUS");
  EXPECT_EQ(pattern_.Palette[2].FlossNumber[0], "2");
}

}  // namespace
