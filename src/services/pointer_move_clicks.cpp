#include "services/pointer_move_clicks.h"

#include <cstdlib>

PointerMoveClicks::EventTime PointerMoveClicks::Now() const {
  const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(now_().time_since_epoch());
  return static_cast<EventTime>(static_cast<std::uint64_t>(since.count()));
}

void PointerMoveClicks::NoteMove(int x, int y) { last_move_ = Move{Now(), x, y}; }

namespace {

// Whether a press made at `made` falls within the double-click time of
// something at `at`. Unsigned: a press made before it is a whole turn of
// the clock after it, and so never within.
bool Soon(PointerMoveClicks::EventTime made, PointerMoveClicks::EventTime at,
          std::chrono::milliseconds double_click_time) {
  return static_cast<long long>(static_cast<PointerMoveClicks::EventTime>(made - at)) < double_click_time.count();
}

// Distance as the system measures it for a double-click: across plus down.
bool Near(int x, int y, int x0, int y0, int double_click_distance) {
  return std::abs(static_cast<long long>(x) - x0) + std::abs(static_cast<long long>(y) - y0) <= double_click_distance;
}

}  // namespace

bool PointerMoveClicks::TakePress(std::uint32_t button, EventTime made, int x, int y, std::uintptr_t control,
                                  bool earlier_shows, std::chrono::milliseconds double_click_time,
                                  int double_click_distance) {
  // The double-click event that follows a press is that press again.
  const bool same_press = last_press_ && last_press_->Button == button && last_press_->At == made &&
                          last_press_->X == x && last_press_->Y == y && last_press_->Control == control;
  if (same_press) return Judged(button, !last_press_->Taken);
  // The first click of a double-click closed what it was made on: the
  // second reaches what lay beneath, where the hand stayed or where the
  // program put the pointer meanwhile. What shows still takes a click of
  // its own, as does anything after the double-click time.
  const bool rest_of_a_click = [&] {
    if (earlier_shows || !last_press_ || last_press_->Button != button || last_press_->Control == control ||
        !Soon(made, last_press_->At, double_click_time))
      return false;
    const bool moved_between = last_move_ && static_cast<std::int32_t>(last_move_->At - last_press_->At) >= 0 &&
                               static_cast<std::int32_t>(made - last_move_->At) >= 0;
    return Near(x, y, last_press_->X, last_press_->Y, double_click_distance) ||
           (moved_between && Near(x, y, last_move_->X, last_move_->Y, double_click_distance));
  }();
  last_press_ = Press{button, made, x, y, control, !rest_of_a_click};
  return Judged(button, rest_of_a_click);
}

bool PointerMoveClicks::Judged(std::uint32_t button, bool rest_of_a_click) {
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
