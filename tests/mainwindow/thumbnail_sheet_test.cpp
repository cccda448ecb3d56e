// The thumbnail sheet's rules without a window: geometry, columns and rows,
// the visibility of a cell, clicks, name cutting, entering, reusing, leaving,
// scrolling and the size menu, and a folder of 5,000 files.
#include "mainwindow/thumbnail_sheet.h"

#include <gtest/gtest.h>

#include "mainwindow/main_layout_run.h"
#include "model/main_state.h"
#include "services/settings.h"

namespace {

// Runs the thumbnail sheet's functions against a fake window that records what it is told, so that
// geometry, state changes and call order can be checked as plain numbers and strings. The geometry
// tests work on values alone. The others mostly enter the view through ShowThumbnails, then click,
// scroll or choose a size, and read the outcome from the fake's fields and from the globals
// Thumbnails, LayoutRun, MainState and Setting. Those globals outlive a test, so the fixture
// resets them before and after it. Lengths are twips, 15 to a pixel; scroll values count pixels.
class FakeSheetWindow final : public ThumbnailSheetWindow {
 public:
  // At size 3 these defaults give five columns, (9360 - 195) / 1545 = 5.9, and ten files make two
  // rows of 3840 twips, so nothing scrolls unless a test changes them.
  float width = 9360;
  float height = 6150;
  int files = 10;
  int list_index = -1;
  std::vector<std::string> calls;
  std::vector<ThumbnailSheetBuild> builds;
  bool shown = false;
  long long top = 0;
  int clicks = 0;

  float SheetClientWidth() override { return width; }
  float SheetClientHeight() override { return height; }
  int FileCount() override { return files; }
  int FileListIndex() override { return list_index; }
  void BuildThumbnailSheet(const ThumbnailSheetBuild& build) override {
    calls.push_back("Build");
    // A copy is kept for each build, so the vector's size tells whether a sheet was rebuilt or
    // reused. References into it hold only until the next build.
    builds.push_back(build);
  }
  void ShowThumbnailSheet(bool on) override {
    calls.push_back(on ? "Show" : "Hide");
    shown = on;
  }
  void ScrollThumbnailSheet(long long t) override { top = t; }
  void FocusThumbnailsButton() override { calls.push_back("FocusThumbnailsButton"); }
  // Answers false when the row is already current, because no click event comes from an unchanged
  // selection. The sheet code must then call FileListClick itself.
  bool SelectFileListIndex(int index) override {
    calls.push_back("Select " + std::to_string(index));
    if (index == list_index) return false;
    list_index = index;
    ++clicks;  // the list's click event
    return true;
  }
  // Counts into the same total as a changed selection, so clicks == 1 rules out both a pick that
  // loads nothing and one that loads twice.
  void FileListClick() override {
    calls.push_back("FileListClick");
    ++clicks;
  }
  void ProcessSheetEvents() override { calls.push_back("ProcessSheetEvents"); }
};

class ThumbnailSheetTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    MainState() = MainWindowState{};
    Setting() = Settings{};
    // The expected numbers in the fixture's tests, 1545 across and 1800 down, rest on size 3.
    Setting().ThumbSiz = 3;
    LayoutRun() = LayoutRunState{};
    Thumbnails() = ThumbnailSheetState{};
  }
  FakeSheetWindow window_;
};

TEST(ThumbnailGeometryTest, SizesAndPitches) {
  // Sizes 0 and 9 lie outside 1 to 5 and come out like size 3. The icon offset is in pixels and
  // centres a 48-pixel icon: size 4 is 2250 / 15 = 150 pixels, and (150 - 48) / 2 = 51. Size 2
  // would give 13.5 and is cut to 13.
  const struct {
    int siz;
    float s;
    float icon_offset;
  } cases[] = {{1, 750, 1}, {2, 1125, 13}, {3, 1500, 26}, {4, 2250, 51}, {5, 3000, 76}, {0, 1500, 26}, {9, 1500, 26}};
  for (const auto& c : cases) {
    const ThumbnailGeometry g = ComputeThumbnailGeometry(c.siz, 15);
    EXPECT_EQ(g.ThumbSize, c.s) << c.siz;
    EXPECT_EQ(g.CellPitchX, c.s + 45);
    EXPECT_EQ(g.LabelWidth, c.s - 150);
    EXPECT_EQ(g.CellPitchY, c.s + 300);
    EXPECT_EQ(g.MarginLeft, 240);
    EXPECT_EQ(g.MarginTop, 240);
    EXPECT_EQ(g.IconOffset, c.icon_offset) << c.siz;
  }
}

