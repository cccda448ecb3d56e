/*
 * Checks the packed back stitch records in both directions. Decoding tests lay out bytes by hand
 * and compare the stitches, knots, usage flags and end position; encoding tests compare exact
 * bytes or decode the result again. A record depends on the one before it, since the short forms
 * reuse its end point or colour, so the order of records matters throughout. The model counts half
 * cells from 0 while a chart file counts grid lines from 1, so line n becomes half cell 2 * (n -
 * 1).
 */
#include "formats/velmorin/velmorin_back_stitches.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "kit/byte_builder.h"
#include "kit/model_builder.h"

namespace {

// A delta word holds dx in the high byte and dy in the low byte, each with 63 added: (0, 1) gives
// 63 and 64, or 0x3F40.
static_assert(VelmorinDeltaWord(0, 1) == 0x3F40);
static_assert(VelmorinDeltaX(0x3F40) == 0 && VelmorinDeltaY(0x3F40) == 1);
// The old bias is 16: 0x10 and 0x11 mean 0 and 1, which become 0x3F and 0x40.
static_assert(VelmorinDeltaFromOldBias(0x1011) == 0x3F40);
// The compact word keeps the form in its top two bits, then seven bits for dx and seven for dy.
static_assert(VelmorinCompactDelta(0x3F40, 0xC000) == (0xC000 | (63 << 7) | 64));
// -63 and 63 become 0 and 126, so both ends of the range fit in seven bits.
static_assert(VelmorinExpandDelta(VelmorinCompactDelta(VelmorinDeltaWord(-63, 63), 0x4000)) ==
              VelmorinDeltaWord(-63, 63));

struct Records {
  OneBasedList<BackStitch> back;
  OneBasedList<PointStitch> knots;
  VelmorinUsage usage{};
  std::int64_t end = 0;
};

// The reader's position counts from 1, so after a complete read end is the byte count plus 1.
Records Decode(const std::string& bytes, int count, float version = 1.11f, bool motif = false) {
  ByteReader in(bytes);
  Records r;
  DecodeVelmorinBackStitches(in, count, version, motif, r.back, r.knots, r.usage, nullptr);
  r.end = in.Position();
  return r;
}

// BackStitch lists both X values before both Y values, so the arguments, given point by point, are
// reordered here.
BackStitch Back(int x1, int y1, int x2, int y2, int colour) {
  return {static_cast<std::int16_t>(x1), static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y1),
          static_cast<std::int16_t>(y2), static_cast<std::uint8_t>(colour), 0};
}

