/*
 * Picks the angular step of an arc from a table indexed by the radius's order of magnitude.
 */
#include "formats/quilting/quilt_arcs.h"

#include <array>
#include <cmath>
#include <stdexcept>

double ArcStepDegrees(double radius_mm) {
  static constexpr std::array<double, 9> kSteps = {20, 20, 20, 10, 5, 2.5, 1.25, 1, 1};
  if (!(radius_mm > 0)) throw std::domain_error("arc without a radius");
  // 25.4 mm: log10 is about 1.4, giving index 4, 10 degrees.
  const double index = std::floor(std::log10(radius_mm) + 0.5) + 3;
  if (!(index >= 1 && index <= 9)) throw std::domain_error("arc radius outside the step table");
  return kSteps[static_cast<std::size_t>(index) - 1];
}
