#pragma once
// The design worksheet: a text file beside a stitch design naming its
// threads ("CC1: Light Blue Madeira Rayon 1147"), its author and copyright,
// and the colour look-up in the brands' floss palette files.
#include <string>
#include <string_view>

#include "model/color.h"
#include "model/pattern_model.h"

// The text without its leading "0" characters, keeping at least the last
// character ("007" -> "7", "000" -> "0", "" -> "").
std::string StripLeadingZeros(std::string_view text);

// The colour of the thread in the brand's palette file (Palettes/<code>.plx
// of the floss folder), or default_color when the file or the thread is
// missing or the file is damaged.
Color LookupPaletteColor(Color default_color, const std::string& brand_code, const std::string& thread_number);

// Reads the worksheet of the design into the palette, author, copyright and
// notes. True only when the design's section was found and every thread
// line named a known brand; false, and nothing changed, when the worksheet
// cannot be read (larger than 16 MiB, unreadable). A thread index above 255
// throws std::out_of_range for the reader to fail on.
bool ReadDesignWorksheet(PatternModel& pattern, const std::string& design_path);
