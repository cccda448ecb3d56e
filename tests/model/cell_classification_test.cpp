/*
 * Checks how the four quarters of a stitch cell are turned into stitches, first on chosen cells
 * and then over every combination of five colour values. ClassifyCellStitches returns the main
 * kind and leaves further stitches in the shared list behind CellPartList, which the helper Parts
 * copies out. The list must therefore be read before the next classification overwrites it.
 * Coverage translates a kind back into quarters, so the exhaustive test can judge a result without
 * repeating the classification.
 */
#include <gtest/gtest.h>

#include <bitset>
#include <sstream>
#include <vector>

#include "model/cell_classification.h"

namespace {

StitchCell Cell(int q0, int q1, int q2, int q3, int form) {
  return StitchCell{static_cast<std::uint8_t>(q0), static_cast<std::uint8_t>(q1), static_cast<std::uint8_t>(q2),
                    static_cast<std::uint8_t>(q3), static_cast<std::uint8_t>(form)};
}

// Slot -1 holds the count with the main kind included, so the further parts sit in slots 1 to
// count - 1. For (5,5,5,7) with flags 0 the count is 2 and only slot 1, kind 11, is copied. An
// empty cell has count 0 and gives an empty vector.
std::vector<int> Parts() {
  std::vector<int> parts;
  for (int i = 1; i < CellPartList()[-1]; ++i) parts.push_back(CellPartList()[i]);
  return parts;
}

std::string Describe(const StitchCell& c, int flags) {
  std::ostringstream out;
  // Without the casts the eight-bit fields would be printed as characters.
  out << "cell (" << int(c.TopLeft) << "," << int(c.TopRight) << "," << int(c.BottomLeft) << "," << int(c.BottomRight)
      << "," << int(c.FormFlags) << ") flags " << flags;
  return out.str();
}

struct Case {
  StitchCell cell;
  int flags;
  int kind;
  std::vector<int> parts;
};

TEST(CellClassificationTest, KnownCells) {
  // Bit 1 enlarges quarters: (5,0,0,6) changes from 8 with part 11 to 2 with part 5, while the
  // neighbours in (5,6,0,0) stay 8 and 9. Bit 2 ignores the petite bits. Bit 4 turns half stitches
  // into full ones. Bit 8 keeps quarters apart, so (5,5,5,0) gives 12 with 8, 9 and 10, but four
  // equal quarters still give 1.
  const Case cases[] = {
      {Cell(5, 5, 5, 5, 0), 0, 1, {}},
      {Cell(0, 0, 0, 0, 0), 0, 0, {}},
      {Cell(5, 5, 5, 0, 0), 0, 2, {}},
      {Cell(5, 5, 5, 7, 0), 0, 2, {11}},
      {Cell(5, 5, 5, 7, 0), 1, 2, {5}},
      {Cell(5, 5, 0, 5, 0), 0, 3, {}},
      {Cell(5, 0, 5, 5, 0), 0, 4, {}},
      {Cell(7, 5, 5, 5, 0), 0, 5, {8}},
      {Cell(0, 0, 0, 7, 0), 0, 11, {}},
      {Cell(0, 0, 0, 7, 0), 1, 5, {}},
      {Cell(0, 0, 0, 7, 0), 9, 12, {11}},
      {Cell(5, 0, 0, 5, 0), 0, 6, {}},
      {Cell(5, 0, 0, 5, 0), 4, 1, {}},
      {Cell(5, 3, 4, 5, 0), 0, 6, {9, 10}},
      {Cell(5, 3, 4, 5, 0), 1, 6, {9, 10}},
      {Cell(5, 3, 4, 5, 0), 4, 1, {}},
      {Cell(3, 5, 5, 4, 0), 0, 7, {8, 11}},
      {Cell(1, 2, 2, 1, 0), 0, 6, {9, 10}},  // the falling half wins; the rising pair stays quarters
      {Cell(0, 5, 5, 0, 0), 4, 17, {}},
      {Cell(5, 0, 0, 6, 0), 0, 8, {11}},
      {Cell(5, 0, 0, 6, 0), 1, 2, {5}},
      {Cell(0, 5, 6, 0, 0), 0, 9, {10}},
      {Cell(0, 5, 6, 0, 0), 1, 3, {4}},
      {Cell(5, 6, 0, 0, 0), 0, 8, {9}},
      {Cell(5, 6, 0, 0, 0), 1, 8, {9}},
      {Cell(1, 2, 3, 0, 0), 0, 8, {9, 10}},
      {Cell(1, 2, 0, 3, 0), 0, 9, {8, 11}},
      {Cell(1, 0, 2, 3, 0), 0, 10, {8, 11}},
      {Cell(0, 1, 2, 3, 0), 0, 11, {9, 10}},
      {Cell(1, 2, 3, 4, 0), 0, 8, {9, 10, 11}},
      {Cell(5, 5, 5, 0, 0), 8, 12, {8, 9, 10}},
      {Cell(5, 5, 5, 5, 0), 8, 1, {}},
      {Cell(5, 5, 0, 0, 3), 0, 12, {13, 14}},
      {Cell(5, 5, 0, 0, 3), 2, 8, {9}},
      {Cell(5, 5, 5, 5, 15), 1, 12, {13, 14, 15, 16}},
      {Cell(5, 0, 0, 5, 0x80), 0, 6, {}},  // the sewn mark is not a petite
      {Cell(0, 0, 0, 0, 0x80), 0, 0, {}},
      {Cell(0, 0, 0, 0, 3), 0, 12, {}},  // petite bits without stitches: nothing to draw
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyCellStitches(c.cell, static_cast<std::int16_t>(c.flags)), c.kind) << Describe(c.cell, c.flags);
    EXPECT_EQ(Parts(), c.parts) << Describe(c.cell, c.flags);
    // Kind 12 counts as one even without parts, so the empty cell with form 3 has count 1, while
    // kind 0 has count 0.
    EXPECT_EQ(CellPartList()[-1], c.kind == 0 ? 0 : 1 + static_cast<int>(c.parts.size())) << Describe(c.cell, c.flags);
  }
}

