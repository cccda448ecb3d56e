// The frame of DrawPattern: order of layers, page shift, layer pictures,
// refreshes, and recovery from a failing step.
#include <stdexcept>

#include "chart_fixture.h"
#include "drawing/output_page_scope.h"
#include "drawing/sewing_ports.h"
#include "drawing/sewing_state.h"

namespace {

// Throws on the n-th filled box, as a failing drawing step would.
class FailingSurface : public RecordingSurface {
 public:
  // fail_at counts from 1, since the counter is raised before it is compared.
  explicit FailingSurface(int fail_at) : fail_at_(fail_at) {}
  // The failing box is not recorded: with fail_at 4 the surface holds three boxes when the
  // exception leaves. Boxes after the fourth are recorded again, because the test is for equality.
  void FilledBox(float x1, float y1, float x2, float y2, Color color) override {
    if (++boxes_ == fail_at_) throw std::runtime_error("drawing failed");
    RecordingSurface::FilledBox(x1, y1, x2, y2, color);
  }

 private:
  int fail_at_;
  int boxes_ = 0;
};

using ChartFrameTest = ChartTest;

// (column, row) of each full-cell box, in drawing order.
std::vector<std::pair<int, int>> VisitOrder(const RecordingSurface& s, float cell) {
  // Holds for a drawing at origin 0, 0 with one box per cell: at 100 twips a cell, a left edge of
  // 200 gives 200 / 100 + 1, column 3.
  std::vector<std::pair<int, int>> order;
  for (const RecordedOp& r : s.Ops())
    if (r.Op == SurfaceOp::kFilledBox)
      order.emplace_back(static_cast<int>(r.X1 / cell) + 1, static_cast<int>(r.Y1 / cell) + 1);
  return order;
}

TEST_F(ChartFrameTest, VisitsCellsInAnInwardSpiral) {
  struct Case {
    int width, height;
    std::vector<std::pair<int, int>> order;
  };
  // In the 5 x 3 chart the twelve rim cells come clockwise from the top left, then the three left
  // in the middle row. A single row or column has no way back, so its cells must not be visited
  // twice.
  const std::vector<Case> cases = {
      {5, 3, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 2}, {5, 3}, {4, 3}, {3, 3}, {2, 3}, {1, 3}, {1, 2},
              {2, 2}, {3, 2}, {4, 2}}},
      {1, 1, {{1, 1}}},
      {3, 1, {{1, 1}, {2, 1}, {3, 1}}},
      {1, 3, {{1, 1}, {1, 2}, {1, 3}}},
  };
  for (const Case& c : cases) {
    ModelBuilder b = ChartOf(c.width, c.height);
    for (int y = 1; y <= c.height; ++y)
      for (int x = 1; x <= c.width; ++x) b.Full(x, y, 1);
    RecordingSurface s;
    ASSERT_TRUE(DrawPattern(b.Model(), s, 100, 0, 0));
    EXPECT_EQ(VisitOrder(s, 100), c.order) << c.width << " x " << c.height;
  }
}

TEST_F(ChartFrameTest, CellsOfARunAreOneCellSizeApartAsAddedUp) {
  // A 12 x 2 chart: the top row runs right, cell (12, 2) is the right
  // column's run, and the bottom row runs back left from cell (11, 2).
  ModelBuilder b = ChartOf(12, 2);
  for (int y = 1; y <= 2; ++y)
    for (int x = 1; x <= 12; ++x) b.Full(x, y, 1);
  RecordingSurface s;
  // 33.3 has no exact binary value, so adding it up and multiplying it can differ in the last
  // bits; the lists below are compared exactly.
  const float cell = 33.3f;
  ASSERT_TRUE(DrawPattern(b.Model(), s, cell, 7, 7));
  std::vector<float> expected;
  // The top row: twelve left edges, each the one before plus a cell.
  for (float left = 7; expected.size() < 12; left += cell) expected.push_back(left);
  // The right column's run restarts from a product instead of carrying on the sum; here it is one
  // cell, 11 cells from the origin.
  expected.push_back(7 + 11 * cell);
  // The bottom row starts at column 11, ten cells from the origin, and subtracts: 12 + 1 + 11
  // makes the 24 edges.
  for (float left = 7 + 10 * cell; expected.size() < 24; left -= cell) expected.push_back(left);
  std::vector<float> lefts;
  for (const RecordedOp& r : s.Ops())
    if (r.Op == SurfaceOp::kFilledBox) lefts.push_back(r.X1);
  EXPECT_EQ(lefts, expected);
}

