/*
 * Holds the one shared progress record of conversions and embroidery exports, and reports its
 * count as a percentage on the status line.
 */
#include "model/conversion_state.h"

#include "model/pattern_model.h"
#include "services/status_line.h"

ConversionState& Conversion() {
  static ConversionState state;
  return state;
}

void ShowConversionStatus(int code) {
  const PatternModel& pattern = Pattern();
  const std::int64_t whole = code == status::kWritingStitches ? pattern.EmbroideryStitchCount() : pattern.ColorCount;
  ShowStatus(code, StatusPercent(Conversion().StitchProgressCount, whole));
}
