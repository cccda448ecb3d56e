// The checked-in boards of fixtures/ (golden inputs and fuzz seeds) are
// what the builder gives; with TOLVARENNE_WRITE_FIXTURES set the test
// writes them afresh (their dumps then come from tests/tools/patdump).
#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "pixelhobby_test_files.h"

namespace {

TEST(PixelHobbyFixtures, CheckedInFilesMatch) {
  const std::filesystem::path folder = SourceFolder() / "tests" / "formats" / "pixelhobby" / "fixtures";
  const bool write = std::getenv("TOLVARENNE_WRITE_FIXTURES") != nullptr;
  for (const auto& [name, bytes] : PixelHobbyFixtures()) {
    if (write) ByteBuilder().Bytes(bytes).WriteTo((folder / name).string());
    EXPECT_EQ(ReadWholeFile(folder / name), bytes) << name;
  }
}

}  // namespace
