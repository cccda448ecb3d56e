// The checked-in fixtures, and every file cut short or damaged failing
// cleanly.
#include "pcstitch_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "formats/pattern_file.h"
#include "formats/pcstitch/pcstitch_border_reader.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "pcstitch_test_support.h"

namespace {

using PCStitchFixtureFiles = PCStitchTest;

bool IsBorder(const std::string& name) { return name.ends_with(".bdr"); }

// With TOLVARENNE_WRITE_FIXTURES set the test writes the files afresh.
TEST_F(PCStitchFixtureFiles, CheckedInFilesMatchTheBuilder) {
  const std::filesystem::path folder = SourceFolder() / "tests" / "formats" / "pcstitch" / "fixtures";
  const bool write = std::getenv("TOLVARENNE_WRITE_FIXTURES") != nullptr;
  for (const auto& [name, bytes] : PCStitchFixtures()) {
    if (write) ByteBuilder().Bytes(bytes).WriteTo((folder / name).string());
    EXPECT_EQ(ReadWholeFile(folder / name), bytes) << name;
    if (IsBorder(name)) {
      EXPECT_TRUE(ReadPatternBytes(pattern_, bytes, ReadPCStitchBorderContent)) << name;
    } else {
      EXPECT_TRUE(Read(bytes)) << name;
    }
  }
}

TEST_F(PCStitchFixtureFiles, EveryShorterFileFails) {
  for (const auto& [name, bytes] : PCStitchFixtures()) {
    if (IsBorder(name)) continue;  // its member runs to the end, whatever it is
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      // Version 5 files may end after their back stitches.
      if (name == "version_5.pat" && length >= bytes.size() - 4 - 6 - 4 - 3) continue;
      ASSERT_FALSE(Read(bytes.substr(0, length))) << name << " cut at " << length;
    }
  }
}

TEST_F(PCStitchFixtureFiles, DamagedBytesNeverCrash) {
  // Every byte in turn set to values that make counts and sizes hostile;
  // the reads must end, true or false, without crashing.
  for (const auto& [name, bytes] : PCStitchFixtures()) {
    for (std::size_t at = 0; at < bytes.size(); ++at) {
      for (char value : {'\xFF', '\x7F', '\x80'}) {
        std::string damaged = bytes;
        damaged[at] = value;
        Read(damaged);
        ReadScanOnly(damaged);
        ReadSizeOnly(damaged);
        ResetPattern(pattern_);
        ReadPatternBytes(pattern_, damaged, ReadPCStitchBorderContent);
      }
    }
  }
}

}  // namespace
