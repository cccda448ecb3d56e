#pragma once
// The stitch-out's clock and event pump over Qt: a monotonic millisecond
// count and one pass of the event loop, so that the Sew button can stop a
// running stitch-out. Install it with SetSewingClockPort once the
// application exists.
#include "drawing/sewing_ports.h"

class QtSewingClock : public SewingClockPort {
 public:
  QtSewingClock();
  // Qt's timers need no finer period here.
  void BeginFinePeriod() override {}
  void EndFinePeriod() override {}
  std::uint32_t Milliseconds() override;
  void PumpEvents() override;

 private:
  std::int64_t start_ms_;
};
