// Reads the shared real Pattern Maker file and holds it against the OXS
// export of the same design.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "formats/patternmaker/pattern_maker_head.h"
#include "formats/patternmaker/pattern_maker_reader.h"
#include "kit/model_builder.h"
#include "kit/pattern_dump.h"
#include "kit/test_files.h"
#include "model/main_state.h"

namespace {

// The elements of one name in an XML text, each as the text between "<name "
// and its closing ">".
std::vector<std::string> Elements(const std::string& xml, const std::string& name) {
  std::vector<std::string> found;
  // The space after the name makes it match as a whole, and the opening bracket keeps a search for
  // "stitch" from finding "partstitch" elements.
  const std::string open = "<" + name + " ";
  for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1))
    found.push_back(xml.substr(at, xml.find('>', at) - at));
  return found;
}

// The space before the name and the equals sign with its quote after it pin down the whole
// attribute. So "x" is not found inside "palindex", nor "palindex" in "palindex1".
std::string Attribute(const std::string& element, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const std::size_t at = element.find(key);
  // A missing attribute gives an empty string, which std::stoi rejects with an exception, so a
  // test that needs the number fails instead of going on with 0.
  if (at == std::string::npos) return "";
  const std::size_t start = at + key.size();
  return element.substr(start, element.find('"', start) - start);
}

// "DMC    943" gives "943".
std::string ThreadNumber(const std::string& oxs_number) {
  // Without a space find_last_of returns npos, and npos + 1 wraps to 0, so the whole text is
  // returned.
  return oxs_number.substr(oxs_number.find_last_of(' ') + 1);
}

class PatternMakerConformance : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = SharedDataFolder() / "crossstitch";
    // The empty check comes first because an empty shared folder would make folder_ a relative
    // path and look in the working directory. The skip returns from SetUp before any file is read.
    if (SharedDataFolder().empty() || !std::filesystem::exists(folder_ / "piggies.xsd") ||
        !std::filesystem::exists(folder_ / "Piggies.oxs"))
      GTEST_SKIP() << "shared data folder absent: no real Pattern Maker file to read";
    MainState() = MainWindowState{};
    bytes_ = ReadWholeFile(folder_ / "piggies.xsd");
    oxs_ = ReadWholeFile(folder_ / "Piggies.oxs");
    // Using at() throws when the export has no properties element, where an index would read past
    // an empty list.
    properties_ = Elements(oxs_, "properties").at(0);
  }
  void TearDown() override { MainState() = MainWindowState{}; }

  std::filesystem::path folder_;
  std::string bytes_;
  std::string oxs_;
  std::string properties_;
};

// Reads the design once in each probing mode: the scan from bytes in memory, the size through the
// current path.
TEST_F(PatternMakerConformance, ScanAndSizeOfPiggies) {
  MainState().ScanOnlyMode = true;
  PatternModel scanned = ModelBuilder().Build();
  ASSERT_TRUE(ReadPatternBytes(scanned, bytes_, ReadPatternMakerContent));
  EXPECT_EQ(scanned.FileVersionText, "5.16");
  EXPECT_EQ(scanned.LoadedFormatVariant, 2);

  // Clears the scan mode, so that the second read has the size mode alone.
  MainState() = MainWindowState{};
  MainState().SizeOnlyMode = true;
  MainState().CurrentPatternPath = (folder_ / "piggies.xsd").string();
  PatternModel sized = ModelBuilder().Build();
  ASSERT_TRUE(ReadPatternMakerFile(sized));
  EXPECT_EQ(sized.PatternWidth, std::stoi(Attribute(properties_, "chartwidth")));
  EXPECT_EQ(sized.PatternHeight, std::stoi(Attribute(properties_, "chartheight")));
  // The fixed numbers guard against the reader and the export agreeing on a wrong size.
  EXPECT_EQ(sized.PatternWidth, 69);
  EXPECT_EQ(sized.PatternHeight, 73);
}

