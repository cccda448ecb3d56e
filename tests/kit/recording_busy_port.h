#pragma once
// A busy port that records every call instead of touching a window.
#include <utility>
#include <vector>

#include "services/busy_port.h"

class RecordingBusyPort : public BusyPort {
 public:
  void ShowBusyCursor(bool on) override { cursor.push_back(on); }
  void WaitSeconds(float seconds) override { waits.push_back(seconds); }
  void SetRedraw(ControlHandle control, bool on) override { redraws.emplace_back(control, on); }
  std::vector<bool> cursor;
  std::vector<float> waits;
  std::vector<std::pair<ControlHandle, bool>> redraws;
};