TEST(ThumbnailGeometryTest, ColumnsRowsAndHeight) {
  const ThumbnailGeometry g = ComputeThumbnailGeometry(3, 15);
  // Int((W - 240 + 45) / 1545).
  EXPECT_EQ(ThumbnailColumnCount(9360, g), 5);
  // The narrowest width that holds four columns is 6375, because the last column needs no 45-twip
  // gap after it. One twip less drops to three.
  EXPECT_EQ(ThumbnailColumnCount(240 - 45 + 4 * 1545, g), 4);
  EXPECT_EQ(ThumbnailColumnCount(240 - 45 + 4 * 1545 - 1, g), 3);
  EXPECT_EQ(ThumbnailColumnCount(500, g), 1);  // never none
  // A part-filled row counts as a whole one: ten files in four columns fill two rows and start a
  // third.
  EXPECT_EQ(ThumbnailRowCount(10, 4), 3);
  EXPECT_EQ(ThumbnailRowCount(8, 4), 2);
  EXPECT_EQ(ThumbnailRowCount(1, 4), 1);
  EXPECT_EQ(ThumbnailSheetHeight(3, g, 5000), 3 * 1800 + 240);
  EXPECT_EQ(ThumbnailSheetHeight(2, g, 6150), 6150);  // no higher than the window
}

// A cell counts as visible when at least a third of its square shows, here 500 twips; the name
// below does not count. The limit itself is still visible, which the pairs one twip apart pin down
// at both edges.
TEST(ThumbnailGeometryTest, CellVisibility) {
  const ThumbnailGeometry g = ComputeThumbnailGeometry(3, 15);  // S = 1500, S/3 = 500
  const float h = 6000;
  // Row 0 at y = 240, row 3 at 5640, row 4 at 7440 (4 columns).
  EXPECT_TRUE(IsThumbnailCellVisible(0, 4, g, 0, h));
  EXPECT_FALSE(IsThumbnailCellVisible(12, 4, g, 0, h));  // 5640 > 5500; bottom 7140 > 6000
  EXPECT_TRUE(IsThumbnailCellVisible(12, 4, g, -140, h));  // top at 5500: exactly a third left
  EXPECT_FALSE(IsThumbnailCellVisible(12, 4, g, -139, h));
  // Scrolled so that row 0's bottom third is all that shows: 240 + T + 1500 = 500.
  EXPECT_TRUE(IsThumbnailCellVisible(0, 4, g, -1240, h));
  // One twip further leaves 240 - 1241 + 1500 = 499 of the square.
  EXPECT_FALSE(IsThumbnailCellVisible(0, 4, g, -1241, h));
  EXPECT_TRUE(IsThumbnailCellVisible(16, 4, g, -6000, h));  // 7440 - 6000 = 1440
}

TEST(ThumbnailGeometryTest, ClicksOnCellsGapsAndMargins) {
  const ThumbnailGeometry g = ComputeThumbnailGeometry(3, 15);
  // Four columns and ten files: rows 0 and 1 are full, and row 2 holds only cells 8 and 9.
  const int c = 4;
  const long long n = 10;
  EXPECT_EQ(ThumbnailIndexAt(240, 240, c, n, g), 0);
  EXPECT_EQ(ThumbnailIndexAt(240 + 1545, 240, c, n, g), 1);
  EXPECT_EQ(ThumbnailIndexAt(240 + 1500 + 20, 240, c, n, g), 0);  // the gap belongs to the left
  EXPECT_EQ(ThumbnailIndexAt(300, 240 + 1500 + 100, c, n, g), 0);  // the name below the square
  EXPECT_EQ(ThumbnailIndexAt(300, 240 + 1800, c, n, g), 4);
  EXPECT_EQ(ThumbnailIndexAt(239, 300, c, n, g), -1);  // left margin
  EXPECT_EQ(ThumbnailIndexAt(300, 239, c, n, g), -1);  // top margin
  // Needs its own check: column 4 would otherwise be counted as index 4, the first cell of the
  // next row.
  EXPECT_EQ(ThumbnailIndexAt(240 + 4 * 1545, 300, c, n, g), -1);  // right of the last column
  // Row 2, column 2 gives 2 * 4 + 2 = 10, one past the last index.
  EXPECT_EQ(ThumbnailIndexAt(240 + 2 * 1545, 240 + 2 * 1800, c, n, g), -1);  // below the last file
  EXPECT_EQ(ThumbnailIndexAt(240 + 1545, 240 + 2 * 1800, c, n, g), 9);
  EXPECT_EQ(ThumbnailIndexAt(300, 240 + 3 * 1800, c, n, g), -1);
}

