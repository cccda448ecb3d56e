// The checked-in motifs of fixtures/, the seeds of the fuzz target: what the
// builders give (with TOLVARENNE_WRITE_FIXTURES set the test writes them
// afresh), each read from its file with its picture copied whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/knitting/knitting_motif_reader.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "knitting_motif_support.h"
#include "model/main_state.h"

namespace {

struct Fixture {
  std::string name;
  std::string bytes;
};

std::vector<Fixture> Fixtures() {
  return {
      {"two_by_two", KnittingMotifHeader("14", "14", "   2", "  2") + SmallBitmap()},
      {"header_only", KnittingMotifHeader("18.5", "13.5", "120", std::string_view("\0\0\0\0\0", 5))},
  };
}

std::filesystem::path FixtureFolder() { return SourceFolder() / "tests" / "formats" / "knitting" / "fixtures"; }

TEST(KnittingMotifFixtures, CheckedInFilesMatchAndRead) {
  const bool write = std::getenv("TOLVARENNE_WRITE_FIXTURES") != nullptr;
  TempFolder work;
  MainState() = MainWindowState{};
  MainState().InstanceTempFolder = work.Path().string();
  for (const Fixture& f : Fixtures()) {
    const std::filesystem::path input = FixtureFolder() / (f.name + ".smm");
    if (write) {
      std::filesystem::create_directories(FixtureFolder());
      ByteBuilder().Bytes(f.bytes).WriteTo(input.string());
    }
    EXPECT_EQ(ReadWholeFile(input), f.bytes) << input;
    MainState().CurrentPatternPath = input.string();
    PatternModel pattern;
    ResetPattern(pattern);
    ASSERT_TRUE(ReadKnittingMotif(pattern)) << input;
    EXPECT_EQ(ReadWholeFile(pattern.TempPictureFilePath), f.bytes.substr(764)) << input;
  }
  MainState() = MainWindowState{};
}

}  // namespace
