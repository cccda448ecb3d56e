// The shape dialog's logic: the shapes it lists, the entry it selects, what
// choosing one stores, the preview it draws and where Quit goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "commands/export_panel_shapes.h"
#include "drawing/recording_surface.h"
#include "formats/embroidery/conversion/cross_shape_file.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "services/settings.h"

namespace {

namespace fs = std::filesystem;

// Setting() and MainState() are program-wide, so the fixture keeps a copy of each and puts it back
// after the test. Every test starts with its own empty Shapes and data folders.
class CrossShapeChoiceTest : public ::testing::Test {
 protected:
  // The copies come first: taken after the folder assignments, they would carry this test's
  // temporary paths into the next test.
  void SetUp() override {
    saved_settings_ = Setting();
    saved_main_ = MainState();
    shapes_ = temp_.Path() / "Shapes";
    data_ = temp_.Path() / "data";
    fs::create_directories(shapes_);
    fs::create_directories(data_);
    MainState().ShapesFolder = shapes_.string();
    MainState().DataFolder = data_.string();
  }
  void TearDown() override {
    Setting() = saved_settings_;
    MainState() = saved_main_;
  }
  // Binary mode keeps the CR LF pairs and the exact length. The stream is a temporary, closed at
  // the end of the statement, so the file is complete before the code under test reads it.
  void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

