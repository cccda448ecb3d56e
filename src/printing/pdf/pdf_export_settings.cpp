/*
 * Saves, forces and restores the settings a chart export changes, with the busy pointer held
 * around it all. The guard takes its copy in Force, and Restore writes it back once, whether
 * called directly or by the destructor.
 */
#include "printing/pdf/pdf_export_settings.h"

#include "model/display_colors.h"
#include "model/print_state.h"
#include "services/busy_cursor.h"
#include "services/settings.h"

PdfExportSavedSettings CurrentExportSettings() {
  const Settings& s = Setting();
  return {s.RenderMode[0],
          s.GridLines[0],
          s.EmbossEffect[0],
          static_cast<std::int16_t>(s.WideBackStitches[0] ? -1 : 0),
          static_cast<std::int16_t>(s.EmbossEnhanced[0] ? -1 : 0),
          s.PrMargin,
          s.PrExtMrg,
          s.PrintFlags};
}

// The indexes must match the order CurrentExportSettings fills in; the two flags travel as -1 or
// 0.
void RestoreExportSettings(const PdfExportSavedSettings& values) {
  Settings& s = Setting();
  s.RenderMode[0] = values[0];
  s.GridLines[0] = values[1];
  s.EmbossEffect[0] = values[2];
  s.WideBackStitches[0] = values[3] != 0;
  s.EmbossEnhanced[0] = values[4] != 0;
  s.PrMargin = values[5];
  s.PrExtMrg = values[6];
  s.PrintFlags = values[7];
}

PdfExportSettingsGuard::PdfExportSettingsGuard(PatternModel& pattern) : pattern_(pattern) { SetBusyCursor(true); }

PdfExportSettingsGuard::~PdfExportSettingsGuard() {
  try {
    Restore();
  } catch (...) {
    // The values are back before the colours are derived; a failure there
    // leaves only stale display colours, which the next drawing derives.
  }
  SetBusyCursor(false);
}

// A second call must not save again, or the forced values would replace the user's in saved_.
void PdfExportSettingsGuard::Force() {
  if (forced_) return;
  saved_ = CurrentExportSettings();
  forced_ = true;
  PrintPage().SuppressDrawProgress = true;
}

// The flag is cleared first, so if deriving the colours throws, the destructor does not run the
// restore a second time.
void PdfExportSettingsGuard::Restore() {
  if (!forced_) return;
  forced_ = false;
  PrintPage().SuppressDrawProgress = false;
  RestoreExportSettings(saved_);
  UpdateDisplayColors(pattern_, -1, 0);
}
