/*
 * Splits the text of one palette name record into brand, number and name, trying the colon form
 * first, then the bar form and last the custom thread, and then cuts a blend number off at the
 * plus sign.
 */
#include "formats/ilsoft/ilsoft_names.h"

#include "base/text_fields.h"

namespace ilsoft {

void ApplyNameRecord(PaletteEntry& entry, std::string_view text, std::string_view number_when_unnamed,
                     bool bar_form) {
  const std::size_t colon = text.find(':');
  const std::size_t bar = bar_form ? text.find('|') : std::string_view::npos;
  std::string_view number;
  if (colon != std::string_view::npos) {
    entry.BrandCode[0] = std::string(BrandCodeOfName(TrimBlanks(text.substr(0, colon))));
    number = TrimBlanks(text.substr(colon + 1));
  } else if (bar != std::string_view::npos) {
    entry.BrandCode[0] = std::string(TrimBlanks(text.substr(0, bar)));
    number = TrimBlanks(text.substr(bar + 1));
    // "DMC|310+321 Black" leaves "310+321" as the number and "Black" as the name. A plus after the
    // first blank goes into the name and makes no blend.
    const std::size_t blank = number.find(' ');
    if (blank != std::string_view::npos) {
      entry.FlossName[0] = std::string(number.substr(blank + 1));
      number = number.substr(0, blank);
    }
  } else {
    entry.BrandCode[0] = "CUS";
    entry.FlossName[0] = "Blank";
    number = number_when_unnamed;
  }

  const std::size_t plus = number.find('+');
  if (plus == std::string_view::npos) {
    entry.FlossNumber[0] = std::string(number);
    return;
  }
  entry.FlossNumber[0] = std::string(TrimBlanks(number.substr(0, plus)));
  entry.FlossNumber[1] = std::string(TrimBlanks(number.substr(plus + 1)));
  entry.BrandCode[1] = entry.BrandCode[0];
  entry.Rgb[1] = entry.Rgb[0];
}

}  // namespace ilsoft
