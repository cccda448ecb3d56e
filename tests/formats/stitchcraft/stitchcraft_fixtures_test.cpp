// The checked-in files of fixtures/ (the fuzz seeds and golden inputs) are
// what the byte-by-byte builder and our writer give; with
// TOLVARENNE_WRITE_FIXTURES set the test writes them afresh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "formats/stitchcraft/stitchcraft_writer.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "scc_test_file.h"

namespace {

// Gives each list at least two entries, so that a wrong record size shifts the second one. The
// size is set before the cells, as Cell needs it.
SccTestFile EveryRecordKind() {
  SccTestFile f;
  f.Width = 5;
  f.Height = 3;
  f.FabricKind = 164;
  f.FabricMaker = 17;
  f.FabricColorName = "Cream";
  f.FabricRgb = 0xC0E0F0;
  f.Colors = {{1, 1, "blanc", 0xFFFFFF, 0x4E41},
              {141, 1, "L0", 0xA0B0C0, 0x4E42},
              {1, 2, "White", 0xFEFEFE, 0x4E00},
              {180, 27, "001", 0x00C0FF, 0x5000}};
  // The values run from 0 to 4, the four colours and the empty cell: (2, 3) gives 5 % 5 = 0.
  for (int x = 1; x <= 5; ++x)
    for (int y = 1; y <= 3; ++y) f.Cell(x, y, static_cast<std::uint16_t>((x + y) % 5));
  f.BackStitches = {{1, 0, 0, 10, 6}, {4, 2, 0, 2, 6}};
  f.ShapeMarks = {{912, 0, 0, 4, 2}, {913, 4, 0, 6, 2}, {1000, 2, 2, 8, 6}};
  f.ExtraRecords = 2;
  // The block without text stands between two that have one, so the third text must start right
  // where the first ends.
  f.Blocks = {Block("Sky", 4, 0, 0, 10, 2, "Blue"), Block("Empty", 2, 1, 1, 2, 2, ""), Block("Roof", 3, 0, 2, 10, 6, "Red tiles")};
  // The zeros need the count constructor, since a plain literal would end at the first one.
  f.Tail = std::string(2, '\0') + "trailing";
  return f;
}

SccTestFile OlderMark() {
  SccTestFile f;
  f.Mark = "CraftedSoftware";
  f.VersionField = "4.0.0.5";
  f.Width = 2;
  f.Height = 2;
  f.Colors = {{2, 6, "2400", 0x202020, 0x4E2A}, {5, 8, "21", 0x40A0E0, 0x4E23}};
  f.Cell(1, 1, 1).Cell(2, 2, 2);
  return f;
}

// Takes over all records of OlderMark, so only the mark and the version differ. The reader accepts
// such a file but fills in nothing except the version.
SccTestFile UnlistedVersion() {
  SccTestFile f = OlderMark();
  f.Mark = "StitchCraft";
  f.VersionField = "Version 3.10";
  return f;
}

// Makes a pattern for our writer to encode, unlike the charts above, which are laid out by the
// byte builder.
PatternModel WrittenChart() {
  ModelBuilder b;
  b.Chart(6, 4).Fabric(0xE8F0F8).FabricCount(16, 16);
  b.AddColor(1, "DMC", "310", 0x000000).AddColor(2, "ANC", "403", 0x101010).AddColor(3, "DMC", "321", 0x2020C0);
  PatternModel& m = b.Model();
  const std::pair<int, int> ids[] = {{1, 1}, {1, 2}, {1, 1}};
  for (int i = 1; i <= 3; ++i) {
    m.Palette[static_cast<std::size_t>(i)].CraftProductId = static_cast<std::uint8_t>(ids[i - 1].first);
    m.Palette[static_cast<std::size_t>(i)].CraftBrandId = static_cast<std::uint8_t>(ids[i - 1].second);
  }
  // Leaves out the diagonal. The colour stays within 1 to 3: (2, 1) gives 4 % 3 + 1 = 2. Cells (1,
  // 1) and (2, 2) then get mixed quarters.
  for (int x = 1; x <= 6; ++x)
    for (int y = 1; y <= 4; ++y)
      if (x != y) b.Full(x, y, (x + 2 * y) % 3 + 1);
  b.Cell(1, 1, {1, 0, 0, 1, 0}).Cell(2, 2, {0, 2, 3, 3, 0});
  b.Back(0, 0, 12, 8, 3).Back(2, 2, 4, 2, 1).Mark(0, 0, 6, 4, 1).Mark(6, 4, 12, 8, 2);
  return b.Build();
}

TEST(StitchCraftFixtures, CheckedInFilesMatch) {
  const std::filesystem::path folder = SourceFolder() / "tests" / "formats" / "stitchcraft" / "fixtures";
  const std::vector<std::pair<std::string, std::string>> files = {
      {"every_record_kind.scc", EveryRecordKind().Build()},
      {"older_mark.scc", OlderMark().Build()},
      {"unlisted_version.scc", UnlistedVersion().Build()},
      {"written_chart.scc", EncodeStitchCraft(WrittenChart())},
  };
  // Being set is enough; even an empty value turns writing on.
  const bool write = std::getenv("TOLVARENNE_WRITE_FIXTURES") != nullptr;
  for (const auto& [name, bytes] : files) {
    // Writing comes before the comparison, which then reads back the new file.
    if (write) ByteBuilder().Bytes(bytes).WriteTo((folder / name).string());
    EXPECT_EQ(ReadWholeFile(folder / name), bytes) << name;
  }
}

}  // namespace