TEST(ThumbnailGeometryTest, NameCutting) {
  const ThumbnailGeometry g = ComputeThumbnailGeometry(3, 15);  // S 1500, label 1350
  // Each byte is 100 wide. A name may fill the whole square, 1500, but a longer one is shortened
  // until the rest fits the label's 1350. Sixteen letters thus become thirteen, and the dots are
  // added without being counted.
  const auto width = [](const std::string& text) { return static_cast<float>(text.size()) * 100; };
  EXPECT_EQ(CutThumbnailName("abcdefghijklmno", g, width), "abcdefghijklmno");  // 1500: whole
  EXPECT_EQ(CutThumbnailName("abcdefghijklmnop", g, width), "abcdefghijklm...");  // cut to 1300
  EXPECT_EQ(CutThumbnailName(std::string(200, 'x'), g, width), std::string(13, 'x') + "...");
  // Characters go whole.
  const auto chars = [](const std::string& text) {
    float n = 0;
    // Skips UTF-8 continuation bytes, so a two-byte letter is measured once.
    for (char ch : text) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 100 : 0;
    return n;
  };
  const std::string accented = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                               "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";  // 16 characters
  const std::string cut = CutThumbnailName(accented, g, chars);
  // Thirteen characters of two bytes each make 26 bytes; the cut must not fall between the two.
  EXPECT_EQ(cut, accented.substr(0, 26) + "...");
}

TEST_F(ThumbnailSheetTest, EnterBuildsTheSheet) {
  window_.files = 10;
  window_.list_index = 4;
  window_.width = 240 - 45 + 4 * 1545;  // four columns
  ShowThumbnails(window_, kThumbnailsEnter);
  ASSERT_EQ(window_.builds.size(), 1u);
  const ThumbnailSheetBuild& b = window_.builds[0];
  EXPECT_EQ(b.Columns, 4);
  EXPECT_EQ(b.Rows, 3);
  EXPECT_EQ(b.SheetHeight, 6150);  // 3 * 1800 + 240 = 5640 < H
  EXPECT_EQ(b.ScrollMaximum, 0);
  // The list's selection is taken over on entry, before any click on the sheet.
  EXPECT_EQ(Thumbnails().PickedIndex, 4);
  EXPECT_TRUE(MainState().ThumbnailViewActive);
  EXPECT_EQ(LayoutRun().ThumbnailColumns, 4);
  EXPECT_EQ(Thumbnails().Done, std::vector<bool>(10, false));
  EXPECT_EQ(Thumbnails().NextIndex, 0);
  EXPECT_TRUE(window_.shown);
}

TEST_F(ThumbnailSheetTest, RowsForEightFiles) {
  window_.files = 8;
  window_.width = 240 - 45 + 4 * 1545;
  window_.height = 3000;
  ShowThumbnails(window_, kThumbnailsEnter);
  const ThumbnailSheetBuild& b = window_.builds[0];
  EXPECT_EQ(b.Rows, 2);
  EXPECT_EQ(b.SheetHeight, 2 * 1800 + 240);
  // 840 twips reach below the window, which is 56 pixels of scrolling.
  EXPECT_EQ(b.ScrollMaximum, (3840 - 3000) / 15);
}

