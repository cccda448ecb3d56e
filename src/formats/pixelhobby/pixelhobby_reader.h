#pragma once
// Reads PixelHobby boards (PHD): every pixel becomes a full cross of its
// colour, every colour a palette entry of the brand PixelHobby.
#include "formats/pattern_file.h"

// The reader of the extension PHD: reads MainState().CurrentPatternPath
// into the model. The scan-only and size-only modes read the whole board
// as well.
bool ReadPixelHobbyFile(PatternModel& pattern);

// The same from a file already open (see ReadPatternFile).
bool ReadPixelHobbyContent(PatternModel& pattern, PatternFile& file);
