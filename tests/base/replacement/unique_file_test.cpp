/*
 * Checks that a UniqueFile makes a new private file in the folder it is given and removes it at
 * the end of its scope unless told to keep it, and that RoundToInt16 rounds or throws. The file
 * tests look at the folder on disk as well as at what the object reports. A failed creation shows
 * as Created() false with an empty Path().
 */
#include "base/replacement/unique_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "base/numbers.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "kit/unprivileged_run.h"

namespace {

namespace fs = std::filesystem;

TEST(UniqueFile, CreatesAnEmptyPrivateFileUnderAFreshName) {
  TempFolder folder;
  std::set<std::string> names;
  for (int i = 0; i < 50; ++i) {
    UniqueFile file(folder.Path().string(), "Smm", ".bmp");
    ASSERT_TRUE(file.Created());
    const fs::path path = file.Path();
    EXPECT_EQ(path.parent_path(), folder.Path());
    const std::string name = path.filename().string();
    EXPECT_TRUE(name.starts_with("Smm") && name.ends_with(".bmp")) << name;
    EXPECT_TRUE(names.insert(name).second) << name;
    struct stat info {};
    // lstat does not follow links, so a symbolic link under this name would fail the S_ISREG
    // check.
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 0);
    // Without this each file would go at the end of its pass, and the count of 50 below would
    // fail.
    file.Keep();
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 50);
}

TEST(UniqueFile, IsRemovedUnlessKept) {
  TempFolder folder;
  std::string dropped;
  {
    UniqueFile file(folder.Path().string() + "/", "Pvf", ".jpg");
    ASSERT_TRUE(file.Created());
    dropped = file.Path();
    EXPECT_TRUE(fs::exists(dropped));
  }
  EXPECT_FALSE(fs::exists(dropped));
}

TEST(UniqueFile, AFolderThatTakesNoFileCreatesNothing) {
  TempFolder folder;
  fs::path not_a_folder = folder.Path() / "plain";
  ByteBuilder().Bytes("x").WriteTo(not_a_folder.string());
  for (const std::string& path : {std::string(), (folder.Path() / "missing").string(), not_a_folder.string()}) {
    UniqueFile file(path, "Smm", ".bmp");
    EXPECT_FALSE(file.Created()) << path;
    EXPECT_EQ(file.Path(), "") << path;
  }
  // A folder of mode 0, tried by an ordinary user (a child process): root
  // writes into any folder, whatever its mode.
  const fs::path closed = folder.Path() / "closed";
  fs::create_directory(closed);
  fs::permissions(closed, fs::perms::none);
  EXPECT_EQ(RunUnprivileged([&closed] {
              UniqueFile file(closed.string(), "Smm", ".bmp");
              return file.Created() ? "created " + file.Path() : "none [" + file.Path() + "]";
            }),
            "none []");
  // An ordinary user cannot list a folder of mode 0, so is_empty would throw without this.
  fs::permissions(closed, fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(closed));
}

TEST(RoundToInt16, RoundsHalvesToEvenWithin16Bits) {
  // The limits apply to the rounded value: -32768.5 goes to the even -32768 and fits, while
  // 32767.5 goes to 32768 and throws.
  const std::pair<double, int> cases[] = {
      {12.5, 12}, {13.5, 14}, {-2.5, -2}, {32767, 32767}, {32767.4, 32767}, {-32768, -32768}, {-32768.5, -32768},
  };
  for (auto [value, expected] : cases) EXPECT_EQ(RoundToInt16(value), expected) << value;
  // NaN compares false with both limits, so a plain test for too small or too large would miss it.
  for (double value : {32767.5, 40000.0, -32768.6, 1e300, std::nan("")})
    EXPECT_THROW(RoundToInt16(value), std::overflow_error) << value;
}

}  // namespace
