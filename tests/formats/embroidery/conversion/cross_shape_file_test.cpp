/*
 * Checks how cross shapes are read from text, found through a user setting and replaced by shape 0
 * when that fails. The first tests parse strings directly. The load tests build a program folder
 * and a data folder inside a temporary one, so settings that point elsewhere have real files to
 * miss. The last tests read the shapes and seeds in the source tree and compare them with the
 * rules and built-in shapes the conversion relies on.
 */
#include "formats/embroidery/conversion/cross_shape_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "conversion_test_support.h"
#include "kit/test_files.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::string>;

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  // Binary mode keeps line ends as given, and the stream closes at the end of the statement,
  // before a test reads the file.
  std::ofstream(path, std::ios::binary) << bytes;
}

// In a point the first digit is x and the second y: 0 is the near edge, 5 the middle and A the far
// edge, so 0A is the bottom-left corner.
std::string ClassicFile(const std::string& newline) {
  return "TL=00;55;0A-A0;55;AA-00" + newline + "TR=A0-0A;55;AA-00;55;A0" + newline + "BR=AA;55;0A-A0;55;00-AA" +
         newline + "BL=0A-A0;55;AA-00;55;0A" + newline;
}

void ExpectSameShape(const CrossShape& a, const CrossShape& b) {
  // Leaves this helper when the lengths differ, as comparing the paths point by point would then
  // say little.
  ASSERT_EQ(a.PointCount, b.PointCount);
  for (int corner = 0; corner < 4; ++corner) EXPECT_EQ(PathRows(a, corner), PathRows(b, corner)) << corner;
}

TEST(CrossShapeFileTest, TheClassicCrossAsAFileIsShapeZero) {
  for (const std::string newline : {"\n", "\r\n"}) {
    const auto shape = ParseCrossShapeFile(ClassicFile(newline), 2);
    ASSERT_TRUE(shape);
    ExpectSameShape(*shape, BuiltInCrossShape(0, 2));
  }
}

TEST(CrossShapeFileTest, LinesAreTrimmedLaterLinesWinOthersAreIgnored) {
  const auto corners = ReadCrossShapeCorners(
      "; a comment\n  TL=00;AA  \nTL=00;55;00\ntl=AA\nBR=\nnonsense\nBL=0A;55");
  ASSERT_TRUE(corners);
  EXPECT_EQ(corners->TopLeft, "00;55;00");
  EXPECT_EQ(corners->TopRight, "");
  EXPECT_EQ(corners->BottomRight, "");
  EXPECT_EQ(corners->BottomLeft, "0A;55");
}

TEST(CrossShapeFileTest, ATopLeftOnlyFilePadsTheOtherPaths) {
  const auto shape = ParseCrossShapeFile("TL=00;55;AA;55;00\n", 1);
  ASSERT_TRUE(shape);
  EXPECT_EQ(shape->PointCount, 5);
  // The missing paths are filled with 0,0 up to the length of the top-left one, so all four share
  // one PointCount.
  for (const int corner : {kCornerTopRight, kCornerBottomRight, kCornerBottomLeft})
    EXPECT_EQ(PathRows(*shape, corner), (Rows(5, "0.0,0.0"))) << corner;
}

TEST(CrossShapeFileTest, LinesAreReadIn256ByteParts) {
  // A longer line is read as several: the part after byte 256 is a line of
  // its own, which names no corner.
  const std::string line = "TL=00;AA" + std::string(300, ' ') + "TR=A0\n";
  const auto corners = ReadCrossShapeCorners(line);
  ASSERT_TRUE(corners);
  EXPECT_EQ(corners->TopLeft, "00;AA");
  EXPECT_EQ(corners->TopRight, "A0");
}

