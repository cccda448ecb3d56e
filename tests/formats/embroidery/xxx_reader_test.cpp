/*
 * Runs XXX stitch files through ReadXxxContent and checks the points, colours and sizes that
 * result, or the refusal. Read builds a new pattern for each call, so one test can read many
 * inputs in turn. A full read needs the whole file with its end code, while scan-only and
 * size-only reads take any content that is not empty. The mode flags live in the global MainState,
 * so they are set before Read and cleared around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/embroidery/xxx_reader.h"
#include "formats/pattern_file.h"
#include "model/main_state.h"
#include "move_file_fixtures.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

namespace {

class XxxReader : public ::testing::Test {
 protected:
  void SetUp() override {
    MainState().ScanOnlyMode = false;
    MainState().SizeOnlyMode = false;
    MainState().CurrentPatternPath.clear();
    ResetPattern(pattern_);
  }
  // The flags and the path are global, so they are cleared again here, or a test that ends in
  // scan-only mode would affect whatever runs next in the process.
  void TearDown() override { SetUp(); }
  bool Read(const std::string& bytes) {
    // A fresh model: the reset does nothing in scan-only mode.
    pattern_ = PatternModel();
    ResetPattern(pattern_);
    return ReadPatternBytes(pattern_, bytes, ReadXxxContent);
  }
  // The index ties the tests to the order of the shared table: the points, colours and sizes
  // expected below belong to its third entry.
  static std::string Fixture() { return MoveFileFixtures()[2].Bytes; }
  PatternModel pattern_;
};

TEST_F(XxxReader, ReadsMovesLongMovesAndColours) {
  ASSERT_TRUE(Read(Fixture()));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 12);
  EXPECT_TRUE(pattern_.IsEmbroideryPattern);
  EXPECT_EQ(pattern_.FileVersionReal, 1);
  // File points (5,5) after a jump code, (15,5), the long move to
  // (215,-95), (216,-94), (216,-84), a colour change, (206,-84); x 5..216,
  // y -95..5, Y flipped.
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{0, 0, 1, 1},
                                                          {20, 0, 1, 0},
                                                          {420, 200, 1, 1},
                                                          {422, 198, 1, 1},
                                                          {422, 178, 1, 0},
                                                          {402, 178, 2, 0}}));
  // Three of the six points are jumps: the first, after the jump code, then the long move to
  // (215,-95) and the move after it. The width is 216 - 5 = 211 and the height 5 + 95 = 100.
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 3);
  EXPECT_EQ(pattern_.PatternWidth, 211);
  EXPECT_EQ(pattern_.PatternHeight, 100);
  // The colour change right before the end code leaves no empty colour.
  ASSERT_EQ(pattern_.ColorCount, 2);
  for (int i = 1; i <= 2; ++i) {
    const PaletteEntry& entry = pattern_.Palette[static_cast<std::size_t>(i)];
    EXPECT_EQ(entry.BrandCode[0], "CUS");
    EXPECT_EQ(entry.FlossNumber[0], std::to_string(i));
    EXPECT_EQ(entry.BrandName[0], GetText(text_key::kUnknownBrand));
    EXPECT_EQ(entry.LineDescription[0], entry.BrandName[0]);
    EXPECT_EQ(entry.MakerBrandId, 253);
    EXPECT_EQ(entry.SymbolFont, "Arial");
    EXPECT_EQ(entry.SymbolCode, 32 + i);
  }
  EXPECT_EQ(pattern_.Palette[1].Rgb[0], 0x0000FF00);
  EXPECT_EQ(pattern_.Palette[2].Rgb[0], 0x00FF0000);
}

TEST_F(XxxReader, ALongMoveAndTheMoveAfterItAreJumps) {
  for (std::uint8_t code : {0x7D, 0x7E}) {
    // Positions run (3,3), (-97,43), (-95,43), (-95,45). With X from -97 and Y up to 45, (3,3)
    // becomes (200,84) and the last point (4,0). Only the second move after the long one is a
    // stitch again, and both codes must give the same result.
    ASSERT_TRUE(Read(XxxFile(MovePair(3, 3) + XxxLongMove(-100, 40, code) + MovePair(2, 0) + MovePair(0, 2) +
                                 std::string(kXxxEnd),
                             {0})));
    EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{200, 84, 1, 0}, {0, 4, 1, 1}, {4, 4, 1, 1},
                                                            {4, 0, 1, 0}}))
        << int(code);
  }
}

TEST_F(XxxReader, AJumpCountsDownOnMovesThatStoreNothing) {
  // The jump code's move returns to the origin and stores nothing; the jump
  // is used up all the same.
  ASSERT_TRUE(Read(XxxFile("\x7F\x01" + MovePair(0, 0) + MovePair(5, 5) + MovePair(5, 0) + std::string(kXxxEnd),
                           {0})));
  // The stored points are (5,5) and (10,5), yet the first lands at X 10, not 0: the visit to the
  // origin stores no point but still counts towards the extents, so X runs 0..10.
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{10, 0, 1, 0}, {20, 0, 1, 0}}));
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 0);
}

TEST_F(XxxReader, ControlCodesWithoutMeaningAreTwoBytes) {
  ASSERT_TRUE(Read(XxxFile(MovePair(3, 3) + "\x7F\x02" + "\x7F\x10" + "\x7F\x40" + MovePair(2, 2) +
                               std::string(kXxxEnd),
                           {0})));
  // The points are (3,3) and (5,5), so the three codes between them add no distance. The second
  // point is a plain stitch of the same colour, so they start no jump and no colour change either.
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{0, 4, 1, 0}, {4, 0, 1, 0}}));
  EXPECT_EQ(pattern_.ColorCount, 1);
}

TEST_F(XxxReader, AnyFileIsAcceptedInScanOnlyAndSizeOnly) {
  for (bool scan : {true, false}) {
    MainState().ScanOnlyMode = scan;
    MainState().SizeOnlyMode = !scan;
    // An empty file is refused before any reader sees it.
    for (const std::string& bytes : {std::string("x"), std::string("not a stitch file"), Fixture()}) {
      EXPECT_TRUE(Read(bytes)) << bytes.size();
      // Nothing is decoded in these modes, not even the valid fixture, but the variant is set all
      // the same.
      EXPECT_EQ(pattern_.EmbroideryStitchCount(), 0);
      EXPECT_EQ(pattern_.LoadedFormatVariant, 12);
    }
  }
}

TEST_F(XxxReader, AFileWithoutItsEndCodeFails) {
  // The end code's bytes inside a long move are no end code.
  EXPECT_FALSE(Read(XxxFile(MovePair(3, 3) + XxxLongMove(0x7F7F, 1) + MovePair(1, 1), {0})));
  EXPECT_FALSE(Read(std::string(256, '\0') + MovePair(3, 3) + MovePair(3, 1)));
  EXPECT_FALSE(Read(std::string(255, '\0')));
  EXPECT_FALSE(Read(std::string(256, '\0')));
}

TEST_F(XxxReader, EveryCutOfTheFileFails) {
  const std::string whole = Fixture();
  // The longest cut lacks a single byte and is refused as well: this reader does not keep the part
  // of a design it could read.
  for (std::size_t size = 0; size < whole.size(); ++size) EXPECT_FALSE(Read(whole.substr(0, size))) << size;
}

TEST_F(XxxReader, DamagedFilesFail) {
  std::string colours;
  // Each round puts a stitch in its colour before changing, so 257 colours are really used. The
  // last change alone would add none, as an empty colour at the end is dropped.
  for (int i = 0; i < 257; ++i) colours += MovePair(1, 1) + XxxColorChange();
  // In the first case X reaches 1 + 30000 + 30000 = 60001, past 32767, although each long move
  // fits by itself.
  const std::pair<const char*, std::string> cases[] = {
      {"position beyond 16 bits",
       XxxFile(MovePair(1, 1) + XxxLongMove(30000, 0) + XxxLongMove(30000, 0) + std::string(kXxxEnd), {0})},
      {"more than 255 colours", XxxFile(colours + std::string(kXxxEnd), std::vector<std::uint32_t>(257))},
  };
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(Read(bytes)) << name;
}

}  // namespace
