/*
 * Checks the colour key: which palette entries it lists, where each row's swatch, marks, texts and
 * strand counts go, and what it reports about its end. A test builds a pattern, has the legend
 * list made from it, and then draws rows of that list on a recording surface whose operations are
 * examined. The list has to be built before drawing, since the rows are looked up in it and not in
 * the palette directly. List, page offset, print state and settings are shared, so the fixture
 * resets its part of them around each test.
 */
#include "drawing/colour_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/model_builder.h"
#include "model/export_state.h"
#include "model/print_state.h"
#include "render_test_support.h"
#include "services/language_texts.h"
#include "services/settings.h"

namespace {

// An origin away from zero, with different x and y, makes a forgotten or swapped offset show up in
// the expected positions.
constexpr float kX = 150;
constexpr float kY = 300;

class ColourKeyTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    Reset();
    // Each text follows its hexadecimal number. Short patterns keep the expected strings simple: a
    // length reads "L metres|yards" and a strand count "2 st".
    Languages().LanguageTexts =
        ParseLanguageFile("2002\nDefault\n2003\nStrands\n20FC\nL %1|%2\n20FD\n%1 st\n");
  }
  // Cleans up in the reverse order of SetUp, with the base fixture last, so that no list or text
  // reaches the next test.
  void TearDown() override {
    Reset();
    Languages().LanguageTexts = {};
    DrawingTest::TearDown();
  }
  static void Reset() {
    ColorKey() = ColorKeyState{};
    ExportRun() = ExportRunState{};
    PrintPage() = PrintPageState{};
  }

  // Widens the 16-bit entries to int, so that the list can be compared with a plain vector<int>.
  static std::vector<int> Legend() {
    std::vector<int> out;
    for (std::int16_t e : ColorKey().LegendList) out.push_back(e);
    return out;
  }
  // The recorded texts with their top-left corners.
  static std::vector<RecordedOp> Texts(const RecordingSurface& s) {
    std::vector<RecordedOp> out;
    for (const RecordedOp& op : s.Ops())
      if (op.Op == SurfaceOp::kText) out.push_back(op);
    return out;
  }
  // Gives the first operation whose text matches exactly, or null if there is none. Text drawn
  // more than once is found only at its first place. Leave the surface undrawn while the pointer
  // is in use.
  static const RecordedOp* FindText(const RecordingSurface& s, const std::string& text) {
    for (const RecordedOp& op : s.Ops())
      if (op.Op == SurfaceOp::kText && op.Text == text) return &op;
    return nullptr;
  }
  // Keeps the order of drawing, which the tests rely on when they pick an operation by its index.
  static std::vector<RecordedOp> OfKind(const RecordingSurface& s, SurfaceOp kind) {
    std::vector<RecordedOp> out;
    for (const RecordedOp& op : s.Ops())
      if (op.Op == kind) out.push_back(op);
    return out;
  }
};

// Colour 1 stitched in cells, 2 unused, 3 only back stitches, 4 knots and beads.
PatternModel UsageChart() {
  // Colour 4 also fills a cell, but has no back stitches, so its row shows a knot and a bead mark
  // and no bar.
  ModelBuilder b;
  b.Chart(10, 10)
      .AddColor(1, "DMC", "310", 0x000000, "Black")
      .AddColor(2, "DMC", "666", 0x0000FF)
      .AddColor(3, "DMC", "700", 0x00FF00)
      .AddColor(4, "DMC", "800", 0xFF0000)
      .Full(1, 1, 1)
      .Back(0, 0, 2, 2, 3)
      .Knot(1, 1, 4)
      .Bead(2, 2, 4)
      .Full(2, 2, 4);
  return b.Build();
}

