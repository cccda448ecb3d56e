/*
 * Checks the pattern model: what a reset clears and keeps, which sizes are valid, how the stitch
 * grid owns and guards its cells, how names are tallied and usage flags gathered, and how the list
 * counted from 1 behaves. The reset tests fill a model with Dirty, call ResetPattern and look at
 * the model, the shared MainState() and a window that records the commands it is told about.
 * Without an argument ResetPattern works on the shared Pattern(); with one it works on the given
 * model and leaves the window alone.
 */
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "kit/model_builder.h"
#include "model/format_family.h"
#include "model/main_state.h"
#include "model/main_window_port.h"
#include "model/pattern_model.h"

namespace {

// Stands in for the main window and keeps the last state set for each command. An empty map
// therefore means that no command was touched.
class RecordingWindow : public MainWindowPort {
 public:
  void SetCommandEnabled(int command, bool enabled) override { enabled_[command] = enabled; }
  std::map<int, bool> enabled_;
};

// Starts each test from a default main state and connects the recording window to the port.
class PatternModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainState() = MainWindowState{};
    SetMainWindowPort(&window_);
  }
  void TearDown() override {
    // The port holds a plain pointer to window_, a member of this fixture, so it must be cleared
    // before the fixture is destroyed.
    SetMainWindowPort(nullptr);
    MainState() = MainWindowState{};
  }
  RecordingWindow window_;
};

// Fills every part of a model so that a reset has something to clear.
void Dirty(PatternModel& p) {
  ModelBuilder b;
  b.Chart(5, 4).AddColor(1, "ANC", "403", 0x000000).Blend(1, "DMC", "310", 0x111111).Full(1, 1, 1);
  b.Back(1, 1, 3, 3, 1).Knot(2, 2, 1).Bead(4, 4, 1).Mark(1, 1, 2, 2, 1).Block("b", 0xFF, 1, 1, 3, 3);
  b.Texts("Title", "Author", "Notes").Identity(12, 3, 4.07f, 40700, "4.07");
  // Replaces the whole model, so the fields set directly have to come after it.
  p = b.Build();
  p.FabricCountX = 18;
  p.LibraryAuthor = "lib author";
  p.LibraryCopyright = "lib copyright";
  p.LibraryMemberCount = 2;
  p.LibraryMemberIndex = 2;
  p.LibraryMemberName = "member";
  p.LibraryMemberStart = 100;
  p.LibraryMemberLength = 50;
  p.LibraryMembers.Add(LibraryMember{"one", 1, 10});
  p.SourceFormatText = "source";
  p.PictureViewMode = 2;
  TallyName(p, "Font", false);
}

