#pragma once
// Completes a thread of a palette entry just read from a PCStitch pattern.
#include "model/pattern_model.h"

// Thread 1 or 2 (the blend) of palette entry `index`: brand numbers and line
// description from the brand list (253, 254, 254 and language text 0x6110
// for a brand it lacks); a number or name "a/b" of thread 1 split into a
// custom blend thread; an entry without brand made DMC 310 "Black"; the DMC
// numbers of white, ecru and B5200 spelt one way; symbol codes 1..31 moved
// up by 32. Readers call it for thread 2 first when the entry has a blend.
void NormalizePCStitchFloss(PatternModel& pattern, int index, int thread);
