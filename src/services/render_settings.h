#pragma once
// The render settings of the current output target, as the drawing reads them.
#include <cstdint>

#include "services/settings.h"

inline std::int16_t RenderMode() { return Setting().RenderMode[OutputEntry()]; }
inline std::int16_t EmbossEffect() { return Setting().EmbossEffect[OutputEntry()]; }
