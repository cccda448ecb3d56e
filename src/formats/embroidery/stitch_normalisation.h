#pragma once
// The last step of every stitch reader: the design's canvas in 0.1 mm cells
// and its points in 0.05 mm from the top-left corner, Y growing downward.
#include <functional>

#include "formats/embroidery/stitch_reader_helpers.h"
#include "model/pattern_model.h"

// Allocates the canvas of the given size; false when it cannot.
using CanvasAllocator = std::function<bool(int width, int height)>;

// Refuses a design without a record (std::length_error): a file that sews
// nothing is not shown as an empty canvas. Sizes the design from the extents
// (10 x 10 when they are empty, at least 1 a side when all points lie on one
// line) and moves,
// doubles and, unless y_down, flips every point, so that every point lies
// in 0 .. 2 x the size (65,534 at most), none cut at any width. A span above
// kMaxDesignSide throws std::overflow_error (ReadLimit::kDesignSide) before
// anything changes. When the canvas cannot be
// allocated the design is shrunk by 0.9 at a time, points and extents with
// it; a canvas that fails even at 0 x 0 throws std::length_error.
void NormalizeStitchDesign(PatternModel& pattern, StitchExtents& extents, bool y_down);
void NormalizeStitchDesign(PatternModel& pattern, StitchExtents& extents, bool y_down,
                           const CanvasAllocator& allocate_canvas);