TEST(CellClassificationTest, RemapStitchKind) {
  for (int kind = 0; kind <= 17; ++kind) {
    for (int flags = 0; flags < 16; ++flags) {
      int expected = kind;
      // Bit 8 overrides bit 1: kind 10 becomes 4 with flags 1 but stays 10 with flags 9. The
      // conditions all test the original kind, so one change never feeds another.
      if ((flags & 1) && !(flags & 8) && kind >= 8 && kind <= 11) expected = kind - 6;
      if ((flags & 4) && kind == 6) expected = 1;
      if ((flags & 4) && kind == 7) expected = 17;
      EXPECT_EQ(RemapStitchKind(static_cast<std::int16_t>(kind), static_cast<std::int16_t>(flags)), expected);
    }
  }
}

// Quarters covered by a stitch kind (bit n = quarter n).
int Coverage(int kind) {
  switch (kind) {
    case 1: case 17: return 15;
    case 2: return 0b0111;
    case 3: return 0b1011;
    case 4: return 0b1101;
    case 5: return 0b1110;
    case 6: return 0b1001;
    case 7: return 0b0110;
    default:
      // Kinds 8 to 11 and 13 to 16 each cover one quarter, in the same order: 10 and 15 both give
      // 1 << 2. Kind 12 covers nothing itself and falls through to 0.
      if (kind >= 8 && kind <= 11) return 1 << (kind - 8);
      if (kind >= 13 && kind <= 16) return 1 << (kind - 13);
      return 0;
  }
}

