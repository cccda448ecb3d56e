#include "formats/embroidery/conversion/back_stitch_view.h"

#include <cmath>

#include "model/export_state.h"

namespace {

// 0.05 mm to half millimetres, halves up, shifted by one cell so that the
// design starts in cell 2.
std::int16_t HalfCells(std::int32_t value) {
  return static_cast<std::int16_t>(std::floor(value * 0.1 + 0.5) + 2);
}

// 0.1 mm to millimetre cells, with the same shift.
std::int16_t Cells(std::int16_t size, int margin) {
  return static_cast<std::int16_t>(std::floor(size * 0.1 + 0.5) + 2 + margin);
}

void Restore(PatternModel& pattern, const SavedDesignSize& saved) noexcept {
  pattern.PatternWidth = saved.Width;
  pattern.PatternHeight = saved.Height;
  pattern.BackStitches.Clear();
  try {
    pattern.BackStitches.Release();
  } catch (...) {
    // Cleared is enough: the storage goes with the next load.
  }
  pattern.FabricCountX = pattern.FabricCountY = 254;
}

}  // namespace

void StitchesToBackStitches(PatternModel& pattern, int flags, SavedDesignSize& saved) {
  if ((flags & kMakeBackStitches) == 0) {
    Restore(pattern, saved);
    return;
  }
  const int margin = (flags & kExtraMarginCell) != 0 ? 1 : 0;
  saved = {pattern.PatternWidth, pattern.PatternHeight};
  pattern.PatternWidth = Cells(saved.Width, margin);
  pattern.PatternHeight = Cells(saved.Height, margin);
  pattern.FabricCountX = pattern.FabricCountY = 13;
  ExportRunState& run = ExportRun();
  run.ExportStage = kStageIdle;

  OneBasedList<BackStitch>& lines = pattern.BackStitches;
  lines.Clear();
  try {
    BackStitch open;
    for (const PointStitch& point : pattern.EmbroideryStitches) {
      if (point.Style == 0) {
        open.X2 = HalfCells(point.X);
        open.Y2 = HalfCells(point.Y);
        open.ColorIndex = point.ColorIndex;
        // The limit counts the back stitches made, so a design of exactly
        // 32,767 stitches still fits.
        if ((flags & kStopAboveBackStitchLimit) != 0 && lines.Count() >= kMaxViewBackStitches) {
          run.ExportStage = kStageTooManyStitches;
          break;
        }
        lines.Add(open);
        open = BackStitch{};
        open.X1 = lines[lines.Count()].X2;
        open.Y1 = lines[lines.Count()].Y2;
      } else if (point.Style == 1) {
        open.X1 = HalfCells(point.X);
        open.Y1 = HalfCells(point.Y);
      }
    }
  } catch (...) {
    Restore(pattern, saved);
    throw;
  }
  if (run.ExportStage == kStageTooManyStitches) Restore(pattern, saved);
}

BackStitchView::BackStitchView(PatternModel& pattern, int flags) : pattern_(pattern) {
  if (!pattern.IsEmbroideryPattern) return;
  StitchesToBackStitches(pattern, flags | kMakeBackStitches, saved_);
  gave_up_ = ExportRun().ExportStage == kStageTooManyStitches;
  active_ = !gave_up_;
}

BackStitchView::~BackStitchView() {
  if (active_) StitchesToBackStitches(pattern_, 0, saved_);
}
