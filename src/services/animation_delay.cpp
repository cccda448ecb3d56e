/*
 * Turns the speed step kept in the settings into a delay by table lookup: step 3 reads kDelays[2],
 * 20 ms.
 */
#include "services/animation_delay.h"

#include "services/settings.h"

std::int32_t GetAnimationDelay(std::int16_t kind, std::int16_t /*speed*/) {
  static constexpr std::int32_t kDelays[] = {100, 40, 20, 10, 5, 4, 2, 1};
  if (kind != 1) return 0;
  const std::int16_t step = Setting().SewDelay;
  return step >= 1 && step <= 8 ? kDelays[step - 1] : 0;
}