TEST_F(ChartFrameTest, DrawsLayersInOrderAndSavesBothLayerPictures) {
  ModelBuilder b = ChartOf(2, 2);
  b.Full(1, 1, 1).Mark(0, 0, 2, 2, 1).Block("b", 0x123456, 0, 0, 4, 4);
  // The loop below tells the block's box from the mark's by this colour; the mark is drawn in 0.
  b.Model().ColorBlocks[1].DisplayColor = 0x123456;
  b.Back(0, 0, 2, 2, 2).Knot(1, 1, 3).Bead(3, 3, 2);
  RecordingSurface s;
  ASSERT_TRUE(DrawPattern(b.Model(), s, 100, 0, 0));

  std::vector<std::string> steps;
  for (const RecordedOp& r : s.Ops()) {
    std::string step;
    if (r.Op == SurfaceOp::kBox && r.Colour == 0) step = "mark";
    if (r.Op == SurfaceOp::kFilledBox) step = "cell";
    if (r.Op == SurfaceOp::kBox && r.Colour == 0x123456) step = "block";
    if (r.Op == SurfaceOp::kSave) step = r.Text;
    if (r.Op == SurfaceOp::kLine) step = "back stitch";
    if (r.Op == SurfaceOp::kCircle) step = r.Aspect == 1.5f ? "bead" : "knot";
    // Neighbouring equal steps count once, so several lines or boxes of a layer give one entry,
    // while a layer that was taken up again after another would show twice.
    if (!step.empty() && (steps.empty() || steps.back() != step)) steps.push_back(step);
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"mark", "cell", "block", "work/Prv1.bmp", "back stitch", "knot", "bead",
                                             "work/Prv2.bmp"}));
  // The mark and the block are filled light grey.
  EXPECT_EQ(OpsOf(s, SurfaceOp::kBox)[0].State.FillColor, 0xC0C0C0);
  EXPECT_EQ(OpsOf(s, SurfaceOp::kBox)[1].State.FillStyle, kFillSolid);
  // Each switch is undone in reverse order: redrawing comes back on before the busy cursor goes.
  EXPECT_EQ(busy_.calls, (std::vector<std::string>{"busy", "redraw off", "redraw on", "idle"}));
  EXPECT_FALSE(ChartDrawing().PreviewDrawing);
}

TEST_F(ChartFrameTest, WhichLayerPicturesAreSaved) {
  struct Case {
    const char* name;
    bool with_lines, suppress, redraw_pending;
    std::vector<std::string> saves;
  };
  // The first picture is the background without lines, and is saved when lines follow; the second
  // is the finished drawing, and is left out while a redraw is pending.
  const std::vector<Case> cases = {
      {"lines", true, false, false, {"work/Prv1.bmp", "work/Prv2.bmp"}},
      {"no lines", false, false, false, {"work/Prv2.bmp"}},
      {"output drawing", true, true, false, {}},
      {"redraw pending", true, false, true, {"work/Prv1.bmp"}},
  };
  for (const Case& c : cases) {
    ModelBuilder b = ChartOf(2, 2);
    b.Full(1, 1, 1);
    if (c.with_lines) b.Knot(1, 1, 1);
    PrintPage().SuppressDrawProgress = c.suppress;
    MainState().RedrawPending = c.redraw_pending;
    RecordingSurface s;
    ASSERT_TRUE(DrawPattern(b.Model(), s, 100, 0, 0));
    EXPECT_EQ(Saves(s), c.saves) << c.name;
  }
}