  TempFolder temp_;
  fs::path shapes_;
  fs::path data_;
  Settings saved_settings_;
  MainWindowState saved_main_;
};

constexpr const char* kStar = "TL=00;AA;A0;0A;00\r\nTR=A0\r\nBR=AA\r\nBL=0A\r\n";

TEST_F(CrossShapeChoiceTest, ListsOnlyTheShapeFilesOfTheShapesFolder) {
  Write(shapes_ / "Star.esh", kStar);
  Write(shapes_ / "arrow.ESH", kStar);
  Write(shapes_ / "notes.txt", "x");
  fs::create_directories(shapes_ / "folder.esh");
  Write(data_ / "Mine.esh", kStar);
  // Bytewise, "Star" would sort before "arrow", so this order holds only if case is ignored. The
  // extension also matches in either case and is cut from the name, while a directory called
  // folder.esh is left out.
  EXPECT_EQ(ListCrossShapeNames(shapes_.string()), (std::vector<std::string>{"arrow", "Star"}));
  EXPECT_TRUE(ListCrossShapeNames((temp_.Path() / "none").string()).empty());
  EXPECT_TRUE(ListCrossShapeNames("").empty());
}

TEST_F(CrossShapeChoiceTest, SelectsTheStoredShapeOfTheShapesFolderElseTheFirst) {
  const std::vector<std::string> names{"arrow", "Star"};
  EXPECT_EQ(InitialCrossShapeEntry(names, "1:Star"), 1);
  EXPECT_EQ(InitialCrossShapeEntry(names, "1:star"), 0);  // names are exact
  EXPECT_EQ(InitialCrossShapeEntry(names, "2:Star"), 0);  // the data folder is not listed
  EXPECT_EQ(InitialCrossShapeEntry(names, ""), 0);
  // With nothing to select the result is -1, which a caller has to rule out before using it as an
  // index.
  EXPECT_EQ(InitialCrossShapeEntry({}, "1:Star"), -1);
}

TEST_F(CrossShapeChoiceTest, AShapeOfTheDataFolderGivesWayToTheFirstEntry) {
  Write(shapes_ / "Star.esh", kStar);
  Write(shapes_ / "Wave.esh", "TL=00;A0;AA\r\n");
  Setting().EmbCurve = "2:Star";
  Setting().EmbStyle = 5;
  const std::vector<std::string> names = ListCrossShapeNames(shapes_.string());
  const int entry = InitialCrossShapeEntry(names, Setting().EmbCurve);
  const CrossShape shape = ChooseCrossShapeEntry(names[static_cast<std::size_t>(entry)]);
  EXPECT_EQ(Setting().EmbCurve, "1:Star");
  EXPECT_EQ(Setting().EmbStyle, 5);
  // Five points match the TL line of Star; the TL line of Wave lists three, so the count shows
  // which file was read.
  ASSERT_EQ(shape.PointCount, 5);
  EXPECT_EQ(shape.Point(kCornerTopLeft, 2), (ShapePoint{1, 1}));
}

TEST_F(CrossShapeChoiceTest, ABrokenShapeShowsShapeZeroAndResetsTheStyle) {
  // The limit is passed by four bytes: "TL=" adds three and the newline one to
  // kMaxCrossShapeFileBytes zeros.
  Write(shapes_ / "Huge.esh", "TL=" + std::string(static_cast<std::size_t>(kMaxCrossShapeFileBytes), '0') + "\n");
  Setting().EmbStyle = 5;
  const CrossShape shape = ChooseCrossShapeEntry("Huge");
  // The choice is stored although the file is refused; only the style and the drawn shape fall
  // back.
  EXPECT_EQ(Setting().EmbCurve, "1:Huge");
  EXPECT_EQ(Setting().EmbStyle, 0);
  const CrossShape classic = BuiltInCrossShape(0, 1);
  EXPECT_EQ(shape.PointCount, classic.PointCount);
  EXPECT_EQ(shape.Paths, classic.Paths);
}

TEST_F(CrossShapeChoiceTest, AnEmptyFolderKeepsTheStoredShape) {
  Setting().EmbCurve = "1:Star";
  const std::vector<std::string> names = ListCrossShapeNames(shapes_.string());
  EXPECT_EQ(InitialCrossShapeEntry(names, Setting().EmbCurve), -1);
  EXPECT_EQ(Setting().EmbCurve, "1:Star");
}

TEST_F(CrossShapeChoiceTest, ThePreviewDrawsNineCellsTheCentreInTheTextColour) {
  // The side of 3200 is two margins of 100 and three cells of 1000.
  RecordingSurface surface(3200, 3200, 15);
  const CrossShape shape = BuiltInCrossShape(0, 1);  // 7 points a path
  DrawCrossShapePreview(surface, shape, 0x111111, 0x999999);
  ASSERT_EQ(surface.Ops().size(), 9u * 6u);  // 6 lines join 7 points
  int centre = 0;
  for (const RecordedOp& op : surface.Ops()) {
    EXPECT_EQ(op.State.DrawWidth, 3);
    if (op.Colour == 0x111111) ++centre;
  }
  EXPECT_EQ(centre, 6);
  // One cell is 1000 twips of the 3200 and the margin 100: the first cell's
  // path starts at its top-left corner and the centre cell's at (1100, 1100).
  EXPECT_FLOAT_EQ(surface.Ops()[0].X1, 100);
  EXPECT_FLOAT_EQ(surface.Ops()[0].Y1, 100);
  // Each cell takes six operations, so index 24 is the first line of the fifth cell, the centre
  // one when nine cells are drawn in order.
  const RecordedOp& centre_start = surface.Ops()[4 * 6];
  EXPECT_FLOAT_EQ(centre_start.X1, 1100);
  EXPECT_FLOAT_EQ(centre_start.Y1, 1100);
  EXPECT_EQ(centre_start.Colour, 0x111111);
  // The classic cross passes the cell's far corner.
  EXPECT_FLOAT_EQ(surface.Ops()[2].X2, 1100);
  EXPECT_FLOAT_EQ(surface.Ops()[2].Y2, 100);
}

TEST_F(CrossShapeChoiceTest, QuitIsCentredAboveTheFoot) {
  const QuitPlace place = CrossShapeQuitPlace(4500, 4200, 300);
  // Equal margins of 1200 in a width of 4500 leave 2100 for the button.
  EXPECT_FLOAT_EQ(place.Left, 1200);
  EXPECT_FLOAT_EQ(place.Top, 3390);
}

}  // namespace
