#pragma once
// A machine embroidery design seen as back stitches, for the cross-stitch
// writers: each sewn stitch becomes a back stitch from the previous needle
// position on a grid of one cell per millimetre, jumps only move the start
// of the next one, and trims and lock stitches leave nothing. The design's
// stitches stay as they are; the restore puts its size back.
#include <cstdint>

#include "model/pattern_model.h"

enum BackStitchViewFlags : int {
  kMakeBackStitches = 1,      // convert; without it, restore
  kStopAboveBackStitchLimit = 2,  // give up beyond 32,767 back stitches
  kExtraMarginCell = 4,       // one more cell on the right and at the bottom
};

inline constexpr int kMaxViewBackStitches = 32767;

struct SavedDesignSize {
  std::int16_t Width = 0;
  std::int16_t Height = 0;
};

// With kMakeBackStitches: saves the size, makes the back stitches and sets
// the chart size (design size in millimetres plus 2, or 3 with the margin)
// and fabric count 13; ExportRun().ExportStage is 0 afterwards, or 6 when
// kStopAboveBackStitchLimit gave up, the design then already restored.
// Without it: restores the saved size, removes the back stitches and sets
// the fabric count 254.
void StitchesToBackStitches(PatternModel& pattern, int flags, SavedDesignSize& saved);

// For a writer: shows the loaded design as back stitches for as long as the
// object lives, and restores it on every way out, a throwing writer's
// included. Does nothing to a chart.
class BackStitchView {
 public:
  BackStitchView(PatternModel& pattern, int flags);
  ~BackStitchView();
  BackStitchView(const BackStitchView&) = delete;
  BackStitchView& operator=(const BackStitchView&) = delete;

  // The conversion gave up (ExportStage 6): the caller writes nothing.
  bool GaveUp() const { return gave_up_; }

 private:
  PatternModel& pattern_;
  SavedDesignSize saved_;
  bool active_ = false;
  bool gave_up_ = false;
};