VelmorinColorNumbers Identity() {
  VelmorinColorNumbers numbers{};
  for (int i = 0; i < 256; ++i) numbers[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  return numbers;
}

// The top two bits of the first word choose the form: 00 is 8 bytes with everything, 0xC000 is 2
// bytes reusing end and colour, 0x8000 is 4 bytes with a new colour, and 0x4000 is 6 bytes with a
// new start.
TEST(VelmorinBackStitchDecoding, TheFourForms) {
  ByteBuilder b;
  b.U16(3).I16(4).U16(VelmorinDeltaWord(2, 0)).I16(7);                     // (3,4) to (5,4), colour 7
  b.U16(VelmorinCompactDelta(VelmorinDeltaWord(0, 3), 0xC000));             // on to (5,7), colour 7
  b.U16(VelmorinCompactDelta(VelmorinDeltaWord(-1, -1), 0x8000)).I16(9);    // on to (4,6), colour 9
  b.U16(VelmorinCompactDelta(VelmorinDeltaWord(1, 1), 0x4000)).I16(10).I16(11);  // (10,11) to (11,12), 9
  const Records r = Decode(b.Data(), 4);
  ASSERT_EQ(r.back.Count(), 4);
  // Line (3, 4) is half cell (4, 6), and a dx of 2 cells adds 4 half cells, giving (8, 6).
  EXPECT_EQ(r.back[1], Back(4, 6, 8, 6, 7));
  EXPECT_EQ(r.back[2], Back(8, 6, 8, 12, 7));
  EXPECT_EQ(r.back[3], Back(8, 12, 6, 10, 9));
  EXPECT_EQ(r.back[4], Back(18, 20, 20, 22, 9));
  // Usage holds flags, not a count: 2 marks back stitches and 4 marks knots. A single stitch also
  // gives 2, as the next test shows.
  EXPECT_EQ(r.usage[7], 2);
  EXPECT_EQ(r.usage[9], 2);
  EXPECT_EQ(r.end, static_cast<std::int64_t>(b.Size()) + 1);
}

TEST(VelmorinBackStitchDecoding, FirstRecordStartsFromTheOrigin) {
  // Before any record the previous end is (0, 0) and the colour 0.
  ByteBuilder b;
  b.U16(VelmorinCompactDelta(VelmorinDeltaWord(2, 2), 0xC000));
  const Records r = Decode(b.Data(), 1);
  ASSERT_EQ(r.back.Count(), 1);
  // The starting point is line (0, 0), one line before the chart's first, hence half cell -2.
  EXPECT_EQ(r.back[1], Back(-2, -2, 2, 2, 0));
  EXPECT_EQ(r.usage[0], 2);
}

// A zero delta in any form makes a knot. Knots go to their own list, so the fourth record here
// becomes back stitch 2.
TEST(VelmorinBackStitchDecoding, KnotsLeaveNoGapInTheBackStitches) {
  ByteBuilder b;
  b.U16(2).I16(2).U16(VelmorinDeltaWord(1, 0)).I16(1);
  b.U16(5).I16(5).U16(VelmorinDeltaWord(0, 0)).I16(3);  // a knot at (5, 5)
  b.U16(VelmorinCompactDelta(VelmorinDeltaWord(0, 0), 0xC000));  // and another there
  b.U16(1).I16(1).U16(VelmorinDeltaWord(0, 1)).I16(1);
  const Records r = Decode(b.Data(), 4);
  ASSERT_EQ(r.back.Count(), 2);
  ASSERT_EQ(r.knots.Count(), 2);
  EXPECT_EQ(r.back[2], Back(0, 0, 0, 2, 1));
  EXPECT_EQ(r.knots[1], (PointStitch{8, 8, 3, 0}));
  EXPECT_EQ(r.usage[3], 4);
  EXPECT_EQ(r.usage[1], 2);
}

TEST(VelmorinBackStitchDecoding, CoordinateOffsets) {
  ByteBuilder b;
  b.U16(0).I16(0).U16(VelmorinDeltaWord(1, 0)).I16(1);
  // A motif below 1.11 counts grid lines from 0.
  EXPECT_EQ(Decode(b.Data(), 1, 1.10f, true).back[1].X1, 0);
  // From 1.11 on a motif counts from 1 like a chart, so the same 0 now lies one cell outside.
  EXPECT_EQ(Decode(b.Data(), 1, 1.11f, true).back[1].X1, -2);
  // A chart of any version counts from 1.
  ByteBuilder chart;
  chart.U16(1).I16(1).U16(VelmorinDeltaWord(1, 0)).I16(1);
  for (float version : {1.09f, 1.10f, 1.11f}) EXPECT_EQ(Decode(chart.Data(), 1, version, false).back[1].X1, 0);
}

TEST(VelmorinBackStitchDecoding, OldBiasBelowVersion1_1) {
  ByteBuilder b;
  b.U16(3).I16(3).U16(0x1011).I16(1);
  const Records old = Decode(b.Data(), 1, 1.09f);
  EXPECT_EQ(old.back[1], Back(4, 4, 4, 6, 1));  // dx 0, dy +1
  // The same word with the later bias is a long stitch up and left.
  const Records later = Decode(b.Data(), 1, 1.1f);
  // With bias 63 the bytes 16 and 17 mean -47 and -46 cells, so the stitch ends at (-90, -88).
  EXPECT_EQ(later.back[1], Back(4, 4, 4 + 2 * (16 - 63), 4 + 2 * (17 - 63), 1));
  // The compact forms take the old bias too.
  ByteBuilder compact;
  // The seven-bit fields 16 and 18 mean 0 and 2 cells under the old bias, drawn from line (0, 0).
  compact.U16(0xC000 | (16 << 7) | 18);
  EXPECT_EQ(Decode(compact.Data(), 1, 1.09f).back[1], Back(-2, -2, -2, 2, 0));
}

TEST(VelmorinBackStitchDecoding, ColourWordsBeyondAByteFail) {
  for (std::int16_t colour : {256, -1, 32767}) {
    ByteBuilder b;
    b.U16(1).I16(1).U16(VelmorinDeltaWord(1, 0)).I16(colour);
    EXPECT_THROW(Decode(b.Data(), 1), std::out_of_range) << colour;
  }
  ByteBuilder b;
  b.U16(1).I16(1).U16(VelmorinDeltaWord(1, 0)).I16(255);
  EXPECT_EQ(Decode(b.Data(), 1).back[1].ColorIndex, 255);
}

TEST(VelmorinBackStitchDecoding, CoordinatesBeyondSixteenBitsFail) {
  ByteBuilder b;
  // In this form X has a word to itself and can reach 20000, but 2 * 19999 = 39998 is more than
  // the 16-bit model coordinate can hold.
  b.U16(VelmorinCompactDelta(VelmorinDeltaWord(1, 0), 0x4000)).I16(20000).I16(1);
  EXPECT_THROW(Decode(b.Data(), 1), std::out_of_range);
  ByteBuilder far;
  // 0x3FFF is the largest X an 8-byte record can hold beside its form bits. It gives 2 * 16382 =
  // 32764, and the end at 32766 still fits.
  far.U16(0x3FFF).I16(1).U16(VelmorinDeltaWord(1, 0)).I16(1);
  EXPECT_EQ(Decode(far.Data(), 1).back[1].X2, 32766);
}

TEST(VelmorinBackStitchDecoding, TruncatedRecordsFail) {
  ByteBuilder b;
  b.U16(1).I16(1).U16(VelmorinDeltaWord(1, 0));
  EXPECT_THROW(Decode(b.Data(), 1), FieldError);
  EXPECT_THROW(Decode(std::string(), 1), FieldError);
  EXPECT_EQ(Decode(std::string(), 0).back.Count(), 0);
}

// Also checks on each call that the reported byte count equals what was written. EXPECT is needed
// here because ASSERT cannot be used in a function that returns a value.
std::string Encode(const PatternModel& pattern, VelmorinEncodedRecords* counts = nullptr,
                   const VelmorinColorNumbers& numbers = Identity()) {
  std::string bytes;
  ByteWriter out(bytes);
  const VelmorinEncodedRecords r = EncodeVelmorinBackStitches(pattern, numbers, out);
  EXPECT_EQ(r.Bytes, static_cast<std::int64_t>(bytes.size()));
  if (counts) *counts = r;
  return bytes;
}

TEST(VelmorinBackStitchEncoding, EightBytesThenTwo) {
  ModelBuilder m;
  m.Chart(10, 10).AddColor(1, "DMC", "310", 0).Back(0, 0, 4, 2, 1).Back(4, 2, 6, 2, 1);
  VelmorinEncodedRecords counts;
  const std::string bytes = Encode(m.Model(), &counts);
  ByteBuilder expected;
  expected.U16(1).I16(1).U16(VelmorinDeltaWord(2, 1)).I16(1);
  expected.U16(VelmorinCompactDelta(VelmorinDeltaWord(1, 0), 0xC000));
  EXPECT_EQ(bytes, expected.Data());
  EXPECT_EQ(counts.Records, 2);
  EXPECT_EQ(counts.Bytes, 10);
}

TEST(VelmorinBackStitchEncoding, FormsFollowTheRecordBefore) {
  ModelBuilder m;
  m.Chart(10, 10).AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "321", 0);
  // The second stitch continues the first in a new colour, the third starts elsewhere in the same
  // colour, and the fourth shares neither, so it goes back to 8 bytes.
  m.Back(0, 0, 2, 0, 1).Back(2, 0, 2, 2, 2).Back(6, 6, 8, 8, 2).Back(0, 0, 2, 2, 1);
  const std::string bytes = Encode(m.Model());
  ByteBuilder expected;
  expected.U16(1).I16(1).U16(VelmorinDeltaWord(1, 0)).I16(1);
  expected.U16(VelmorinCompactDelta(VelmorinDeltaWord(0, 1), 0x8000)).I16(2);
  expected.U16(VelmorinCompactDelta(VelmorinDeltaWord(1, 1), 0x4000)).I16(4).I16(4);
  expected.U16(1).I16(1).U16(VelmorinDeltaWord(1, 1)).I16(1);
  EXPECT_EQ(bytes, expected.Data());
}

