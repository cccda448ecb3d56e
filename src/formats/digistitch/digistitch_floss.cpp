/*
 * Completes one palette entry from the brand list, then title-cases its thread number and renames
 * two DMC threads; the DMC tests look at the entry as completion left it.
 */
#include "formats/digistitch/digistitch_floss.h"

#include "base/value_helpers.h"
#include "model/floss_completion.h"

void FixDigiStitchFloss(PatternModel& pattern, int index) {
  CompleteFlossEntry(pattern, index, true);
  PaletteEntry& e = pattern.Palette.at(static_cast<std::size_t>(index));
  e.FlossNumber[0] = ToTitleCase(e.FlossNumber[0]);
  if (e.BrandCode[0] != "DMC") return;
  if (e.FlossNumber[0] == "1") {
    e.FlossNumber[0] = "Blanc";
    e.FlossName[0] = "White";
  } else if (e.FlossNumber[0] == "2") {
    e.FlossNumber[0] = "Ecru";
    e.FlossName[0] = "Ecru";
  }
}
