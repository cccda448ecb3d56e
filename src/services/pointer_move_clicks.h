#pragma once
// The program puts the pointer on a control (a dialog's button when it
// opens, the command's button after its dialog, the thumbnails button when
// the sheet closes, Quit after a layout) while a click of the user's may
// still be under way: the second click of a double-click, or one aimed a
// moment before, would press what the pointer was put on. A press that
// comes within the system's double-click time after such a move is not
// taken, and neither is its release; the move itself stays.
#include <chrono>
#include <cstdint>
#include <optional>

class PointerMoveClicks {
 public:
  using Clock = std::chrono::steady_clock;
  using TimeSource = Clock::time_point (*)();

  // The monotonic clock unless a test gives its own.
  void SetTimeSource(TimeSource now) { now_ = now != nullptr ? now : &Clock::now; }

  // The program has put the pointer somewhere, or asked to where the
  // platform leaves it as it is (what lies under it changed all the same).
  void NoteMove() { last_move_ = now_(); }
  // A press (or double-click) of a button, given as one bit: true when it
  // is taken.
  bool TakePress(std::uint32_t button, std::chrono::milliseconds double_click_time);
  // The release of a button: false when its press was not taken.
  bool TakeRelease(std::uint32_t button);

 private:
  TimeSource now_ = &Clock::now;
  std::optional<Clock::time_point> last_move_;
  std::uint32_t presses_not_taken_ = 0;
};

// The program's one record of its pointer moves.
PointerMoveClicks& PointerMoves();
