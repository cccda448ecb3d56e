#pragma once
// The settings a chart export forces while it draws its images and palette
// pages, saved and put back by one scope guard so that no exit (success,
// failure or exception) leaves the forced values for the next drawing or
// for the settings file.
#include <array>
#include <cstdint>

#include "model/pattern_model.h"

// RenderMode, GridLines, EmbossEffect, WideBackStitches and EmbossEnhanced
// of render entry 0, then PrMargin, PrExtMrg and PrintFlags, in that order.
using PdfExportSavedSettings = std::array<std::int16_t, 8>;

PdfExportSavedSettings CurrentExportSettings();
void RestoreExportSettings(const PdfExportSavedSettings& values);

// Holds the busy pointer for its whole life. After Force() it also owns
// the eight values and SuppressDrawProgress; when it ends it restores them
// and derives the display colours again for the restored render mode.
class PdfExportSettingsGuard {
 public:
  explicit PdfExportSettingsGuard(PatternModel& pattern);
  ~PdfExportSettingsGuard();
  PdfExportSettingsGuard(const PdfExportSettingsGuard&) = delete;
  PdfExportSettingsGuard& operator=(const PdfExportSettingsGuard&) = delete;

  // Saves the eight values and switches the drawing's progress off.
  void Force();
  // Restores now (the destructor then has nothing left to do).
  void Restore();

 private:
  PatternModel& pattern_;
  PdfExportSavedSettings saved_{};
  bool forced_ = false;
};
