#pragma once
// The bytes of a PCStitch pattern of version 7.00.22.
#include <cstdint>
#include <string>

#include "model/pattern_model.h"

// The cell classification of the export options: petites as quarters,
// plus quarters as three-quarters (CvQuaPCS) and halves as full crosses
// (CvHlfPCS).
std::int16_t PCStitch7CellFlags();

// The 16-bit cell code of a stitch kind (CellKind) in the colour of the
// quarter that kind names; 0xFF00 for an empty cell. Throws FieldError for
// a kind the layout has no code for (petites, mixed cells).
std::uint16_t PCStitch7CellCode(std::int16_t kind, const StitchCell& cell);

// The whole file, checksum in place. Throws FieldError for what the layout
// cannot hold: a text longer than 32,767 bytes, a line or knot style
// without a code.
std::string EncodePCStitch7(const PatternModel& pattern);
