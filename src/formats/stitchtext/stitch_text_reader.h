#pragma once
// Reader of the text patterns of the Stitch program (.spf): texts, fabric
// colour, full cross stitches given as runs, back stitches along the sides
// and diagonals of cells, and notes. Colours are record numbers of the DMC
// code table (MainState().DmcCodesPath), so without that table nothing is
// read.
#include <cstdint>

#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// False at once, the file unopened, when the DMC code table was not found
// at start-up; otherwise reads MainState().CurrentPatternPath.
bool ReadStitchTextPattern(PatternModel& pattern);

// The content reader behind ReadStitchTextPattern, for ReadPatternBytes.
bool ReadStitchTextContent(PatternModel& pattern, PatternFile& file);

// The DMC defaults of one palette entry: brand, line and product numbers,
// the floss number title-cased, the symbol font "Arial".
void CompleteDmcFlossEntry(PatternModel& pattern, int index);