TEST_F(PatternModelTest, ResetLeavesTheDocumentedEmptyModel) {
  PatternModel& p = Pattern();
  Dirty(p);
  MainState().ArchiveMemberCount = 7;
  ResetPattern();

  ASSERT_EQ(p.Palette.size(), 256u);
  const PaletteEntry& fabric = p.Palette[0];
  EXPECT_EQ(fabric.BrandCode[0], "DMC");
  EXPECT_EQ(fabric.BrandName[0], "DMC");
  EXPECT_EQ(fabric.Rgb[0], 0xFFFFFF);
  EXPECT_EQ(fabric.CraftProductId, 1);
  EXPECT_EQ(fabric.CraftBrandId, 1);
  // Two strands for the first five kinds of stitch and one for the last two.
  EXPECT_EQ(fabric.StrandsByKind, (std::array<std::uint8_t, 7>{2, 2, 2, 2, 2, 1, 1}));
  for (int i = 1; i <= 255; ++i) {
    // Entries 1 to 255 must equal a default entry except for the second colour, which says there
    // is none. Comparing whole entries also covers fields not named here.
    PaletteEntry expected;
    expected.Rgb[1] = kNoColor;
    EXPECT_EQ(p.Palette[i], expected) << "entry " << i;
  }
  EXPECT_EQ(p.ColorCount, 0);
  EXPECT_EQ(p.FabricCountX, 13);
  EXPECT_EQ(p.FabricCountY, 13);
  EXPECT_EQ(p.PatternWidth, 0);
  // Counts cannot be negative, so a sum of 0 means each of them is 0.
  EXPECT_EQ(p.Grid.Width(), 0);
  EXPECT_EQ(p.BackStitchCount() + p.KnotCount() + p.BeadCount() + p.EmbroideryStitchCount() +
                p.QuiltPointCount() + p.ShapeMarkCount() + p.ColorBlockCount(),
            0);
  EXPECT_EQ(p.NameTally.Count(), 0);
  EXPECT_EQ(p.LoadedFormatFamily, 0);
  EXPECT_EQ(p.FileVersionText, "");
  EXPECT_EQ(p.PatternTitle, "");
  EXPECT_EQ(p.LibraryAuthor, "");
  EXPECT_EQ(p.PictureViewMode, 0);
  EXPECT_EQ(p.LibraryMemberCount, 0);
  EXPECT_EQ(p.LibraryMemberIndex, 0);
  EXPECT_EQ(p.LibraryMemberName, "");
  EXPECT_EQ(MainState().ArchiveMemberCount, 0);

  // Kept: the member list of a browsed container, its position, the source text.
  EXPECT_EQ(p.LibraryMembers.Count(), 1);
  EXPECT_EQ(p.LibraryMemberStart, 100);
  EXPECT_EQ(p.LibraryMemberLength, 50);
  EXPECT_EQ(p.SourceFormatText, "source");

  for (int command : {kCommandExport, kCommandPalette, kCommandNotes, kCommandPrint}) {
    // Checked first because operator[] would add a missing command as false, and the next line
    // would then pass without any call.
    ASSERT_TRUE(window_.enabled_.count(command)) << command;
    EXPECT_FALSE(window_.enabled_[command]) << command;
  }
}

// With ScanOnlyMode set, a reset returns with the pattern, the archive count and the window
// commands as they were.
TEST_F(PatternModelTest, ResetInScanOnlyModeChangesNothing) {
  PatternModel& p = Pattern();
  Dirty(p);
  MainState().ScanOnlyMode = true;
  MainState().ArchiveMemberCount = 3;
  ResetPattern();
  EXPECT_EQ(p.ColorCount, 1);
  EXPECT_EQ(p.BackStitchCount(), 1);
  EXPECT_EQ(p.PatternTitle, "Title");
  EXPECT_EQ(MainState().ArchiveMemberCount, 3);
  EXPECT_TRUE(window_.enabled_.empty());
}

TEST_F(PatternModelTest, ResetKeepsLibraryTextsWhileStitchedFontMembersAreBrowsed) {
  PatternModel& p = Pattern();
  Dirty(p);
  MainState().SelectedFileFamily = kFamilyStitchedFont;
  ResetPattern();
  EXPECT_EQ(p.LibraryAuthor, "lib author");
  EXPECT_EQ(p.LibraryCopyright, "lib copyright");
}

TEST_F(PatternModelTest, ResetOfAScratchModelLeavesTheWindowAlone) {
  PatternModel scratch;
  Dirty(scratch);
  ResetPattern(scratch);
  EXPECT_EQ(scratch.ColorCount, 0);
  EXPECT_TRUE(window_.enabled_.empty());
}

TEST_F(PatternModelTest, ResetKeepsTheStorageOfBeads) {
  PatternModel p;
  for (int i = 0; i < 1000; ++i) p.Beads.Add(PointStitch{});
  // Emptying the list must not give back its memory, so a later load of a similar size need not
  // allocate again.
  const auto capacity = p.Beads.Capacity();
  ResetPattern(p);
  EXPECT_EQ(p.BeadCount(), 0);
  EXPECT_EQ(p.Beads.Capacity(), capacity);
}

// One size to judge. fabric_x is used for both directions, and fabric_after is what the check
// leaves in them.
struct SizeCase {
  const char* name;
  bool embroidery, quilt;
  int width, height, fabric_x;
  bool valid;
  int fabric_after;
};

