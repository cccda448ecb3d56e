/*
 * Reads PSF files, built in memory or taken from the shared fixtures, with ReadPsfContent and
 * checks the points, colours and refusals. The stitches are three-byte records: a code that also
 * carries the signs, then the magnitudes of dy and dx. A move record shifts the pen and stores a
 * point in the current colour, while a colour-change record takes the next entry of a separate
 * table, whose numbers count the colour list from 1. Expected points are doubled, measured from
 * the left edge and with Y flipped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/embroidery/psf_reader.h"
#include "formats/embroidery/stitch_reader_helpers.h"
#include "formats/pattern_file.h"
#include "kit/byte_builder.h"
#include "model/color.h"
#include "model/main_state.h"
#include "move_file_fixtures.h"
#include "move_reader_test_fixture.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

namespace {

class PsfReader : public MoveReaderTest {
 protected:
  PsfReader() : MoveReaderTest(ReadPsfContent) {}
  static std::string Fixture() { return MoveFileFixtures()[4].Bytes; }
  // Records from the origin to (10,10) and (20,0), one colour.
  static std::string Simple(std::int32_t count, std::string_view more = "") {
    // The stated count is passed apart from the records, so a test can claim fewer or more than
    // the file holds.
    return PsfFile(count, PsfRecord(0x80, 10, 10) + PsfRecord(0x80, 10, -10) + std::string(more), {{"Red", 255, 0, 0}},
                   {});
  }
};

TEST_F(PsfReader, ReadsRecordsColoursAndColourChanges) {
  ASSERT_TRUE(Read(Fixture()));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 21);
  EXPECT_TRUE(pattern_.IsEmbroideryPattern);
  EXPECT_EQ(pattern_.FileVersionReal, 1);
  // File points: a jump to (20,30), (30,30), (27,25), a change to colour 0
  // that keeps colour 1, (27,35), a change to colour 2, (20,35); x 20..30,
  // y 25..35, Y flipped.
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{
                                      {0, 10, 1, 1}, {20, 10, 1, 0}, {14, 20, 1, 0}, {14, 0, 1, 0}, {0, 0, 2, 0}}));
  // The two colour changes store no point and no jump; the one jump is the opening move.
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 1);
  EXPECT_EQ(pattern_.PatternWidth, 10);
  EXPECT_EQ(pattern_.PatternHeight, 10);
  ASSERT_EQ(pattern_.ColorCount, 2);
  const PaletteEntry& first = pattern_.Palette[1];
  EXPECT_EQ(first.BrandCode[0], "CUS");
  EXPECT_EQ(first.FlossNumber[0], "1");
  EXPECT_EQ(first.FlossName[0], "");  // "Unknown"
  EXPECT_EQ(first.Rgb[0], MakeColor(0xE7, 0x41, 0x00));
  EXPECT_EQ(first.BrandName[0], GetText(text_key::kColourFileThread));
  EXPECT_EQ(first.LineDescription[0], first.BrandName[0]);
  EXPECT_EQ(first.MakerBrandId, 253);
  EXPECT_EQ(first.CraftProductId, 254);
  EXPECT_EQ(first.SymbolCode, 33);
  EXPECT_EQ(pattern_.Palette[2].FlossName[0], "Sky Blue");
  EXPECT_EQ(pattern_.Palette[2].Rgb[0], MakeColor(0xF7, 0xF3, 0xF7));
}

// The pen goes from (10,10) to (7,5). PenPosition holds these file coordinates, while the points
// are shifted, flipped and doubled.
TEST_F(PsfReader, SignBitsNegateTheMagnitudes) {
  // 0x80 + 0x20 + 0x40, then dy 5 and dx 3: a move by (-3, -5).
  ASSERT_TRUE(Read(PsfFile(2, PsfRecord(0x80, 10, 10) + "\xE0\x05\x03", {{"", 0, 0, 0}}, {})));
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{6, 0, 1, 0}, {0, 10, 1, 0}}));
  EXPECT_EQ(StitchRead().PenPosition.x, 7);
  EXPECT_EQ(StitchRead().PenPosition.y, 5);
}

TEST_F(PsfReader, OtherCodesNeitherMoveNorStore) {
  // The two ignored records still use up the stated count, so it must be 5 for the last move to be
  // read. Had they moved the pen, that move would not end at (20,10).
  ASSERT_TRUE(Read(Simple(5, PsfRecord(0x82, 50, 50) + PsfRecord(0x00, 50, 50) + PsfRecord(0x80, 0, 10))));
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{0, 0, 1, 0}, {20, 20, 1, 0}, {20, 0, 1, 0}}));
}

TEST_F(PsfReader, ThreadNamesLoseNulsBlanksAndUnknown) {
  // The explicit length 8 keeps the trailing NULs, which a plain literal would drop. The match
  // with "Unknown" is case-sensitive, so the lower-case name survives.
  const std::pair<std::string, std::string> cases[] = {
      {"Unknown", ""}, {std::string("Unknown\0", 8), ""}, {std::string(" Gold \0\0", 8), "Gold"}, {"unknown", "unknown"}};
  for (const auto& [stored, name] : cases) {
    ASSERT_TRUE(Read(PsfFile(2, PsfRecord(0x80, 10, 10) + PsfRecord(0x80, 10, -10), {{stored, 1, 2, 3}}, {})));
    EXPECT_EQ(pattern_.Palette[1].FlossName[0], name) << stored;
  }
}

TEST_F(PsfReader, ColourChangesUseTheTableInOrder) {
  const std::string records = PsfRecord(0x80, 10, 10) + PsfRecord(0x88, 0, 0) + PsfRecord(0x80, 10, -10) +
                              PsfRecord(0x88, 0, 0) + PsfRecord(0x80, 10, 10);
  const std::vector<PsfColor> colours = {{"a", 1, 1, 1}, {"b", 2, 2, 2}, {"c", 3, 3, 3}};
  ASSERT_TRUE(Read(PsfFile(5, records, colours, {3, 1})));
  // The first point has colour 1 before any change is met; the first change then takes table entry
  // 3 and the second takes 1.
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{0, 0, 1, 0}, {20, 20, 3, 0}, {40, 0, 1, 0}}));
  // More colour changes than entries in the table.
  EXPECT_FALSE(Read(PsfFile(5, records, colours, {3})));
  EXPECT_FALSE(Read(PsfFile(5, records, colours, {})));
  // A change to a colour the list lacks fails once a point takes it.
  EXPECT_FALSE(Read(PsfFile(5, records, colours, {4, 1})));
  // Colour 4 is missing from the list of three, but the change is the last record and no point
  // uses it.
  EXPECT_TRUE(Read(PsfFile(3, PsfRecord(0x80, 10, 10) + PsfRecord(0x80, 5, 5) + PsfRecord(0x88, 0, 0), colours, {4})));
  // With an empty colour list even the first point's colour 1 has no entry.
  EXPECT_FALSE(Read(PsfFile(1, records, {}, {})));
}

TEST_F(PsfReader, TheRecordCountEndsTheRecordsUnlessTheFileEndsFirst) {
  ASSERT_TRUE(Read(Simple(2, PsfRecord(0x80, 10, 10))));
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 2);
  // The file holds three whole records and two bytes of a fourth. A count beyond that is no error:
  // reading ends at the last whole record.
  for (int count : {3, 4, 2450, 0x7FFFFFFF}) {
    ASSERT_TRUE(Read(Simple(count, PsfRecord(0x80, 10, 10) + "\x80\x01"))) << count;
    EXPECT_EQ(pattern_.EmbroideryStitchCount(), 3) << count;
  }
  // No record read: no design.
  EXPECT_FALSE(Read(Simple(-5)));
}

TEST_F(PsfReader, ScanOnlyAndSizeOnlyStopAfterTheSignature) {
  for (bool scan : {true, false}) {
    MainState().ScanOnlyMode = scan;
    MainState().SizeOnlyMode = !scan;
    EXPECT_TRUE(Read(Fixture()));
    EXPECT_EQ(pattern_.EmbroideryStitchCount(), 0);
    EXPECT_EQ(pattern_.ColorCount, 0);
    // The five signature bytes are enough in these modes; one wrong or missing character refuses
    // the file.
    EXPECT_TRUE(Read("V9.99"));
    EXPECT_FALSE(Read("V9.98" + Fixture().substr(5)));
    EXPECT_FALSE(Read("V9.9"));
  }
}

TEST_F(PsfReader, TruncatedFiles) {
  const std::string whole = Fixture();
  // In this fixture the records begin at byte 260, so a shorter file has no stitch data and fails.
  for (std::size_t size = 0; size < 260; ++size) EXPECT_FALSE(Read(whole.substr(0, size))) << size;
  // Points stored after 0 to 7 whole records. The count stands still at the fourth and sixth
  // because those are colour changes.
  const int points[] = {0, 1, 2, 3, 3, 4, 4, 5};
  for (std::size_t records = 0; records <= 7; ++records) {
    // One or two bytes of a cut record are ignored, so the result equals that of the whole records
    // before them.
    for (std::size_t extra = 0; extra < 3; ++extra) {
      const std::size_t size = 260 + 3 * records + extra;
      if (size > whole.size()) break;
      // Before the first whole record there is no design.
      ASSERT_EQ(Read(whole.substr(0, size)), points[records] > 0) << size;
      if (points[records] > 0) {
        EXPECT_EQ(pattern_.EmbroideryStitchCount(), points[records]) << size;
      }
    }
  }
}

TEST_F(PsfReader, DamagedFilesFail) {
  std::string far;
  // 150 moves of 250 would reach 37500; the position passes 32767 at the 132nd.
  for (int i = 0; i < 150; ++i) far += PsfRecord(0x80, 250, 0);
  const std::string good = Simple(2);
  // Works on a copy, so each case has a single damaged field. The value's width matters: 0xFFFF is
  // negative as a 16-bit colour count, while the 32-bit change count needs 0xFFFFFFFE.
  auto patched = [&](std::size_t offset, std::uint32_t value) {
    ByteBuilder bytes;
    bytes.Bytes(good).PatchU32(offset, value);
    return bytes.Data();
  };
  const std::pair<const char*, std::string> cases[] = {
      {"position beyond 16 bits", PsfFile(150, far, {{"a", 1, 1, 1}}, {})},
      {"negative colour count", patched(46 + 5, 0xFFFF)},
      {"colour count above 255", patched(46 + 5, 256)},
      {"colour list beyond the file", patched(42, 0x7FFFFFF0)},
      {"negative colour-change table", patched(28, 0xFFFFFFFE)},
      {"colour-change count beyond the file", patched(28, 46)},
  };
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(Read(bytes)) << name;
}

}  // namespace
