#pragma once
// The words the user reads about the loaded pattern: the caption above the
// preview (format, version, archive members, size, colours) and the
// information text of the notes panel and the printed notes pages. The
// format's display name and the source-format text that exported notes
// quote are fixed here too.
#include <cstdint>
#include <string>

struct PatternModel;

// The caption's text key and product name of a family and variant (the
// Pattern Maker kind for families 2 and 3); key 0 when the family has no
// row.
struct CaptionRow {
  std::uint16_t Key = 0;
  std::string Product;
};
CaptionRow CaptionRowOf(std::int16_t family, std::int16_t variant, std::int16_t maker_kind);

// The product name the caption gives the JGG kind of the I.L.SOFT family.
std::string JggProductName();

// The version part of the caption: " v" and the version text, or the real
// and the number in hexadecimal, as the fields allow; "" when none is set.
std::string VersionSuffix(const PatternModel& pattern);

// Sets MainState().PatternCaption and FormatDisplayName and the model's
// SourceFormatText and PatternInfoText. While the print panel is active
// (OutputTarget 1) the caption is only the title or the file's name. An
// unknown family clears the model's three version fields.
void BuildPatternInfo(PatternModel& pattern);

// The information text alone.
std::string PatternInfoText(const PatternModel& pattern);

// The separator line of the information text: 78 middle dots.
std::string InfoSeparatorLine();