TEST_F(ColourKeyTest, LegendListsEveryColourOrOnlyTheUsedOnes) {
  const PatternModel chart = UsageChart();
  BuildLegendList(chart);
  EXPECT_EQ(Legend(), (std::vector<int>{1, 2, 3, 4}));
  // From here on only used colours are listed, and the later parts of this test keep the setting.
  Setting().UsdFloss = true;
  BuildLegendList(chart);
  EXPECT_EQ(Legend(), (std::vector<int>{1, 3, 4}));

  PatternModel unused = chart;
  // The cells and stitches stay in the pattern; clearing the flags alone empties the list. So the
  // legend goes by the flags, not by a fresh search of the chart.
  for (PaletteEntry& e : unused.Palette) e.UsageFlags = 0;
  BuildLegendList(unused);
  EXPECT_EQ(ColorKey().LegendCount(), 0);
  RecordingSurface surface;
  // Four rows are asked of an empty list, and not even a frame or heading may be drawn.
  DrawColorKey(surface, unused, 4, kX, kY, 0, 1);
  EXPECT_TRUE(surface.Ops().empty());

  PatternModel empty;
  BuildLegendList(empty);
  EXPECT_EQ(ColorKey().LegendCount(), 0);
}

// Guards against mixing up a row's number, its place in the list and its palette index. The list
// is 1, 3, 4, so with the page offset of 1 the two rows must show colours 3 and 4.
TEST_F(ColourKeyTest, RowsShowTheirOwnColourWithUsedColoursOnly) {
  PatternModel chart = UsageChart();
  chart.Palette[3].StrandsByKind = {7, 7, 7, 7, 7, 7, 7};
  chart.Palette[4].StrandsByKind = {9, 9, 9, 9, 9, 9, 9};
  Setting().UsdFloss = true;
  BuildLegendList(chart);
  ExportRun().PalettePageFirst = 1;  // the page starts at the second listed colour
  RecordingSurface surface;
  DrawColorKey(surface, chart, 2, kX, kY, 0, 1);
  const auto texts = Texts(surface);
  // Rows are 1020 twips high. A plain row's first text lies 465 twips below kY, which divides to
  // row 0, and the next row's lies at 1485, which gives row 1. A text that was not drawn gives -1.
  const auto row_of = [&](const std::string& text) {
    const RecordedOp* op = FindText(surface, text);
    return op == nullptr ? -1 : static_cast<int>((op->Y1 - kY) / 1020);
  };
  EXPECT_EQ(row_of("700"), 0);
  EXPECT_EQ(row_of("800"), 1);
  EXPECT_EQ(FindText(surface, "310"), nullptr);
  // Seven counts after each heading, each the row's own.
  std::vector<std::string> counts;
  for (const RecordedOp& op : texts)
    if (op.Text == "7" || op.Text == "9") counts.push_back(op.Text);
  // Seven sevens and then seven nines, in drawing order: a count taken from the wrong entry would
  // break the run.
  std::vector<std::string> expected(7, "7");
  expected.insert(expected.end(), 7, "9");
  EXPECT_EQ(counts, expected);
}