// Every cell of quarters from five colours (0 = empty) and a range of form
// bytes, under the flags that keep the stitches exact: the stitches must cover
// each stitched quarter exactly once in its own colour, petites exactly where
// the form byte says, and merge as far as the flags allow.
TEST(CellClassificationTest, EveryCellIsCoveredExactly) {
  std::vector<int> forms;
  for (int f = 0; f < 16; ++f) forms.push_back(f);
  // High bits must not count as petites: 0x80 has to act like 0, 0x85 like 5 and 0xFF like 15.
  forms.insert(forms.end(), {0x80, 0x85, 0xFF});
  for (int flags : {0, 2, 8, 10}) {
    for (int code = 0; code < 625; ++code) {
      // The code is read as four base-5 digits, and 5 * 5 * 5 * 5 = 625, so each combination comes
      // up once. Code 194 gives the quarters 4, 3, 2, 1.
      const int q[4] = {code % 5, code / 5 % 5, code / 25 % 5, code / 125};
      const int present = (q[0] ? 1 : 0) | (q[1] ? 2 : 0) | (q[2] ? 4 : 0) | (q[3] ? 8 : 0);
      for (int form : forms) {
        const StitchCell cell = Cell(q[0], q[1], q[2], q[3], form);
        const std::string where = Describe(cell, flags);
        const int kind = ClassifyCellStitches(cell, static_cast<std::int16_t>(flags));
        // Slot 0 of the list is no part but the mask of stitched quarters, which is why Parts
        // starts at slot 1.
        ASSERT_EQ(CellPartList()[0], present) << where;
        const bool petites = !(flags & 2) && (form & 15);
        std::vector<int> stitches = Parts();
        if (kind == 12) {
          // With kind 12 every stitched quarter has its own entry in the parts, so their number
          // must equal the set bits of the mask.
          ASSERT_EQ(Parts().size(), std::bitset<4>(present).count()) << where;
        } else if (kind == 0) {
          ASSERT_EQ(CellPartList()[-1], 0) << where;
        } else {
          ASSERT_TRUE(kind <= 11 || kind == 17) << where;
          // Any other kind is itself a stitch and has to join the parts, or its quarters would
          // seem uncovered.
          stitches.insert(stitches.begin(), kind);
        }
        int covered = 0;
        for (int stitch : stitches) {
          const int quarters = Coverage(stitch);
          ASSERT_NE(quarters, 0) << where << " stitch " << stitch;
          // An overlap with earlier stitches would mean that a quarter is sewn twice.
          ASSERT_EQ(covered & quarters, 0) << where << " stitch " << stitch;
          covered |= quarters;
          int colour = -1;
          for (int n = 0; n < 4; ++n) {
            if (!(quarters >> n & 1)) continue;
            if (colour < 0) colour = q[n];
            ASSERT_EQ(q[n], colour) << where << " stitch " << stitch;
          }
          const bool is_petite = stitch >= 13 && stitch <= 16;
          // A single quarter is a petite exactly when its own form bit is set: coverage 4 has its
          // lowest set bit at 2, so form bit 2 decides. A larger stitch may not appear at all once
          // petites are in force.
          if (Coverage(stitch) != 15 && std::bitset<4>(quarters).count() == 1)
            ASSERT_EQ(is_petite, petites && (form >> (__builtin_ctz(quarters)) & 1)) << where << " stitch " << stitch;
          else
            ASSERT_FALSE(petites) << where << " stitch " << stitch;
        }
        ASSERT_EQ(covered, present) << where;
        // How far the stitches merge.
        const bool all_equal = q[0] == q[1] && q[1] == q[2] && q[2] == q[3];
        // One form bit is enough for kind 12, even if its quarter is empty.
        if (petites) {
          ASSERT_EQ(kind, 12) << where;
        } else if (all_equal) {
          ASSERT_EQ(kind, q[0] ? 1 : 0) << where;
        } else if (flags & 8) {
          ASSERT_EQ(kind, 12) << where;
        } else {
          // No two single quarters left that a half stitch could join, except
          // the rising pair beside a falling half stitch, which stays apart.
          int singles = 0;
          for (int stitch : stitches)
            if (stitch >= 8 && stitch <= 11) singles |= Coverage(stitch);
          // Mask 9 is quarters 0 and 3, mask 6 quarters 1 and 2. For (1,2,2,1) the singles are 2 |
          // 4 = 6 with equal colours, which is accepted only because the main kind is 6.
          const bool falling = (singles & 9) == 9 && q[0] == q[3];
          const bool rising = (singles & 6) == 6 && q[1] == q[2] && kind != 6;
          ASSERT_FALSE(falling || rising) << where;
          ASSERT_NE(kind, 12) << where;
        }
      }
    }
  }
}

// The flags that turn stitches into bigger ones: with bit 4 no half stitch
// remains (it became the full cross of its colour), with bit 1 no quarter
// stands alone, and neither touches petites.
TEST(CellClassificationTest, ConvertingFlagsOverEveryCell) {
  for (int flags : {1, 4, 5}) {
    for (int code = 0; code < 625; ++code) {
      const int q[4] = {code % 5, code / 5 % 5, code / 25 % 5, code / 125};
      const StitchCell cell = Cell(q[0], q[1], q[2], q[3], 0);
      const std::string where = Describe(cell, flags);
      // Only bit 4 is removed, so this shows which kind that bit had to work on, with bit 1 still
      // applied.
      const int plain = ClassifyCellStitches(cell, static_cast<std::int16_t>(flags & ~4));
      const int kind = ClassifyCellStitches(cell, static_cast<std::int16_t>(flags));
      std::vector<int> stitches = Parts();
      stitches.push_back(kind);
      for (int stitch : stitches) {
        if (flags & 4) {
          ASSERT_TRUE(stitch != 6 && stitch != 7) << where;
        }
        // A count of 1 means the main stitch is alone. With several stitches quarters may remain,
        // as 8 and 9 do for (5,6,0,0).
        if ((flags & 1) && CellPartList()[-1] == 1) {
          ASSERT_FALSE(stitch >= 8 && stitch <= 11) << where;
        }
      }
      if ((flags & 4) && (plain == 6 || plain == 7)) {
        ASSERT_EQ(kind, plain == 6 ? 1 : 17) << where;
        // The full stitch takes the whole cell, so other quarters are dropped: (5,3,4,5) loses its
        // parts 9 and 10.
        ASSERT_EQ(CellPartList()[-1], 1) << where;
      }
      const StitchCell with_petites = Cell(q[0], q[1], q[2], q[3], 5);
      const int petite_kind = ClassifyCellStitches(with_petites, 0);
      const std::vector<int> petite_parts = Parts();
      // Form 5 marks quarters 0 and 2. The earlier parts had to be copied first, because this call
      // refills the list.
      ASSERT_EQ(ClassifyCellStitches(with_petites, static_cast<std::int16_t>(flags)), petite_kind) << where;
      ASSERT_EQ(Parts(), petite_parts) << where;
    }
  }
}

}  // namespace
