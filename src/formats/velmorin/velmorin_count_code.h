#pragma once
// The count code k of the chart header: stitches per centimetre, 9 standing
// for 4.5 and 11 for 5.5. A block of the chart is k cells a side.
#include <cstdint>

// Stitches per inch of a count code: 3..9 and 11 give 8, 10, 13, 15, 18, 20,
// 11, 14. Throws std::out_of_range when the count goes beyond 16 bits.
std::int16_t VelmorinFabricCount(int count_code);
// The count code the writer gives a fabric count (stitches per inch).
int VelmorinCountCode(int fabric_count);