TEST_F(ChartFrameTest, PrintedPageShiftsTheChartAndSavesNothing) {
  ModelBuilder b = ChartOf(50, 2);
  // Cell (41, 2) is the first one of the page set below, which skips 40 columns and one row; the
  // back stitch runs along half cells 80 to 82, the top of column 41.
  b.Full(1, 1, 1).Full(41, 2, 2).Back(80, 0, 82, 2, 1);
  RecordingSurface s;
  {
    // The inner block ends the scope, so that the checks after it see the page state put back.
    OutputPageScope page(40, 1);
    EXPECT_TRUE(PrintPage().DrawingOutputPage);
    // Column 1 lies 40 cells left of the origin, still on the picture.
    ASSERT_TRUE(DrawPattern(b.Model(), s, 100, 4500, 700));
  }
  EXPECT_FALSE(PrintPage().SuppressDrawProgress);
  EXPECT_FALSE(PrintPage().DrawingOutputPage);
  EXPECT_EQ(PrintPage().PageFirstColumn, 0);
  EXPECT_EQ(PrintPage().PageFirstRow, 0);

  const auto boxes = OpsOf(s, SurfaceOp::kFilledBox);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].X1, 4500 - 4000);  // column 1 lies 40 cells to the left
  EXPECT_EQ(boxes[0].Y1, 700 - 100);
  EXPECT_EQ(boxes[1].X1, 4500);  // column 41 starts at the origin
  EXPECT_EQ(boxes[1].Y1, 700);
  const auto lines = OpsOf(s, SurfaceOp::kLine);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].X1, 4500);  // half cell 80 is the left edge of column 41
  // Half cell 0 is the chart's top edge, one skipped row above the origin: 700 - 100.
  EXPECT_EQ(lines[0].Y1, 600);
  EXPECT_TRUE(Saves(s).empty());
}

TEST_F(ChartFrameTest, RestoresThePictureStateItChanges) {
  ModelBuilder b = ChartOf(2, 2);
  b.Full(1, 1, 1).Mark(0, 0, 2, 2, 2).Back(0, 0, 2, 2, 1).Knot(1, 1, 2, 2);
  // Wide lines make the drawing change the line width too, so that there is something to restore.
  Setting().WideBackStitches[0] = true;
  RecordingSurface s;
  // Values other than the ones the drawing sets for itself, so a missing restore shows.
  s.SetFillColor(0x112233);
  s.SetFillStyle(kFillTransparent);
  s.SetDrawStyle(kLineDot);
  s.SetDrawWidth(4);
  ASSERT_TRUE(DrawPattern(b.Model(), s, 100, 0, 0));
  EXPECT_EQ(s.State().FillColor, 0x112233);
  EXPECT_EQ(s.State().FillStyle, kFillTransparent);
  EXPECT_EQ(s.State().DrawStyle, kLineDot);
  EXPECT_EQ(s.State().DrawWidth, 4);
}

TEST_F(ChartFrameTest, AFailingStepRestoresFlagsPointerAndPicture) {
  ModelBuilder b = ChartOf(3, 3);
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 3; ++x) b.Full(x, y, 1);
  b.Back(0, 0, 2, 2, 1);
  SetRenderMode(1);  // symbols change the font
  // The fourth of nine boxes: the failure comes amid the cells, before the first layer picture is
  // saved and the back stitch drawn.
  FailingSurface s(4);
  s.SetFillColor(0x445566);
  s.SetFillStyle(kFillTransparent);
  s.SetDrawWidth(3);
  s.SetFontSize(11);
  EXPECT_FALSE(DrawPattern(b.Model(), s, 300, 0, 0));
  EXPECT_FALSE(ChartDrawing().PreviewDrawing);
  EXPECT_EQ(busy_.calls, (std::vector<std::string>{"busy", "redraw off", "redraw on", "idle"}));
  EXPECT_EQ(s.State().FillColor, 0x445566);
  EXPECT_EQ(s.State().FillStyle, kFillTransparent);
  EXPECT_EQ(s.State().DrawWidth, 3);
  EXPECT_EQ(s.State().FontSize, 11);
  // Left set, this pointer would outlive the surface it refers to.
  EXPECT_EQ(Primitives().SymbolTarget, nullptr);
  EXPECT_TRUE(Saves(s).empty());

  // The next drawing is not refused and completes.
  RecordingSurface next;
  EXPECT_TRUE(DrawPattern(b.Model(), next, 300, 0, 0));
  EXPECT_EQ(OpsOf(next, SurfaceOp::kFilledBox).size(), 9u);
}

