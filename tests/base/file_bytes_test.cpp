/*
 * Checks reading the first bytes of a file by name relative to an open folder, together with the
 * file's length and modification time. Each test writes small files, opens their folder once and
 * passes its descriptor to ReadFilePrefixAt. A last argument of true says the name was already
 * listed as a regular file, which lets a short read settle the length without asking for
 * attributes.
 */
#include "base/file_bytes.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "kit/byte_builder.h"
#include "kit/test_files.h"

namespace {

// A folder held open for reads by name, as the search walk holds it.
class HeldOpenFolder {
 public:
  // A failed open leaves -1 here, so the tests check Fd() before using it.
  explicit HeldOpenFolder(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY)) {}
  ~HeldOpenFolder() { ::close(fd_); }
  // A copy would close the same descriptor a second time.
  HeldOpenFolder(const HeldOpenFolder&) = delete;
  HeldOpenFolder& operator=(const HeldOpenFolder&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

TEST(FilePrefixAt, ReadsANamedFileInAnHeldOpenFolderWithItsLengthAndTime) {
  TempFolder folder;
  ByteBuilder().Bytes(std::string(5000, 'a')).WriteTo(folder.File("long.pat"));
  ByteBuilder().Bytes("short").WriteTo(folder.File("short.pat"));
  // The two entries are access and modification time, in seconds and nanoseconds; a fixed time
  // makes the expected value exact.
  const timespec written[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, folder.File("long.pat").c_str(), written, 0), 0);
  std::filesystem::create_directory(folder.Path() / "sub.pat");
  const HeldOpenFolder open(folder.Path());
  ASSERT_GE(open.Fd(), 0);

  FilePrefix prefix;
  // Only 4096 of the 5000 bytes are read, so the full length has to come from the file's
  // attributes.
  ASSERT_TRUE(ReadFilePrefixAt(open.Fd(), "long.pat", 4096, prefix));
  EXPECT_EQ(prefix.Bytes, std::string(4096, 'a'));
  EXPECT_EQ(prefix.Limit, 4096);
  EXPECT_EQ(prefix.FileLength, 5000);
  EXPECT_EQ(prefix.ModifiedTime, 1000000000);

  // The same object is reused, so the five bytes must replace the 4096 from before. AT_FDCWD lets
  // a path be given without a held folder.
  ASSERT_TRUE(ReadFilePrefixAt(AT_FDCWD, folder.File("short.pat"), 4096, prefix));
  EXPECT_EQ(prefix.Bytes, "short");
  EXPECT_EQ(prefix.FileLength, 5);

  EXPECT_FALSE(ReadFilePrefixAt(open.Fd(), "missing.pat", 4096, prefix));
  EXPECT_FALSE(ReadFilePrefixAt(open.Fd(), "sub.pat", 4096, prefix));  // a folder
  EXPECT_FALSE(ReadFilePrefixAt(open.Fd(), "", 4096, prefix));
}

// A file listed as regular is looked at only when the bytes read leave its
// length open.
TEST(FilePrefixAt, AListedFileShorterThanThePrefixNeedsNoLookAtItsAttributes) {
  TempFolder folder;
  ByteBuilder().Bytes(std::string(5000, 'a')).WriteTo(folder.File("long.pat"));
  ByteBuilder().Bytes(std::string(4096, 'b')).WriteTo(folder.File("exact.pat"));
  ByteBuilder().Bytes("short").WriteTo(folder.File("short.pat"));
  std::filesystem::create_directory(folder.Path() / "sub.pat");
  const HeldOpenFolder open(folder.Path());
  struct Case {
    const char* Name;
    std::int64_t Length;
    bool Looked;
  };
  // Five bytes out of 4096 asked for show that the file ended there. Exactly 4096 bytes fill the
  // prefix and could be followed by more, so that file needs the look just as the longer one does.
  for (const Case& c : {Case{"long.pat", 5000, true}, Case{"exact.pat", 4096, true}, Case{"short.pat", 5, false}}) {
    FilePrefix prefix;
    ASSERT_TRUE(ReadFilePrefixAt(open.Fd(), c.Name, 4096, prefix, true)) << c.Name;
    EXPECT_EQ(prefix.FileLength, c.Length) << c.Name;
    EXPECT_EQ(prefix.Bytes.size(), static_cast<std::size_t>(std::min<std::int64_t>(c.Length, 4096))) << c.Name;
    // The modification time comes only with the attributes, so its presence tells whether they
    // were fetched.
    EXPECT_EQ(prefix.HasModifiedTime, c.Looked) << c.Name;
  }
  FilePrefix prefix;
  EXPECT_FALSE(ReadFilePrefixAt(open.Fd(), "sub.pat", 4096, prefix, true));  // listed wrongly: a folder
}

}  // namespace
