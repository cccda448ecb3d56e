#pragma once
// The status line: what a long operation is doing, as the language text of
// a status code with a percentage or a caller's text as its parameter.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/progress_clock.h"

namespace status {
enum Code : int {
  kClear = 0,
  kListingVersions = 10,
  kLoading = 20,
  kReading = 30,             // text: the percentage read
  kEmptyingExportFolder = 40,
  kArchiveListing = 50,
  kArchiveEmptying = 60,
  kArchiveExtracting = 70,
  kArchiveExtractingPercent = 75,  // text: the percentage the tool reports
  kCleaningUp = 80,          // text: the caller's percentage
  kWritingStitches = 90,     // text: the percentage (ShowConversionStatus)
  kConvertingCrosses = 100,  // text: the percentage (ShowConversionStatus)
  kMarkingHidden = 105,      // text: the caller's percentage
  kConvertingBackStitches = 110,
  kConvertingKnots = 120,
  kQuitWaits = 130,          // Quit refused while a run with a Stop holds the window
  kQuitWaitsForEnd = 131,    // Quit refused while a run without a Stop holds it
  kInputWaits = 132,         // another input refused, the run has a Stop
  kInputWaitsForEnd = 133,   // another input refused, the run has none
};
}  // namespace status

// The whole part of part * 100 / whole as decimal text; "0" when the whole
// is 0 or less, so that an empty member or design never divides by zero.
std::string StatusPercent(std::int64_t part, std::int64_t whole);

// The caption a code gives: its language text with %1 the caller's text
// (the percentage of codes 30, 80, 90..120); "" for codes without a text.
std::string StatusText(int code, std::string_view text);

// Sets the status line, when the window has one, and processes pending
// events so that the window stays responsive and a second click can cancel.
void ShowStatus(int code, std::string_view text = "");

// Sets the status line at once and turns no event loop: for a load or a
// drawing, inside which no input may be acted on, for a probe's read of a
// file, and for the word on an input a run refuses.
void ShowStatusNow(int code, std::string_view text = "");

// ShowStatus, but only when the clock says half a second has passed.
void ShowStatusThrottled(ProgressClock& clock, int code, std::string_view text = "");
