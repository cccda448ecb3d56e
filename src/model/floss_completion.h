#pragma once
// Completes a palette entry from the floss tables: brand details from the
// brand list and thread names from the brand colour tables.
#include <cstdint>

#include "model/pattern_model.h"

// With brand_only set only the brand details (brand ids, line description,
// brand name) are filled; otherwise the floss number is title-cased, the
// symbol font becomes "Arial" and both threads get their names.
void CompleteFlossEntry(PatternModel& pattern, int index, bool brand_only);
inline void CompleteFlossEntry(int index, bool brand_only) { CompleteFlossEntry(Pattern(), index, brand_only); }
