// A read of the shown file that shows its progress lets the event loop turn,
// so it holds the window as the other runs do: each time its percentage
// reaches the status line the gate holds, and once the read has ended
// nothing holds. A probe's read (a scratch model, scan-only) never holds it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "commands/command_dispatch.h"
#include "formats/embroidery/dst_test_encoder.h"
#include "formats/embroidery/dst_reader.h"
#include "formats/pattern_file.h"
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

TEST_F(ShownFileRead, AProbesReadHoldsNothing) {
  const std::string bytes = LongDesign();
  PatternModel scratch;
  scratch.ScanOnlyRead = true;
  {
    PatternFile file(scratch, bytes, FastReadClock);
    ReadDstContent(scratch, file);
  }
  for (std::size_t i = 0; i < line_.held.size(); ++i) EXPECT_FALSE(line_.held[i]) << line_.texts[i];
  EXPECT_FALSE(RunHoldsTheWindow());
}

}  // namespace
