/*
 * Converts between the header's stitches-per-centimetre code and stitches per inch, by formula one
 * way and by fixed ranges the other.
 */
#include "formats/velmorin/velmorin_count_code.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {
constexpr double kCentimetresPerInch = 2.5404;
}  // namespace

std::int16_t VelmorinFabricCount(int count_code) {
  // The half counts are the float k / 2, taken whole after adding a half.
  const float per_cm = count_code == 9 || count_code == 11 ? static_cast<float>(count_code) / 2 : static_cast<float>(count_code);
  // Code 9 gives 4.5 * 2.5404 + 0.5 = 11.93, so 11.
  const double count = std::floor(per_cm * kCentimetresPerInch + 0.5);
  if (count < std::numeric_limits<std::int16_t>::min() || count > std::numeric_limits<std::int16_t>::max())
    throw std::out_of_range("fabric count beyond 16 bits");
  return static_cast<std::int16_t>(count);
}

// Not an exact inverse: 16 is written as code 6, which reads back as 15.
int VelmorinCountCode(int fabric_count) {
  if (fabric_count >= 1 && fabric_count <= 8) return 3;
  if (fabric_count == 9 || fabric_count == 10) return 4;
  if (fabric_count == 11) return 9;
  if (fabric_count == 12 || fabric_count == 13) return 5;
  if (fabric_count == 14) return 11;
  if (fabric_count == 15 || fabric_count == 16) return 6;
  if (fabric_count >= 17 && fabric_count <= 19) return 7;
  // Takes 20 and above, and also 0 and negative counts, so the result is never 0 and can be
  // divided by.
  return 8;
}