TEST_F(ColourKeyTest, RowGeometryOfPlainAndBlendRows) {
  ModelBuilder b;
  b.Chart(4, 4).AddColor(1, "DMC", "310", 0x000000, "Black").AddColor(2, "DMC", "666", 0x0000FF, "Red");
  b.Blend(2, "DMC", "B5200", 0xFFFFFF).Full(1, 1, 1).Back(0, 0, 2, 2, 2);
  PatternModel chart = b.Build();
  chart.Palette[1].FillColor = 0x111111;
  chart.Palette[2].FillColor = 0x222222;
  chart.Palette[2].BlendFillColor = 0x333333;
  chart.Palette[2].LineDescription = {"Stranded", "Blanc line"};
  chart.Palette[2].StrandCount = {2, 1};
  BuildLegendList(chart);

  RecordingSurface surface;
  // A foreground colour unlike any fill tells lines and texts drawn with it from the swatches.
  surface.SetForeColor(0x0000AA);
  DrawColorKey(surface, chart, 2, kX, kY, 0, 1);

  // The first row starts 300 twips below the origin although options of 0 draw no header, so r1 is
  // 600 and r2 is 1620.
  const float r1 = kY + 300;
  const float r2 = kY + 300 + 1020;
  const auto filled = OfKind(surface, SurfaceOp::kFilledBox);
  // Swatches, then the blend half in slot 2.
  EXPECT_EQ(Strokes(surface).front(), (Stroke{SurfaceOp::kFilledBox, kX, r1, kX + 310, r1 + 960, 0x111111}));
  const auto has = [&](const Stroke& wanted) {
    const auto all = Strokes(surface);
    return std::find(all.begin(), all.end(), wanted) != all.end();
  };
  EXPECT_TRUE(has({SurfaceOp::kFilledBox, kX, r2, kX + 310, r2 + 960, 0x222222}));
  EXPECT_TRUE(has({SurfaceOp::kFilledBox, kX + 30, r2 + 480, kX + 285, r2 + 930, 0x333333}));
  EXPECT_TRUE(has({SurfaceOp::kLine, kX, r2 + 480, kX + 315, r2 + 480, 0x0000AA}));

  // Outlines: solid for the colour cells use, dotted XOR for back stitches only.
  const auto boxes = OfKind(surface, SurfaceOp::kBox);
  // Looks for the box with exactly the swatch's left, top and right edges, because other boxes
  // such as the back-stitch bar are recorded too. The copy keeps the pen state of the moment of
  // drawing.
  const auto outline = [&](float top) {
    for (const RecordedOp& op : boxes)
      if (op.X1 == kX && op.Y1 == top && op.X2 == kX + 310) return op;
    ADD_FAILURE() << "no outline at " << top;
    return RecordedOp{};
  };
  EXPECT_EQ(outline(r1).State.DrawStyle, kLineSolid);
  EXPECT_EQ(outline(r1).State.DrawMode, kDrawCopyPen);
  EXPECT_EQ(outline(r2).State.DrawStyle, kLineDot);
  EXPECT_EQ(outline(r2).State.DrawMode, kDrawXorPen);
  // The back-stitch bar, filled with the thread's colour.
  EXPECT_TRUE(has({SurfaceOp::kBox, kX + 375, r2, kX + 420, r2 + 960, 0x0000AA}));

  // Texts: a plain row's lines sit 180 twips lower; marks push them right.
  const RecordedOp* plain = FindText(surface, "310 - Black");
  ASSERT_NE(plain, nullptr);
  EXPECT_FLOAT_EQ(plain->X1, kX + 375);
  EXPECT_FLOAT_EQ(plain->Y1, r1 - 15 + 180);
  const RecordedOp* blend = FindText(surface, "666 - Red - 2 st");
  ASSERT_NE(blend, nullptr);
  // One mark takes 105 twips, so the bar moves the texts from kX + 375 to kX + 480.
  EXPECT_FLOAT_EQ(blend->X1, kX + 480);
  EXPECT_FLOAT_EQ(blend->Y1, r2 - 15);
  EXPECT_EQ(blend->Colour, 0x0000AA);
  const RecordedOp* brand = FindText(surface, "Stranded");
  ASSERT_NE(brand, nullptr);
  EXPECT_FLOAT_EQ(brand->Y1, r2 + 150);
  const RecordedOp* blend_line = FindText(surface, "B5200 - 1 st");
  ASSERT_NE(blend_line, nullptr);
  // The blend's two lines repeat the first thread's 645 twips lower: -15 becomes 630 and 150
  // becomes 795.
  EXPECT_FLOAT_EQ(blend_line->Y1, r2 + 630);
  const RecordedOp* blend_brand = FindText(surface, "Blanc line");
  ASSERT_NE(blend_brand, nullptr);
  EXPECT_FLOAT_EQ(blend_brand->Y1, r2 + 795);
  // Strand icons of a chart: plain row at R + 390 + 180, blend row at R + 390.
  std::vector<float> heading_tops;
  for (const RecordedOp& op : Texts(surface))
    if (op.Text == "Strands") heading_tops.push_back(op.Y1);
  // Exact comparison of floats is sound here, since whole numbers this small are represented
  // without rounding.
  EXPECT_EQ(heading_tops, (std::vector<float>{r1 + 570, r2 + 390}));

  // Despite its name, this value is the lower edge of the last swatch, r2 + 960 = 2580. The key's
  // bottom lies 210 twips below that.
  EXPECT_FLOAT_EQ(ColorKey().ColorKeyLastRowTop, r2 + 960);
  EXPECT_FLOAT_EQ(ColorKey().ColorKeyBottom, r2 + 1170);
  EXPECT_EQ(ColorKey().ColorKeyLastEntry, 2);
}