TEST_F(PatternMakerConformance, PaletteOfPiggies) {
  PatternModel m = ModelBuilder().Build();
  PatternFile file(m, bytes_);
  const PatternMakerRead read = ReadPatternMakerHead(m, file);
  EXPECT_FALSE(read.EarlyResult.has_value());
  EXPECT_EQ(read.Class, patternmaker::VersionClass::kV5);
  EXPECT_EQ(read.ExtraCellRecordCount, 54);
  // This equals the objects that WholePiggiesMatchesItsExport counts after a full read: 446 back
  // stitches, 10 knots and 8 beads make 464.
  EXPECT_EQ(read.ObjectCount, 464);
  EXPECT_EQ(m.FabricCountX, std::stoi(Attribute(properties_, "stitchesperinch")));
  EXPECT_EQ(m.FabricCountY, std::stoi(Attribute(properties_, "stitchesperinch_y")));

  // The OXS palette leaves out the bead colour that the file adds last.
  const std::vector<std::string> items = Elements(oxs_, "palette_item");
  const int palette_count = std::stoi(Attribute(properties_, "palettecount"));
  // The export has one item more than its palettecount because item 0 stands before the thread
  // colours. The model has one more for another reason, the bead colour at its end. Items and
  // palette entries 1 to palette_count therefore line up by index.
  ASSERT_EQ(static_cast<int>(items.size()), palette_count + 1);
  ASSERT_EQ(m.ColorCount, palette_count + 1);
  for (int i = 1; i <= palette_count; ++i) {
    const PaletteEntry& e = m.Palette[static_cast<std::size_t>(i)];
    EXPECT_EQ(e.FlossNumber[0], ThreadNumber(Attribute(items[static_cast<std::size_t>(i)], "number"))) << i;
    EXPECT_EQ(e.MakerBrandId, 0) << i;
    EXPECT_EQ(e.BrandCode[0], "DMC") << i;
    EXPECT_FALSE(e.HasBlend()) << i;
  }
  // Index 8 is also the colour that the beads refer to in the full read. Its number is text, so
  // the leading zeros have to stay.
  const PaletteEntry& bead = m.Palette[8];
  EXPECT_EQ(bead.MakerBrandId, 200);
  EXPECT_EQ(bead.FlossNumber[0], "00968");
  EXPECT_EQ(bead.BrandCode[0], "MHG");
  // Colour words with flags in their top byte keep only the colour.
  for (int i = 0; i <= m.ColorCount; ++i) EXPECT_EQ(m.Palette[static_cast<std::size_t>(i)].Rgb[0] >> 24, 0) << i;
}

using CellColour = std::tuple<int, int, int>;  // x, y, palette index

// A cell whose four quarters hold one colour, 0 otherwise.
int FullColour(const StitchCell& c) {
  // Testing TopLeft against 0 first keeps an empty cell, whose quarters are equal as well, from
  // passing as a full stitch.
  return c.TopLeft != 0 && c.TopLeft == c.TopRight && c.TopLeft == c.BottomLeft && c.TopLeft == c.BottomRight &&
                 c.FormFlags == 0
             ? c.TopLeft
             : 0;
}

// The colour of a cell with exactly one quarter stitched, 0 otherwise.
int QuarterColour(const StitchCell& c) {
  const int quarters[] = {c.TopLeft, c.TopRight, c.BottomLeft, c.BottomRight};
  // The colour variable holds the last stitched quarter seen, so it means something only when the
  // count ends at exactly one.
  int colour = 0, stitched = 0;
  for (int q : quarters) {
    if (q == 0) continue;
    colour = q;
    ++stitched;
  }
  return stitched == 1 ? colour : 0;
}

