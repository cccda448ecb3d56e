#pragma once
// The 100 x 100 pixel preview a Cross Stitch Pro file starts with.
#include <vector>

#include "model/pattern_model.h"

// The pixels column by column (x outer, y inner), each 0x00BBGGRR: the
// chart drawn in true colours with plain back stitches, centred in the
// square. Without a picture to draw on, every pixel is the background (the
// fabric's display colour, or white under a transparent background).
std::vector<Color> DrawXSProPreview(const PatternModel& pattern);
