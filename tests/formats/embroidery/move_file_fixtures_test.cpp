// The checked-in fixtures (golden inputs and fuzz seeds) are the bytes the
// builders make; TOLVARENNE_WRITE_FIXTURES=1 writes them anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "move_file_fixtures.h"

namespace {

TEST(MoveFileFixtures, CheckedInFilesMatchTheirBuilders) {
  const std::filesystem::path folder = SourceFolder() / "tests" / "formats" / "embroidery" / "fixtures";
  const char* write = std::getenv("TOLVARENNE_WRITE_FIXTURES");
  for (const MoveFileFixture& fixture : MoveFileFixtures()) {
    const std::filesystem::path path = folder / fixture.Folder / fixture.Name;
    if (write != nullptr && std::string(write) == "1") {
      std::filesystem::create_directories(path.parent_path());
      ByteBuilder().Bytes(fixture.Bytes).WriteTo(path.string());
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(ReadWholeFile(path), fixture.Bytes) << path;
  }
}

}  // namespace
