#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "formats/embroidery/thr_reader.h"
#include "services/language_texts.h"
#include "services/text_keys.h"
#include "stitch_file_builders.h"
#include "stitch_reader_test_fixture.h"

namespace {

using Points = std::vector<TestPoint>;

// File units are 0.06 mm: 0.6 per tenth of a millimetre.
float Units(float tenths) { return tenths * 0.6f; }

class ThrReader : public StitchReaderTest {
 protected:
  bool ReadThr(const std::string& bytes) { return Read(bytes, ReadThrContent); }
  const PaletteEntry& Entry(int i) const { return pattern_.Palette[static_cast<std::size_t>(i)]; }
  static std::vector<ThrTestRecord> Records() {
    return {{Units(10), Units(20), 0}, {Units(15), Units(20), 0}, {Units(15), Units(-10), 1}, {Units(20), Units(-10), 1}};
  }
};

TEST_F(ThrReader, VersionsTheirRecordsAndAuthor) {
  ASSERT_TRUE(ReadThr(ThrTestFile(0, Records())));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 17);
  EXPECT_FLOAT_EQ(pattern_.FileVersionReal, 1.0f);
  EXPECT_EQ(pattern_.PatternAuthor, "");
  // Every record a point, the first a jump; Y up: x 10..20, y -10..20.
  EXPECT_EQ(TestPoints(pattern_), (Points{{0, 0, 1, 1}, {10, 0, 1, 0}, {10, 60, 2, 0}, {20, 60, 2, 0}}));
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 1);
  EXPECT_EQ(pattern_.PatternWidth, 10);
  EXPECT_EQ(pattern_.PatternHeight, 30);

  ASSERT_TRUE(ReadThr(ThrTestFile(2, Records(), {}, "Anne Smith")));
  EXPECT_FLOAT_EQ(pattern_.FileVersionReal, 1.2f);
  EXPECT_EQ(pattern_.PatternAuthor, "Anne Smith");
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 4);
  EXPECT_EQ(pattern_.EmbroideryStitches[4].X, 20);
}

TEST_F(ThrReader, UsedColoursPackedToTheFront) {
  ASSERT_TRUE(ReadThr(ThrTestFile(0, {{Units(10), Units(20), 2}, {Units(15), Units(20), 6}, {Units(20), Units(10), 2}})));
  ASSERT_EQ(pattern_.ColorCount, 2);
  EXPECT_EQ(TestPoints(pattern_), (Points{{0, 0, 1, 1}, {10, 0, 2, 0}, {20, 20, 1, 0}}));
  // The entries keep the numbers of their colours and, without a table,
  // the default colours 3 and 7; the fabric stays white.
  EXPECT_EQ(Entry(1).FlossNumber[0], "#3");
  EXPECT_EQ(Entry(1).Rgb[0], MakeColor(0, 0, 128));
  EXPECT_EQ(Entry(2).FlossNumber[0], "#7");
  EXPECT_EQ(Entry(2).Rgb[0], MakeColor(128, 0, 128));
  EXPECT_EQ(Entry(0).Rgb[0], MakeColor(255, 255, 255));
  for (int i : {1, 2}) {
    EXPECT_EQ(Entry(i).BrandCode[0], "CUS");
    EXPECT_EQ(Entry(i).MakerBrandId, 253);
    EXPECT_EQ(Entry(i).LineDescription[0], GetText(text_key::kUnknownBrand));
    EXPECT_EQ(Entry(i).UsageFlags, kUsedByMachineStitches);
  }
  EXPECT_EQ(Entry(1).SymbolCode, 35);  // the symbol of colour 3
}

