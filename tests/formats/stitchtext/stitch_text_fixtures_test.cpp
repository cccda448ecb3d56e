// The checked-in fixtures of fixtures/: the seeds of the fuzz target and
// golden inputs whose whole model is compared with a dump, read through the
// small code table the fuzz target uses too. Both are what the builders
// below give; with TOLVARENNE_WRITE_FIXTURES set the test writes them afresh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/stitchtext/stitch_text_reader.h"
#include "kit/byte_builder.h"
#include "kit/pattern_dump.h"
#include "kit/test_files.h"
#include "stitch_text_support.h"

namespace {

struct Fixture {
  std::string name;
  std::string bytes;
};

std::vector<Fixture> Fixtures() {
  return {
      {"texts_and_runs",
       StitchText({"Version: 1.2", "Pattern name: Heart", "Copyright: Free", "Creator: Ann",
                   "Homepage: http://example.org/heart", "Background: 2", "Size: 5,4", "% A small heart.",
                   "% Two lines of notes.", "@ :1", "@ 12", "@ :1", "@ 12:2", "@ 12,,,,,,3:3", "@ 7,1,1,1,1",
                   "@ 12:4", "@ :2", "@ 12", "@ 5,,,,,,,,3"})},
      {"unix_lines", "# This is a pattern file for the Stitch program\nVersion: 1\nSize: 3,2\n@ 4:2\n@ ,4,5:4\n"},
  };
}

std::filesystem::path FixtureFolder() { return SourceFolder() / "tests" / "formats" / "stitchtext" / "fixtures"; }

class StitchTextFixtures : public StitchTextTest {};

TEST_F(StitchTextFixtures, CheckedInFilesAndDumpsMatch) {
  const bool write = std::getenv("TOLVARENNE_WRITE_FIXTURES") != nullptr;
  for (const Fixture& f : Fixtures()) {
    const std::filesystem::path input = FixtureFolder() / (f.name + ".spf");
    const std::filesystem::path dump = FixtureFolder() / (f.name + ".dump");
    EXPECT_TRUE(Read(f.bytes)) << input;
    if (write) {
      std::filesystem::create_directories(FixtureFolder());
      ByteBuilder().Bytes(f.bytes).WriteTo(input.string());
      ByteBuilder().Bytes(DumpPattern(pattern_)).WriteTo(dump.string());
    }
    EXPECT_EQ(ReadWholeFile(input), f.bytes) << input;
    EXPECT_EQ(ReadWholeFile(dump), DumpPattern(pattern_)) << dump;
  }
}

// A file cut anywhere is read or refused, never more.
TEST_F(StitchTextFixtures, CutFilesAreReadOrRefused) {
  for (const Fixture& f : Fixtures()) {
    for (std::size_t size = 1; size < f.bytes.size(); ++size) {
      if (Read(f.bytes.substr(0, size))) {
        EXPECT_GE(pattern_.PatternWidth, 1) << f.name << " cut at " << size;
      }
    }
  }
}

}  // namespace
