// The checked-in fixtures, and every file cut short or damaged failing
// cleanly.
#include "digistitch_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "digistitch_test_support.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"

namespace {

using DigiStitchFixtureFiles = DigiStitchTest;

// With TOLVARENNE_WRITE_FIXTURES set the test writes the files afresh.
TEST_F(DigiStitchFixtureFiles, CheckedInFilesMatchTheBuilder) {
  const std::filesystem::path folder = SourceFolder() / "tests" / "formats" / "digistitch" / "fixtures";
  const bool write = std::getenv("TOLVARENNE_WRITE_FIXTURES") != nullptr;
  for (const DigiStitchFixture& fixture : DigiStitchFixtures()) {
    if (write) ByteBuilder().Bytes(fixture.Bytes).WriteTo((folder / fixture.Name).string());
    EXPECT_TRUE(ReadWholeFile(folder / fixture.Name) == fixture.Bytes)
        << fixture.Name << " differs from the builder (TOLVARENNE_WRITE_FIXTURES=1 writes it again)";
    EXPECT_TRUE(Read(fixture.Bytes)) << fixture.Name;
    EXPECT_EQ(pattern_.PatternWidth, 8) << fixture.Name;  // cut to columns 1..8 and rows 1..6
    EXPECT_EQ(pattern_.PatternHeight, 6) << fixture.Name;
  }
}

TEST_F(DigiStitchFixtureFiles, EveryShorterFileFails) {
  for (const DigiStitchFixture& fixture : DigiStitchFixtures()) {
    for (std::size_t length = 0; length < fixture.Bytes.size(); ++length) {
      const std::string cut = fixture.Bytes.substr(0, length);
      ASSERT_FALSE(Read(cut)) << fixture.Name << " cut at " << length;
      ReadSizeOnly(cut);
    }
  }
}

TEST_F(DigiStitchFixtureFiles, DamagedBytesNeverCrash) {
  for (const DigiStitchFixture& fixture : DigiStitchFixtures()) {
    // The header and the grid with the lists; the palette records between
    // them hold only texts and small numbers.
    std::vector<std::size_t> places;
    for (std::size_t at = 0; at < 120; ++at) places.push_back(at);
    for (std::size_t at = fixture.Bytes.size() - 7 * 9 * 5 - 70; at < fixture.Bytes.size(); ++at) places.push_back(at);
    for (std::size_t at : places) {
      for (char value : {'\xFF', '\x7F', '\x80', '\x00'}) {
        std::string damaged = fixture.Bytes;
        damaged[at] = value;
        Read(damaged);
        ReadScanOnly(damaged);
        ReadSizeOnly(damaged);
      }
    }
  }
}

}  // namespace
