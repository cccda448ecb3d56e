// The checked-in fixtures, and every file cut short or damaged failing
// cleanly.
#include "ilsoft_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ilsoft_test_support.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"

namespace {

using ILSoftFixtureFiles = ILSoftTest;

// Files are cut and damaged at a stride that keeps the test short (a read
// of the large canvas walks a million cells); the fuzz target goes on from
// here.
std::size_t Stride(const std::string& bytes) { return bytes.size() > 20000 ? 53 : 1; }
std::size_t DamageStride(const std::string& bytes) { return bytes.size() > 20000 ? 157 : 5; }

// With TOLVARENNE_WRITE_FIXTURES set the test writes the files afresh.
TEST_F(ILSoftFixtureFiles, CheckedInFilesMatchTheBuilder) {
  const std::filesystem::path folder = SourceFolder() / "tests" / "formats" / "ilsoft" / "fixtures";
  const bool write = std::getenv("TOLVARENNE_WRITE_FIXTURES") != nullptr;
  for (const auto& [name, bytes] : ILSoftFixtures()) {
    if (write) ByteBuilder().Bytes(bytes).WriteTo((folder / name).string());
    EXPECT_EQ(ReadWholeFile(folder / name), bytes) << name;
    EXPECT_TRUE(Read(bytes)) << name;
  }
}

TEST_F(ILSoftFixtureFiles, EveryShorterFileFails) {
  for (const auto& [name, bytes] : ILSoftFixtures()) {
    const std::size_t stride = Stride(bytes);
    for (std::size_t length = 0; length < bytes.size(); length += stride)
      ASSERT_FALSE(Read(bytes.substr(0, length))) << name << " cut at " << length;
    // The last bytes of all: the font records.
    for (std::size_t cut = 1; cut <= 64 && cut <= bytes.size(); ++cut)
      ASSERT_FALSE(Read(bytes.substr(0, bytes.size() - cut))) << name << " cut by " << cut;
  }
}

TEST_F(ILSoftFixtureFiles, DamagedBytesNeverCrash) {
  // Bytes set to values that make colours, kinds, counters and coordinates
  // hostile; the reads must end, true or false, without crashing.
  for (const auto& [name, bytes] : ILSoftFixtures()) {
    const std::size_t stride = DamageStride(bytes);
    for (std::size_t at = 0; at < bytes.size(); at += stride) {
      for (char value : {'\xFF', '\x7F', '\x80', '\x00'}) {
        std::string damaged = bytes;
        damaged[at] = value;
        Read(damaged);
        ReadScanOnly(damaged);
        ReadSizeOnly(damaged);
      }
    }
  }
}

}  // namespace
