#pragma once
// The layouts of PCStitch patterns of versions 8, 9 and 10, read after the
// head: headers, colour records, note records, the pattern's stitch block,
// the objects (lettering and groups) and the trailing blocks.
#include <cstdint>

#include "formats/pcstitch/pcstitch_read_state.h"

// Reads the rest of a version 8, 9 or 10 pattern; the read's result (true
// also after a scan-only or size-only stop, and for a version 8 number it
// does not know). Throws on damaged data.
bool ReadPCStitchLayout8To10(PCStitchRead& read, int version);

// Reads one numbered note text and keeps it for the end of the read;
// returns its length as stored.
std::int32_t ReadPCStitchNoteText(PCStitchRead& read);

// The trailing section: an Integer, and when it is -1 a list of further
// stitch blocks.
void ReadPCStitchExtraBlocks(PCStitchRead& read);

// The sub-version of a version 8 number (1..5), 0 for a number it does not
// know.
int PCStitch8SubVersion(std::int32_t number);