TEST_F(ThrReader, TheColourTableAfterTheRecords) {
  const std::vector<ThrTestRecord> records{{Units(10), Units(20), 0}, {Units(15), Units(20), 1}};
  ASSERT_TRUE(ReadThr(ThrTestFile(0, records, {{1, 2, 3}, {10, 20, 30}, {40, 50, 60}})));
  EXPECT_EQ(Entry(0).Rgb[0], MakeColor(1, 2, 3));
  EXPECT_EQ(Entry(1).Rgb[0], MakeColor(10, 20, 30));
  EXPECT_EQ(Entry(2).Rgb[0], MakeColor(40, 50, 60));
  // A table cut short: the entries it no longer holds take the defaults.
  ASSERT_TRUE(ReadThr(ThrTestFile(0, records, {{1, 2, 3}, {10, 20, 30}}).substr(0, 26 + 24 + 16 + 6)));
  EXPECT_EQ(Entry(0).Rgb[0], MakeColor(1, 2, 3));
  EXPECT_EQ(Entry(1).Rgb[0], MakeColor(255, 255, 255));
  EXPECT_EQ(Entry(2).Rgb[0], MakeColor(0, 0, 0));
}

TEST_F(ThrReader, CoordinatesAndRepeatedRecords) {
  // 0.3 and 0.9 units are 0.5 and 1.5 tenths: halves go to the even side.
  float one_and_a_half = 0;
  const std::uint32_t bits = 0x3F666667;  // 0.90000004f, 1.5 x 0.6f exactly
  std::memcpy(&one_and_a_half, &bits, sizeof bits);
  ASSERT_TRUE(ReadThr(ThrTestFile(0, {{0.3f, 0, 0}, {one_and_a_half, 0, 0}, {one_and_a_half, 0, 0}, {Units(5), Units(5), 0}})));
  // Two identical records are two points.
  EXPECT_EQ(TestPoints(pattern_), (Points{{0, 10, 1, 1}, {4, 10, 1, 0}, {4, 10, 1, 0}, {10, 0, 1, 0}}));
  // A coordinate beyond 16 bits fails the read.
  EXPECT_FALSE(ReadThr(ThrTestFile(0, {{Units(10), Units(20), 0}, {Units(40000), 0, 0}})));
  EXPECT_FALSE(ReadThr(ThrTestFile(0, {{std::numeric_limits<float>::quiet_NaN(), 0, 0}})));
}

TEST_F(ThrReader, TheCountIsUnsigned) {
  std::vector<ThrTestRecord> records;
  for (int i = 0; i < 65535; ++i) records.push_back({Units(static_cast<float>(i % 100)), Units(static_cast<float>(i % 7)), 0});
  ASSERT_TRUE(ReadThr(ThrTestFile(0, records)));
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 65535);
}

TEST_F(ThrReader, SignatureAndShortModes) {
  const std::string good = ThrTestFile(2, Records());
  for (int mode = 0; mode < 3; ++mode) {
    Modes(mode == 1, mode == 2);
    EXPECT_TRUE(ReadThr(good)) << mode;
    EXPECT_FALSE(ReadThr("rhT" + good.substr(3))) << mode;
    EXPECT_FALSE(ReadThr("rh")) << mode;
    if (mode != 0) {
      EXPECT_TRUE(ReadThr("rht\x05")) << mode;
      EXPECT_FLOAT_EQ(pattern_.FileVersionReal, 1.5f);
      EXPECT_EQ(pattern_.PatternWidth, 0);
    }
  }
}

TEST_F(ThrReader, TruncatedFiles) {
  const std::string bytes = ThrTestFile(2, Records());
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    // Cut before the first whole record: refused; after it: whole records
    // stand.
    const bool read = ReadThr(bytes.substr(0, length));
    EXPECT_EQ(read, length >= 170 + 12) << length;
    if (read) {
      EXPECT_EQ(pattern_.EmbroideryStitchCount(), static_cast<int>((length - 170) / 12)) << length;
    }
  }
  // A count beyond the records.
  ASSERT_TRUE(ReadThr(ThrTestFile(0, Records(), {}, "", 60000)));
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 4);
  // No records: no design.
  EXPECT_FALSE(ReadThr(ThrTestFile(0, {})));
}

}  // namespace
