// The checked-in files of fixtures/ (the golden inputs and the fuzz seeds)
// are what the byte builders and our writers give; with
// TOLVARENNE_WRITE_FIXTURES set the test writes them afresh (their dumps
// then come from tests/tools/patdump).
#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "winstitch_test_files.h"

namespace {

using FixtureFiles = WinStitchTest;

TEST_F(FixtureFiles, CheckedInFilesMatch) {
  const std::filesystem::path folder = SourceFolder() / "tests" / "formats" / "winstitch" / "fixtures";
  const bool write = std::getenv("TOLVARENNE_WRITE_FIXTURES") != nullptr;
  for (const auto& [name, bytes] : WinStitchFixtures()) {
    if (write) ByteBuilder().Bytes(bytes).WriteTo((folder / name).string());
    EXPECT_EQ(ReadWholeFile(folder / name), bytes) << name;
  }
}

}  // namespace