TEST_F(PatternModelTest, SizeValidity) {
  // The limit of 4000 holds for charts; embroidery and quilt sizes may go beyond it, but neither
  // side may be 0. A fabric count of 0 or less does not make a size invalid: the check itself
  // changes it to 13, so it writes to the model it is given.
  const SizeCase cases[] = {
      {"largest chart", false, false, 4000, 4000, 14, true, 14},
      {"smallest chart", false, false, 1, 1, 14, true, 14},
      {"too wide", false, false, 4001, 1, 14, false, 14},
      {"no width", false, false, 0, 10, 14, false, 14},
      {"negative", false, false, 10, -3, 14, false, 14},
      {"bad fabric mended", false, false, 10, 10, -5, true, 13},
      {"zero fabric mended", false, false, 10, 10, 0, true, 13},
      {"long embroidery", true, false, 30000, 3, 254, true, 254},
      {"empty embroidery", true, false, 0, 3, 254, false, 254},
      {"quilt", false, true, 12000, 500, 254, true, 254},
      {"empty quilt", false, true, 500, 0, 254, false, 254},
  };
  for (const SizeCase& c : cases) {
    PatternModel p;
    p.IsEmbroideryPattern = c.embroidery;
    p.IsQuiltPattern = c.quilt;
    p.PatternWidth = static_cast<std::int16_t>(c.width);
    p.PatternHeight = static_cast<std::int16_t>(c.height);
    p.FabricCountX = p.FabricCountY = static_cast<std::int16_t>(c.fabric_x);
    EXPECT_EQ(IsPatternSizeValid(p), c.valid) << c.name;
    EXPECT_EQ(p.FabricCountX, c.fabric_after) << c.name;
    EXPECT_EQ(p.FabricCountY, c.fabric_after) << c.name;
  }
}

TEST_F(PatternModelTest, GridIsAllocatedOnlyForValidSizes) {
  StitchGrid g;
  // A refused size returns false and leaves the grid without cells, as the width of 0 shows.
  EXPECT_FALSE(g.Allocate(4001, 10));
  EXPECT_FALSE(g.Allocate(0, 10));
  EXPECT_FALSE(g.Allocate(10, -1));
  EXPECT_EQ(g.Width(), 0);
  ASSERT_TRUE(g.Allocate(3, 2));
  g.At(3, 2) = StitchCell{1, 1, 1, 1, 0};
  EXPECT_EQ(g.Get(3, 2).TopLeft, 1);
  // Get answers an empty cell outside the grid, while At throws there, because it hands out a
  // reference to write through. Both count from 1, so column 0 is outside too.
  EXPECT_TRUE(g.Get(4, 2).IsEmpty());
  EXPECT_THROW(g.At(0, 1), std::out_of_range);
  EXPECT_THROW(g.At(4, 1), std::out_of_range);
  EXPECT_THROW(g.At(1, 3), std::out_of_range);

  // A copy owns its cells; a reallocation starts empty again.
  StitchGrid copy = g;
  g.At(3, 2) = StitchCell{2, 2, 2, 2, 0};
  EXPECT_EQ(copy.Get(3, 2).TopLeft, 1);
  copy = g;
  EXPECT_EQ(copy.Get(3, 2).TopLeft, 2);
  const StitchGrid moved = std::move(copy);
  EXPECT_EQ(moved.Get(3, 2).TopLeft, 2);
  EXPECT_EQ(copy.Width(), 0);  // NOLINT(bugprone-use-after-move): a moved grid is empty
  EXPECT_TRUE(copy.Get(3, 2).IsEmpty());
  // A grid that was moved from can be assigned to and used again.
  copy = moved;
  EXPECT_EQ(copy.Get(3, 2).TopLeft, 2);
  // The size is the same as before, yet the old cells must not show through.
  ASSERT_TRUE(g.Allocate(3, 2));
  EXPECT_TRUE(g.Get(3, 2).IsEmpty());

  // Rows for readers that fill them: cells 1..Width() of one row.
  ASSERT_EQ(g.Row(2).size(), 3u);
  // A row's cells are indexed from 0, unlike At and Get: index 2 of row 2 is the cell at column 3.
  g.Row(2)[2] = StitchCell{3, 0, 0, 0, 0};
  EXPECT_EQ(g.Get(3, 2).TopLeft, 3);
  EXPECT_THROW(g.Row(0), std::out_of_range);
  EXPECT_THROW(g.Row(3), std::out_of_range);
}