TEST_F(ChartFrameTest, AFailedLayerSaveIsReportedAndForgotten) {
  class NoSaveSurface : public RecordingSurface {
   public:
    bool SavePicture(const std::string&) const override { return false; }
  };
  ModelBuilder b = ChartOf(2, 2);
  b.Full(1, 1, 1).Knot(1, 1, 1);
  NoSaveSurface s;
  // The result is false although the drawing is complete, because a layer picture could not be
  // saved.
  EXPECT_FALSE(DrawPattern(b.Model(), s, 100, 0, 0));
  EXPECT_EQ(OpsOf(s, SurfaceOp::kCircle).size(), 1u);  // the drawing itself went on
  // An entry still marked valid would let a later drawing reuse a picture that was never written.
  EXPECT_FALSE(ChartDrawing().LayerPictures[0].Valid);
  EXPECT_FALSE(ChartDrawing().LayerPictures[1].Valid);
}

TEST_F(ChartFrameTest, WideLinesReuseOnlyTheBackgroundOfTheSamePatternAndView) {
  ModelBuilder b = ChartOf(3, 3);
  b.Full(1, 1, 1).Full(2, 2, 2).Back(0, 0, 4, 4, 1);
  {
    RecordingSurface first;
    ASSERT_TRUE(DrawPattern(b.Model(), first, 100, 144, 144));
  }
  EXPECT_TRUE(LayerPictureCurrent(0, b.Model(), RecordingSurface(), 100, 144, 144));

  // Draws again after the wide-lines option changed and tells whether the
  // cached background stood in for the cells.
  auto reused = [&](const PatternModel& pattern, float cell, float origin, bool picture_on_disk = true) {
    // Flipping the option makes each call a real change of line width, which together with the
    // stale flag is the case where the background may be reused.
    Setting().WideBackStitches[0] = !Setting().WideBackStitches[0];
    ExportRun().BackStitchWidthsStale = true;
    RecordingSurface s;
    // The surface is new in each call and knows no pictures, so the saved file has to be given to
    // it before it can be painted.
    if (picture_on_disk) s.AddPicture("work/Prv1.bmp", 15000, 15000);
    EXPECT_TRUE(DrawPattern(pattern, s, cell, origin, origin));
    EXPECT_FALSE(ExportRun().BackStitchWidthsStale);
    const bool painted = !OpsOf(s, SurfaceOp::kPicture).empty();
    const bool cells = !OpsOf(s, SurfaceOp::kFilledBox).empty();
    // Exactly one of the two: painting the background and drawing the cells as well would be
    // double work, neither would leave the cells out.
    EXPECT_NE(painted, cells);
    EXPECT_EQ(OpsOf(s, SurfaceOp::kLine).size(), 1u);
    return painted;
  };
  // The calls build on one another. A full drawing saves a new background, and the next call is
  // measured against that one, so changing their order changes the results.
  EXPECT_TRUE(reused(b.Model(), 100, 144));
  EXPECT_FALSE(reused(b.Model(), 100, 144, false));  // the file has gone: drawn in full
  EXPECT_TRUE(reused(b.Model(), 100, 144));          // and saved again
  EXPECT_FALSE(reused(b.Model(), 120, 144));         // another zoom
  EXPECT_FALSE(reused(b.Model(), 100, 0));           // another origin

  ModelBuilder other = ChartOf(3, 3);
  // Same size and same back stitch as the first chart, but another cell, so the size alone cannot
  // identify the pattern.
  other.Full(3, 3, 1).Back(0, 0, 4, 4, 1);
  EXPECT_FALSE(reused(other.Model(), 100, 144));  // another pattern
  EXPECT_TRUE(reused(other.Model(), 100, 144));

  SetRenderMode(3);
  EXPECT_FALSE(reused(other.Model(), 100, 144));  // another render setting

  // An output drawing saves nothing, so the screen's background stays valid.
  PrintPage().SuppressDrawProgress = true;
  RecordingSurface page;
  // Another pattern at another zoom: had it replaced the remembered background, the call after it
  // would have to draw the cells.
  ASSERT_TRUE(DrawPattern(b.Model(), page, 50, 0, 0));
  PrintPage().SuppressDrawProgress = false;
  EXPECT_TRUE(reused(other.Model(), 100, 144));
}

