#pragma once
// Takes the desktop's colours (drawing/system_colors.h) from a palette,
// normally the application's, at start-up.
#include <QPalette>

void TakeSystemColors(const QPalette& palette);
