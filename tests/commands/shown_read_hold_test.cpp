// A read of the shown file that shows its progress lets the event loop turn,
// so it holds the window as the other runs do: each time its percentage
// reaches the status line the gate holds, and once the read has ended
// nothing holds. A probe's read (a scratch model, scan-only or size-only)
// shows its progress too, and never holds it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "commands/command_dispatch.h"
#include "formats/embroidery/dst_test_encoder.h"
#include "formats/embroidery/dst_reader.h"
#include "formats/pattern_file.h"
#include "formats/quilting/cqp_reader.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/status_line_port.h"

namespace {

// A clock that runs fast: each look comes 0.2 s after the one before, so a
// read of a few thousand records shows its progress again and again.
ProgressClock::TimePoint fast_read_clock;
ProgressClock::TimePoint FastReadClock() { return fast_read_clock += std::chrono::milliseconds(200); }

// The status line, noting at each progress text whether the gate holds.
class GateWatchingLine final : public StatusLinePort {
 public:
  void SetStatusText(const std::string& text) override {
    texts.push_back(text);
    held.push_back(RunHoldsTheWindow() && StopOfTheRun() == -1);
  }
  std::string ShownStatusText() override { return texts.empty() ? std::string() : texts.back(); }
  std::vector<std::string> texts;
  std::vector<bool> held;
};

std::string LongDesign() {
  constexpr int kStitches = 20000;
  std::string bytes = DstHeaderBytes(kStitches, kStitches, 0, kStitches, 0);
  for (int i = 0; i < kStitches; ++i) bytes += EncodeDstRecord(1, 1, DstTestKind::kStitch);
  return bytes + DstEndRecord();
}

class ShownFileRead : public testing::Test {
 protected:
  void SetUp() override {
    MainState() = MainWindowState{};
    ResetPattern(Pattern());
    SetStatusLinePort(&line_);
  }
  void TearDown() override {
    SetStatusLinePort(nullptr);
    MainState() = MainWindowState{};
    ResetPattern(Pattern());
  }
  GateWatchingLine line_;
};

TEST_F(ShownFileRead, HoldsTheWindowWhileItShowsItsProgress) {
  const std::string bytes = LongDesign();
  {
    PatternFile file(Pattern(), bytes, FastReadClock);
    ASSERT_TRUE(ReadDstContent(Pattern(), file));
    EXPECT_TRUE(RunHoldsTheWindow()) << "until the read has ended";
  }
  ASSERT_GE(line_.texts.size(), 2u) << "the read showed no progress";
  for (std::size_t i = 0; i < line_.held.size(); ++i) EXPECT_TRUE(line_.held[i]) << line_.texts[i];
  EXPECT_FALSE(RunHoldsTheWindow());
  EXPECT_FALSE(MainState().ShownFileReadRuns);
}

// A quilting path whose first pen command comes after many points: a probe
// reads through them all to recognise it, long enough to show its progress.
std::string LongStartWithoutPen() {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "X1.000 Y1.000\r\n";
  return text + "PU\r\nX2.000 Y2.000\r\n";
}

// The versions column's scan-only read and the search's size-only read, each
// into a scratch model: their progress reaches the status line, and the
// window is held at none of it.
TEST_F(ShownFileRead, AProbesReadHoldsNothing) {
  const std::string bytes = LongStartWithoutPen();
  for (const bool scan_only : {true, false}) {
    SCOPED_TRACE(scan_only ? "scan-only" : "size-only");
    line_.texts.clear();
    line_.held.clear();
    PatternModel scratch;
    scratch.ScanOnlyRead = scan_only;
    scratch.SizeOnlyRead = !scan_only;
    {
      PatternFile file(scratch, bytes, FastReadClock);
      EXPECT_TRUE(ReadCqpContent(scratch, file));
      EXPECT_FALSE(RunHoldsTheWindow());
    }
    ASSERT_GE(line_.texts.size(), 2u) << "the probe showed no progress";
    for (std::size_t i = 0; i < line_.held.size(); ++i) EXPECT_FALSE(line_.held[i]) << line_.texts[i];
    EXPECT_FALSE(RunHoldsTheWindow());
  }
}

}  // namespace
