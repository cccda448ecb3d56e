/*
 * Tests the EMD reader on a stored fixture and on small files built in place, judging it by the
 * pattern each read leaves in pattern_. Moves in the file are relative; the reader sums them,
 * shifts the design to its smallest x, turns Y over and doubles the numbers. MovePoints lists the
 * result as x, y, colour and jump mark. The later tests cover the move count, the two scan modes,
 * cut files and files that must be refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/embroidery/colour_companions.h"
#include "formats/embroidery/emd_reader.h"
#include "formats/pattern_file.h"
#include "model/main_state.h"
#include "move_file_fixtures.h"
#include "move_reader_test_fixture.h"

namespace {

class EmdReader : public MoveReaderTest {
 protected:
  EmdReader() : MoveReaderTest(ReadEmdContent) {}
  // The fixture is picked by its place in the list, so the EMD file has to stay at index 3.
  static std::string Fixture() { return MoveFileFixtures()[3].Bytes; }
};

TEST_F(EmdReader, ReadsMovesJumpsAndColours) {
  ASSERT_TRUE(Read(Fixture()));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 19);
  EXPECT_TRUE(pattern_.IsEmbroideryPattern);
  EXPECT_EQ(pattern_.FileVersionReal, 1);
  // File points (3,3) (13,3), a jump to (13,33), (3,33), a colour change,
  // (8,38) (8,18); codes 0x80 0x7D and 0x80 0x90 do nothing. The count (8)
  // is larger than the six moves. x 3..13, y 3..38, Y flipped.
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{0, 70, 1, 0},
                                                          {20, 70, 1, 0},
                                                          {20, 10, 1, 1},
                                                          {0, 10, 1, 0},
                                                          {10, 0, 2, 0},
                                                          {10, 40, 2, 0}}));
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 1);
  EXPECT_EQ(pattern_.PatternWidth, 10);
  EXPECT_EQ(pattern_.PatternHeight, 35);
  ASSERT_EQ(pattern_.ColorCount, 2);
  EXPECT_EQ(pattern_.Palette[1].BrandCode[0], "CUS");
  EXPECT_EQ(pattern_.Palette[1].Rgb[0], kDefaultThreadCycle[0]);
  EXPECT_EQ(pattern_.Palette[2].Rgb[0], kDefaultThreadCycle[1]);
  // 34 is 32 plus the colour number 2.
  EXPECT_EQ(pattern_.Palette[2].SymbolCode, 34);
}

TEST_F(EmdReader, WithoutAJumpCodeNoPointIsAJump) {
  ASSERT_TRUE(Read(EmdFile(3, MovePair(100, 0) + MovePair(0, 100) + MovePair(-50, 0))));
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 0);
  // The points are (100,0), (100,100) and (50,100). The origin sets no extent, so x starts at 50
  // and the last point lands on 0.
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{100, 200, 1, 0}, {100, 0, 1, 0}, {0, 0, 1, 0}}));
}

TEST_F(EmdReader, ACountOfZeroReadsToTheEnd) {
  const std::string moves = MovePair(100, 0) + MovePair(0, 100) + MovePair(-50, 0);
  ASSERT_TRUE(Read(EmdFile(0, moves)));
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 3);
}

TEST_F(EmdReader, AJumpCodeWaitsForTheNextStoredPoint) {
  // The move (0,0) stores no point and leaves the jump pending, so (10,6) becomes the jump.
  ASSERT_TRUE(Read(EmdFile(4, MovePair(4, 4) + "\x80\x80" + MovePair(0, 0) + MovePair(6, 2) + MovePair(0, 4))));
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{0, 12, 1, 0}, {12, 8, 1, 1}, {12, 0, 1, 0}}));
}

TEST_F(EmdReader, TheCountEndsTheMovesUnlessTheFileEndsFirst) {
  const std::string moves = MovePair(4, 4) + std::string("\x80\x7D\x80\xFD", 4) + MovePair(8, 2) + MovePair(0, 8);
  // The two codes between the moves use up none of the count: 2 still gives (4,4) and (12,6).
  ASSERT_TRUE(Read(EmdFile(2, moves)));
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 2);
  for (int count : {3, 4, 1484, -1, INT32_MIN}) {
    // The single byte is half a move and must add no point.
    for (const std::string& tail : {std::string(), std::string("\x05")}) {
      ASSERT_TRUE(Read(EmdFile(count, moves + tail))) << count;
      EXPECT_EQ(pattern_.EmbroideryStitchCount(), 3) << count;
    }
  }
}

TEST_F(EmdReader, ScanOnlyAndSizeOnlyStopAfterTheSignature) {
  for (bool scan : {true, false}) {
    MainState().ScanOnlyMode = scan;
    MainState().SizeOnlyMode = !scan;
    EXPECT_TRUE(Read(Fixture()));
    EXPECT_EQ(pattern_.EmbroideryStitchCount(), 0);
    EXPECT_EQ(pattern_.LoadedFormatVariant, 19);
    EXPECT_TRUE(Read("JEMD"));
    // The rest of the file is intact, so the refusal can come from the signature alone.
    EXPECT_FALSE(Read("JEMX" + Fixture().substr(4)));
    EXPECT_FALSE(Read("JEM"));
  }
}

TEST_F(EmdReader, TruncatedFiles) {
  const std::string moves = MovePair(4, 4) + MovePair(8, 2) + MovePair(0, 8);
  const std::string whole = EmdFile(3, moves);
  const std::size_t header = whole.size() - moves.size();
  for (std::size_t size = 0; size < header; ++size) EXPECT_FALSE(Read(whole.substr(0, size))) << size;
  for (std::size_t size = header; size <= whole.size(); ++size) {
    // A move takes two bytes and a half move is dropped: header + 3 bytes still give one point.
    const int points = static_cast<int>((size - header) / 2);
    // Before the first whole move there is no design.
    ASSERT_EQ(Read(whole.substr(0, size)), points > 0) << size;
    if (points > 0) {
      EXPECT_EQ(pattern_.EmbroideryStitchCount(), points) << size;
    }
  }
}

TEST_F(EmdReader, DamagedFilesFail) {
  std::string far;
  // 300 moves of 120 reach 36000, beyond the 16-bit limit of 32767.
  for (int i = 0; i < 300; ++i) far += MovePair(120, 0);
  std::string colours;
  for (int i = 0; i < 257; ++i) colours += MovePair(1, 1) + "\x80\x2A";
  EXPECT_FALSE(Read(EmdFile(-1, far))) << "position beyond 16 bits";
  EXPECT_FALSE(Read(EmdFile(-1, colours))) << "more than 255 colours";
}

}  // namespace