TEST_F(ThumbnailSheetTest, ReusedOnlyForTheSameColumnCount) {
  ShowThumbnails(window_, kThumbnailsEnter);
  // Serves as a marker: a reused sheet keeps the flag, a fresh build clears it.
  Thumbnails().Done[2] = true;
  ThumbnailSheetMouseDown(window_, 300, 300);
  EXPECT_FALSE(MainState().ThumbnailViewActive);
  // Same width: the drawn cells stay.
  ShowThumbnails(window_, kThumbnailsEnter);
  EXPECT_EQ(window_.builds.size(), 1u);
  EXPECT_TRUE(Thumbnails().Done[2]);
  ShowThumbnails(window_, kThumbnailsLeave);
  // A refilled list (column count 0) builds afresh.
  LayoutRun().ThumbnailColumns = 0;
  ShowThumbnails(window_, kThumbnailsEnter);
  EXPECT_EQ(window_.builds.size(), 2u);
  EXPECT_FALSE(Thumbnails().Done[2]);
  ShowThumbnails(window_, kThumbnailsLeave);
  // Another width: afresh.
  window_.width = 5000;
  // 4805 / 1545 gives three columns instead of five, so the old cell places no longer fit.
  ShowThumbnails(window_, kThumbnailsEnter);
  EXPECT_EQ(window_.builds.size(), 3u);
}

TEST_F(ThumbnailSheetTest, ResizeRebuildsEveryCell) {
  ShowThumbnails(window_, kThumbnailsEnter);
  Thumbnails().Done.assign(10, true);
  window_.width = 4000;
  ShowThumbnails(window_, kThumbnailsRebuild);
  EXPECT_EQ(window_.builds.size(), 2u);
  EXPECT_EQ(window_.builds.back().Columns, ThumbnailColumnCount(4000, Thumbnails().Geometry));
  EXPECT_EQ(Thumbnails().Done, std::vector<bool>(10, false));
  // Even at the same width a rebuild draws every cell again.
  Thumbnails().Done.assign(10, true);
  ShowThumbnails(window_, kThumbnailsRebuild);
  EXPECT_EQ(window_.builds.size(), 3u);
  EXPECT_EQ(Thumbnails().Done, std::vector<bool>(10, false));
}

TEST_F(ThumbnailSheetTest, ClickPicksAndLeaves) {
  window_.list_index = 1;
  ShowThumbnails(window_, kThumbnailsEnter);
  // Filled beforehand so that the clearing shows. The fake loads nothing, so the path stays empty
  // after the pick.
  MainState().CurrentPatternPath = "/patterns/a.pat";
  window_.calls.clear();
  ThumbnailSheetMouseDown(window_, 240 + 1545 * 2 + 10, 300);
  EXPECT_EQ(window_.list_index, 2);
  // The order matters: the sheet is already hidden when the selection changes and sets off the
  // list's click event.
  EXPECT_EQ(window_.calls, (std::vector<std::string>{"Hide", "FocusThumbnailsButton", "Select 2"}));
  EXPECT_EQ(MainState().CurrentPatternPath, "");
  EXPECT_FALSE(MainState().ThumbnailViewActive);
}

TEST_F(ThumbnailSheetTest, ClickOnTheSelectedFileStillLoadsIt) {
  window_.list_index = 3;
  ShowThumbnails(window_, kThumbnailsEnter);
  // Column 3 is the row already selected, so the selection reports no change and the click handler
  // has to be called directly.
  ThumbnailSheetMouseDown(window_, 240 + 1545 * 3, 300);
  EXPECT_EQ(window_.clicks, 1);
  EXPECT_EQ(window_.calls.back(), "FileListClick");
}

TEST_F(ThumbnailSheetTest, ClicksOutsideCellsAndWhileBusyAreIgnored) {
  ShowThumbnails(window_, kThumbnailsEnter);
  ThumbnailSheetMouseDown(window_, 100, 100);
  ThumbnailSheetMouseDown(window_, 300, 240 + 5 * 1800);
  // The next click would hit cell 0 and leave the view; only the flag holds it back.
  Thumbnails().Busy = true;
  ThumbnailSheetMouseDown(window_, 300, 300);
  EXPECT_TRUE(MainState().ThumbnailViewActive);
  EXPECT_EQ(window_.clicks, 0);
}

