#pragma once
// The rules of the small interface helpers that every window shares, apart
// from the controls they act on (the window layer applies them): the work
// area, client sizes, the caption height and keeping a list's selection in
// view.
#include <cstdint>

#include "services/long_rect.h"

// The desktop work area in twips (through the desktop port).
LongRect GetWorkAreaTwips();

// A rectangle in pixels turned into twips: left and right times the
// horizontal twips per pixel, top and bottom times the vertical, each
// rounded (halves to even).
LongRect PixelRectToTwips(const LongRect& pixels, float twips_per_pixel_x, float twips_per_pixel_y);

// What GetClientWidth and GetClientHeight give for a client size in pixels:
// one more than the size, or that times the twips per pixel, rounded.
std::int32_t ClientSizeValue(std::int32_t client_pixels, bool in_twips, float twips_per_pixel);

// Twips to add to a window's height for a caption bar of that many pixels,
// over the 18 pixels the layouts were made for.
float CaptionHeightDelta(std::int32_t caption_pixels, float twips_per_pixel_y);

// The top row a list should show so that a row stays visible beyond the
// selected one: one lower when the selection is on the last visible row,
// one higher when it is on the first and rows lie above; else top_index.
// Height and row height in twips.
std::int32_t KeptTopIndex(std::int32_t list_index, std::int32_t top_index, std::int32_t list_count, float height,
                          float row_height);
