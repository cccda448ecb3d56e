#pragma once
// Chart-to-embroidery conversion: before a chart is written in a machine
// embroidery format, its crosses, back stitches and French knots become a
// stitch path in EmbroideryStitches, one thread block per colour and stitch
// kind (all crosses colour by colour, then the back stitches, then the
// knots). Crosses are sewn region by region along the cross shape, so that a
// connected area needs no jump; back stitches are followed as chains; knots
// become small repeated stars. Jumps are marked by the stitch kind, every
// run of stitches is tied in and off with six lock stitches, and for DST two
// trim markers come before each tie-off.
//
// Conversion().ExportColorOrder receives the thread blocks (palette index of
// each); the colour byte of every stitch is a position in it. The chart is
// not changed otherwise, and UndoCrossConversion removes the stitches again.
#include "formats/embroidery/conversion/conversion_fit.h"
#include "formats/embroidery/conversion/conversion_options.h"
#include "model/pattern_model.h"

struct ConversionResult {
  ConversionRefusal Refusal = ConversionRefusal::kNone;  // nothing converted unless kNone
  int SizeIndex = 0;                // the size the chart was sewn at
  bool UserShapeFellBack = false;   // the user shape failed and shape 0 was used
};

// Converts the chart. A refused chart is left as it was; so is a chart whose
// conversion throws (no memory), the exception going on to the caller.
ConversionResult ConvertCrossesToStitches(PatternModel& pattern, const ConversionOptions& options);

// Removes the converted stitches; ExportColorOrder keeps its entries.
void UndoCrossConversion(PatternModel& pattern);