TEST_F(PatternMakerConformance, WholePiggiesMatchesItsExport) {
  MainState().CurrentPatternPath = (folder_ / "piggies.xsd").string();
  PatternModel m = ModelBuilder().Build();
  ASSERT_TRUE(ReadPatternMakerFile(m));
  ASSERT_EQ(m.Grid.Width(), 69);
  ASSERT_EQ(m.Grid.Height(), 73);

  // The export counts cells from 0 and the grid from 1, so its cell 0,0 is stored as 1,1. The
  // palette index needs no shift.
  std::set<CellColour> oxs_full;
  for (const std::string& stitch : Elements(oxs_, "stitch"))
    oxs_full.emplace(std::stoi(Attribute(stitch, "x")) + 1, std::stoi(Attribute(stitch, "y")) + 1,
                     std::stoi(Attribute(stitch, "palindex")));
  std::set<CellColour> oxs_parts;
  for (const std::string& part : Elements(oxs_, "partstitch"))
    oxs_parts.emplace(std::stoi(Attribute(part, "x")) + 1, std::stoi(Attribute(part, "y")) + 1,
                      std::stoi(Attribute(part, "palindex1")));
  EXPECT_EQ(oxs_full.size(), 1000u);
  EXPECT_EQ(oxs_parts.size(), 55u);

  std::set<CellColour> full;
  // Each cell falls into one group at most: full, a single quarter, or any other cell that is not
  // empty. Expecting 0 others shows that no stitched cell escaped the comparison.
  int quarters = 0, quarters_in_export = 0, others = 0;
  for (int y = 1; y <= 73; ++y) {
    for (int x = 1; x <= 69; ++x) {
      const StitchCell& c = m.Grid(x, y);
      for (int q : {c.TopLeft, c.TopRight, c.BottomLeft, c.BottomRight}) EXPECT_LE(q, m.ColorCount);
      if (const int colour = FullColour(c)) {
        full.emplace(x, y, colour);
      } else if (const int colour = QuarterColour(c)) {
        ++quarters;
        // Adds 1 when the export has a part stitch with the same cell and colour. All 54 quarters
        // must be found among its 55 part stitches.
        quarters_in_export += oxs_parts.contains({x, y, colour});
      } else if (!c.IsEmpty()) {
        ++others;
      }
    }
  }
  EXPECT_EQ(full, oxs_full);
  EXPECT_EQ(quarters, 54);
  EXPECT_EQ(quarters_in_export, 54);
  EXPECT_EQ(others, 0);

  EXPECT_EQ(m.BackStitchCount(), 446);
  for (const BackStitch& b : m.BackStitches) EXPECT_LE(b.ColorIndex, m.ColorCount);
  ASSERT_EQ(m.KnotCount(), 10);
  for (const PointStitch& k : m.FrenchKnots) EXPECT_EQ(k.ColorIndex, 3);
  ASSERT_EQ(m.BeadCount(), 8);
  for (const PointStitch& b : m.Beads) EXPECT_EQ(b.ColorIndex, 8);

  // A second read into a new model must give the same dump, which shows that the first read left
  // nothing behind that changes the result.
  PatternModel again = ModelBuilder().Build();
  ASSERT_TRUE(ReadPatternMakerFile(again));
  EXPECT_EQ(DumpPattern(again), DumpPattern(m));
}

// The PAT extension is shared with other programs, so the reader has to recognise its own files by
// content and return false for these. There is no fixture here, so the test resets MainState()
// itself before and after.
TEST(PatternMakerDeclines, OtherProductsPatFiles) {
  const std::filesystem::path folder = SharedDataFolder() / "embroidery";
  if (SharedDataFolder().empty() || !std::filesystem::exists(folder / "Star-binary.PAT"))
    GTEST_SKIP() << "shared data folder absent: no other PAT files to decline";
  MainState() = MainWindowState{};
  for (const char* name : {"Star-binary.PAT", "shamrockin.pat"}) {
    MainState().CurrentPatternPath = (folder / name).string();
    PatternModel m = ModelBuilder().Build();
    EXPECT_FALSE(ReadPatternMakerFile(m)) << name;
  }
  MainState() = MainWindowState{};
}

}  // namespace
