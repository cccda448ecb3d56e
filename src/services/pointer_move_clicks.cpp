#include "services/pointer_move_clicks.h"

#include <cstdlib>

void PointerMoveClicks::NoteMove(int x, int y) { last_move_ = Move{now_(), x, y}; }

bool PointerMoveClicks::TakePress(std::uint32_t button, int x, int y, std::chrono::milliseconds double_click_time,
                                  int double_click_distance) {
  const bool rest_of_a_click =
      last_move_ && now_() - last_move_->At < double_click_time &&
      std::abs(static_cast<long long>(x) - last_move_->X) + std::abs(static_cast<long long>(y) - last_move_->Y) <=
          double_click_distance;
  if (rest_of_a_click) {
    presses_not_taken_ |= button;
  } else {
    presses_not_taken_ &= ~button;
  }
  return !rest_of_a_click;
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