TEST(VelmorinBackStitchEncoding, ZeroLengthStitchReadsBackAsAKnot) {
  ModelBuilder m;
  m.Chart(10, 10).AddColor(1, "DMC", "310", 0).Back(4, 4, 4, 4, 1);
  const Records r = Decode(Encode(m.Model()), 1);
  EXPECT_EQ(r.back.Count(), 0);
  ASSERT_EQ(r.knots.Count(), 1);
  EXPECT_EQ(r.knots[1], (PointStitch{4, 4, 1, 0}));
}

TEST(VelmorinBackStitchEncoding, OddAndLongStitchesAreSkipped) {
  ModelBuilder m;
  m.Chart(200, 200).AddColor(1, "DMC", "310", 0);
  // The first two touch an odd half cell, which no grid line matches; the other two span 64 cells,
  // one more than the encoder accepts.
  m.Back(1, 0, 3, 0, 1).Back(0, 0, 0, 3, 1).Back(0, 0, 128, 0, 1).Back(0, 0, 0, -128, 1);
  m.Back(2, 130, 128, 4, 1);  // 63 cells each way
  VelmorinEncodedRecords counts;
  const Records r = Decode(Encode(m.Model(), &counts), 1);
  EXPECT_EQ(counts.Records, 1);
  EXPECT_EQ(r.back[1], Back(2, 130, 128, 4, 1));
}