// Offset 3 counts from zero and so picks the fourth listed colour. Its kinds have the counts 1 to
// 7, all different, so that a count beside the wrong icon is noticed.
TEST_F(ColourKeyTest, UsageMarksAndStrandIcons) {
  PatternModel chart = UsageChart();
  chart.Palette[4].FillColor = 0x445566;
  chart.Palette[4].StrandsByKind = {1, 2, 3, 4, 5, 6, 7};
  BuildLegendList(chart);
  ExportRun().PalettePageFirst = 3;
  RecordingSurface surface;
  DrawColorKey(surface, chart, 1, 0, 0, 0, 1);
  const float r = 300;
  const auto circles = OfKind(surface, SurfaceOp::kCircle);
  ASSERT_EQ(circles.size(), 3u);  // knot, bead and the knot icon of the strand counts
  EXPECT_FLOAT_EQ(circles[0].X1, 375 + 15);
  EXPECT_FLOAT_EQ(circles[0].Y1, r + 480);
  EXPECT_FLOAT_EQ(circles[0].Radius, 30);
  EXPECT_EQ(circles[0].State.FillColor, 0x445566);
  EXPECT_EQ(circles[0].State.FillStyle, kFillSolid);
  EXPECT_FLOAT_EQ(circles[1].X1, 480 + 15);
  EXPECT_FLOAT_EQ(circles[1].Radius, 60);
  EXPECT_FLOAT_EQ(circles[1].Aspect, 2);
  // Counts 1..7, each 135 twips right of its 120-twip icon, icons 360 apart.
  const RecordedOp* heading = FindText(surface, "Strands");
  ASSERT_NE(heading, nullptr);
  // Two marks of 105 twips each, starting at 375, put the heading at 585.
  EXPECT_FLOAT_EQ(heading->X1, 585);
  // The icons follow the heading's measured right edge, so their place depends on the width of the
  // translated word and is not a fixed number.
  const float first_icon = heading->X2 + 90;
  for (int k = 1; k <= 7; ++k) {
    const RecordedOp* count = FindText(surface, std::to_string(k));
    ASSERT_NE(count, nullptr) << k;
    EXPECT_FLOAT_EQ(count->X1, first_icon + (k - 1) * 360 + 135) << k;
    EXPECT_FLOAT_EQ(count->Y1, heading->Y1) << k;
  }
  // The last icon is a disc filled with the foreground colour.
  EXPECT_FLOAT_EQ(circles[2].X1, first_icon + 6 * 360 + 60);
  EXPECT_FLOAT_EQ(circles[2].Y1, heading->Y1 + 90);
  EXPECT_EQ(circles[2].State.FillStyle, kFillSolid);
  // Fill and line style are left transparent and solid.
  EXPECT_EQ(surface.State().FillStyle, kFillTransparent);
  EXPECT_EQ(surface.State().DrawStyle, kLineSolid);
}

