#pragma once
// The one writer of OutputTarget: 0 the screen and exports, 1 printing and
// the print preview. A change redraws a displayed pattern with the render
// settings of the new target.
#include <cstdint>

void SetOutputTarget(std::int16_t target);
