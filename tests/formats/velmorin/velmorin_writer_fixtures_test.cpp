// The checked-in charts of fixtures/writer (seeds of the chart reader's and
// the writer's fuzz targets) are what the writer writes; with
// TOLVARENNE_WRITE_FIXTURES set the test writes them afresh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "formats/velmorin/velmorin_chart_writer.h"
#include "kit/byte_builder.h"
#include "kit/dmc_table_builder.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "services/language_texts.h"
#include "velmorin_writer_support.h"

namespace {

// Every stitch kind, merged and matched threads, texts.
PatternModel Mixed() {
  // Entries 1 and 4 are both DMC 310, so the writer merges them; entry 3 has another brand and is
  // matched to its nearest DMC thread.
  ModelBuilder m;
  m.Chart(12, 7).FabricCount(11, 11).Fabric(MakeColor(230, 210, 170));
  m.AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "Blanc", 0).AddColor(3, "ANC", "132", MakeColor(30, 80, 130));
  m.AddColor(4, "DMC", "310", 0).AddColor(5, "DLE", "E3821", 0);
  // Colours 2, 3, 4, 5 and 1 in turn, so the first row uses each entry, the merged one included.
  for (int x = 1; x <= 12; ++x) m.Full(x, 1, 1 + x % 5);
  m.Cell(1, 3, {2, 2, 2, 0, 0}).Cell(2, 3, {0, 3, 3, 3, 0}).Cell(3, 3, {4, 0, 0, 4, 0}).Cell(4, 3, {0, 5, 0, 0, 0});
  m.Cell(5, 3, {1, 2, 0, 0, 0});
  m.Back(0, 0, 4, 4, 1).Back(4, 4, 8, 4, 1).Back(8, 4, 8, 8, 2).Back(10, 10, 10, 10, 3);
  m.Knot(5, 5, 4).Bead(9, 9, 5);
  m.Texts("Roses", "Anne", "Stitch from the centre.");
  PatternModel p = m.Build();
  p.SourceFormatText = "UXS";
  return p;
}

TEST(VelmorinWriterFixtures, CheckedInFilesMatch) {
  // The table and the texts must be in place before the charts are encoded below, since thread
  // matching and the preamble in the notes draw on them.
  InstallWriterDmcTable();
  Languages().LanguageTexts = ParseLanguageFile("7328\nExported by %1\n732A\nSource: %1\n");
  ModelBuilder tiny;
  tiny.Chart(1, 1).AddColor(1, "DMC", "310", 0).Full(1, 1, 1);
  const std::pair<const char*, std::string> fixtures[] = {
      {"mixed.crx", EncodeVelmorinChart(Mixed())},
      {"tiny.crx", EncodeVelmorinChart(tiny.Build())},
  };
  const std::filesystem::path folder = SourceFolder() / "tests" / "formats" / "velmorin" / "fixtures" / "writer";
  // The variable's presence is what counts, so an empty value writes the files too.
  const bool write = std::getenv("TOLVARENNE_WRITE_FIXTURES") != nullptr;
  for (const auto& [name, bytes] : fixtures) {
    if (write) {
      std::filesystem::create_directories(folder);
      ByteBuilder().Bytes(bytes).WriteTo((folder / name).string());
    }
    // After writing, the file is read back and compared as well. A mismatch does not stop the
    // loop, so both files are reported and the shared state below is still reset.
    EXPECT_EQ(ReadWholeFile(folder / name), bytes) << name;
  }
  Languages().LanguageTexts.Clear();
  DmcTableBuilder().Install();
}

}  // namespace
