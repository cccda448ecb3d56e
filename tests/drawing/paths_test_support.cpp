/*
 * Puts the global page, chart and sewing state back to defaults around each test and supplies the
 * helpers that path and grid tests share. PathContext builds a chart context from the current
 * settings, so a test must change settings before calling it. The fakes turn overlay calls into
 * text and note pump times, and FakeClock can end a sewing run through the shared Sewing() state.
 */
#include "paths_test_support.h"

#include <iomanip>
#include <sstream>

#include "drawing/chart_drawing.h"
#include "drawing/sewing_state.h"
#include "model/main_state.h"
#include "model/print_state.h"
#include "services/settings.h"

namespace {
void ResetPathsState() {
  PrintPage() = PrintPageState{};
  ChartDrawing() = ChartDrawState{};
  Sewing() = SewingState{};
  // The ports are global pointers; clearing them keeps a later test from calling a fake that no
  // longer exists.
  SetSewingOverlayPort(nullptr);
  SetSewingClockPort(nullptr);
}

std::string Text(const char* what, double a, double b) {
  std::ostringstream out;
  // The default of six digits would print a colour such as 16777215 as 1.67772e+07.
  out << std::setprecision(10) << what << ' ' << a << ' ' << b;
  return out.str();
}
}  // namespace

void PathsTest::SetUp() {
  DrawingTest::SetUp();
  ResetPathsState();
}

void PathsTest::TearDown() {
  ResetPathsState();
  DrawingTest::TearDown();
}

ChartContext PathContext(const PatternModel& pattern, RecordingSurface& surface, float half_cell) {
  const Settings& s = Setting();
  ChartContext ctx;
  // The context keeps only pointers, so pattern and surface must outlive it.
  ctx.Pattern = &pattern;
  ctx.Picture = &surface;
  ctx.CellSize = half_cell * 2;
  ctx.HalfCell = half_cell;
  ctx.X0 = 100;
  ctx.Y0 = 200;
  ctx.MicrometreScale = half_cell * 0.02f;
  ctx.BackgroundContrast = 0;
  ctx.RenderMode = s.RenderMode[0];
  ctx.EmbossEffect = s.EmbossEffect[0];
  ctx.LineSlot = ctx.RenderMode == 2 || ctx.RenderMode == 6 ? 3 : 1;
  ctx.BaseLineWidth = BaseLineWidth(pattern);
  ctx.FastView = true;
  // A clock that stands still keeps results independent of real time.
  ctx.Clock = [] { return 0.0; };
  return ctx;
}

std::vector<Stroke> LinesOf(const RecordingSurface& surface) {
  std::vector<Stroke> out;
  for (const Stroke& s : Strokes(surface))
    if (s.Op == SurfaceOp::kLine) out.push_back(s);
  return out;
}

void FakeOverlay::ShowNeedle(bool visible) { Calls.push_back(visible ? "needle on" : "needle off"); }
void FakeOverlay::MoveNeedle(float left, float top) { Calls.push_back(Text("needle at", left, top)); }
void FakeOverlay::SetNeedleColors(Color fill, Color border) { Calls.push_back(Text("needle colours", fill, border)); }
void FakeOverlay::ShowLabel(bool visible) { Calls.push_back(visible ? "label on" : "label off"); }
void FakeOverlay::SetLabelCaption(const std::string& caption) { Calls.push_back("caption [" + caption + "]"); }
void FakeOverlay::SetLabelColors(Color back, Color fore) { Calls.push_back(Text("label colours", back, fore)); }
void FakeOverlay::MoveLabel(float left, float top) { Calls.push_back(Text("label at", left, top)); }

int FakeOverlay::Count(const std::string& prefix) const {
  int n = 0;
  // Matches only at the start of the text, so "needle" counts every needle call.
  for (const std::string& call : Calls) n += call.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

void FakeClock::PumpEvents() {
  PumpTimes.push_back(now_);
  // The size is at least 1 after the push, so the default StopAtPump of 0 never stops the sewing.
  if (static_cast<int>(PumpTimes.size()) == StopAtPump) Sewing().SewingRunning = false;
}
