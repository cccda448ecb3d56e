#include "formats/velmorin/velmorin_grid.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "kit/byte_builder.h"
#include "velmorin_test_encoder.h"

namespace {

struct Decoded {
  StitchGrid grid;
  VelmorinUsage usage{};
  std::int64_t end = 0;  // 1-based position after the grid
};

Decoded Decode(std::string_view bytes, int width, int height, std::uint8_t flags, std::int32_t coded_bytes = 0,
               VelmorinGridKind kind = VelmorinGridKind::kChart) {
  ByteReader in(bytes);
  Decoded d;
  EXPECT_TRUE(d.grid.Allocate(width, height));
  DecodeVelmorinGrid(in, ParseVelmorinGridFlags(flags), coded_bytes, kind, d.grid, d.usage, nullptr);
  d.end = in.Position();
  return d;
}

StitchCell Full(std::uint8_t c) { return {c, c, c, c, 0}; }

std::string Words(std::initializer_list<std::uint16_t> words) {
  ByteBuilder b;
  for (std::uint16_t w : words) b.U16(w);
  return b.Data();
}

TEST(VelmorinGridFlags, CodingsOfTheFlags) {
  struct Case {
    std::uint8_t flags;
    int order, bits;
    std::uint16_t run_bit;
    int longest;
    bool plain;
  };
  for (const Case& c : {Case{0x00, 0, 16, 0x8000, 32767, true}, Case{0x01, 1, 16, 0x8000, 32767, false},
                        Case{0x43, 3, 8, 0x80, 127, false}, Case{0x84, 4, 12, 0x800, 2047, false},
                        Case{0xC2, 2, 8, 0x800, 2047, false}, Case{0x17, 7, 16, 0x8000, 32767, false}}) {
    const VelmorinGridCoding coding = ParseVelmorinGridFlags(c.flags);
    EXPECT_EQ(coding.Order, c.order) << int(c.flags);
    EXPECT_EQ(coding.CodeBits, c.bits) << int(c.flags);
    EXPECT_EQ(coding.RunBit, c.run_bit) << int(c.flags);
    EXPECT_EQ(coding.LongestRun, c.longest) << int(c.flags);
    EXPECT_EQ(coding.Plain, c.plain) << int(c.flags);
  }
}

// The first value of the words in the coding of the flags.
std::pair<std::uint16_t, bool> FirstValue(std::uint8_t flags, std::initializer_list<std::uint16_t> words) {
  const std::string bytes = Words(words);
  ByteReader in(bytes);
  VelmorinCodeReader reader(in, ParseVelmorinGridFlags(flags), 0, 1);
  const std::uint16_t value = reader.Next();
  return {value, reader.Remapped()};
}

TEST(VelmorinCodeReader, EightBitValues) {
  EXPECT_EQ(FirstValue(0x41, {0x3500}).first, 0x0305);  // form 3, colour 5
  EXPECT_EQ(FirstValue(0x61, {0x3500}).first, 53);      // a full cross of colour 53
  EXPECT_EQ(FirstValue(0x51, {0x3500}).first, 0x0605);  // compact: form 6, colour 5
  EXPECT_EQ(FirstValue(0x71, {0x3500}).first, 0x0605);  // compact wins over colour-only
  EXPECT_EQ(FirstValue(0x41, {0x8500}).first, 0x85);    // a marker stays as it is
  EXPECT_FALSE(FirstValue(0x41, {0x8500}).second);
  // The high byte first, then the low byte of the same word.
  const std::string bytes = Words({0x1234, 0x0056});
  ByteReader in(bytes);
  VelmorinCodeReader reader(in, ParseVelmorinGridFlags(0x61), 0, 3);
  EXPECT_EQ(reader.Next(), 0x12);
  EXPECT_EQ(reader.Next(), 0x34);
  EXPECT_EQ(reader.Next(), 0x00);
  EXPECT_EQ(reader.Next(), 0x56);
}

TEST(VelmorinCodeReader, TwelveBitValues) {
  // 0x123 0x456 0x789 0xABC in three words.
  const std::string bytes = Words({0x1234, 0x5678, 0x9ABC, 0x7FF0, 0x0000, 0x0000});
  ByteReader in(bytes);
  VelmorinCodeReader reader(in, ParseVelmorinGridFlags(0x81), 0, 8);
  for (std::uint16_t expected : {0x123, 0x456, 0x789, 0xABC}) EXPECT_EQ(reader.Next(), expected);
  EXPECT_EQ(reader.Next(), 0x7FF);
  EXPECT_FALSE(reader.Remapped());
  // The fifth value took the next three words.
  reader.Finish();
  EXPECT_EQ(in.Position(), 13);
  // Compact: 0x7FF is form 15 (no quarters), colour 0x7F, never a marker.
  const auto [value, remapped] = FirstValue(0x91, {0x7FF0, 0, 0});
  EXPECT_EQ(value, 0xF7F);
  EXPECT_TRUE(remapped);
  EXPECT_EQ(FirstValue(0x91, {0x8050, 0, 0}).first, 0x805);  // a marker
}

TEST(VelmorinGridDecoding, CompactTwelveBitValueIsNoRun) {
  // 0x7FF would be a marker of 2047 cells; compact it is one code.
  const Decoded d = Decode(Words({0x7FF0, 0x0000, 0x0000}), 2, 1, 0x91, 6);
  EXPECT_TRUE(d.grid.Get(1, 1).IsEmpty());
  EXPECT_EQ(d.usage[0x7F], 1);
}

// The positions of one order on a 4 x 3 grid, each by hand.
const std::vector<std::pair<int, int>> kVisits4x3[4] = {
    {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}},
    {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}, {4, 1}, {4, 2}, {4, 3}},
    {{1, 1}, {1, 2}, {2, 1}, {1, 3}, {2, 2}, {3, 1}, {2, 3}, {3, 2}, {4, 1}, {3, 3}, {4, 2}, {4, 3}},
    {{4, 1}, {4, 2}, {3, 1}, {4, 3}, {3, 2}, {2, 1}, {3, 3}, {2, 2}, {1, 1}, {2, 3}, {1, 2}, {1, 3}},
};

