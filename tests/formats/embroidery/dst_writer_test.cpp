/*
 * Checks the writing of DST embroidery files at three levels: the three-byte code of one move, the
 * splitting of a long move into steps that fit a record, and whole files. For whole files, Design
 * builds a small model, EncodeDst turns it into bytes, and Records cuts what follows the 512-byte
 * header into hex triples to compare with literals. Other tests send the bytes back through
 * ReadDstBytes and look at the model that returns. Model positions count half record units, so a
 * distance of 2 in a design is a move of 1 in the file.
 */
#include "formats/embroidery/dst_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "export_read_back.h"
#include "formats/embroidery/dst_records.h"
#include "formats/embroidery/long_move_split.h"
#include "kit/model_builder.h"

namespace {

// High byte first, the order in the file. The braces make a string of exactly three characters, so
// zero bytes are kept.
std::string Bytes3(std::uint32_t code) {
  return {static_cast<char>(code >> 16), static_cast<char>((code >> 8) & 0xFF), static_cast<char>(code & 0xFF)};
}

std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  // Unsigned, or bytes from 0x80 up would be negative and index outside the digits.
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The records after the header, as hex triples, the end record included.
std::vector<std::string> Records(const std::string& file) {
  std::vector<std::string> out;
  // The single 0x1A after the end record is too short for a triple and drops out here.
  for (std::size_t at = 512; at + 3 <= file.size(); at += 3) out.push_back(Hex(file.substr(at, 3)));
  return out;
}

// The palette gets entries 1 to colours, so a stitch may name an entry that no other stitch uses.
PatternModel Design(std::initializer_list<PointStitch> stitches, int colours = 1) {
  ModelBuilder b;
  b.Embroidery(100, 100);
  for (int c = 1; c <= colours; ++c) b.AddColor(c, "CUS", std::to_string(c), 0x10 * c);
  for (const PointStitch& s : stitches) b.Stitch(s.X, s.Y, s.ColorIndex, s.Style);
  return b.Build();
}

TEST(DstMoveCodes, TheDocumentedCodes) {
  // 121 is 81 + 27 + 9 + 3 + 1, the weights of one axis all set, and so the longest move of one
  // record. The low bits 03 are set even in a zero move.
  EXPECT_EQ(DstMoveCode(121, 0), 0x050507u);
  EXPECT_EQ(DstMoveCode(0, 121), 0xA0A023u);
  EXPECT_EQ(DstMoveCode(-1, 0), 0x020003u);
  EXPECT_EQ(DstMoveCode(0, -1), 0x400003u);
  EXPECT_EQ(DstMoveCode(0, 0), 0x000003u);
  EXPECT_THROW(DstMoveCode(122, 0), std::out_of_range);
  EXPECT_THROW(DstMoveCode(0, -122), std::out_of_range);
}

TEST(DstMoveCodes, EveryValueDecodesToItself) {
  for (int v = -121; v <= 121; ++v) {
    // The third pair moves both axes at once with opposite signs, which shows that their bits do
    // not disturb each other.
    for (const auto& [dx, dy] : {std::pair{v, 0}, std::pair{0, v}, std::pair{v, -v}}) {
      const std::string r = Bytes3(DstMoveCode(dx, dy));
      const DstRecord record = DecodeDstRecord(r[0], r[1], r[2]);
      ASSERT_EQ(record.dx, dx) << v;
      ASSERT_EQ(record.dy, dy) << v;
      ASSERT_EQ(record.kind, DstRecordKind::kStitch);
      const std::string j = Bytes3(DstMoveCode(dx, dy) | 0x80);
      ASSERT_EQ(DecodeDstRecord(j[0], j[1], j[2]).kind, DstRecordKind::kJump);
    }
  }
}

TEST(LongMoveSplit, TheDocumentedSplits) {
  struct Case {
    int dx, dy;
    std::vector<MoveStep> steps;
  };
  // The shorter axis follows the straight line: for 300, 100 the y after 121 and 242 is 40.33 and
  // 80.67, rounded to 40 and 81, hence steps of 40, 41 and the remaining 19. A zero move still
  // gives one step.
  const Case cases[] = {
      {300, 0, {{121, 0}, {121, 0}, {58, 0}}},
      {300, 100, {{121, 40}, {121, 41}, {58, 19}}},
      {-300, -100, {{-121, -40}, {-121, -41}, {-58, -19}}},
      {0, -250, {{0, -121}, {0, -121}, {0, -8}}},
      {200, 200, {{121, 121}, {79, 79}}},  // equal axes: y leads
      {121, -121, {{121, -121}}},
      {0, 0, {{0, 0}}},
  };
  for (const Case& c : cases) {
    std::vector<MoveStep> steps;
    SplitLongMove(c.dx, c.dy, 121, steps);
    EXPECT_EQ(steps, c.steps) << c.dx << "," << c.dy;
  }
}

TEST(LongMoveSplit, StepsSumToTheMoveAndFit) {
  // The seed makes runs repeatable, but the distributions may differ between standard libraries,
  // so only properties are checked, not particular steps.
  std::mt19937 random(51);
  std::uniform_int_distribution<int> move(-40000, 40000);
  std::uniform_int_distribution<int> limit(1, 200);
  for (int i = 0; i < 20000; ++i) {
    // The shifts shrink the range, down to about 312 for a shift of 7, so short moves and uneven
    // slopes are tried too.
    const int dx = move(random) >> (i % 8);
    const int dy = move(random) >> (i % 5);
    const int max_step = i % 2 == 0 ? 121 : limit(random);
    std::vector<MoveStep> steps;
    SplitLongMove(dx, dy, max_step, steps);
    int sx = 0, sy = 0;
    for (const MoveStep& s : steps) {
      ASSERT_LE(std::abs(s.dx), max_step);
      ASSERT_LE(std::abs(s.dy), max_step);
      sx += s.dx;
      sy += s.dy;
    }
    ASSERT_EQ(sx, dx);
    ASSERT_EQ(sy, dy);
  }
}

TEST(DstWriter, HeaderFieldsStandAtTheirOffsets) {
  // 100 x 60 mm centred on the first record.
  const std::string file = EncodeDst(Design({{1000, 600, 1, 0}, {2000, 1200, 1, 0}, {0, 0, 1, 0}, {1000, 600, 1, 0}}));
  ASSERT_GE(file.size(), 512u);
  const std::string header = file.substr(0, 512);
  struct Field {
    std::size_t offset;
    std::string text;
  };
  const Field fields[] = {
      {0, "LA:                \r"},  {20, "ST:     20\r"}, {31, "CO:  0\r"},     {38, "+X:  500\r"},
      {47, "-X:  500\r"},            {56, "+Y:  300\r"},   {65, "-Y:  300\r"},   {74, "AX:     0\r"},
      {84, "AY:     0\r"},           {94, "MX:     0\r"},  {104, "MY:     0\r"}, {114, "PD:******\r"},
      {124, "\x1A"},
  };
  for (const Field& f : fields) EXPECT_EQ(header.substr(f.offset, f.text.size()), f.text) << f.offset;
  // Spaces fill the header from the 0x1A at 124 up to 512.
  EXPECT_EQ(header.substr(125), std::string(387, ' '));
  const std::vector<std::string> records = Records(file);
  ASSERT_EQ(records.size(), 21u);  // 1, the long moves in 5, 9 and 5 steps, the end
  // The length is given because the literal begins with zero bytes, where a plain C string would
  // end.
  EXPECT_EQ(file.substr(file.size() - 4), std::string("\x00\x00\xF3\x1A", 4));
}

TEST(DstWriter, FirstJumpIsAZeroJump) {
  // The first point lies at 40, 40, yet its record does not move: positions count from the first
  // point, not from the model's origin.
  const std::string file = EncodeDst(Design({{40, 40, 1, 1}, {60, 40, 1, 0}}));
  EXPECT_EQ(Records(file), (std::vector<std::string>{"00 00 83", "05 00 03", "00 00 F3"}));
}

TEST(DstWriter, ThreadChangeGoesBeforeTheBlocksFirstMove) {
  const std::string file =
      EncodeDst(Design({{0, 0, 1, 0}, {2, 0, 1, 0}, {4, 0, 2, 1}, {6, 0, 2, 0}, {8, 0, 3, 0}}, 3));
  EXPECT_EQ(Records(file), (std::vector<std::string>{"00 00 03", "01 00 03", "00 00 C3", "01 00 83", "01 00 03",
                                                     "00 00 C3", "01 00 03", "00 00 F3"}));
  // ST counts the thread change records but not the end record. CO counts the changes, so three
  // colours give 2.
  EXPECT_EQ(file.substr(20, 11), "ST:      7\r");
  EXPECT_EQ(file.substr(31, 7), "CO:  2\r");
}

TEST(DstWriter, OnlyAChangeOfTheSewnThreadIsAThreadChange) {
  // Entries 9 and 16 of 16 sew: the machine starts with the first and stops
  // once, not at every empty entry before them.
  const std::string file = EncodeDst(Design({{0, 0, 9, 0}, {2, 0, 9, 0}, {4, 0, 16, 0}}, 16));
  EXPECT_EQ(Records(file), (std::vector<std::string>{"00 00 03", "01 00 03", "00 00 C3", "01 00 03", "00 00 F3"}));
  EXPECT_EQ(file.substr(31, 7), "CO:  1\r");
  const PatternModel read = ReadDstBytes(file);
  // Three sewing records return as two stitches, as the opening zero record is not read as one.
  // Colours are numbered in sewing order, so entries 9 and 16 come back as 1 and 2.
  ASSERT_EQ(read.EmbroideryStitchCount(), 2);
  EXPECT_EQ(read.EmbroideryStitches[1].ColorIndex, 1);
  EXPECT_EQ(read.EmbroideryStitches[2].ColorIndex, 2);
}

TEST(DstWriter, TrimMarkersOnTheSpotAreTheTwoTrimJumps) {
  // The two trim jumps move by 13, -1 and by -13, 1, so they cancel out. Styles 4 and 5 come with
  // a real move here and are written as plain stitches.
  const std::string file =
      EncodeDst(Design({{0, 0, 1, 0}, {20, 0, 1, 0}, {20, 0, 1, 2}, {20, 0, 1, 3}, {26, 0, 1, 4}, {20, 0, 1, 5}}));
  EXPECT_EQ(Records(file), (std::vector<std::string>{"00 00 03", "05 00 03", "45 01 83", "8A 02 83", "00 01 03",
                                                     "00 02 03", "00 00 F3"}));
  // The trim jumps enter neither the pen nor the extents.
  EXPECT_EQ(file.substr(38, 9), "+X:   13\r");
  EXPECT_EQ(file.substr(56, 9), "+Y:    0\r");
  EXPECT_EQ(file.substr(65, 9), "-Y:    0\r");
}

TEST(DstWriter, LongJumpsAreSplitAsJumps) {
  const std::string file = EncodeDst(Design({{0, 0, 1, 0}, {600, 200, 1, 1}}));
  const PatternModel read = ReadDstBytes(file);
  // The move of 300, 100 units takes three records, and each must keep the jump flag.
  ASSERT_EQ(read.EmbroideryStitchCount(), 3);
  for (const PointStitch& s : read.EmbroideryStitches) EXPECT_EQ(s.Style, 1);
  EXPECT_EQ(file.substr(20, 11), "ST:      4\r");
}

TEST(DstWriter, HalfUnitMovesAdvanceEverySecondRecord) {
  ModelBuilder b;
  b.Embroidery(10, 10).AddColor(1, "CUS", "1", 0);
  // Halved and rounded down, the distances from the start are 0, 0, 1, 1, 2, 2, 3, 3, 4, and the
  // records hold their differences. Halving each move by itself would give 0 every time and lose
  // the line.
  for (int i = 0; i <= 8; ++i) b.Stitch(100 + i, 100, 1);
  const std::string file = EncodeDst(b.Build());
  std::vector<std::string> records = Records(file);
  EXPECT_EQ(records, (std::vector<std::string>{"00 00 03", "00 00 03", "01 00 03", "00 00 03", "01 00 03", "00 00 03",
                                               "01 00 03", "00 00 03", "01 00 03", "00 00 F3"}));
}

TEST(DstWriter, OddCoordinatesDoNotDrift) {
  // A zigzag of odd positions: each record lands within half a unit of its
  // point, however long the path.
  ModelBuilder b;
  b.Embroidery(10, 10).AddColor(1, "CUS", "1", 0);
  // In x, six moves of 3 and one of -18 repeat. Cut to whole units one by one they would give 6
  // and -9, a drift of 3 units every seven points.
  for (int i = 0; i < 10000; ++i) b.Stitch(1001 + (i % 7) * 3, 1001 + (i % 2) * 5 + i / 100, 1, i % 50 == 0);
  const PatternModel design = b.Build();
  const PatternModel read = ReadDstBytes(EncodeDst(design));
  EXPECT_TRUE(SameRecords(design, read, 0));
}

TEST(DstWriter, RoundTripsThroughTheReader) {
  ModelBuilder b;
  b.Embroidery(10, 10).AddColor(1, "CUS", "1", 0).AddColor(2, "CUS", "2", 0);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> position(0, 32767);
  std::uniform_int_distribution<int> near(-300, 300);
  int x = 5000, y = 5000;
  for (int i = 0; i < 2000; ++i) {
    // Every 97th point is a jump to anywhere in the range, up to 136 records long. The others move
    // up to 150 units per axis, so some of these stitches are split as well.
    if (i % 97 == 0) {
      x = position(random);
      y = position(random);
    } else {
      x = std::clamp(x + near(random), 0, 32767);
      y = std::clamp(y + near(random), 0, 32767);
    }
    b.Stitch(x, y, i < 1000 ? 1 : 2, i % 97 == 0 ? 1 : (i % 13 == 0 ? 4 : 0));
  }
  const PatternModel design = b.Build();
  EXPECT_TRUE(SameRecords(design, ReadDstBytes(EncodeDst(design))));
}

TEST(DstWriter, PositionsOutsideTheRangeAndEmptyDesignsAreRefused) {
  EXPECT_THROW(EncodeDst(Design({{0, 0, 1, 0}, {-2, 0, 1, 0}})), std::out_of_range);
  // A single point would only make a zero move, but its absolute position is still checked.
  EXPECT_THROW(EncodeDst(Design({{0, -1, 1, 0}})), std::out_of_range);
  EXPECT_THROW(EncodeDst(Design({})), std::invalid_argument);
  // The corners of the range are fine.
  const std::string file = EncodeDst(Design({{0, 0, 1, 0}, {32767, 32767, 1, 1}, {0, 32767, 1, 0}}));
  // 32767 half units are 16383.5, cut to 16383, which fills the five places of the field.
  EXPECT_EQ(file.substr(38, 9), "+X:16383\r");
  // A growing y in the model counts towards -Y in the file.
  EXPECT_EQ(file.substr(65, 9), "-Y:16383\r");
}

}  // namespace
