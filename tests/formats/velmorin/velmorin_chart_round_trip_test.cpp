// Charts written by the writer and read back by the chart reader hold what
// the projection onto the format says, for a sample and for random charts.
#include <gtest/gtest.h>

#include <random>

#include "formats/velmorin/velmorin_chart_writer.h"
#include "kit/dmc_table_builder.h"
#include "kit/model_builder.h"
#include "kit/pattern_dump.h"
#include "services/language_texts.h"
#include "velmorin_writer_support.h"

namespace {

class VelmorinChartRoundTrip : public testing::Test {
 protected:
  // The DMC table and the language texts are global state, so both are put in place before each
  // test. The two texts are the patterns for the opening lines of the written notes.
  void SetUp() override {
    InstallWriterDmcTable();
    Languages().LanguageTexts = ParseLanguageFile("7328\nExported by %1\n732A\nSource: %1\n");
  }
  void TearDown() override {
    Languages().LanguageTexts.Clear();
    // A builder with nothing added installs a table without records, so the threads set up here
    // don't leak into later tests.
    DmcTableBuilder().Install();
  }
  // The format can't hold everything a model does, so the expected side is the source's projection
  // and not the source itself. The ASSERT ends this helper alone; the calling test runs on after
  // it.
  void ExpectRoundTrip(const PatternModel& source, const std::string& what) {
    PatternModel read;
    ASSERT_TRUE(ReadVelmorinChartBytes(EncodeVelmorinChart(source), read)) << what;
    EXPECT_EQ(DumpPattern(read), DumpPattern(ProjectToVelmorinChart(source))) << what;
  }
};

TEST_F(VelmorinChartRoundTrip, Sample) {
  ModelBuilder m;
  m.Chart(23, 9).FabricCount(16, 16).Fabric(MakeColor(0, 0, 0));
  m.AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "321", 0).AddColor(3, "ANC", "403", MakeColor(250, 250, 249));
  // Colour 4 repeats the thread of colour 1, so its stitches must come back in the first one's
  // colour.
  m.AddColor(4, "DMC", "310", 0).AddColor(5, "DLE", "E3821", 0).AddColor(6, "DCV", "4030", 0);
  m.Full(1, 1, 1).Full(2, 1, 4).Full(23, 9, 2).Full(3, 3, 3).Full(4, 4, 5);
  m.Cell(5, 5, {6, 6, 6, 0, 0}).Cell(6, 5, {0, 2, 2, 0, 0}).Cell(7, 5, {1, 2, 0, 5, 0}).Cell(8, 5, {0, 0, 0, 6, 0});
  // Ends are in half cells. The third stitch has odd ends and can't be written as a back stitch,
  // and the fourth has no length, which the format stores as a knot.
  m.Back(0, 0, 4, 4, 4).Back(4, 4, 6, 4, 4).Back(1, 1, 3, 3, 1).Back(8, 8, 8, 8, 2);
  m.Knot(2, 2, 2).Knot(3, 5, 6).Bead(7, 7, 5);
  m.Texts("Roses", "anne", "Stitch with care.");
  PatternModel p = m.Build();
  p.PatternCompany = "ACME";
  p.FabricName = "Lin 28";
  p.PatternWebPage = " example.org ";
  p.SourceFormatText = "UXS";
  p.Palette[2].StrandsByKind[kStrandsFull] = 3;
  p.Palette[2].StrandsByKind[kStrandsBackStitch] = 9;
  ExpectRoundTrip(p, "sample");
}

