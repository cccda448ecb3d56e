#pragma once
// Reader of VP3 stitch files (.vp3): big-endian throughout, texts with a
// 16-bit length, one block per colour holding its thread and its stitches.
#include <string>

#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads MainState().CurrentPatternPath (or the model's member of it) as a
// machine-embroidery design; true when its signature matched and it was read
// (in the scan-only and size-only modes: when the signature matched). The
// colours come from the file alone.
bool ReadVP3File(PatternModel& pattern);

// The content reader behind ReadVP3File, for ReadPatternBytes.
bool ReadVp3Content(PatternModel& pattern, PatternFile& file);

// The brand code of a VP3 thread's brand text ("Madeira Rayon 40" -> "MAR";
// "CUS" for a text it does not know).
std::string BrandCodeFromThreadText(const std::string& text);
