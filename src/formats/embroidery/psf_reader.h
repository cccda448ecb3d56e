#pragma once
// Reader of PSF stitch files (.psf): the signature "V9.99", three-byte
// stitch records of unsigned moves with sign bits, a colour list with
// thread names and RGB values, and a table of the colours the colour
// changes switch to.
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads MainState().CurrentPatternPath as a machine-embroidery design; true
// when it was recognised and read (in the scan-only and size-only modes:
// when the signature matched).
bool ReadPSFFile(PatternModel& pattern);

// The content reader behind ReadPSFFile, for ReadPatternBytes.
bool ReadPsfContent(PatternModel& pattern, PatternFile& file);
