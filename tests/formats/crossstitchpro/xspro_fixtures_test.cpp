// The checked-in files of fixtures/ (the fuzz seeds and golden inputs) are
// what the byte-by-byte builder and our writer give; with
// TOLVARENNE_WRITE_FIXTURES set the test writes them afresh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "formats/crossstitchpro/xspro_writer.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "xspro_test_file.h"

namespace {

// Builds the same chart for both versions; the build numbers 27 and 115 make the supported texts
// 1.33.027 and 1.32.115.
XSProTestFile EveryRecordKind(int version) {
  XSProTestFile f;
  f.Version = static_cast<std::uint8_t>(version);
  f.BuildNumber = version == 133 ? 27 : 115;
  f.PreviewWidth = 3;
  f.PreviewHeight = 2;
  f.Width = 4;
  f.Height = 3;
  f.Fabric = 0xE8F0F8;
  f.Colors = {0x000000, 0x2020C0, 0x20C020, 0xC02020, 0xFFFFFF};
  f.Names = {"310 Black", "321 Red", "Unused", ":699 Green", "", "Unbenützt"};
  // Mixes one-, three- and five-byte records, so a wrong length for one would misplace those after
  // it. {3, 4, 0, 3, 0} comes out as a single quarter of colour 4, because 3 - 3 is 0.
  f.Cells = {CellBytes({0, 1, 1}),        CellBytes({0, 2, 4}), CellBytes({1, 2, 0}),  CellBytes({2, 1, 2}),
             CellBytes({255}),            CellBytes({10, 1, 2, 6, 4}), CellBytes({1, 5, 5}),
             CellBytes({3, 4, 0, 3, 0}), CellBytes({0, 1, 1})};
  f.BackStitches = {{1, 1, 3, 1, 7, 0}, {1, 1, 3, 1, 253, 2}, {0, 0, 8, 6, 4, 0}};
  f.Objects = {{3, 1, 1, 1}, {26, 2, 1, 2}, {9, 0, 0, 1}, {5, 3, 2, 4}, {7, 0, 0, 5}};
  f.Notes = {"Designed for a test", "", "Third line"};
  return f;
}

// This mark means adjusted colours in both versions 132 and 133. 0x00FF8040 has k = 0 and inverts
// to red 191, green 127, blue 0; lowering the smaller two by the spread of 191 leaves pure red,
// 0x0000BF.
XSProTestFile Adjusted() {
  XSProTestFile f;
  f.Mark = 0xE147AE14;
  f.BuildNumber = 8;
  f.Fabric = 0x0A000000;
  f.Colors = {0x0A000000, static_cast<std::int32_t>(0xF6FFFFFF), 0x00FF8040};
  f.Names = {"Blanc", "310 Black", "000"};
  f.Cells = {CellBytes({0, 1, 1}), CellBytes({0, 2, 2}), CellBytes({0, 3, 3}), CellBytes({255})};
  return f;
}

PatternModel WrittenChart() {
  ModelBuilder b;
  b.Chart(5, 4).Fabric(0xF8F0E8);
  b.AddColor(1, "DMC", "310", 0x000000, "Black").AddColor(2, "DMC", "321", 0x2020C0, "Red");
  b.AddColor(3, "DMC", "699", 0x20A020, "Green");
  for (int x = 1; x <= 5; ++x)
    for (int y = 1; y <= 4; ++y)
      if ((x + y) % 4 != 0) b.Full(x, y, (x + y) % 3 + 1);
  // Comes after the fill so that these part-filled cells replace what the loop set: (1, 1) and (3,
  // 3) were full, while (2, 2) was left empty because 2 + 2 is divisible by 4.
  b.Cell(1, 1, {1, 0, 0, 1, 0}).Cell(2, 2, {0, 2, 2, 2, 0}).Cell(3, 3, {3, 0, 0, 0, 0});
  b.Back(0, 0, 10, 8, 1).Knot(3, 3, 2).Bead(4, 5, 3);
  PatternModel m = b.Build();
  m.PatternNotes = "A chart written by the tests\r\n\r\nwith notes";
  m.SourceFormatText = "UXS";
  return m;
}

TEST(XSProFixtures, CheckedInFilesMatch) {
  const Settings saved = Setting();
  // Settings and language texts must be in place before the list below, because EncodeXSPro runs
  // while the list is built. Afterwards the bytes are fixed, so both can be put back before the
  // comparison.
  Setting().CvQuaPCS = false;
  Setting().CvHlfPCS = false;
  Languages().LanguageTexts = ParseLanguageFile("7328\nExported by %1\n732A\nSource: %1\n");
  const std::filesystem::path folder = SourceFolder() / "tests" / "formats" / "crossstitchpro" / "fixtures";
  // The package is just the ZIP signature and 60 zero bytes. Its length of 4 is given explicitly,
  // and the zeros come from the fill constructor, since a literal would end at the first one.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"every_record_kind_133.xsm", EveryRecordKind(133).Build()},
      {"every_record_kind_132.xsp", EveryRecordKind(132).Build()},
      {"adjusted.xsu", Adjusted().Build()},
      {"written_chart.xsp", EncodeXSPro(WrittenChart())},
      {"package.xsm", std::string("PK\x03\x04", 4) + std::string(60, '\0')},
  };
  Setting() = saved;
  Languages().LanguageTexts.Clear();
  // Only the presence of the variable counts, even with an empty value. The files are then
  // rewritten in the source tree, and the comparison reads back what was just written.
  const bool write = std::getenv("TOLVARENNE_WRITE_FIXTURES") != nullptr;
  for (const auto& [name, bytes] : files) {
    if (write) ByteBuilder().Bytes(bytes).WriteTo((folder / name).string());
    EXPECT_EQ(ReadWholeFile(folder / name), bytes) << name;
  }
}

}  // namespace