TEST_F(PatternModelTest, DesignGridCostsNoMemoryAndReadsEmpty) {
  StitchGrid g;
  // Real storage for this size would be over a billion cells. A virtual grid keeps just its
  // dimensions, so Get reads empty and At throws even inside them, having no cell to refer to.
  ASSERT_TRUE(g.AllocateVirtual(32767, 32767));
  EXPECT_TRUE(g.IsVirtual());
  EXPECT_EQ(g.Width(), 32767);
  EXPECT_TRUE(g.Get(100, 200).IsEmpty());
  EXPECT_THROW(g.At(1, 1), std::out_of_range);
  // 32768 is one more than a signed 16-bit size can hold.
  EXPECT_FALSE(g.AllocateVirtual(32768, 1));
}

// A marked name is stored with the byte 1 at its end, so "Script" and its marked form are separate
// entries. Names are compared exactly, case included, and new ones go to the end of the list.
TEST_F(PatternModelTest, TallyCountsExactNamesAndMarkedOnesApart) {
  PatternModel p;
  TallyName(p, "Script", false);
  TallyName(p, "Script", false);
  TallyName(p, "Script", false);
  TallyName(p, "script", false);
  TallyName(p, "Script", true);  // a marked name is counted apart
  TallyName(p, "Bold", true);
  TallyName(p, "Bold", true);  // found with its mark: one more use
  ASSERT_EQ(p.NameTally.Count(), 4);
  EXPECT_EQ(p.NameTally[1].Name, "Script");
  EXPECT_EQ(p.NameTally[1].Count, 3);
  EXPECT_EQ(p.NameTally[2].Name, "script");
  EXPECT_EQ(p.NameTally[3].Name, std::string("Script\x01"));
  EXPECT_EQ(p.NameTally[3].Count, 1);
  EXPECT_EQ(p.NameTally[4].Name, std::string("Bold\x01"));
  EXPECT_EQ(p.NameTally[4].Count, 2);
  TallyName(p, "Bold", false);  // the bare name is another entry
  EXPECT_EQ(p.NameTally.Count(), 5);
}

TEST_F(PatternModelTest, UsageFlagsAccumulatePerKindOfUse) {
  ModelBuilder b;
  b.Chart(4, 4).AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "321", 0xFF).AddColor(3, "DMC", "White", 0xFFFFFF);
  b.Full(1, 1, 1).Back(0, 0, 2, 2, 1).Knot(1, 1, 2).Bead(2, 2, 2);
  const PatternModel p = b.Build();
  // Flags are combined, not replaced: entry 1 is used by a full stitch and a back stitch and
  // carries both bits, while entry 3 is in the palette but unused.
  EXPECT_EQ(p.Palette[1].UsageFlags, kUsedByCells | kUsedByBackStitches);
  EXPECT_EQ(p.Palette[2].UsageFlags, kUsedByKnots | kUsedByBeads);
  EXPECT_EQ(p.Palette[3].UsageFlags, 0);
}

TEST(OneBasedList, IndicesAreTheRecordNumbers) {
  OneBasedList<int> list;
  EXPECT_EQ(list.Count(), 0);
  // Add returns the index of the new record, which equals the new count.
  EXPECT_EQ(list.Add(10), 1);
  EXPECT_EQ(list.Add(20), 2);
  EXPECT_EQ(list[2], 20);
  EXPECT_THROW(list.at(3), std::out_of_range);
  EXPECT_THROW(list.at(-1), std::out_of_range);
  // A loop visits just the records added: 10 + 20 = 30.
  int sum = 0;
  for (int v : list) sum += v;
  EXPECT_EQ(sum, 30);
  list.Resize(5);
  EXPECT_EQ(list.Count(), 5);
  // Growing the list fills the new places with default values, 0 for int.
  EXPECT_EQ(list[5], 0);
}

}  // namespace
