#pragma once
// The layout of PCStitch version 4 patterns (and of every version digit
// without a layout of its own): a palette of 100 slots, notes in one fixed
// text, a grid in two run-length passes (colours, then stitch forms), back
// stitches in whole cells and partial stitches laid over cells.
#include "formats/pcstitch/pcstitch_read_state.h"

// Reads the rest of the pattern after its head (or after its leading byte
// 4); the read's result. Throws on damaged data.
bool ReadPCStitchLayout4(PCStitchRead& read);
