#pragma once
// The export's side of the conversion options: they come from the "Sew"
// settings and the program's folders, and a user shape that failed sets the
// cross style back to the first built-in shape.
#include "formats/embroidery/conversion/chart_conversion.h"

// Options from Setting() and MainState(). The size index and the passes are
// raised to at least 1 in the settings too, as the conversion sews them.
ConversionOptions ConversionOptionsFromSettings(bool add_trim_markers);

// After a conversion: a user shape that could not be loaded sets EmbStyle 0.
void KeepConversionOutcome(const ConversionResult& result);
