#include "services/window_effects.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Zero limits give the same 640 by 480 as 9600 by 7200 at 15 per pixel. In the fractional case
// 9614.5 has to round to the even 9614, since 9615 / 15 would already be 641.
TEST(WindowEffects, MinimumTrackingSize) {
  EXPECT_EQ(MinimumTrackSize(9600, 7200, 15, 15).Width, 640);
  EXPECT_EQ(MinimumTrackSize(9600, 7200, 15, 15).Height, 480);
  EXPECT_EQ(MinimumTrackSize(0, 0, 15, 15).Width, 640);
  EXPECT_EQ(MinimumTrackSize(0, 0, 15, 15).Height, 480);
  // Both numbers rounded, the quotient truncated.
  EXPECT_EQ(MinimumTrackSize(9614.5f, 7200, 15.4f, 15).Width, 640);
  EXPECT_EQ(MaximumTrackSize(28800, 16200, 15, 15).Width, 1920);
  EXPECT_EQ(MaximumTrackSize(28800, 16200, 15, 15).Height, 1080);
}

struct SnapCase {
  WindowPlacement asked;
  WindowPlacement placed;
};

TEST(WindowEffects, SnapsToTheWorkAreaAndStaysInside) {
  // The four numbers are edges, not a size: a right edge at 1925 counts as 5 beyond 1920.
  const LongRect area{100, 50, 1920, 1040};
  // On the left, 6 pixels snap and 9 do not. The too wide window ends at 1920 - 2000 = -80, so
  // holding the right edge wins over the floor of x 0.
  const std::vector<SnapCase> cases = {
      {{106, 300, 800, 600}, {100, 300, 800, 600}},    // 6 pixels from the left edge
      {{109, 300, 800, 600}, {109, 300, 800, 600}},    // 9 pixels: stays
      {{500, 56, 800, 600}, {500, 50, 800, 600}},      // top
      {{500, 435, 800, 600}, {500, 440, 800, 600}},    // bottom edge 5 pixels above the area's
      {{1125, 300, 800, 600}, {1120, 300, 800, 600}},  // right edge 5 pixels beyond
      {{10, 300, 2000, 600}, {-80, 300, 2000, 600}},   // wider than the area
      {{-40, 300, 800, 600}, {0, 300, 800, 600}},      // kept at x 0
  };
  for (const SnapCase& c : cases) {
    const WindowPlacement placed = SnapToWorkArea(c.asked, area);
    EXPECT_EQ(placed.X, c.placed.X) << c.asked.X << "," << c.asked.Y;
    EXPECT_EQ(placed.Y, c.placed.Y) << c.asked.X << "," << c.asked.Y;
    EXPECT_EQ(placed.Width, c.placed.Width);
    EXPECT_EQ(placed.Height, c.placed.Height);
  }
}

TEST(WindowEffects, OnlyASizeChangeIsRecorded) {
  WindowEffects() = WindowEffectsState{};
  const LongRect area{0, 0, 1920, 1040};
  WindowPosChanging({200, 200, 800, 600}, area);
  EXPECT_EQ(WindowEffects().WindowResized, -1);
  EXPECT_EQ(WindowEffects().LastWindowWidth, 800);
  // Cleared by hand so that the next call shows whether it sets the flag again; a pure move must
  // not.
  WindowEffects().WindowResized = 0;
  WindowPosChanging({300, 250, 800, 600}, area);
  EXPECT_EQ(WindowEffects().WindowResized, 0);
  WindowPosChanging({300, 250, 801, 600}, area);
  EXPECT_EQ(WindowEffects().WindowResized, -1);
  EXPECT_EQ(WindowEffects().LastWindowWidth, 801);
  WindowEffects().WindowResized = 0;
  // A zero size does not count as a resize.
  WindowPosChanging({300, 250, 0, 0}, area);
  EXPECT_EQ(WindowEffects().WindowResized, 0);
  WindowEffects() = WindowEffectsState{};
}

// A window that records the alphas it was given.
class TestWindow final : public LayeredWindow {
 public:
  explicit TestWindow(bool supported) : supported_(supported) {}
  std::vector<int> alphas;
  int clears = 0;
  int asked = 0;
  bool PlatformHonoursOpacity() override {
    ++asked;
    return supported_;
  }
  bool SetOpacity(std::int32_t alpha) override {
    alphas.push_back(alpha);
    return true;
  }
  bool ClearOpacity() override {
    ++clears;
    return true;
  }

 private:
  bool supported_;
};

TEST(WindowEffects, FadeInAndOut) {
  WindowEffects() = WindowEffectsState{};
  TestWindow window(true);
  FadeInStep(window, 90);
  // The first step shows 90 and eleven ticks reach 255; the counter already holds the next value,
  // 255 + 15 = 270. The surplus ticks must add nothing.
  for (int tick = 0; tick < 20; ++tick) FadeTick(window);
  EXPECT_EQ(window.alphas, (std::vector<int>{90, 105, 120, 135, 150, 165, 180, 195, 210, 225, 240, 255}));
  EXPECT_EQ(window.clears, 1);
  EXPECT_EQ(WindowEffects().FadeAlpha, 270);
  EXPECT_EQ(WindowEffects().FadeState, 0);

  window.alphas.clear();
  FadeOutStep(window);
  for (int tick = 0; tick < 20; ++tick) FadeTick(window);
  EXPECT_EQ(window.alphas, (std::vector<int>{255, 240, 225, 210, 195, 180, 165, 150, 135, 120, 105, 90}));
  EXPECT_EQ(WindowEffects().FadeAlpha, 75);
  // Running out of ticks does not end a fade-out: state 2 stays until FadeOutStep is called again.
  EXPECT_EQ(WindowEffects().FadeState, 2);
  FadeOutStep(window);
  EXPECT_EQ(WindowEffects().FadeState, 0);
  EXPECT_EQ(window.asked, 1);  // asked once, then remembered
  WindowEffects() = WindowEffectsState{};
}

TEST(WindowEffects, WithoutLayeringTheCountersRunAlike) {
  WindowEffects() = WindowEffectsState{};
  TestWindow window(false);
  FadeInStep(window, 90);
  int ticks = 0;
  // The cap of 100 turns a fade that never ends into a failed check instead of a hang.
  while (WindowEffects().FadeState == 1 && ticks < 100) {
    FadeTick(window);
    ++ticks;
  }
  EXPECT_EQ(ticks, 11);
  EXPECT_EQ(WindowEffects().FadeAlpha, 270);
  FadeOutStep(window);
  ticks = 0;
  while (WindowEffects().FadeAlpha >= 91 && ticks < 100) {
    FadeTick(window);
    ++ticks;
  }
  EXPECT_LT(ticks, 100);  // the Quit command's wait ends
  // From here the counter must settle at 75, as it does with layering.
  for (int tick = 0; tick < 5; ++tick) FadeTick(window);
  EXPECT_EQ(WindowEffects().FadeAlpha, 75);
  EXPECT_TRUE(window.alphas.empty());
  EXPECT_EQ(window.clears, 0);
  EXPECT_FALSE(SetWindowAlpha(window, 100));
  EXPECT_FALSE(ClearWindowAlpha(window));
  WindowEffects() = WindowEffectsState{};
}

}  // namespace