TEST(CrossShapeFileTest, LargeFilesAndDoublingLinesAreRefused) {
  std::string large = ClassicFile("\n");
  // A file of exactly the limit is still accepted; one byte more is refused.
  large.resize(kMaxCrossShapeFileBytes, ' ');
  EXPECT_TRUE(ParseCrossShapeFile(large, 1));
  large += ' ';
  EXPECT_FALSE(ReadCrossShapeCorners(large));
  EXPECT_FALSE(ParseCrossShapeFile(large, 1));

  std::string doubling = "TL=00;A0";
  while (doubling.size() < 250) doubling += ";<";
  // The line is 250 bytes long and so fits in one part. The refusal comes from its entries, not
  // from the size of the file or the split.
  EXPECT_FALSE(ParseCrossShapeFile(doubling + "\n", 1));
}

class CrossShapeLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Shapes lies two levels down so that both "../x" and "../../x" stay inside the temporary
    // folder.
    shapes_ = folder_.Path() / "program" / "Shapes";
    data_ = folder_.Path() / "data";
    fs::create_directories(shapes_);
    fs::create_directories(data_);
  }
  LoadedCrossShape Load(int style, const std::string& user_shape, bool repeat = false, int repeats = 1) {
    // The order differs from the parameters above: the repeat count comes before the flag that
    // applies it to user shapes.
    return LoadCrossShape({style, repeats, repeat, user_shape, shapes_.string(), data_.string()});
  }

  TempFolder folder_;
  fs::path shapes_;
  fs::path data_;
};

TEST_F(CrossShapeLoadTest, BuiltInStylesUseTheRepeatCount) {
  for (int style = 0; style < kBuiltInCrossShapeCount; ++style) {
    // The user shape names no file here, which must not matter for a built-in style, nor must the
    // repeat flag being off.
    const LoadedCrossShape loaded = Load(style, "1:Whatever", false, 3);
    EXPECT_FALSE(loaded.FellBack);
    ExpectSameShape(loaded.Shape, BuiltInCrossShape(style, 3));
  }
}

TEST_F(CrossShapeLoadTest, UserShapesFromEitherFolderRepeatOnlyWhenAsked) {
  WriteFile(shapes_ / "Tick.esh", "TL=00;0A-A0\n");
  WriteFile(data_ / "Mine.ESH", "TL=00;AA-00\n");

  LoadedCrossShape loaded = Load(kUserCrossStyle, "1:Tick", false, 3);
  EXPECT_FALSE(loaded.FellBack);
  // Three repetitions are asked for but the flag is off, so the path keeps its three points.
  EXPECT_EQ(PathRows(loaded.Shape, kCornerTopLeft), (Rows{"0.0,0.0", "0.0,1.0", "1.0,0.0"}));
  loaded = Load(kUserCrossStyle, "1:Tick", true, 2);
  // With the flag on, two repetitions make 1 + 2 * 2 = 5 points, as the entry point is not
  // repeated.
  EXPECT_EQ(loaded.Shape.PointCount, 5);
  // Found without regard to case, as the names the settings keep may differ.
  loaded = Load(kUserCrossStyle, "2:mine");
  EXPECT_FALSE(loaded.FellBack);
  EXPECT_EQ(PathRows(loaded.Shape, kCornerTopLeft), (Rows{"0.0,0.0", "1.0,1.0", "0.0,0.0"}));
}

