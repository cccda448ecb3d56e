#pragma once
// Shared by the path and grid tests: a clean program state around each
// test, a chart context over a recording surface, and fakes of the sewing
// overlay and clock.
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/chart_context.h"
#include "drawing/recording_surface.h"
#include "drawing/sewing_ports.h"
#include "render_test_support.h"

// Clears the settings, window, page, chart and sewing state and the ports.
class PathsTest : public DrawingTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// The context DrawPattern would hand to the line layer, from the current
// render settings, with the origin at (100, 200).
ChartContext PathContext(const PatternModel& pattern, RecordingSurface& surface, float half_cell);

// The lines a surface received, without the other operations.
std::vector<Stroke> LinesOf(const RecordingSurface& surface);

// Records every overlay call as a line of text.
class FakeOverlay : public SewingOverlayPort {
 public:
  void ShowNeedle(bool visible) override;
  void MoveNeedle(float left, float top) override;
  void SetNeedleColors(Color fill, Color border) override;
  void ShowLabel(bool visible) override;
  void SetLabelCaption(const std::string& caption) override;
  void SetLabelColors(Color back, Color fore) override;
  float LabelWidth() const override { return 1000; }
  void MoveLabel(float left, float top) override;

  std::vector<std::string> Calls;
  int Count(const std::string& prefix) const;
};

// A millisecond counter that moves on by one at every reading; the event
// pump notes the time and may stop the sewing at a given pump.
class FakeClock : public SewingClockPort {
 public:
  explicit FakeClock(std::uint32_t start = 1000) : now_(start) {}
  void BeginFinePeriod() override { ++Begun; }
  void EndFinePeriod() override { ++Ended; }
  std::uint32_t Milliseconds() override { return now_++; }
  void PumpEvents() override;

  int Begun = 0;
  int Ended = 0;
  int StopAtPump = 0;  // 1..: clear SewingRunning in that pump
  std::vector<std::uint32_t> PumpTimes;

 private:
  std::uint32_t now_;
};
