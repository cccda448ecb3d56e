#include "services/pointer_move_clicks.h"

#include <cstdlib>

PointerMoveClicks::EventTime PointerMoveClicks::Now() const {
  const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(now_().time_since_epoch());
  return static_cast<EventTime>(static_cast<std::uint64_t>(since.count()));
}

void PointerMoveClicks::NoteMove(int x, int y) { last_move_ = Move{Now(), x, y}; }

bool PointerMoveClicks::TakePress(std::uint32_t button, EventTime made, int x, int y,
                                  std::chrono::milliseconds double_click_time, int double_click_distance) {
  // Unsigned: a press made before the move is a whole turn of the clock
  // after it, and so never its rest.
  const EventTime after_move = last_move_ ? static_cast<EventTime>(made - last_move_->At) : 0;
  const bool rest_of_a_click =
      last_move_ && static_cast<long long>(after_move) < double_click_time.count() &&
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