// The options value 0x10000 has only a bit above the low 16 set and gives no header, while -1 sets
// all bits and does. Embroidery and quilting get none even with -1.
TEST_F(ColourKeyTest, HeaderRowOnlyForCharts) {
  struct Case {
    const char* name;
    bool embroidery;
    bool quilt;
    std::int32_t options;
    bool header;
  };
  for (const Case& c : {Case{"chart", false, false, -1, true}, Case{"chart no options", false, false, 0, false},
                        Case{"high word only", false, false, 0x10000, false},
                        Case{"embroidery", true, false, -1, false}, Case{"quilt", false, true, -1, false}}) {
    ModelBuilder b;
    if (c.embroidery) b.Embroidery(10, 10);
    else if (c.quilt) b.Quilt(10, 10);
    else b.Chart(10, 10);
    b.AddColor(1, "DMC", "310", 0);
    PatternModel pattern = b.Build();
    pattern.Palette[0].StrandsByKind = {2, 1, 2, 2, 1, 1, 2};
    BuildLegendList(pattern);
    RecordingSurface surface;
    DrawColorKey(surface, pattern, 1, kX, kY, c.options, 1);
    const RecordedOp* header = FindText(surface, "Default");
    EXPECT_EQ(header != nullptr, c.header) << c.name;
    if (header != nullptr) {
      // The header sits at the origin itself, in the 300-twip strip kept free above the first row.
      EXPECT_FLOAT_EQ(header->X1, kX) << c.name;
      EXPECT_FLOAT_EQ(header->Y1, kY) << c.name;
    }
  }
}

TEST_F(ColourKeyTest, ThreadLengthsOfEmbroideryAndQuilting) {
  // Colour 1: 20,000 units (1 m) of records, a jump included; the segment
  // to the first stitch of colour 2 belongs to colour 2.
  ModelBuilder emb;
  emb.Embroidery(100, 100).AddColor(1, "", "1", 0).AddColor(2, "", "2", 0);
  // Two 3-4-5 steps of 10,000 units give colour 1 its 20,000, shown as 2. Colour 2 gets 300 + 300
  // = 600, shown as 0.06; counting the step between the colours for colour 1 would make these 2.03
  // and 0.03.
  emb.Stitch(0, 0, 1).Stitch(6000, 8000, 1, 1).Stitch(12000, 16000, 1).Stitch(12000, 16300, 2).Stitch(12000, 16600, 2);
  PatternModel embroidery = emb.Build();
  BuildLegendList(embroidery);
  RecordingSurface surface;
  DrawColorKey(surface, embroidery, 2, kX, kY, -1, 1);
  const RecordedOp* one = FindText(surface, "L 2|2.19");
  ASSERT_NE(one, nullptr);
  EXPECT_FLOAT_EQ(one->Y1, kY + 300 + 240 + 360);
  EXPECT_NE(FindText(surface, "L 0.06|0.07"), nullptr);
  EXPECT_EQ(FindText(surface, "Strands"), nullptr);

  ModelBuilder q;
  q.Quilt(100, 100).AddColor(1, "", "Q", 0);
  // Neighbouring points lie 500,000 units apart, so quilting is converted on another scale than
  // embroidery.
  q.QuiltAt(0, 0).QuiltAt(300000, 400000, true).QuiltAt(600000, 800000);
  PatternModel quilt = q.Build();
  BuildLegendList(quilt);
  RecordingSurface quilt_surface;
  DrawColorKey(quilt_surface, quilt, 1, kX, kY, 0, 1);
  EXPECT_NE(FindText(quilt_surface, "L 1|1.09"), nullptr);

  // Sums kept in single precision after each double-precision step; yards
  // divided in double precision.
  struct Row {
    std::vector<std::pair<int, int>> points;
    const char* text;
  };
  // Both rows fall on a rounding tie. 50 units are 0.005, and 33,147 units are 3.3147, which
  // divided by 0.9144 is 3.625. A slight change in the precision or order of the sums could turn
  // the last digit.
  for (const Row& r : {Row{{{0, 0}, {43, 0}, {50, 0}}, "L 0.01|0.01"}, Row{{{-16000, 0}, {17147, 0}}, "L 3.31|3.62"}}) {
    ModelBuilder row;
    row.Embroidery(100, 100).AddColor(1, "", "1", 0);
    for (const auto& [px, py] : r.points) row.Stitch(px, py, 1);
    PatternModel design = row.Build();
    BuildLegendList(design);
    RecordingSurface row_surface;
    DrawColorKey(row_surface, design, 1, kX, kY, 0, 1);
    EXPECT_NE(FindText(row_surface, r.text), nullptr) << r.text;
  }
}

