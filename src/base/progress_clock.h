#pragma once
// Paces progress reports: a long read or write shows its progress at most
// twice a second, so loops over hundreds of thousands of records spend
// almost nothing on it. The time source is the monotonic clock unless a test
// gives its own.
#include <chrono>

class ProgressClock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  using TimeSource = TimePoint (*)();
  static constexpr std::chrono::milliseconds kInterval{500};

  explicit ProgressClock(TimeSource now = &std::chrono::steady_clock::now) : now_(now), last_(now_()) {}

  void Restart() { last_ = now_(); }
  // True, and restarted, once kInterval has passed since the last restart.
  bool Due() {
    const TimePoint t = now_();
    if (t - last_ < kInterval) return false;
    last_ = t;
    return true;
  }

 private:
  TimeSource now_;
  TimePoint last_;
};
