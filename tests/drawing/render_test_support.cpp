/*
 * Turns what a recording surface received into strokes that tests can compare and print, and puts
 * the shared settings, main-window and primitive state back to defaults before and after a drawing
 * test, so changes made in one test do not reach the next.
 */
#include "render_test_support.h"

#include <cmath>

#include "drawing/drawing_primitives.h"
#include "model/main_state.h"
#include "services/settings.h"

namespace {
// The bound is strict and absolute, so 166.6 and 166.667 count as different.
bool Near(float a, float b) { return std::fabs(a - b) < 0.01f; }

void ResetAll() {
  Setting() = Settings{};
  MainState() = MainWindowState{};
  Primitives() = PrimitiveState{};
}
}  // namespace

bool operator==(const Stroke& a, const Stroke& b) {
  return a.Op == b.Op && Near(a.X1, b.X1) && Near(a.Y1, b.Y1) && Near(a.X2, b.X2) && Near(a.Y2, b.Y2) &&
         a.Colour == b.Colour;
}

std::ostream& operator<<(std::ostream& out, const Stroke& s) {
  return out << "{op " << static_cast<int>(s.Op) << " (" << s.X1 << "," << s.Y1 << ")-(" << s.X2 << "," << s.Y2
             << ") colour " << s.Colour << "}";
}

std::vector<Stroke> Strokes(const RecordingSurface& surface) {
  std::vector<Stroke> out;
  for (const RecordedOp& op : surface.Ops()) out.push_back({op.Op, op.X1, op.Y1, op.X2, op.Y2, op.Colour});
  return out;
}

void DrawingTest::SetUp() { ResetAll(); }
void DrawingTest::TearDown() { ResetAll(); }
