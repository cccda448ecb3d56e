#include "services/pointer_move_clicks.h"

bool PointerMoveClicks::TakePress(std::uint32_t button, std::chrono::milliseconds double_click_time) {
  const bool taken = !last_move_ || now_() - *last_move_ >= double_click_time;
  if (taken) {
    presses_not_taken_ &= ~button;
  } else {
    presses_not_taken_ |= button;
  }
  return taken;
}

bool PointerMoveClicks::TakeRelease(std::uint32_t button) {
  if ((presses_not_taken_ & button) == 0) return true;
  presses_not_taken_ &= ~button;
  return false;
}

PointerMoveClicks& PointerMoves() {
  static PointerMoveClicks clicks;
  return clicks;
}