// Random charts in the threads of the table, with every kind of cell, back
// stitches that may or may not be written, knots, beads and texts.
PatternModel RandomChart(std::mt19937& rng) {
  // Both bounds are included. The standard fixes the output of mt19937 but not that of the
  // distributions, so a seed may give another chart with another standard library.
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int width = pick(1, 70);
  const int height = pick(1, 70);
  const Color fabrics[] = {MakeColor(255, 255, 255), MakeColor(0, 0, 0), MakeColor(230, 210, 170),
                           MakeColor(static_cast<std::uint8_t>(pick(0, 255)), static_cast<std::uint8_t>(pick(0, 255)),
                                     static_cast<std::uint8_t>(pick(0, 255)))};
  ModelBuilder m;
  m.Chart(width, height).FabricCount(pick(0, 25), 14).Fabric(fabrics[pick(0, 3)]);
  const int colours = pick(1, 14);
  for (int i = 1; i <= colours; ++i) {
    // Numbers are drawn with repeats, so a chart can hold the same thread twice and exercise the
    // merging of colours.
    const std::string number = kWriterDmcNumbers[pick(0, std::size(kWriterDmcNumbers) - 1)];
    const std::string brand = pick(0, 4) == 0 ? "ANC" : number == "4030" ? "DCV" : number[0] == 'E' ? "DLE" : "DMC";
    m.AddColor(i, brand, number, MakeColor(static_cast<std::uint8_t>(pick(0, 255)),
                                           static_cast<std::uint8_t>(pick(0, 255)),
                                           static_cast<std::uint8_t>(pick(0, 255))));
  }
  // A third of the draws give 0, a part without a stitch; the others give a palette index from 1
  // up.
  const auto colour = [&] { return static_cast<std::uint8_t>(pick(0, 2) == 0 ? 0 : pick(1, colours)); };
  for (int y = 1; y <= height; ++y) {
    for (int x = 1; x <= width; ++x) {
      switch (pick(0, 5)) {
        case 0: break;
        case 1:
        case 2: m.Full(x, y, pick(1, colours)); break;
        // The product makes the fifth value 0 in 17 of 32 draws: half from the first factor, and a
        // sixteenth of the other half from the second.
        default: m.Cell(x, y, {colour(), colour(), colour(), colour(), static_cast<std::uint8_t>(pick(0, 1) * pick(0, 15))});
      }
    }
  }
  for (int i = pick(0, 40); i > 0; --i) {
    const int x1 = pick(0, 2 * width), y1 = pick(0, 2 * height);
    // One stitch in ten may span up to 140 half cells, beyond the 126 that can still be written,
    // so both outcomes occur. Ends may also fall outside the chart.
    const int long_way = pick(0, 9) == 0 ? 140 : 8;
    m.Back(x1, y1, x1 + pick(-long_way, long_way), y1 + pick(-8, 8), pick(1, colours));
  }
  for (int i = pick(0, 10); i > 0; --i) m.Knot(pick(0, 2 * width), pick(0, 2 * height), pick(1, colours));
  for (int i = pick(0, 5); i > 0; --i) m.Bead(pick(0, 2 * width), pick(0, 2 * height), pick(1, colours));
  std::string notes;
  for (int i = pick(0, 60); i > 0; --i) notes += pick(0, 9) == 0 ? std::string("\r\n") : std::string(1, static_cast<char>(pick('a', 'z')));
  m.Texts(pick(0, 1) ? "Title " + std::to_string(pick(0, 99)) : "", pick(0, 1) ? "Author" : "", notes);
  PatternModel p = m.Build();
  if (pick(0, 1)) p.PatternKeywords = "fleurs, roses";
  for (int i = 1; i <= colours; ++i) {
    p.Palette[static_cast<std::size_t>(i)].StrandsByKind[kStrandsFull] = static_cast<std::uint8_t>(pick(0, 8));
    p.Palette[static_cast<std::size_t>(i)].StrandsByKind[kStrandsBackStitch] = static_cast<std::uint8_t>(pick(0, 8));
  }
  p.SourceFormatText = "PAT";
  return p;
}

TEST_F(VelmorinChartRoundTrip, RandomCharts) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    std::mt19937 rng(seed);
    ExpectRoundTrip(RandomChart(rng), "seed " + std::to_string(seed));
    // A failed ASSERT in the helper doesn't end this loop, so the check stops it at the first bad
    // seed.
    if (HasFailure()) break;
  }
}

}  // namespace
