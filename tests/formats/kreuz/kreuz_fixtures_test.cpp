// The checked-in fixtures, and every file cut short or damaged failing
// cleanly.
#include "kreuz_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "kreuz_test_support.h"

namespace {

using KreuzFixtureFiles = KreuzTest;

// With TOLVARENNE_WRITE_FIXTURES set the test writes the files afresh.
TEST_F(KreuzFixtureFiles, CheckedInFilesMatchTheBuilder) {
  const std::filesystem::path folder = SourceFolder() / "tests" / "formats" / "kreuz" / "fixtures";
  const bool write = std::getenv("TOLVARENNE_WRITE_FIXTURES") != nullptr;
  for (const KreuzFixture& fixture : KreuzFixtures()) {
    if (write) ByteBuilder().Bytes(fixture.Bytes).WriteTo((folder / fixture.Name).string());
    EXPECT_TRUE(ReadWholeFile(folder / fixture.Name) == fixture.Bytes)
        << fixture.Name << " differs from the builder (TOLVARENNE_WRITE_FIXTURES=1 writes it again)";
    EXPECT_TRUE(Read(fixture.Bytes)) << fixture.Name;
    EXPECT_FALSE(pattern_.PatternNotes.empty()) << fixture.Name;
  }
}

TEST_F(KreuzFixtureFiles, FilesCutBeforeTheirCellsFail) {
  for (const KreuzFixture& fixture : KreuzFixtures()) {
    for (std::size_t length = 0; length < fixture.Bytes.size(); ++length) {
      const std::string cut = fixture.Bytes.substr(0, length);
      const bool read = Read(cut);
      if (length < fixture.Needed) {
        ASSERT_FALSE(read) << fixture.Name << " cut at " << length;
      }
      ReadScanOnly(cut);
      ReadSizeOnly(cut);
    }
  }
}

TEST_F(KreuzFixtureFiles, DamagedBytesNeverCrash) {
  // Every byte in turn set to values that make counts and sizes hostile;
  // the reads must end, true or false, without crashing.
  for (const KreuzFixture& fixture : KreuzFixtures()) {
    for (std::size_t at = 0; at < fixture.Bytes.size(); ++at) {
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
