// The seeds of the codecs' fuzz target (fixtures/codecs/): ten bytes that
// choose the coding, then a grid and back-stitch records. With
// TOLVARENNE_WRITE_FIXTURES set the test writes them afresh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "formats/velmorin/velmorin_back_stitches.h"
#include "formats/velmorin/velmorin_grid.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "velmorin_test_encoder.h"

namespace {

// Version choices of the seed's fourth byte (bits 1..2).
enum SeedVersion : std::uint8_t { k109 = 0, k110 = 2, k111 = 4 };

// Lays out the ten leading bytes, then the grid and the records. Sizes are stored less one, so a
// byte covers 1 to 256 and an 8 x 6 grid is written as 7 and 5. Bit 0 of the kind marks a motif,
// and the version sits above it. The decoding test below reads the fields back in this order.
std::string Seed(std::uint8_t flags, int width, int height, std::uint8_t kind, int records, std::int32_t coded,
                 const std::string& grid, const std::string& back) {
  ByteBuilder b;
  b.U8(flags).U8(static_cast<std::uint8_t>(width - 1)).U8(static_cast<std::uint8_t>(height - 1)).U8(kind);
  b.U16(static_cast<std::uint16_t>(records)).I32(coded).Bytes(grid).Bytes(back);
  return b.Data();
}

// The model behind the seeds. Its cells must agree with SampleCodes, since the decoding test
// compares each seed with those codes. The five line and point items become five records.
PatternModel Sample() {
  ModelBuilder m;
  m.Chart(8, 6);
  for (int c = 1; c <= 5; ++c) m.AddColor(c, "DMC", std::to_string(300 + c), 0);
  for (int x = 1; x <= 8; ++x) m.Full(x, 1, 1).Full(x, 6, 2);
  // The quarters run top left, top right, bottom left, bottom right: {3, 0, 0, 3} is a half
  // stitch, code 0x0503 in SampleCodes.
  m.Cell(2, 3, {3, 0, 0, 3, 0}).Cell(3, 3, {0, 4, 4, 4, 0}).Cell(4, 4, {5, 0, 0, 0, 0});
  m.Back(0, 0, 4, 4, 1).Back(4, 4, 8, 4, 1).Back(8, 4, 8, 8, 2).Knot(6, 6, 3).Bead(10, 2, 4);
  return m.Build();
}

// The same cells as in Sample, as form and colour codes. The forms stay at 7 or below and the
// colours at 5 or below, so that each packing used here can hold them.
TestCodeGrid SampleCodes() {
  TestCodeGrid codes(8, 6);
  for (int x = 1; x <= 8; ++x) {
    codes.At(x, 1) = 0x0001;
    codes.At(x, 6) = 0x0002;
  }
  codes.At(2, 3) = 0x0503;
  codes.At(3, 3) = 0x0404;
  codes.At(4, 4) = 0x0705;
  return codes;
}

std::vector<std::pair<std::string, std::string>> Seeds() {
  const PatternModel sample = Sample();
  VelmorinColorNumbers numbers{};
  for (int i = 0; i < 256; ++i) numbers[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  std::string grid, back;
  ByteWriter grid_out(grid), back_out(back);
  EncodeVelmorinGrid(sample.Grid, 8, 6, numbers, grid_out);
  const int records = EncodeVelmorinBackStitches(sample, numbers, back_out).Records;

  const TestCodeGrid codes = SampleCodes();
  // 8-bit values in order 2: 0x0705 is stored as 0x75.
  const std::string packed8 = EncodeTestGrid(codes, 0x42, true);
  // Compact 12-bit values in order 3: 0x0705 is stored as 7 x 128 + 5 = 0x385.
  const std::string packed12 = EncodeTestGrid(codes, 0x93, true);
  // With both packing bits the values have 8 bits, compact in order 4: 0x0705 is stored as 7 x 8 +
  // 5 = 0x3D. No runs are written here.
  const std::string both = EncodeTestGrid(codes, 0xD4, false);
  ByteBuilder plain;
  for (int y = 1; y <= 6; ++y)
    for (int x = 1; x <= 8; ++x) plain.U16(codes.At(x, y));
  // A count of 0 makes the decoder read the grid directly, so the records have to follow its last
  // word at once.
  return {
      {"writer.bin", Seed(kVelmorinWriterFlags, 8, 6, k111, records, 0, grid, back)},
      {"packed8_counted.bin", Seed(0x42, 8, 6, k110, records, static_cast<std::int32_t>(packed8.size()), packed8, back)},
      {"packed12_compact.bin", Seed(0x93, 8, 6, k111, records, 0, packed12, back)},
      {"both_packings.bin", Seed(0xD4, 8, 6, k109, 0, static_cast<std::int32_t>(both.size()), both, "")},
      {"plain_motif.bin", Seed(0x00, 8, 6, k110 | 1, records, 0, plain.Data(), back)},
  };
}

// When writing is switched on, the comparison still runs afterwards and reads back what was just
// stored.
TEST(VelmorinCodecSeeds, CheckedInFilesMatch) {
  const std::filesystem::path folder = SourceFolder() / "tests" / "formats" / "velmorin" / "fixtures" / "codecs";
  const bool write = std::getenv("TOLVARENNE_WRITE_FIXTURES") != nullptr;
  for (const auto& [name, bytes] : Seeds()) {
    if (write) {
      std::filesystem::create_directories(folder);
      ByteBuilder().Bytes(bytes).WriteTo((folder / name).string());
    }
    EXPECT_EQ(ReadWholeFile(folder / name), bytes) << name;
  }
}

TEST(VelmorinCodecSeeds, EverySeedDecodesToTheSampleCells) {
  for (const auto& [name, bytes] : Seeds()) {
    ByteReader in(bytes);
    const std::uint8_t flags = in.U8();
    // Width, height and kind are passed over; the test takes the size from the sample and the kind
    // from the seed's name.
    in.Skip(3);
    const int records = in.U16();
    const std::int32_t coded = in.I32();
    StitchGrid grid;
    grid.Allocate(8, 6);
    VelmorinUsage usage{};
    const bool motif = name == "plain_motif.bin";
    DecodeVelmorinGrid(in, ParseVelmorinGridFlags(flags), coded,
                       motif ? VelmorinGridKind::kMotif : VelmorinGridKind::kChart, grid, usage, nullptr);
    OneBasedList<BackStitch> back;
    OneBasedList<PointStitch> knots;
    DecodeVelmorinBackStitches(in, records, motif ? 1.10f : 1.11f, motif, back, knots, usage, nullptr);
    // Grid and records together must use up the seed, so a grid that ends too early or too late
    // shows here.
    EXPECT_TRUE(in.AtEnd()) << name;
    const TestCodeGrid codes = SampleCodes();
    for (int y = 1; y <= 6; ++y)
      for (int x = 1; x <= 8; ++x) EXPECT_EQ(grid.Get(x, y), CellOfCode(codes.At(x, y))) << name << ' ' << x << ',' << y;
    // Three of the five records are back stitches; the knot and the bead go to the other list.
    EXPECT_EQ(back.Count(), records == 0 ? 0 : 3) << name;
  }
}

}  // namespace
