/*
 * Checks 32-bit arithmetic on unsigned values, the numbering of calendar days and the text form of
 * version numbers. The functions are called with fixed inputs and share no state, so the tables of
 * cases can be extended in any order. Invalid input is reported differently: bit counts out of
 * range throw, while versions of the wrong size give an empty text.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "base/bit_operations.h"
#include "base/day_and_version.h"

namespace {

// Entry n of ShiftMasks has the lowest n + 1 bits set, so entry 2 is 7, while entry n of
// PowersOfTwo is the single bit n.
TEST(BitOperations, TablesHoldMasksAndPowers) {
  EXPECT_EQ(ShiftMasks[0], 1u);
  EXPECT_EQ(ShiftMasks[2], 7u);
  EXPECT_EQ(ShiftMasks[30], 0x7FFFFFFFu);
  EXPECT_EQ(PowersOfTwo[0], 1u);
  EXPECT_EQ(PowersOfTwo[30], 0x40000000u);
}

// Bits shifted out are lost and zeros come in, even when the top bit is set: 0x80000001 right by 4
// is 0x08000000. Rotation brings them back at the other end. Addition wraps at 2^32, so 0xC0000000
// + 0x40000001 gives 1.
TEST(BitOperations, ShiftsRotatesAndAdds) {
  struct Case {
    char op;  // L, R, O (rotate), A (add)
    std::uint32_t value;
    std::uint32_t count_or_b;
    std::uint32_t result;
  } cases[] = {
      {'L', 1, 31, 0x80000000u},          {'L', 0x40000000u, 1, 0x80000000u}, {'L', 0xFFFFFFFFu, 4, 0xFFFFFFF0u},
      {'L', 0x12345678u, 0, 0x12345678u}, {'L', 2, 31, 0},                    {'L', 0x00010001u, 16, 0x00010000u},
      {'R', 0x80000000u, 31, 1},          {'R', 0x80000000u, 1, 0x40000000u}, {'R', 0xFFFFFFFFu, 28, 15},
      {'R', 0x7FFFFFFFu, 31, 0},          {'R', 0x12345678u, 0, 0x12345678u}, {'R', 0x80000001u, 4, 0x08000000u},
      {'O', 0x80000001u, 1, 3},           {'O', 0x12345678u, 8, 0x34567812u}, {'O', 1, 31, 0x80000000u},
      {'A', 0x7FFFFFFFu, 1, 0x80000000u}, {'A', 0xFFFFFFFFu, 1, 0},           {'A', 0x80000000u, 0x80000000u, 0},
      {'A', 0xC0000000u, 0x40000001u, 1}, {'A', 3, 4, 7},
  };
  for (const Case& c : cases) {
    const int count = static_cast<int>(c.count_or_b);
    std::uint32_t got = 0;
    switch (c.op) {
      case 'L': got = ShiftLeftLong(c.value, count); break;
      case 'R': got = ShiftRightLong(c.value, count); break;
      case 'O': got = RotateLeftLong(c.value, count); break;
      // Addition takes the unsigned operand itself, since values such as 0x80000000 are not bit
      // counts.
      default: got = AddUnsignedLong(c.value, c.count_or_b); break;
    }
    EXPECT_EQ(got, c.result) << c.op << " " << c.value << " " << c.count_or_b;
  }
}

TEST(BitOperations, RejectsCountsOutOfRange) {
  for (int count : {-1, 32}) {
    EXPECT_THROW(ShiftLeftLong(1, count), std::overflow_error);
    EXPECT_THROW(ShiftRightLong(1, count), std::overflow_error);
  }
  // Rotation refuses 0 too, whereas both shifts accept it and return the value unchanged.
  EXPECT_THROW(RotateLeftLong(1, 0), std::overflow_error);
  EXPECT_THROW(RotateLeftLong(1, 32), std::overflow_error);
}

// The numbers are Julian day numbers, with 2451545 for 1 January 2000. The pairs below check that
// neighbouring dates differ by exactly one across a leap day, a century year without one and a
// year's end.
TEST(DayNumbers, CountDaysOfGregorianDates) {
  struct Case {
    int year, month, day;
    std::int32_t number;
  } cases[] = {
      {2000, 1, 1, 2451545}, {1970, 1, 1, 2440588}, {1900, 3, 1, 2415080},
      {2024, 12, 31, 2460676}, {1582, 10, 15, 2299161},
  };
  for (const Case& c : cases) EXPECT_EQ(DateToDayNumber(c.year, c.month, c.day), c.number) << c.year;
  EXPECT_EQ(DateToDayNumber(2000, 2, 29) + 1, DateToDayNumber(2000, 3, 1));
  EXPECT_EQ(DateToDayNumber(1900, 2, 28) + 1, DateToDayNumber(1900, 3, 1));  // 1900 is no leap year
  EXPECT_EQ(DateToDayNumber(2023, 12, 31) + 1, DateToDayNumber(2024, 1, 1));
}

// The last two digits and the two before them form the lower parts, and what remains is the major
// number: 100102 splits into 10, 01 and 02. Four or seven digits give an empty text.
TEST(VersionTexts, FormatFiveAndSixDigitVersions) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {11800, "1.18.00"}, {10700, "1.07.00"}, {100102, "10.01.02"}, {99999, "9.99.99"},
      {9999, ""},         {1234567, ""},      {0, ""},
  };
  for (auto [version, text] : cases) EXPECT_EQ(FormatVersionNumber(version), text) << version;
}

}  // namespace