TEST_F(ColourKeyTest, FortyRowsInOneCall) {
  ModelBuilder b;
  b.Chart(10, 10);
  for (int i = 1; i <= 40; ++i) b.AddColor(i, "DMC", std::to_string(1000 + i), 0);
  PatternModel chart = b.Build();
  // Each fill is the colour's own number, so a swatch tells which entry it was drawn from.
  for (int i = 1; i <= 40; ++i) chart.Palette[i].FillColor = i;
  BuildLegendList(chart);
  RecordingSurface surface;
  DrawColorKey(surface, chart, 40, kX, kY, 0, 1);
  std::vector<Stroke> swatches;
  for (const Stroke& s : Strokes(surface))
    if (s.Op == SurfaceOp::kFilledBox && s.X1 == kX && s.X2 == kX + 310) swatches.push_back(s);
  ASSERT_EQ(swatches.size(), 40u);
  for (int i = 0; i < 40; ++i) {
    EXPECT_FLOAT_EQ(swatches[i].Y1, kY + 300 + i * 1020.0f) << i;
    EXPECT_EQ(swatches[i].Colour, i + 1) << i;
  }
  // This is more than a signed 16-bit number holds, so positions kept in one would overflow in the
  // lower rows.
  const float last = kY + 300 + 39 * 1020.0f;  // 40,080 twips below the origin
  EXPECT_FLOAT_EQ(ColorKey().ColorKeyLastRowTop, last + 960);
  EXPECT_FLOAT_EQ(ColorKey().ColorKeyBottom, last + 1170);
  EXPECT_EQ(ColorKey().ColorKeyLastEntry, 40);

  // Rows past the end of the list are left out.
  RecordingSurface beyond;
  // Rows 39 to 45 are asked of a list of 40. Row 40 still appears, and the last entry is reported
  // as the 45 asked for, not the 40 that exist.
  DrawColorKey(beyond, chart, 45, kX, kY, 0, 39);
  EXPECT_NE(FindText(beyond, "1040"), nullptr);
  EXPECT_EQ(ColorKey().ColorKeyLastEntry, 45);
}

// Goes through render modes 0 to 6, of which 1, 2 and 6 must show the symbol in the key.
TEST_F(ColourKeyTest, SymbolsOnlyInSymbolModesAndBlackOnOutputPages) {
  ModelBuilder b;
  b.Chart(4, 4).AddColor(1, "DMC", "310", 0).Symbol(1, 'A', "Arial").Full(1, 1, 1);
  PatternModel chart = b.Build();
  BuildLegendList(chart);
  for (int mode = 0; mode <= 6; ++mode) {
    Setting().RenderMode = {static_cast<std::int16_t>(mode), 0};
    RecordingSurface surface;
    DrawColorKey(surface, chart, 1, kX, kY, 0, 1);
    const bool symbol = FindText(surface, "A") != nullptr;
    EXPECT_EQ(symbol, mode == 1 || mode == 2 || mode == 6) << mode;
  }
  Setting().RenderMode = {0, 0};
  // On an output page the key sets the foreground to black itself. The other colour set beforehand
  // proves that it does, and black stays set after the call.
  PrintPage().DrawingOutputPage = true;
  RecordingSurface page;
  page.SetForeColor(0x123456);
  DrawColorKey(page, chart, 1, kX, kY, 0, 1);
  EXPECT_EQ(page.ForeColor(), 0);
  for (const RecordedOp& op : Texts(page)) EXPECT_EQ(op.Colour, 0) << op.Text;
}

}  // namespace
