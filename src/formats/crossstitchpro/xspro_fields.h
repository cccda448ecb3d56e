#pragma once
// The pieces of a Cross Stitch Pro file that need no file: the version, the
// colour adjustment of some marks, the completion of a palette entry and the
// cell records.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/stitch_records.h"

// "1.33.027": the version byte as a number of hundredths in its shortest
// decimal form, a point and the build as three digits.
std::string XSProVersionText(std::uint8_t version, std::uint8_t build);

// 1.32.115, 1.33.027, 1.33.014, 1.33.016, 1.33.024, 1.33.026 and 1.33.003
// to 1.33.008 (not 6 or 7).
bool IsXSProVersionSupported(std::string_view version_text);

// One of the twelve marks a supported version may carry.
bool IsXSProFormatMark(std::uint32_t mark);

// Whether a file's colours are stored adjusted.
bool XSProColorsAdjusted(std::uint8_t version, std::uint32_t mark);

// The thread colour of an adjusted stored value: its top byte k gives the
// factor 1 - k / 100 (a 32-bit float), applied to the inverted colour whose
// two smaller channels are first lowered by the spread of the three.
// Channels are kept to 0..255.
Color AdjustXSProColor(std::int32_t stored);

// Sets entry `index` as a DMC thread, its number cleaned (a leading ":",
// title case, "Ecrut", "000", an empty number) and its symbol index + 32.
void CompleteXSProFlossEntry(PaletteEntry& entry, int index);

// Decodes the cell record at the start of `bytes` and returns its length
// (1, 3 or 5). Throws FieldError for a record that passes the end of the
// bytes, or one of four quarters whose third colour byte is below 3.
int DecodeXSProCell(std::string_view bytes, StitchCell& cell);
