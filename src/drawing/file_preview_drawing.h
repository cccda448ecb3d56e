#pragma once
// The small picture of a whole pattern that some writers put in or beside
// the file they write.
#include "drawing/drawing_surface.h"
#include "model/pattern_model.h"

// Draws the pattern centred in a box of `width` x `height` twips, as large as
// fits in the box less a margin of 75 twips (an embroidery design in its
// tenths of a millimetre), as an output page, with entry 0 of the back-stitch
// width and of the render mode at 0; those come back however the drawing
// ends. The pattern should carry true colours (UpdateDisplayColors on a
// copy). False when the drawing fails; a pattern without cells draws nothing.
bool DrawFilePreview(const PatternModel& pattern, DrawingSurface& picture, float width, float height);
