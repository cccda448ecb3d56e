#pragma once
// The stitch-out of a machine path: while SewingRunning is set, the needle
// marker and the thread label follow the path, and every
// record waits SewDelayMs milliseconds on a busy-polled steady clock and then
// lets the window process its events once, so that the Sew button can stop
// it. Construct it where the path starts; it gives the clock period back and
// hides the overlay when it goes, however the drawing ends.
#include <cstdint>

#include "drawing/drawing_surface.h"
#include "model/color.h"
#include "model/pattern_model.h"

class SewingSimulation {
 public:
  // Embroidery and quilting alike: the marker takes the colour of the
  // thread it sews and the label names that thread (a quilting path's one).
  explicit SewingSimulation(const DrawingSurface& picture);
  ~SewingSimulation();
  SewingSimulation(const SewingSimulation&) = delete;
  SewingSimulation& operator=(const SewingSimulation&) = delete;

  // Still sewing: it was running when the path started and no click has
  // stopped it since.
  bool Running() const;

  // One record reached: the needle goes to the pen at (x, y); a thread whose
  // colour in the line colour slot differs from the one shown takes over the
  // marker's colours and the label. Then waits and pumps the events.
  void Step(float x, float y, const PaletteEntry& thread, int line_slot);

 private:
  void ShowThread(const PaletteEntry& thread, Color colour);
  void Wait();

  const DrawingSurface& picture_;
  bool began_ = false;
  bool thread_shown_ = false;
  Color shown_colour_ = 0;
  std::uint32_t last_stitch_ = 0;
};
