#pragma once
// The common end of every complete PCStitch read, and the fabric names.
#include <string>

#include "formats/pcstitch/pcstitch_read_state.h"
#include "model/color.h"

// Makes the notes plain (RTF stripped, NULs as blanks, line breaks trimmed),
// appends the numbered texts each after an empty line, names the fabric
// colour and returns the size check's verdict (IsPatternSizeValid).
bool FinishPCStitchRead(PCStitchRead& read);

// The name of a PCStitch fabric colour, "" when it has none.
std::string GetPCStitchFabricName(Color colour);
