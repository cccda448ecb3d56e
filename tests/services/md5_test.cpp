/*
 * Checks the MD5 code against known digests, both step by step in memory and through
 * ComputeFileMD5 on real files. The steps share one MD5State and must run in the order init,
 * update, final, digest. Sizes around the 64-byte block, a preset byte counter and a file of 300
 * MiB reach the edges that short messages do not.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/replacement/replacing_file_writer.h"
#include "kit/test_files.h"
#include "services/md5.h"

namespace {

std::string DigestOf(std::string_view bytes) {
  MD5State md5;
  MD5Init(md5);
  MD5Update(md5, bytes.data(), bytes.size());
  MD5Final(md5);
  return MD5HexDigest(md5);
}

// Bytes 3, 10, 17, ... (i * 7 + 3 modulo 256).
std::string Sequence(std::size_t size) {
  std::string bytes(size, '\0');
  // Neighbouring bytes differ and the pattern repeats after 256 bytes, not after a block, so a
  // swapped or repeated block changes the digest.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + 3) % 256);
  return bytes;
}

TEST(MD5, RfcTestSuite) {
  const struct {
    std::string message;
    const char* digest;
  } cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "D174AB98D277D9F5A5611C2C9F419D9F"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  TempFolder dir;
  for (const auto& c : cases) {
    EXPECT_EQ(DigestOf(c.message), c.digest) << c.message;
    // The same name is written again each time, so the file must be replaced whole; the first case
    // also covers an empty file.
    ASSERT_TRUE(WriteFileReplacing(dir.File("m.bin"), c.message));
    EXPECT_EQ(ComputeFileMD5(dir.File("m.bin")), c.digest) << c.message;
  }
}

TEST(MD5, LengthsAroundTheBlockAndPaddingEdges) {
  // Padding takes one byte and the length eight. With 55 bytes that is 55 + 1 + 8 = 64, one full
  // block; 56 needs a second block, and 120 = 64 + 56 needs a third in the same way.
  const struct {
    std::size_t size;
    const char* digest;
  } cases[] = {
      {55, "52C0E574E1198DE5FE3F8F11440DCB1B"},  {56, "46C9907FC908EE68B1E7B8E71286A518"},
      {57, "1C805DD236C35CAB25FCB1BC73802C51"},  {63, "A62F6D59E837867693F042F5B8F5A236"},
      {64, "7160B8FB5E9E4023D549C3971FBAEEAD"},  {65, "70BD662E7AEFBDA85A0F7244167B7897"},
      {120, "E3EB5A6C8669EA01A8C185B8ABC8A5DC"}, {128, "10B2DA1A82F16D99A81A7203FE9F02CB"},
  };
  TempFolder dir;
  for (const auto& c : cases) {
    const std::string bytes = Sequence(c.size);
    ASSERT_TRUE(WriteFileReplacing(dir.File("s.bin"), bytes));
    EXPECT_EQ(ComputeFileMD5(dir.File("s.bin")), c.digest) << c.size;
    // Fed in uneven pieces, the blocks come out the same.
    MD5State md5;
    MD5Init(md5);
    // Five does not divide 64, so pieces cross block edges: the one at 60 brings bytes 60 to 64,
    // and the last of these belongs to the next block.
    for (std::size_t at = 0; at < bytes.size(); at += 5)
      MD5Update(md5, bytes.data() + at, std::min<std::size_t>(5, bytes.size() - at));
    MD5Final(md5);
    EXPECT_EQ(MD5HexDigest(md5), c.digest) << c.size;
  }
}

TEST(MD5, TheLengthFieldHoldsAll64Bits) {
  // After 2^29 bytes the bit count no longer fits 32 bits: the padding block
  // of an empty tail must then carry 1 in its upper length word.
  MD5State md5;
  MD5Init(md5);
  // Presetting the counter saves feeding 512 MiB. 2^29 is a multiple of 64, so the state looks as
  // if it ended on a full block.
  md5.byte_count = std::uint64_t{1} << 29;
  // MD5Final changes the words, so the starting ones are copied for the comparison.
  const auto start = md5.words;
  MD5Final(md5);
  std::array<std::uint8_t, 64> padding{0x80};
  padding[60] = 1;  // bits 32..39 of 2^32
  auto expected = start;
  MD5Transform(expected, padding.data());
  EXPECT_EQ(md5.words, expected);
}

TEST(MD5, AFileBeyond256MiB) {
  TempFolder dir;
  const std::string path = dir.File("big.bin");
  {
    // 300 MiB of zeros (sparse where the file system allows), then "tail".
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // 300 MiB are 2516582400 bits, more than a signed 32-bit count can hold (2147483647).
    ASSERT_EQ(::ftruncate(fd, 300LL * 1024 * 1024), 0);
    // ftruncate does not move the file position; without the seek the tail would overwrite the
    // first bytes.
    ASSERT_EQ(::lseek(fd, 0, SEEK_END), 300LL * 1024 * 1024);
    ASSERT_EQ(::write(fd, "tail", 4), 4);
    ::close(fd);
  }
  std::vector<int> steps;
  EXPECT_EQ(ComputeFileMD5(path, [&](int percent) { steps.push_back(percent); }),
            "27CD9E85F0871F5BDED351382820B2D4");
  // Percentages may repeat but must not go back.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_GE(steps[i], 0);
    EXPECT_LE(steps[i], 100);
    if (i > 0) {
      EXPECT_GE(steps[i], steps[i - 1]);
    }
  }
}

TEST(MD5, AMissingFileGivesNothing) {
  TempFolder dir;
  EXPECT_EQ(ComputeFileMD5(dir.File("absent.bin")), "");
  // A folder is no readable file and gives the same empty result as a missing one.
  EXPECT_EQ(ComputeFileMD5(dir.Path().string()), "");
}

}  // namespace
