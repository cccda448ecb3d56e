/*
 * Checks DST reading at three levels: single records, the reader's decoding loop against a plain
 * record-by-record reference, and whole files with header, limits and colour companion. Nearly all
 * input is made in memory from DstHeaderBytes, EncodeDstRecord and DstEndRecord, so expected
 * points can be worked out by hand. The reader takes its modes and path from the global MainState,
 * which is why the DstReader fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dst_test_encoder.h"
#include "formats/embroidery/colour_companions.h"
#include "formats/embroidery/dst_reader.h"
#include "formats/embroidery/dst_records.h"
#include "formats/pattern_file.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "model/record_limits.h"

namespace {

using K = DstTestKind;

// The defaulted comparison lets whole point lists be compared in one expectation. A kind of 1 is a
// jump and 0 a stitch.
struct DstReadPoint {
  int x;
  int y;
  int color;
  int kind;
  bool operator==(const DstReadPoint&) const = default;
};

std::vector<DstReadPoint> DstReadPoints(const PatternModel& pattern) {
  std::vector<DstReadPoint> points;
  for (const PointStitch& s : pattern.EmbroideryStitches) points.push_back({s.X, s.Y, s.ColorIndex, s.Style});
  return points;
}

TEST(DstRecords, DecodeEveryMoveOfTheBitTable) {
  const std::pair<K, DstRecordKind> kinds[] = {{K::kStitch, DstRecordKind::kStitch},
                                               {K::kJump, DstRecordKind::kJump},
                                               {K::kColorChange, DstRecordKind::kColorChange},
                                               {K::kMoveOnly, DstRecordKind::kMove}};
  for (const auto& [encoded_kind, kind] : kinds) {
    // 121 is 1+3+9+27+81, the furthest one record reaches, so this covers all 243 x 243 = 59049
    // moves for each kind.
    for (int dx = -121; dx <= 121; ++dx) {
      for (int dy = -121; dy <= 121; ++dy) {
        const std::string r = EncodeDstRecord(dx, dy, encoded_kind);
        const DstRecord record = DecodeDstRecord(r[0], r[1], r[2]);
        // ASSERT stops at the first wrong move; EXPECT could print many thousands of failures.
        ASSERT_EQ(record.dx, dx);
        ASSERT_EQ(record.dy, dy);
        ASSERT_EQ(record.kind, kind);
      }
    }
  }
  // The end record is a colour change; b3 bit 0x40 alone still stitches.
  EXPECT_EQ(DecodeDstRecord(0, 0, 0xF3).kind, DstRecordKind::kColorChange);
  EXPECT_EQ(DecodeDstRecord(0, 0, 0x41).kind, DstRecordKind::kStitch);
  // With both low bits clear the record is only a move, even though 0x40 is set.
  EXPECT_EQ(DecodeDstRecord(0, 0, 0x40).kind, DstRecordKind::kMove);
}

TEST(DstRecords, HeaderFields) {
  // Just the first 128 bytes are passed. The fields tested end at byte 74: 8 for the label line
  // and 6 x 11 for the numbers.
  const DstHeader header = ParseDstHeader(DstHeaderBytes(1477, 249, 248, 285, 207).substr(0, 128));
  EXPECT_TRUE(header.Recognised);
  EXPECT_EQ(header.StitchCount, 1477);
  EXPECT_EQ(header.PlusX, 249);
  EXPECT_EQ(header.MinusX, 248);
  EXPECT_EQ(header.PlusY, 285);
  EXPECT_EQ(header.MinusY, 207);
  // The character before the next label is the separator, not the value.
  EXPECT_EQ(ParseDstHeader("LA:x\rST:12CO:3").StitchCount, 1);
  const DstHeader bare = ParseDstHeader("la:x ST: 7");
  EXPECT_FALSE(bare.Recognised);
  EXPECT_EQ(bare.StitchCount, 7);  // no "CO:": to the end
  EXPECT_EQ(bare.PlusX, 0);
}

// The records decoded by the DST reader's own loop, block by block, are
// the ones the record rule makes of them one at a time, through thousands
// of records of every kind, and a failure in a later block keeps what came
// before it.
TEST(DstRecords, TheReadersLoopKeepsTheRecordRule) {
  std::string records;
  // A fixed seed gives the same sequence on each run. The unsigned arithmetic wraps by definition,
  // and next(range) returns 0..range-1 from the upper bits.
  std::uint32_t seed = 7;
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(range));
  };
  for (int i = 0; i < 5000; ++i) {
    const int roll = next(100);
    // Out of 100: 2 colour changes, 10 jumps, 5 moves and 83 stitches. That makes about 100
    // colours in 5000 records, well below the limit of 255.
    const K kind = roll < 2 ? K::kColorChange : roll < 12 ? K::kJump : roll < 17 ? K::kMoveOnly : K::kStitch;
    // Every tenth move goes nowhere: the rule keeps no point twice.
    const bool still = next(10) == 0;
    // Moves lie within -30..30. The compiler may evaluate the two arguments in either order, which
    // does no harm because both decoders get the same bytes.
    records += EncodeDstRecord(still ? 0 : next(61) - 30, still ? 0 : next(61) - 30, kind);
  }
  std::string beyond = records;
  // 400 x 121 = 48400 units to the right, enough to take x past 32767 from wherever the random
  // walk ended.
  for (int i = 0; i < 400; ++i) beyond += EncodeDstRecord(121, 0, K::kStitch);
  // Both decoders must begin from the same state, or the comparisons below would mean nothing.
  auto fresh = [](PatternModel& pattern, StitchReadState& state) {
    ResetPattern(pattern);
    pattern.ColorCount = 1;
    state.Start(1 << 24, 0);
  };

  for (const auto& [bytes, fails] : {std::pair{records, false}, std::pair{beyond, true}}) {
    PatternModel rule;
    StitchReadState rule_state;
    fresh(rule, rule_state);
    bool rule_failed = false;
    try {
      int color = 1;
      // The reference: every record moves the position, whatever its kind, but only stitches and
      // jumps add a point. A colour change counts for the records after it.
      for (std::size_t at = 0; at + 3 <= bytes.size(); at += 3) {
        const auto* r = reinterpret_cast<const std::uint8_t*>(bytes.data() + at);
        const DstRecord record = DecodeDstRecord(r[0], r[1], r[2]);
        MoveStitchPosition(rule_state, record.dx, record.dy);
        if (record.kind == DstRecordKind::kStitch || record.kind == DstRecordKind::kJump)
          AppendDecodedPoint(rule, rule_state, color, record.kind == DstRecordKind::kJump);
        if (record.kind == DstRecordKind::kColorChange) ++color;
        rule.ColorCount = static_cast<std::int16_t>(color);
      }
    } catch (const std::out_of_range&) {
      // Points appended before the exception stay in the pattern and are compared below.
      rule_failed = true;
    }

    PatternModel loop;
    StitchReadState loop_state;
    fresh(loop, loop_state);
    bool loop_failed = false;
    try {
      PatternFile file(loop, bytes);
      DecodeDstStitches(bytes, loop, loop_state, file);
    } catch (const std::out_of_range&) {
      loop_failed = true;
    }

    EXPECT_EQ(loop_failed, fails);
    EXPECT_EQ(rule_failed, fails);
    // Keeps the comparisons from passing on two empty or nearly empty patterns.
    EXPECT_GT(loop.EmbroideryStitchCount(), 4000);
    EXPECT_EQ(DstReadPoints(loop), DstReadPoints(rule));
    EXPECT_EQ(loop.EmbroideryJumpCount, rule.EmbroideryJumpCount);
    EXPECT_EQ(loop.ColorCount, rule.ColorCount);
    for (std::size_t c = 0; c < loop.Palette.size(); ++c)
      EXPECT_EQ(loop.Palette[c].UsageFlags, rule.Palette[c].UsageFlags) << c;
    EXPECT_EQ(loop_state.PenPosition.x, rule_state.PenPosition.x);
    EXPECT_EQ(loop_state.PenPosition.y, rule_state.PenPosition.y);
    const StitchExtents& a = loop_state.DesignExtents;
    const StitchExtents& b = rule_state.DesignExtents;
    EXPECT_EQ(std::vector<int>({a.MinX, a.MaxX, a.MinY, a.MaxY}), std::vector<int>({b.MinX, b.MaxX, b.MinY, b.MaxY}));
  }
}

class DstReader : public ::testing::Test {
 protected:
  void SetUp() override {
    MainState().ScanOnlyMode = false;
    MainState().SizeOnlyMode = false;
    MainState().CurrentPatternPath.clear();
    ResetPattern(pattern_);
  }
  // Resets the globals again, so that a mode or path set in a test does not reach the next suite.
  void TearDown() override { SetUp(); }
  bool Read(const std::string& bytes) { return ReadPatternBytes(pattern_, bytes, ReadDstContent); }

  // Jump, stitches, a move without a stitch, a colour change, the end.
  static std::string Body() {
    return EncodeDstRecord(0, 0, K::kJump) + EncodeDstRecord(10, 20, K::kJump) + EncodeDstRecord(0, 0, K::kStitch) +
           EncodeDstRecord(5, 0, K::kStitch) + EncodeDstRecord(0, 10, K::kMoveOnly) +
           EncodeDstRecord(0, -30, K::kStitch) + EncodeDstRecord(0, 0, K::kColorChange) +
           EncodeDstRecord(3, 3, K::kStitch) + DstEndRecord();
  }
  PatternModel pattern_;
};

TEST_F(DstReader, ReadsJumpsStitchesMovesAndColours) {
  ASSERT_TRUE(Read(DstHeaderBytes(9, 18, 0, 30, 0) + Body()));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 1);
  EXPECT_TRUE(pattern_.IsEmbroideryPattern);
  EXPECT_EQ(pattern_.FileVersionReal, 1);
  EXPECT_EQ(pattern_.ColorCount, 2);  // the end record's colour is dropped
  // Two jumps are encoded, but the first does not move and so adds no point.
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 1);
  // File points (10,20) J, (15,20), (15,0), (18,3) colour 2; the opening
  // jump that does not move still puts (0,0) into the extents, the move to
  // (15,30) widens them: x 0..18, y 0..30, Y flipped.
  EXPECT_EQ(DstReadPoints(pattern_), (std::vector<DstReadPoint>{{20, 20, 1, 1}, {30, 20, 1, 0}, {30, 60, 1, 0}, {36, 54, 2, 0}}));
  // Model points are doubled file units with y measured down from the top: (18,3) becomes 2 x 18 =
  // 36 and 2 x (30 - 3) = 54. Width and height stay in file units.
  EXPECT_EQ(pattern_.PatternWidth, 18);
  EXPECT_EQ(pattern_.PatternHeight, 30);
  EXPECT_EQ(pattern_.Palette[1].BrandCode[0], "CUS");
  // The palette counts from 1 and the thread cycle from 0, so colour 2 takes entry 1.
  EXPECT_EQ(pattern_.Palette[2].Rgb[0], kDefaultThreadCycle[1]);
  EXPECT_EQ(pattern_.Palette[2].SymbolCode, 34);
}

TEST_F(DstReader, ScanOnlyAndSizeOnlyStopAtTheHeader) {
  const std::string good = DstHeaderBytes(9, 18, 2, 30, 5) + Body();
  // Replaces only the "LA:" label at equal length, so all the other fields keep their places.
  const std::string other = "XX:" + good.substr(3);
  MainState().ScanOnlyMode = true;
  EXPECT_TRUE(Read(good));
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 0);
  EXPECT_FALSE(Read(other));
  EXPECT_TRUE(Read(good.substr(0, 40)));  // only the start is looked at

  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = true;
  ASSERT_TRUE(Read(good));
  // The size is the sum of both directions: 18 + 2 wide and 30 + 5 high.
  EXPECT_EQ(pattern_.PatternWidth, 20);
  EXPECT_EQ(pattern_.PatternHeight, 35);
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 0);
  EXPECT_FALSE(Read(other));  // sized, but not recognised
  // Each extent fits in 16 bits, but their sum of 60000 does not.
  EXPECT_FALSE(Read(DstHeaderBytes(9, 30000, 30000, 1, 1) + Body()));
}

TEST_F(DstReader, RecordsRunToTheEndWhateverTheCount) {
  // Body() holds nine records including the end record, so this count is the true one and gives
  // the reference points.
  ASSERT_TRUE(Read(DstHeaderBytes(9, 0, 0, 0, 0) + Body()));
  const std::vector<DstReadPoint> expected = DstReadPoints(pattern_);
  // Each tail is shorter than a three-byte record and must add no point. The counts are tried both
  // too low and too high.
  for (const std::string& tail : {std::string(), std::string("\x1A"), std::string("\x81\x81")}) {
    for (int count : {0, 1, 100000}) {
      PatternModel fresh;
      ResetPattern(fresh);
      ASSERT_TRUE(ReadPatternBytes(fresh, DstHeaderBytes(count, 0, 0, 0, 0) + Body() + tail, ReadDstContent));
      EXPECT_EQ(DstReadPoints(fresh), expected) << count << " " << tail.size();
    }
  }
}

TEST_F(DstReader, DamagedFilesFail) {
  const std::string header = DstHeaderBytes(9, 0, 0, 0, 0);
  std::string beyond_16_bits = header;
  // 300 x 121 = 36300, past the largest signed 16-bit value, 32767.
  for (int i = 0; i < 300; ++i) beyond_16_bits += EncodeDstRecord(121, 0, K::kStitch);
  std::string wide = header;
  // 165 x 121 = 19965, so each position fits in 16 bits by itself, but the span of 39930 does not.
  for (int i = 0; i < 165; ++i) wide += EncodeDstRecord(-121, 0, K::kJump);
  for (int i = 0; i < 330; ++i) wide += EncodeDstRecord(121, 0, K::kStitch);  // -19965 .. +19965
  std::string colours = header;
  for (int i = 0; i < 256; ++i) colours += EncodeDstRecord(1, 1, K::kStitch) + EncodeDstRecord(0, 0, K::kColorChange);
  // After 256 changes this stitch is in colour 257.
  colours += EncodeDstRecord(1, 1, K::kStitch);
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"header cut short", header.substr(0, 300)},
      {"not a DST", "XX:" + header.substr(3) + Body()},
      {"position beyond 16 bits", beyond_16_bits},
      {"span beyond 16 bits", wide},
      {"more than 255 colours", colours},
  };
  for (const auto& [name, bytes] : cases) {
    PatternModel fresh;
    ResetPattern(fresh);
    EXPECT_FALSE(ReadPatternBytes(fresh, bytes, ReadDstContent)) << name;
  }
  // 255 colours are fine.
  std::string most = header;
  // The last change opens colour 256 but no stitch follows, so it is dropped and 255 remain.
  for (int i = 0; i < 255; ++i) most += EncodeDstRecord(1, 1, K::kStitch) + EncodeDstRecord(0, 0, K::kColorChange);
  ASSERT_TRUE(Read(most));
  EXPECT_EQ(pattern_.ColorCount, 255);
}

// The reader takes room for a design's points at once, as many as a design
// may hold: one more point than that is larger than the program reads.
TEST_F(DstReader, NoMorePointsThanADesignMayHold) {
  // Stepping to and fro keeps the position within one unit, so no 16-bit limit can cause the
  // failure. Each record still moves, so none is dropped as a repeated point.
  const std::string there_and_back = EncodeDstRecord(1, 1, K::kStitch) + EncodeDstRecord(-1, -1, K::kStitch);
  for (const int points : {kMaxPatternRecords, kMaxPatternRecords + 1}) {
    SCOPED_TRACE(points);
    std::string bytes = DstHeaderBytes(points, 1, 0, 1, 0);
    bytes.reserve(bytes.size() + 3 * static_cast<std::size_t>(points) + 3);
    for (int i = 0; i < points / 2; ++i) bytes += there_and_back;
    // Halving an odd number loses one point, which is added here.
    if (points % 2 != 0) bytes += EncodeDstRecord(1, 1, K::kStitch);
    bytes += DstEndRecord();
    PatternModel fresh;
    ResetPattern(fresh);
    const bool fits = points <= kMaxPatternRecords;
    EXPECT_EQ(ReadPatternBytes(fresh, bytes, ReadDstContent), fits);
    // The limit reported tells a design that is too large from a damaged file, since both make the
    // read return false.
    EXPECT_EQ(fresh.ReadLimitMet, fits ? ReadLimit::kNone : ReadLimit::kRecords);
    if (fits) EXPECT_EQ(fresh.EmbroideryStitchCount(), points);
  }
}

TEST_F(DstReader, ReadsTheFileWithItsCompanion) {
  TempFolder folder;
  const std::string path = folder.File("Rose.dst");
  ByteBuilder().Bytes(DstHeaderBytes(9, 0, 0, 0, 0) + Body()).WriteTo(path);
  // The companion's name differs from the design's in case, so the lookup must ignore case even
  // where the file system does not. Its entries go to the colours in order, starting with colour
  // 1.
  ByteBuilder().U32(0x112233).U32(0x445566).WriteTo(folder.File("ROSE.EDR"));
  MainState().CurrentPatternPath = path;
  ASSERT_TRUE(ReadDSTFile(pattern_));
  EXPECT_EQ(pattern_.Palette[1].Rgb[0], 0x112233);
  EXPECT_EQ(pattern_.Palette[2].Rgb[0], 0x445566);
  MainState().CurrentPatternPath = folder.File("missing.dst");
  EXPECT_FALSE(ReadDSTFile(pattern_));
}

}  // namespace