// A setting that is malformed, names a missing file or reaches outside its
// folder gives shape 0, which the caller makes the style.
TEST_F(CrossShapeLoadTest, BadSettingsFallBackToShapeZero) {
  // These files stand where the settings with "../" would lead, so the fallback cannot come from a
  // missing file.
  WriteFile(folder_.Path() / "program" / "x.esh", "TL=00;AA\n");
  WriteFile(folder_.Path() / "x.esh", "TL=00;AA\n");
  WriteFile(shapes_ / "Star.esh", "TL=00;AA\n");
  WriteFile(shapes_ / "Huge.esh", std::string(kMaxCrossShapeFileBytes + 1, ' '));
  // A folder with a fitting name must not be taken for a shape file.
  fs::create_directories(shapes_ / "Folder.esh");
  // The explicit length 8 keeps the zero byte and the x after it; without it the string would end
  // at "1:Star" and be valid.
  const std::vector<std::string> settings = {
      "",        "Star",      "3:Star",    "0:Star",   "1Star",       "1:",           "1:../x",
      "1:../../x", "2:../program/x", "1:Sub/x", "1:..\\x", "1:Star\n", std::string("1:Star\0x", 8), "1:Missing",
      "1:Huge",  "1:Folder",  "1:/etc/passwd"};
  const CrossShape classic = BuiltInCrossShape(0, 4);
  for (const std::string& setting : settings) {
    const LoadedCrossShape loaded = Load(kUserCrossStyle, setting, true, 4);
    EXPECT_TRUE(loaded.FellBack) << setting;
    // Shape 0 is still built with the requested four repetitions.
    ExpectSameShape(loaded.Shape, classic);
  }
  // The same file loads with a well-formed setting, so the failures above are due to the settings.
  EXPECT_FALSE(Load(kUserCrossStyle, "1:Star").FellBack);
  // Styles outside 0 to 5 fall back even when the user shape could be loaded.
  EXPECT_TRUE(Load(6, "1:Star").FellBack);
  EXPECT_TRUE(Load(-1, "1:Star").FellBack);
}

TEST_F(CrossShapeLoadTest, PathOfASettingStaysInItsFolder) {
  WriteFile(shapes_ / "Star.esh", "TL=00\n");
  EXPECT_EQ(CrossShapeFilePath("1:Star", shapes_.string(), data_.string()), (shapes_ / "Star.esh").string());
  // The path would lead back to the existing Star file, but a name with a folder part is refused
  // wherever it ends.
  EXPECT_EQ(CrossShapeFilePath("1:../Shapes/Star", shapes_.string(), data_.string()), "");
  EXPECT_EQ(CrossShapeFilePath("1:Star", "", data_.string()), "");
}

// The shapes shipped beside the program and the fuzz seeds of the built-in
// shapes load, start at their entry corner and reach every corner.
TEST(ShippedCrossShapesTest, ShapesFolderFilesAreWellFormed) {
  const fs::path folder = SourceFolder() / "resources" / "Shapes";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".esh") continue;
    ++files;
    const std::string bytes = ReadWholeFile(entry.path());
    for (int repeats = 1; repeats <= 5; ++repeats) {
      const auto shape = ParseCrossShapeFile(bytes, repeats);
      ASSERT_TRUE(shape) << entry.path();
      // Clockwise from the top left, in the order of the corner numbers, so corners[corner] is
      // where that path must start.
      const ShapePoint corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int corner = 0; corner < 4; ++corner) {
        EXPECT_EQ(shape->Point(corner, 1), corners[corner]) << entry.path() << " " << corner;
        int reached = 0;
        // Counts each corner at most once. The search starts at point 2, so the path must also
        // come back to its entry corner; the walk over a chart needs that to enter neighbours and
        // go on afterwards.
        for (const ShapePoint& target : corners)
          for (int k = 2; k <= shape->PointCount; ++k)
            if (shape->Point(corner, k) == target) {
              ++reached;
              break;
            }
        EXPECT_EQ(reached, 4) << entry.path() << " " << corner;
      }
    }
  }
  // An empty folder would pass the loop without checking anything.
  EXPECT_GE(files, 3);
}

TEST(ShippedCrossShapesTest, SeedFilesHoldTheBuiltInShapes) {
  const fs::path folder = SourceFolder() / "fuzz" / "seeds" / "cross_shapes";
  for (int style = 0; style < kBuiltInCrossShapeCount; ++style) {
    const fs::path path = folder / ("builtin_" + std::to_string(style) + ".esh");
    ASSERT_TRUE(fs::exists(path)) << path;
    for (int repeats = 1; repeats <= 5; ++repeats) {
      const auto shape = ParseCrossShapeFile(ReadWholeFile(path), repeats);
      ASSERT_TRUE(shape) << path;
      // Compared at each repeat count, since a file could match a built-in shape once and still
      // repeat differently.
      ExpectSameShape(*shape, BuiltInCrossShape(style, repeats));
    }
  }
}

}  // namespace