TEST(VelmorinBackStitchEncoding, KnotsAndBeadsMoveToTheNearestCorner) {
  ModelBuilder m;
  m.Chart(10, 10).AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "321", 0);
  m.Knot(1, 3, 1).Knot(4, 5, 1).Bead(7, 6, 2);
  const Records r = Decode(Encode(m.Model()), 3);
  ASSERT_EQ(r.knots.Count(), 3);
  // Half cells 1 -> line 1.5 -> 2; 3 -> 2.5 -> 2; 5 -> 3.5 -> 4; 7 -> 4.5 -> 4.
  EXPECT_EQ(r.knots[1], (PointStitch{2, 2, 1, 0}));
  // Halves round to the even line, so neighbours may move in opposite directions: Y 3 went down to
  // 2 above, while Y 5 goes up to 6 here.
  EXPECT_EQ(r.knots[2], (PointStitch{4, 6, 1, 0}));
  // A bead is written like a knot and comes back as one.
  EXPECT_EQ(r.knots[3], (PointStitch{6, 6, 2, 0}));
  EXPECT_EQ(r.usage[2], 4);
}

TEST(VelmorinBackStitchEncoding, The15001stRecordIsNotWritten) {
  ModelBuilder m;
  m.Chart(100, 100).AddColor(1, "DMC", "310", 0);
  // Back and forth, so each record continues the one before in 2 bytes and
  // the list stays below the byte bound.
  for (int i = 0; i < 14999; ++i) i % 2 == 0 ? m.Back(0, 0, 2, 0, 1) : m.Back(2, 0, 0, 0, 1);
  // Back stitches are written first, so these three are records 15000 to 15002 and just the first
  // knot gets in.
  m.Knot(4, 4, 1).Knot(6, 6, 1).Bead(8, 8, 1);
  VelmorinEncodedRecords counts;
  const std::string bytes = Encode(m.Model(), &counts);
  EXPECT_EQ(counts.Records, 15000);
  const Records r = Decode(bytes, counts.Records);
  EXPECT_EQ(r.back.Count(), 14999);
  ASSERT_EQ(r.knots.Count(), 1);
  EXPECT_EQ(r.knots[1].X, 4);
  EXPECT_EQ(r.end, static_cast<std::int64_t>(bytes.size()) + 1);
}

TEST(VelmorinBackStitchEncoding, TheListEndsBeforeItsBytesPass32767) {
  ModelBuilder m;
  m.Chart(100, 100).AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "321", 0);
  // Apart and in turns of two colours: every record takes the full 8 bytes.
  for (int i = 0; i < 4100; ++i) m.Back(0, (i % 50) * 4, 2, (i % 50) * 4, 1 + i % 2);
  m.Knot(4, 4, 1);
  VelmorinEncodedRecords counts;
  const std::string bytes = Encode(m.Model(), &counts);
  // 4095 records are 32760 bytes; the 4096th would pass the bound, and the
  // knot after it is dropped with it.
  EXPECT_EQ(counts.Records, 4095);
  EXPECT_EQ(counts.Bytes, 32760);
  EXPECT_EQ(bytes.size(), 32760u);
  const Records r = Decode(bytes, counts.Records);
  EXPECT_EQ(r.back.Count(), 4095);
  // The list stops at the first record that does not fit instead of trying later ones: a 6-byte
  // knot would have ended at 32766, still inside the bound.
  EXPECT_EQ(r.knots.Count(), 0);
}

TEST(VelmorinBackStitchEncoding, ColoursAreWrittenAsTheirNumbers) {
  ModelBuilder m;
  m.Chart(10, 10).AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "310", 0).Back(0, 0, 2, 0, 2);
  VelmorinColorNumbers numbers{};
  numbers[1] = 2;
  numbers[2] = 2;  // the same thread as entry 1
  const Records r = Decode(Encode(m.Model(), nullptr, numbers), 1);
  EXPECT_EQ(r.back[1].ColorIndex, 2);
}

TEST(VelmorinBackStitchEncoding, StartsNoFormCanHoldAreSkipped) {
  ModelBuilder m;
  m.Chart(10, 10).AddColor(1, "DMC", "310", 0).Back(-4, 0, -2, 0, 1).Back(32766, 0, 32764, 0, 1);
  VelmorinEncodedRecords counts;
  Encode(m.Model(), &counts);
  EXPECT_EQ(counts.Records, 0);
}

}  // namespace
