#pragma once
// The delay per stitch of the sewing simulation.
#include <cstdint>

// For kind 1 the milliseconds per stitch of the current speed step
// (Setting().SewDelay 1..8: 100, 40, 20, 10, 5, 4, 2, 1); 0 for any other
// kind or a step outside 1..8. The speed argument is not used: the step in
// the settings decides.
std::int32_t GetAnimationDelay(std::int16_t kind, std::int16_t speed);