TEST(VelmorinScan, VisitOrderOfAFourByThreeGrid) {
  for (int order = 1; order <= 4; ++order) {
    int x = 0, y = 0;
    VelmorinScanStart(order, x, y);
    std::vector<std::pair<int, int>> visits;
    for (int i = 0; i < 12; ++i) {
      AdvanceVelmorinScan(order, 4, 3, x, y);
      visits.emplace_back(x, y);
    }
    EXPECT_EQ(visits, kVisits4x3[order - 1]) << "order " << order;
    EXPECT_EQ(TestScanOrder(order, 4, 3), kVisits4x3[order - 1]) << "order " << order;
  }
}

TEST(VelmorinScan, EveryOrderVisitsEveryCellOnce) {
  for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 5}, std::pair{5, 1}, std::pair{7, 3}, std::pair{3, 7}}) {
    for (int order = 1; order <= 4; ++order) {
      int x = 0, y = 0;
      VelmorinScanStart(order, x, y);
      std::vector<std::pair<int, int>> visits;
      for (int i = 0; i < w * h; ++i) {
        AdvanceVelmorinScan(order, w, h, x, y);
        visits.emplace_back(x, y);
      }
      EXPECT_EQ(visits, TestScanOrder(order, w, h)) << w << 'x' << h << " order " << order;
    }
  }
}

TEST(VelmorinGridDecoding, PlainGridIsRowByRow) {
  const Decoded d = Decode(Words({0x0001, 0x0002, 0x0003, 0x0104}), 2, 2, 0x00);
  EXPECT_EQ(d.grid.Get(1, 1), Full(1));
  EXPECT_EQ(d.grid.Get(2, 1), Full(2));
  EXPECT_EQ(d.grid.Get(1, 2), Full(3));
  EXPECT_EQ(d.grid.Get(2, 2), (StitchCell{4, 4, 4, 0, 0}));
  EXPECT_EQ(d.end, 9);
  for (int c : {1, 2, 3, 4}) EXPECT_EQ(d.usage[static_cast<std::size_t>(c)], 1);
  EXPECT_EQ(d.usage[0], 0);
  EXPECT_THROW(Decode(Words({1, 2, 3}), 2, 2, 0x00), FieldError);
}

