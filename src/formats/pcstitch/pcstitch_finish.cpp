/*
 * Ends a read by making the gathered notes plain, appending the collected extra texts and naming
 * the fabric by its colour. The layout reader must have filled notes, palette and size before
 * this, since all three are used here and the size check gives the result.
 */
#include "formats/pcstitch/pcstitch_finish.h"

#include <algorithm>
#include <string_view>

#include "base/text_fields.h"
#include "formats/pcstitch/pcstitch_notes.h"

namespace {

struct FabricName {
  Color colour;
  std::string_view name;
};

// The first equal colour names the fabric; two blues share "Navy Blue".
constexpr FabricName kFabricNames[] = {
    {0xFFFFFF, "Bright White"}, {0xF0FFFF, "Off White"},     {0xFFFFDF, "Baby Blue"}, {0xF0F0FF, "Light Pink"},
    {0xC2D4DB, "Light Brown"},  {0x3C7E38, "Forest Green"},  {0xA42835, "Navy Blue"}, {0x5C5C5C, "Dark Grey"},
    {0xFAFFFF, "Antique White"}, {0x000000, "Black"},        {0xC6D5EA, "Bone"},      {0xD1E3F1, "Cream"},
    {0xB6C9DA, "Light Mocha"},  {0xB3C1D3, "Mushroom"},      {0x650000, "Navy Blue"}, {0xCDD6E0, "Platinum"},
    {0xC3D7E8, "Vintage"},
};

}  // namespace

std::string GetPCStitchFabricName(Color colour) {
  for (const FabricName& fabric : kFabricNames) {
    if (fabric.colour == colour) return std::string(fabric.name);
  }
  return "";
}

bool FinishPCStitchRead(PCStitchRead& read) {
  PatternModel& pattern = read.pattern;
  std::string notes = StripPCStitchRtf(pattern.PatternNotes);
  std::replace(notes.begin(), notes.end(), '\0', ' ');
  pattern.PatternNotes = TrimLineBreaks(notes);
  // Appended after stripping and trimming, so these texts go in as they stand.
  for (const std::string& text : read.PCStitchNoteTexts) pattern.PatternNotes += "\r\n\r\n" + text;
  pattern.FabricColorName = GetPCStitchFabricName(pattern.Palette[0].Rgb[0]);
  // Emptied once appended, so a further call cannot add them twice.
  read.PCStitchNoteTexts.clear();
  return IsPatternSizeValid(pattern);
}
