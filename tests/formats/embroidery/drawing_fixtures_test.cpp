// The checked-in drawing fixtures (golden inputs and fuzz seeds) are the
// texts the builders make; TOLVARENNE_WRITE_FIXTURES=1 writes them anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "drawing_fixtures.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"

namespace {

TEST(DrawingFixtures, CheckedInFilesMatchTheirBuilders) {
  const std::filesystem::path folder = SourceFolder() / "tests" / "formats" / "embroidery" / "fixtures";
  const char* write = std::getenv("TOLVARENNE_WRITE_FIXTURES");
  for (const DrawingFixture& fixture : DrawingFixtures()) {
    const std::filesystem::path path = folder / fixture.Folder / fixture.Name;
    if (write != nullptr && std::string(write) == "1") {
      std::filesystem::create_directories(path.parent_path());
      ByteBuilder().Bytes(fixture.Text).WriteTo(path.string());
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(ReadWholeFile(path), fixture.Text) << path;
  }
}

}  // namespace