TEST(VelmorinGridDecoding, FormsSetTheirQuarters) {
  const StitchCell before{9, 9, 9, 9, 0};
  const StitchCell expected[12] = {{5, 5, 5, 5}, {5, 5, 5, 9}, {5, 5, 9, 5}, {5, 9, 5, 5}, {9, 5, 5, 5}, {5, 9, 9, 5},
                                   {9, 5, 5, 9}, {5, 9, 9, 9}, {9, 5, 9, 9}, {9, 9, 5, 9}, {9, 9, 9, 5}, {9, 9, 9, 9}};
  for (int form = 0; form <= 11; ++form) {
    StitchGrid grid;
    grid.Allocate(1, 1);
    grid.At(1, 1) = before;
    VelmorinUsage usage{};
    SetVelmorinCell(grid, usage, 1, 1, static_cast<std::uint16_t>(form << 8 | 5));
    EXPECT_EQ(grid.Get(1, 1), expected[form]) << "form " << form;
    EXPECT_EQ(usage[5], 1);
  }
  StitchGrid grid;
  grid.Allocate(1, 1);
  VelmorinUsage usage{};
  EXPECT_THROW(SetVelmorinCell(grid, usage, 2, 1, 0x0005), std::out_of_range);
  EXPECT_NO_THROW(SetVelmorinCell(grid, usage, 2, 1, 0x0000));
}

TEST(VelmorinGridDecoding, RunsInEachOrder) {
  // One run of colour 1 over the first five cells of the order, then single
  // codes 2..8.
  for (int order = 1; order <= 4; ++order) {
    ByteBuilder b;
    b.U16(0x8005).U16(1);
    for (int c = 2; c <= 8; ++c) b.U16(static_cast<std::uint16_t>(c));
    const Decoded d = Decode(b.Data(), 4, 3, static_cast<std::uint8_t>(order));
    const auto& visits = kVisits4x3[order - 1];
    for (std::size_t i = 0; i < visits.size(); ++i) {
      const int colour = i < 5 ? 1 : static_cast<int>(i) - 3;
      EXPECT_EQ(d.grid.Get(visits[i].first, visits[i].second), Full(static_cast<std::uint8_t>(colour)))
          << "order " << order << " visit " << i;
    }
  }
}

TEST(VelmorinGridDecoding, ShortCountedGridLeavesTheRestEmpty) {
  // Four bytes counted for a 3 x 2 grid: two cells, then nothing; the
  // back stitches start after the counted bytes.
  const Decoded d = Decode(Words({0x0007, 0x0102, 0xBEEF}), 3, 2, 0x01, 4);
  EXPECT_EQ(d.grid.Get(1, 1), Full(7));
  EXPECT_EQ(d.grid.Get(2, 1), (StitchCell{2, 2, 2, 0, 0}));
  EXPECT_TRUE(d.grid.Get(3, 1).IsEmpty());
  for (int x = 1; x <= 3; ++x) EXPECT_TRUE(d.grid.Get(x, 2).IsEmpty());
  EXPECT_EQ(d.end, 5);
  // A marker as the last counted word runs over empty cells.
  const Decoded marker = Decode(Words({0x0007, 0x8002, 0x0003}), 3, 2, 0x01, 4);
  EXPECT_TRUE(marker.grid.Get(2, 1).IsEmpty());
  EXPECT_EQ(marker.end, 5);
  EXPECT_EQ(marker.usage[3], 0);
}

TEST(VelmorinGridDecoding, CountedGridEndsAfterItsLastBlock) {
  // A 2 x 1 grid needs 4 bytes; the count is clamped to 2 x cells.
  std::string bytes = Words({0x8002, 0x0003}) + std::string(5000, '\0');
  EXPECT_EQ(Decode(bytes, 2, 1, 0x01, 4000).end, 5);
  // A grid of 3000 cells counted in full comes in blocks of 2048 and 3952
  // bytes; its one run ends in the first, so the second is never read.
  bytes = Words({0x8000 + 3000, 0x0004}) + std::string(6000 - 4, '\0');
  const Decoded d = Decode(bytes, 100, 30, 0x01, 6000);
  EXPECT_EQ(d.grid.Get(100, 30), Full(4));
  EXPECT_EQ(d.end, 1 + 2048);
  // Runs that need the second block read all of it.
  ByteBuilder b;
  for (int i = 0; i < 1024; ++i) b.U16(0x0005);
  b.U16(0x8000 + 1028).U16(0x0006);
  bytes = b.Data() + std::string(4104 - 2052, '\0');
  const Decoded two_blocks = Decode(bytes, 1026, 2, 0x01, 4104);
  EXPECT_EQ(two_blocks.grid.Get(1024, 1), Full(5));
  EXPECT_EQ(two_blocks.grid.Get(1026, 2), Full(6));
  EXPECT_EQ(two_blocks.end, 1 + 2048 + 2048);
  // The counted bytes must be in the data.
  EXPECT_THROW(Decode(Words({0x0001}), 2, 1, 0x01, 4), FieldError);
}

