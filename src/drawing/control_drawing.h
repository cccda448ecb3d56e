#pragma once
// What the interface helpers draw on a form or picture box: the two-pixel 3D
// border, the progress bar and the dotted focus rectangle around the label
// of a check box. Rectangles are in pixels of the surface.
#include <cstdint>
#include <string>

#include "drawing/drawing_surface.h"
#include "services/long_rect.h"

// Styles of Draw3DBorder.
inline constexpr std::int16_t kBorderRaised = 1;
inline constexpr std::int16_t kBorderEtched = 2;
inline constexpr std::int16_t kBorderSunken = 3;

// A two-pixel border along the rectangle (right and bottom are the last
// column and row drawn) in the system's 3D colours of the style; other
// styles draw nothing. The pen colour and width are put back afterwards.
void Draw3DBorder(DrawingSurface& surface, const LongRect& pixels, std::int16_t style);

// The rectangle of DrawSunkenBorder for a box of that size in twips.
LongRect SunkenBorderRect(float width, float height, float twips_per_pixel_x, float twips_per_pixel_y);

// The whole percent of a fraction 0..1; 0 means ShowProgress draws nothing.
int ProgressPercent(float fraction);

// The progress bar on a cleared surface: a box from the left edge to the
// fraction of the width in the fore colour, and the percentage centred on it
// 15 twips from the top in black or white against the bar.
void DrawProgressBar(DrawingSurface& surface, float fraction);

// The focus rectangle for a control at that place and size in twips: two
// pixels outside it on every side (right and bottom exclusive).
LongRect FocusCueRect(float left, float top, float width, float height, float twips_per_pixel_x,
                      float twips_per_pixel_y);

// A dotted rectangle, right and bottom exclusive, inverting what lies under
// it so that it shows on any background; the drawing state is put back.
void DrawFocusRectangle(DrawingSurface& surface, const LongRect& pixels);
