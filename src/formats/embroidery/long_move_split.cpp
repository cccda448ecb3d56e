/*
 * Cuts a relative move into steps that fit a record's limit, taking full steps off the remaining
 * distance until the rest fits.
 */
#include "formats/embroidery/long_move_split.h"

#include <cstdlib>
#include <stdexcept>

#include "base/numbers.h"

namespace {

bool Fits(int value, int max_step) { return value >= -max_step && value <= max_step; }
// Zero counts as positive, which does no harm because it is multiplied by a minor part of 0.
int Sign(int value) { return value < 0 ? -1 : 1; }

}  // namespace

void SplitLongMove(int dx, int dy, int max_step, std::vector<MoveStep>& steps) {
  // With a limit of 0 the steps would make no progress and the loop would not end.
  if (max_step < 1) throw std::invalid_argument("move step below 1");
  // Each full step fits (its minor part is at most max_step), so only the
  // rest needs looking at again.
  while (!Fits(dx, max_step) || !Fits(dy, max_step)) {
    const int sx = Sign(dx);
    const int sy = Sign(dy);
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    MoveStep step;
    if (ay < ax) {
      // The major axis exceeds max_step here, so the divisor is not 0. With a limit of 121, (300,
      // -100) gives (121, -40), then (121, -41) from the rest (179, -60), and finally (58, -19).
      const int h = static_cast<int>(RoundHalfEven(static_cast<double>(max_step) * ay / ax));
      step = {sx * max_step, sy * h};
    } else {
      const int h = static_cast<int>(RoundHalfEven(static_cast<double>(ax) * max_step / ay));
      step = {sx * h, sy * max_step};
    }
    steps.push_back(step);
    // The rounded step is subtracted and the next proportion is taken from what remains, so
    // rounding errors do not add up.
    dx -= step.dx;
    dy -= step.dy;
  }
  // A move of (0, 0) skips the loop and still yields one step.
  steps.push_back({dx, dy});
}