TEST(VelmorinGridDecoding, OddCountedByteIsCountedButNotRead) {
  // 3 counted bytes: one word, then the words are used up.
  const Decoded d = Decode(Words({0x0006, 0x0009}), 2, 1, 0x01, 3);
  EXPECT_EQ(d.grid.Get(1, 1), Full(6));
  EXPECT_TRUE(d.grid.Get(2, 1).IsEmpty());
  EXPECT_EQ(d.end, 3);
}

TEST(VelmorinGridDecoding, DirectWordsGoOnPastTheGrid) {
  const Decoded d = Decode(Words({0x8003, 0x0002, 0x0001, 0x1234}), 4, 1, 0x01, 0);
  EXPECT_EQ(d.grid.Get(3, 1), Full(2));
  EXPECT_EQ(d.grid.Get(4, 1), Full(1));
  EXPECT_EQ(d.end, 7);
  EXPECT_THROW(Decode(Words({0x8003, 0x0002}), 4, 1, 0x01, -5), FieldError);
}

TEST(VelmorinGridDecoding, RunMarkerOfNoCellsFails) {
  for (auto [flags, words] : {std::pair<std::uint8_t, std::string>{0x01, Words({0x8000, 0x0001})},
                              std::pair<std::uint8_t, std::string>{0x41, Words({0x8001})},
                              std::pair<std::uint8_t, std::string>{0x81, Words({0x8000, 0x1000, 0x0000})}}) {
    EXPECT_THROW(Decode(words, 2, 2, flags), std::out_of_range) << int(flags);
  }
}

TEST(VelmorinGridDecoding, CodedChartWithoutAScanOrderIsRefused) {
  const std::string bytes = Words({0x8004, 0x0001});
  for (std::uint8_t flags : {0x40, 0x05, 0x86, 0x07, 0x10})
    EXPECT_THROW(Decode(bytes, 2, 2, flags), std::out_of_range) << int(flags);
  // Motifs always go row by row.
  const Decoded motif = Decode(bytes, 2, 2, 0x05, 0, VelmorinGridKind::kMotif);
  EXPECT_EQ(motif.grid.Get(2, 2), Full(1));
  // A plain grid has no order to refuse.
  EXPECT_NO_THROW(Decode(Words({1, 1, 1, 1}), 2, 2, 0x00));
}

TEST(VelmorinGridDecoding, MotifIgnoresTheOrderBits) {
  for (std::uint8_t flags : {0x02, 0x03, 0x04}) {
    const Decoded d = Decode(Words({0x0001, 0x0002, 0x0003}), 3, 1, flags, 0, VelmorinGridKind::kMotif);
    EXPECT_EQ(d.grid.Get(3, 1), Full(3)) << int(flags);
  }
  // Nor does a motif step outside on a tall grid.
  const Decoded d = Decode(Words({0x0001, 0x0002, 0x0003}), 1, 3, 0x04, 0, VelmorinGridKind::kMotif);
  EXPECT_EQ(d.grid.Get(1, 3), Full(3));
}

TEST(VelmorinGridDecoding, WrittenRunPastTheLastCellFails) {
  for (std::uint8_t order : {1, 2, 3, 4}) {
    // Two cells, then a run of two over the one cell left.
    EXPECT_THROW(Decode(Words({0x0001, 0x0001, 0x8002, 0x0003}), 3, 1, order), std::out_of_range) << int(order);
    // An empty run there only ends the grid.
    const Decoded d = Decode(Words({0x0001, 0x0001, 0x8009, 0x0000, 0x4444}), 3, 1, order);
    EXPECT_EQ(d.end, 9) << int(order);
    const auto last = TestScanOrder(order, 3, 1)[2];
    EXPECT_TRUE(d.grid.Get(last.first, last.second).IsEmpty()) << int(order);
  }
  // In order 4 the run would have gone on from column 0 over the corner.
  const Decoded d = Decode(Words({0x8003, 0x0000, 0x0002}), 2, 2, 0x04);
  EXPECT_EQ(d.grid.Get(1, 2), Full(2));
  EXPECT_THROW(Decode(Words({0x8003, 0x0000, 0x8002, 0x0002}), 2, 2, 0x04), std::out_of_range);
}