TEST_F(ThumbnailSheetTest, ClosingWithNothingSelectedRunsTheClickHandler) {
  window_.list_index = -1;
  ShowThumbnails(window_, kThumbnailsEnter);
  ShowThumbnails(window_, kThumbnailsLeave);
  EXPECT_EQ(window_.list_index, -1);
  EXPECT_EQ(window_.calls.back(), "FileListClick");
  EXPECT_EQ(window_.clicks, 1);
}

TEST_F(ThumbnailSheetTest, ScrollMovesTheSheetAndTheNextIndex) {
  window_.files = 100;
  ShowThumbnails(window_, kThumbnailsEnter);  // five columns
  // Row 0's square ends at 240 + 1500 = 1740, above the scrolled 1950, so drawing goes on at row
  // 1, index 5.
  ThumbnailScrollChanged(window_, 130);       // T = -1950: row 1 is the topmost in part
  EXPECT_EQ(window_.top, -1950);
  EXPECT_EQ(Thumbnails().Top, -1950);
  EXPECT_EQ(Thumbnails().NextIndex, 5);
  EXPECT_EQ(window_.calls.back(), "ProcessSheetEvents");
  ThumbnailScrollChanged(window_, 0);
  EXPECT_EQ(Thumbnails().NextIndex, 0);
}

TEST_F(ThumbnailSheetTest, SizeMenu) {
  ShowThumbnails(window_, kThumbnailsEnter);
  // Menu entries count from 0 and ThumbSiz from 1, so entry 2 is size 3. An unchanged size must
  // not throw the drawn cells away.
  ThumbnailSizeChosen(window_, 2);  // the size already ticked
  EXPECT_EQ(window_.builds.size(), 1u);
  ThumbnailSizeChosen(window_, 99);  // the leave entry
  ThumbnailSizeChosen(window_, -1);
  EXPECT_EQ(window_.builds.size(), 1u);
  EXPECT_EQ(Setting().ThumbSiz, 3);
  // Entry 4 stores size 5 and rebuilds at once, without leaving the view.
  ThumbnailSizeChosen(window_, 4);
  EXPECT_EQ(Setting().ThumbSiz, 5);
  ASSERT_EQ(window_.builds.size(), 2u);
  EXPECT_EQ(window_.builds.back().Geometry.ThumbSize, 3000);
  EXPECT_TRUE(MainState().ThumbnailViewActive);
}

TEST_F(ThumbnailSheetTest, FiveThousandFilesWithoutWrap) {
  window_.files = 5000;
  Setting().ThumbSiz = 5;
  window_.width = 240 - 45 + 3045;  // one column of the largest size
  ShowThumbnails(window_, kThumbnailsEnter);
  const ThumbnailSheetBuild& b = window_.builds[0];
  EXPECT_EQ(b.Columns, 1);
  EXPECT_EQ(b.Rows, 5000);
  EXPECT_EQ(b.SheetHeight, 5000LL * 3300 + 240);
  EXPECT_EQ(b.ScrollMaximum, (5000LL * 3300 + 240 - 6150) / 15);  // beyond 16 bits
  EXPECT_GT(b.ScrollMaximum, 32767);
  ThumbnailScrollChanged(window_, b.ScrollMaximum);
  // The window's top lies at 16494090. Row 4998's square runs from 16493640 to 16496640 and so is
  // the first one partly in view.
  EXPECT_EQ(Thumbnails().NextIndex, 4998);
  const ThumbnailGeometry& g = Thumbnails().Geometry;
  EXPECT_TRUE(IsThumbnailCellVisible(4999, 1, g, Thumbnails().Top, 6150));
  // The sum is 16496950, still below 2^24, up to which a float holds each whole number exactly.
  EXPECT_EQ(ThumbnailIndexAt(300, 240 + 4999.0f * 3300 + 10, 1, 5000, g), 4999);
}

TEST_F(ThumbnailSheetTest, AnEmptyListIsNotEntered) {
  window_.files = 0;
  // Without files there is nothing to lay out, so neither the flag nor a sheet may appear.
  ShowThumbnails(window_, kThumbnailsEnter);
  EXPECT_FALSE(MainState().ThumbnailViewActive);
  EXPECT_TRUE(window_.builds.empty());
}

}  // namespace
