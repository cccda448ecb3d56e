#pragma once
// The bytes of a PCStitch pattern of version 8.03.08 or 9.00.01.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/pattern_model.h"

// The cell classification of the export options: quarters as
// three-quarters (CvQuaPCS), halves as full crosses (CvHlfPCS); petites
// stay petites.
std::int16_t PCStitch89CellFlags();

// The whole file of version 8 or 9, with the preview (a bitmap file's
// bytes) and the logo as given, checksum in place. Throws FieldError for
// what the layout cannot hold: a line style above 6, a knot style above 5,
// a version 9 pattern without colours.
std::string EncodePCStitch89(const PatternModel& pattern, int version, std::string_view preview,
                             std::string_view logo);
