/*
 * Turns a status code and its parameter into a caption and puts it on the installed label. The
 * throttled form goes through ShowStatus, which goes through ShowStatusNow, so they share one
 * label call and differ in whether pending events run afterwards and how often. Without a label
 * the text is dropped, yet ShowStatus still processes events.
 */
#include "services/status_line.h"

#include "services/busy_cursor.h"
#include "services/language_texts.h"
#include "services/status_line_port.h"
#include "services/text_keys.h"

std::string StatusPercent(std::int64_t part, std::int64_t whole) {
  if (whole <= 0 || part <= 0) return "0";
  // Multiplying first keeps the fraction: 1 of 3 gives 100 / 3 = 33, where dividing first would
  // give 0. There is no upper cap, so 3 of 2 gives 150.
  return std::to_string(part * 100 / whole);
}

std::string StatusText(int code, std::string_view text) {
  switch (code) {
    case status::kListingVersions: return GetText(text_key::kStatusListingVersions);
    case status::kLoading: return GetText(text_key::kStatusLoading);
    case status::kReading: return GetText(text_key::kStatusReading, text);
    case status::kEmptyingExportFolder: return GetText(text_key::kStatusEmptyingExportFolder);
    case status::kArchiveListing: return GetText(text_key::kStatusArchiveListing);
    case status::kArchiveEmptying: return GetText(text_key::kStatusArchiveEmptying);
    case status::kArchiveExtracting: return GetText(text_key::kStatusArchiveExtracting);
    case status::kArchiveExtractingPercent: return GetText(text_key::kStatusArchiveExtractingPercent, text);
    case status::kCleaningUp: return GetText(text_key::kStatusCleaningUp, text);
    case status::kWritingStitches: return GetText(text_key::kStatusWritingStitches, text);
    case status::kConvertingCrosses: return GetText(text_key::kStatusConvertingCrosses, text);
    case status::kMarkingHidden: return GetText(text_key::kStatusMarkingHiddenStitches, text);
    case status::kConvertingBackStitches: return GetText(text_key::kStatusConvertingBackStitches, text);
    case status::kConvertingKnots: return GetText(text_key::kStatusConvertingKnots, text);
    case status::kQuitWaits: return GetText(text_key::kStatusQuitWaits);
    case status::kQuitWaitsForEnd: return GetText(text_key::kStatusQuitWaitsForEnd);
    case status::kInputWaits: return GetText(text_key::kStatusInputWaits);
    case status::kInputWaitsForEnd: return GetText(text_key::kStatusInputWaitsForEnd);
    // kClear lands here too, so showing it blanks the label.
    default: return "";
  }
}

void ShowStatus(int code, std::string_view text) {
  ShowStatusNow(code, text);
  // Event handlers can run here, before the caller resumes, so state they touch may have changed.
  WaitSeconds(0);  // processes pending events
}

void ShowStatusNow(int code, std::string_view text) {
  if (StatusLinePort* label = StatusLine()) label->SetStatusText(StatusText(code, text));
}

void ShowStatusThrottled(ProgressClock& clock, int code, std::string_view text) {
  // A skipped call processes no events either.
  if (clock.Due()) ShowStatus(code, text);
}