TEST_F(ChartFrameTest, RefreshesAtMostEveryTenthOfASecondAndOnlyAfterDrawnRings) {
  // 5 x 5: rings 0, 1 and 2; ring 1 is empty.
  ModelBuilder b = ChartOf(5, 5);
  // The top row fills part of ring 0 and the centre cell is ring 2, which leaves ring 1 without a
  // stitch.
  for (int i = 1; i <= 5; ++i) b.Full(i, 1, 1);
  b.Full(3, 3, 2);
  double now = 0;
  int refreshes = 0;
  PictureView view;
  view.Refresh = [&] { ++refreshes; };
  view.Clock = [&] { return now += 1; };  // a second passes at every look
  RecordingSurface s;
  ASSERT_TRUE(DrawPattern(b.Model(), s, 100, 0, 0, view));
  EXPECT_EQ(refreshes, 3);  // rings 0 and 2, then the finished background

  // Now a look at the clock adds a hundredth of a second, and the few looks of three rings do not
  // add up to a tenth.
  view.Clock = [&] { return now += 0.01; };
  refreshes = 0;
  RecordingSurface slow;
  ASSERT_TRUE(DrawPattern(b.Model(), slow, 100, 0, 0, view));
  EXPECT_EQ(refreshes, 1);  // only the finished background

  // Fast view drops even the refresh for the finished background.
  Setting().FastView = true;
  view.Clock = [&] { return now += 1; };
  refreshes = 0;
  RecordingSurface fast;
  ASSERT_TRUE(DrawPattern(b.Model(), fast, 100, 0, 0, view));
  EXPECT_EQ(refreshes, 0);
}

TEST_F(ChartFrameTest, MachineDesignDrawsMarksButNoCellsOrBlocks) {
  ModelBuilder b;
  b.Embroidery(100, 100);
  Colour(b, 1);
  b.Mark(0, 0, 10, 10, 1).Block("b", 0x123456, 0, 0, 4, 4).Stitch(0, 0, 1).Stitch(10, 10, 1);
  RecordingSurface s;
  ASSERT_TRUE(DrawPattern(b.Model(), s, 100, 0, 0));
  const auto boxes = OpsOf(s, SurfaceOp::kBox);
  // Marks and blocks are both drawn as boxes, so the single box with colour 0 is the mark and the
  // block is missing.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Colour, 0);
  EXPECT_TRUE(OpsOf(s, SurfaceOp::kFilledBox).empty());
  EXPECT_TRUE(OpsOf(s, SurfaceOp::kText).empty());
}

// The stitch-out is drawn with the picture's redrawing on, so that every
// stitch and the needle show as they go; without it the frame keeps the
// redrawing off until the path is done.
TEST_F(ChartFrameTest, ASewnDesignIsDrawnWithTheRedrawingOn) {
  class Clock final : public SewingClockPort {
   public:
    explicit Clock(const FakeBusyPort& busy) : busy_(busy) {}
    void BeginFinePeriod() override {}
    void EndFinePeriod() override {}
    // Time moves on by one with each query, so a loop that waits for a later time comes to its
    // end.
    std::uint32_t Milliseconds() override { return ++now_; }
    // Notes the window's latest request at the moment of the pump; back() needs an entry, which
    // the drawing's first "busy" supplies after the list is cleared.
    void PumpEvents() override { redraw_at_pumps.push_back(busy_.calls.back()); }
    std::vector<std::string> redraw_at_pumps;

   private:
    const FakeBusyPort& busy_;
    std::uint32_t now_ = 0;
  } clock(busy_);
  // The port is a pointer to a local object, so it must be taken out again before the test
  // returns.
  SetSewingClockPort(&clock);
  Setting().SewDelayMs = 0;
  ModelBuilder b;
  b.Embroidery(100, 100);
  Colour(b, 1);
  b.Stitch(0, 0, 1).Stitch(10, 10, 1).Stitch(20, 0, 1);
  for (const bool sewing : {false, true}) {
    busy_.calls.clear();
    clock.redraw_at_pumps.clear();
    Sewing().SewingRunning = sewing;
    RecordingSurface s;
    ASSERT_TRUE(DrawPattern(b.Model(), s, 100, 0, 0));
    if (sewing) {
      // Three stitches are joined by two lines, and the expected list has one pump for each.
      EXPECT_EQ(clock.redraw_at_pumps, (std::vector<std::string>{"redraw on", "redraw on"}));
    } else {
      EXPECT_TRUE(clock.redraw_at_pumps.empty());
      EXPECT_EQ(busy_.calls, (std::vector<std::string>{"busy", "redraw off", "redraw on", "idle"}));
    }
  }
  // The fixture's SetUp does not reset the sewing state, so a flag left on would reach the tests
  // that follow.
  Sewing().SewingRunning = false;
  SetSewingClockPort(nullptr);
}

}  // namespace