TEST(VelmorinGridDecoding, CompactEightBitCodesAreNeverRuns) {
  // 0x40 | 0x80 | 0x10: 8-bit values, 12-bit markers. 0x41 is form 8, colour
  // 1, whose remapped value 0x801 carries the marker bit.
  ByteBuilder b;
  b.U16(0x4142).U16(0x4B00);
  const Decoded d = Decode(b.Data(), 3, 1, 0xD1);
  EXPECT_EQ(d.grid.Get(1, 1), (StitchCell{0, 1, 0, 0, 0}));
  EXPECT_EQ(d.grid.Get(2, 1), (StitchCell{0, 2, 0, 0, 0}));
  EXPECT_EQ(d.grid.Get(3, 1), (StitchCell{0, 0, 3, 0, 0}));  // 0x4B: form 9, colour 3
}

TEST(VelmorinGridEncoding, ThreeFullCrossesAndAnEmptyCell) {
  StitchGrid grid;
  grid.Allocate(4, 1);
  for (int x = 1; x <= 3; ++x) grid.At(x, 1) = Full(2);
  VelmorinColorNumbers numbers{};
  numbers[2] = 7;
  std::string bytes;
  ByteWriter out(bytes);
  EXPECT_EQ(EncodeVelmorinGrid(grid, 4, 1, numbers, out), 6);
  EXPECT_EQ(bytes, Words({0x8003, 7, 0}));
}

TEST(VelmorinGridEncoding, RunsAreCutAt32767Cells) {
  StitchGrid grid;
  grid.Allocate(200, 164);  // 32800 cells
  for (int y = 1; y <= 164; ++y)
    for (int x = 1; x <= 200; ++x) grid.At(x, y) = Full(1);
  VelmorinColorNumbers numbers{};
  numbers[1] = 2;
  std::string bytes;
  ByteWriter out(bytes);
  EncodeVelmorinGrid(grid, 200, 164, numbers, out);
  EXPECT_EQ(bytes, Words({0xFFFF, 2, 0x8021, 2}));
  const Decoded d = Decode(bytes, 200, 164, kVelmorinWriterFlags);
  EXPECT_EQ(d.grid.Get(200, 164), Full(2));
}

TEST(VelmorinGridEncoding, WrittenAreaBeyondTheGridIsEmpty) {
  StitchGrid grid;
  grid.Allocate(2, 1);
  grid.At(1, 1) = Full(1);
  grid.At(2, 1) = Full(1);
  VelmorinColorNumbers numbers{};
  numbers[1] = 2;
  std::string bytes;
  ByteWriter out(bytes);
  EncodeVelmorinGrid(grid, 3, 2, numbers, out);
  EXPECT_EQ(bytes, Words({0x8002, 2, 0x8004, 0}));
}

TEST(VelmorinGridEncoding, CellCodes) {
  VelmorinColorNumbers numbers{};
  for (int i = 1; i < 256; ++i) numbers[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
  struct Case {
    StitchCell cell;
    std::uint16_t code;
  };
  for (const Case& c : {Case{{}, 0}, Case{{3, 3, 3, 3}, 0x0004}, Case{{3, 3, 3, 0}, 0x0104},
                        Case{{3, 3, 0, 3}, 0x0204}, Case{{3, 0, 3, 3}, 0x0304}, Case{{0, 3, 3, 3}, 0x0404},
                        Case{{3, 0, 0, 3}, 0x0504}, Case{{0, 3, 3, 0}, 0x0604}, Case{{3, 0, 0, 0}, 0x0704},
                        Case{{0, 3, 0, 0}, 0x0804}, Case{{0, 0, 3, 0}, 0x0904}, Case{{0, 0, 0, 3}, 0x0A04},
                        // A petite counts as a quarter.
                        Case{{0, 0, 3, 0, 0x04}, 0x0904}}) {
    EXPECT_EQ(VelmorinCellCode(c.cell, numbers), c.code);
  }
}

}  // namespace
