#pragma once
// Completes DigiStitch palette entries from the floss brand list.
#include "model/pattern_model.h"

// Brand details of entry `index` from the brand list (an unknown brand
// becomes the custom brand "CUS"), its thread number title-cased, and DMC
// threads "1" and "2" named as DMC names them: "Blanc" (White) and "Ecru".
void FixDigiStitchFloss(PatternModel& pattern, int index);
