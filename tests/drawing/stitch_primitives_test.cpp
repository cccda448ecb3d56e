/*
 * Checks the basic drawing operations that stitches and fabric are built from: boxes with relief
 * edges, crosses, stepped triangles, knots, tiled fabric pictures and text placement. Expected
 * strokes are written out by hand or derived from the case, then compared with what a recording
 * surface received. Palette entry 3 carries the colours under test, while the settings and shared
 * primitive state are reset by the base fixture. Knot drawing depends on an outline built
 * beforehand, so those tests build it first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "drawing/drawing_primitives.h"
#include "drawing/window_texture.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "render_test_support.h"
#include "services/settings.h"

namespace {

constexpr Color kFill = 0x102030;
constexpr Color kPrimitiveLight = 0xAAAAAA;
constexpr Color kDark = 0x222222;
constexpr SurfaceOp kPrimitiveLineOp = SurfaceOp::kLine;
constexpr SurfaceOp kFilled = SurfaceOp::kFilledBox;

class StitchPrimitivesTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    PaletteEntry& e = pattern_.Palette[3];
    e.FillColor = kFill;
    e.LightEdgeColor = kPrimitiveLight;
    e.DarkEdgeColor = kDark;
  }
  PatternModel pattern_;
  RecordingSurface surface_;
};

struct BoxCase {
  float w;
  std::int16_t emboss;
  std::int16_t mode;
  bool edges;
};

// The limit is on the absolute width: 29 and -29 stay plain, 30 and -30 get edges. Relief also
// needs a nonzero emboss setting and a render mode other than 2.
TEST_F(StitchPrimitivesTest, StitchBoxFillsAndAddsReliefEdgesOnlyWhenWideEnough) {
  const BoxCase cases[] = {
      {29, 1, 0, false}, {30, 1, 0, true},  {-29, 1, 0, false}, {-30, 1, 0, true},
      {120, 0, 0, false}, {120, 1, 2, false}, {120, 2, 1, true},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "w " << c.w << " emboss " << c.emboss << " mode " << c.mode);
    Setting().EmbossEffect[0] = c.emboss;
    Setting().RenderMode[0] = c.mode;
    RecordingSurface s;
    DrawStitchBox(s, pattern_, 100, 200, c.w, 60, 3);
    std::vector<Stroke> want = {{kFilled, 100, 200, 100 + c.w, 260, kFill}};
    if (c.edges) {
      // Edges are inset by 15 twips. A width of 120 gives r = 205 and l = 115. At a width of
      // exactly 30 both are 115, so the horizontal edges have no length but are still recorded.
      const float r = 100 + c.w - 15, l = 115;
      want.push_back({kPrimitiveLineOp, r, 215, l, 215, kPrimitiveLight});
      want.push_back({kPrimitiveLineOp, l, 215, l, 245, kPrimitiveLight});
      want.push_back({kPrimitiveLineOp, l, 245, r, 245, kDark});
      want.push_back({kPrimitiveLineOp, r, 245, r, 215, kDark});
    }
    EXPECT_EQ(Strokes(s), want);
  }
}

// Output target 1 makes the drawing read entry 1 of the settings instead of entry 0. Five
// operations are the fill and its four relief edges.
TEST_F(StitchPrimitivesTest, StitchBoxReadsThePrintEntryWhilePrinting) {
  Setting().EmbossEffect[1] = 1;
  MainState().OutputTarget = 1;
  DrawStitchBox(surface_, pattern_, 0, 0, 120, 120, 3);
  EXPECT_EQ(surface_.Ops().size(), 5u);
}

TEST_F(StitchPrimitivesTest, StitchCrossDrawsBothDiagonalsTwoPixelsWideAndRestoresThePen) {
  // The starting width differs from the 2 used for the cross, so a pen that was not restored would
  // be noticed.
  surface_.SetDrawWidth(3);
  DrawStitchCross(surface_, 10, 20, 60, -60, 0x0000FF);
  const std::vector<Stroke> want = {{kPrimitiveLineOp, 10, 20, 70, -40, 0x0000FF}, {kPrimitiveLineOp, 70, 20, 10, -40, 0x0000FF}};
  EXPECT_EQ(Strokes(surface_), want);
  for (const RecordedOp& op : surface_.Ops()) EXPECT_EQ(op.State.DrawWidth, 2);
  EXPECT_EQ(surface_.State().DrawWidth, 3);
}

struct TriangleCase {
  float w, h;
  std::int16_t flags;
  std::int16_t index;
  std::int16_t emboss;
  std::vector<Stroke> want;
};

// Every staircase box starts at the corner and ends on the slanted side, so its two sides add up
// to twice the size: with 60, 30 + 90 and 45 + 75 both give 120. Edges run from 15 to 105 on that
// length. The vertical leg turns dark when the width is negative, the horizontal leg when the
// height is negative.
TEST_F(StitchPrimitivesTest, SteppedTriangleBuildsItsStaircaseAndLegEdges) {
  surface_.SetForeColor(0x0F0F0F);
  const TriangleCase cases[] = {
      {60, 60, 1, 3, 0, {{kFilled, 0, 0, 60, 60, kFill}}},
      {60, 60, 2, 3, 0, {{kFilled, 0, 0, 30, 90, kFill}, {kFilled, 0, 0, 90, 30, kFill}}},
      {60, 60, 4, 3, 0,
       {{kFilled, 0, 0, 15, 105, kFill}, {kFilled, 0, 0, 105, 15, kFill},
        {kFilled, 0, 0, 30, 90, kFill}, {kFilled, 0, 0, 90, 30, kFill},
        {kFilled, 0, 0, 45, 75, kFill}, {kFilled, 0, 0, 75, 45, kFill}}},
      // Palette index 0 draws in the foreground colour and never has edges.
      {60, 60, 1, 0, 1, {{kFilled, 0, 0, 60, 60, 0x0F0F0F}}},
      // Legs from the corner moved one pixel inward; a leg pointing left or
      // up takes the dark edge.
      {-60, 60, 1, 3, 1,
       {{kFilled, 0, 0, -60, 60, kFill}, {kPrimitiveLineOp, -15, 15, -105, 15, kPrimitiveLight}, {kPrimitiveLineOp, -15, 15, -15, 105, kDark}}},
      {60, -60, 1, 3, 1,
       {{kFilled, 0, 0, 60, -60, kFill}, {kPrimitiveLineOp, 15, -15, 105, -15, kDark}, {kPrimitiveLineOp, 15, -15, 15, -105, kPrimitiveLight}}},
  };
  for (const TriangleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "w " << c.w << " h " << c.h << " flags " << c.flags);
    Setting().EmbossEffect[0] = c.emboss;
    // The surface is shared by the cases so that its foreground colour, set above, stays in force
    // for palette index 0.
    surface_.Ops().clear();
    DrawSteppedTriangle(surface_, pattern_, 0, 0, c.w, c.h, c.index, c.flags);
    EXPECT_EQ(Strokes(surface_), c.want);
  }
}

// Flag 1 gives the single box. A higher flag of value f gives f - 1 pairs: 2 gives 1, 4 gives 3,
// and 32 gives 31. All six together make 1 + 2 * 57 = 115 boxes.
TEST_F(StitchPrimitivesTest, SteppedTriangleDetailFlagsAddOneStaircaseEach) {
  // 1 box, then 1, 3, 7, 15 and 31 pairs.
  DrawSteppedTriangle(surface_, pattern_, 0, 0, 480, 480, 3, 63);
  EXPECT_EQ(surface_.Ops().size(), 1u + 2u * (1 + 3 + 7 + 15 + 31));
}

// A size of 10 gives half axes of 14 and 7, tilted by 15 degrees, whose sine and cosine are
// 0.258819 and 0.965926. Points lie 2 degrees apart, so index 45 is at 90 degrees and index 180
// repeats index 0 to close the oval. The inner ring is 0.8 times the outer one.
TEST_F(StitchPrimitivesTest, KnotOutlineIsATiltedClosedOvalAndItsInnerRing) {
  BuildKnotOutline(10);
  const auto& k = Primitives().KnotOutline;
  ASSERT_EQ(k.size(), 181u);
  EXPECT_NEAR(k[0].OuterX, 0.258819 * 14, 1e-4);
  EXPECT_NEAR(k[0].OuterY, 0.965926 * 14, 1e-4);
  EXPECT_NEAR(k[0].InnerX, 0.8 * 0.258819 * 14, 1e-4);
  EXPECT_NEAR(k[45].OuterX, -0.965926 * 7, 1e-3);  // 90 degrees: the short axis
  EXPECT_NEAR(k[45].OuterY, 0.258819 * 7, 1e-3);
  EXPECT_NEAR(k[180].OuterX, k[0].OuterX, 1e-3);
  EXPECT_NEAR(k[180].OuterY, k[0].OuterY, 1e-3);
}

TEST_F(StitchPrimitivesTest, KnotIsAnOutlineOrSpokesByRenderModeAndMirrors) {
  BuildKnotOutline(10);
  const auto& k = Primitives().KnotOutline;
  struct Case {
    std::int16_t mode, mirror, ring;
    bool spokes;
  } cases[] = {{0, 1, 1, false}, {3, -1, 2, false}, {1, 1, 1, true}, {2, -1, 2, true}};
  // Modes 0 and 3 join neighbouring points, giving 180 lines from 181 points. Modes 1 and 2 draw
  // one line from the centre to each point, giving 181. Mirroring changes the sign of x only.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " mirror " << c.mirror << " ring " << c.ring);
    Setting().RenderMode[0] = c.mode;
    RecordingSurface s;
    DrawKnot(s, 500, 400, c.mirror, 0x00FF00, c.ring);
    const auto px = [&](int i) { return 500 + c.mirror * (c.ring == 2 ? k[i].InnerX : k[i].OuterX); };
    const auto py = [&](int i) { return 400 + (c.ring == 2 ? k[i].InnerY : k[i].OuterY); };
    const auto strokes = Strokes(s);
    ASSERT_EQ(strokes.size(), c.spokes ? 181u : 180u);
    if (c.spokes) {
      EXPECT_EQ(strokes[7], (Stroke{kPrimitiveLineOp, 500, 400, px(7), py(7), 0x00FF00}));
    } else {
      EXPECT_EQ(strokes[0], (Stroke{kPrimitiveLineOp, px(0), py(0), px(1), py(1), 0x00FF00}));
      EXPECT_EQ(strokes[179], (Stroke{kPrimitiveLineOp, px(179), py(179), px(180), py(180), 0x00FF00}));
    }
  }
}

struct TileCase {
  float surface_w, surface_h, picture_w, picture_h;
  int across, down;  // paints per row and column
};

// The counts are the whole number of pictures that fit, plus two: 1000 / 300 gives 3 and so 5
// across, 500 / 200 gives 2 and so 4 down. An exact fit such as 900 / 300 also gives 5, and a
// surface smaller than the picture still gets 2 by 2.
TEST_F(StitchPrimitivesTest, FabricPictureIsTiledOverTheWholeSurface) {
  const TileCase cases[] = {{1000, 500, 300, 200, 5, 4}, {900, 400, 300, 200, 5, 4}, {100, 100, 300, 200, 2, 2}};
  for (const TileCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.surface_w << "x" << c.surface_h);
    RecordingSurface s(c.surface_w, c.surface_h);
    s.AddPicture("/fabric.bmp", c.picture_w, c.picture_h);
    TileFabricPicture(s, "/fabric.bmp", kRopSourceCopy);
    ASSERT_EQ(s.Ops().size(), static_cast<std::size_t>(c.across * c.down));
    const RecordedOp& last = s.Ops().back();
    EXPECT_EQ(last.X1, (c.across - 1) * c.picture_w);
    EXPECT_EQ(last.Y1, (c.down - 1) * c.picture_h);
    EXPECT_EQ(s.Ops()[1].Y1, c.picture_h);  // columns first, top to bottom
    // For a painted picture the record keeps the raster operation in its colour field and the file
    // path in its text field.
    EXPECT_EQ(last.Colour, kRopSourceCopy);
    EXPECT_EQ(last.Text, "/fabric.bmp");
  }
}

TEST_F(StitchPrimitivesTest, MissingFabricPictureLeavesTheSurfaceUntouched) {
  TileFabricPicture(surface_, "/no/such/fabric.bmp", kRopSourceCopy);
  EXPECT_TRUE(surface_.Ops().empty());
}

TEST_F(StitchPrimitivesTest, FabricFilePastTheTextureBoundIsNeverLoaded) {
  TempFolder folder;
  const std::string fabric = (folder.Path() / "huge.bmp").string();
  // The sizes are 2^31, one more than a signed 32-bit number can hold, and one byte past the
  // bound.
  for (const std::uintmax_t bytes : {std::uintmax_t{1} << 31, static_cast<std::uintmax_t>(kMaxTextureFileBytes) + 1}) {
    SCOPED_TRACE(bytes);
    { std::ofstream(fabric, std::ios::binary); }
    std::filesystem::resize_file(fabric, bytes);  // sparse: no bytes written
    RecordingSurface s(1000, 500);
    // The picture is registered with the surface, so the empty result must come from the file's
    // size and not from an unknown picture.
    s.AddPicture(fabric, 300, 200);
    TileFabricPicture(s, fabric, kRopSourceCopy);
    EXPECT_TRUE(s.Ops().empty());
  }
  // A file exactly at the bound is still accepted, which fixes the limit as inclusive.
  std::filesystem::resize_file(fabric, static_cast<std::uintmax_t>(kMaxTextureFileBytes));
  RecordingSurface at_bound(1000, 500);
  at_bound.AddPicture(fabric, 300, 200);
  TileFabricPicture(at_bound, fabric, kRopSourceCopy);
  EXPECT_FALSE(at_bound.Ops().empty());
}

// Printing moves the current point to the right end of the text and keeps its top, so x changes
// and y stays 450.
TEST_F(StitchPrimitivesTest, TextIsPlacedWithItsTopLeftAtTheCurrentPoint) {
  surface_.SetFontSize(10);
  surface_.SetCurrentPoint(300, 450);
  surface_.PrintText("abc");
  ASSERT_EQ(surface_.Ops().size(), 1u);
  const RecordedOp& op = surface_.Ops()[0];
  EXPECT_EQ(op.X1, 300);
  EXPECT_EQ(op.Y1, 450);
  EXPECT_EQ(op.X2, 300 + surface_.TextWidth("abc"));
  EXPECT_EQ(op.Y2, 450 + surface_.TextHeight("abc"));
  EXPECT_EQ(surface_.State().CurrentX, op.X2);  // the next text follows on the same line
  EXPECT_EQ(surface_.State().CurrentY, 450);
}

}  // namespace
