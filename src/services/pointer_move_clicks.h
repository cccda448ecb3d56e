#pragma once
// The program puts the pointer on a control (a dialog's button when it
// opens, the command's button after its dialog, the thumbnails button when
// the sheet closes, Quit after a layout) while a click of the user's may
// still be under way: the second click of a double-click would press what
// the pointer was put on. A press that comes where the program put the
// pointer, within the system's double-click time and distance of that move,
// is the rest of a click the user aimed elsewhere: it is not taken, and
// neither is its release. A press elsewhere (one made before the move, as
// the click that activates the window, or after the user moved on) is the
// user's own; the move itself stays.
#include <chrono>
#include <cstdint>
#include <optional>

class PointerMoveClicks {
 public:
  using Clock = std::chrono::steady_clock;
  using TimeSource = Clock::time_point (*)();

  // The monotonic clock unless a test gives its own.
  void SetTimeSource(TimeSource now) { now_ = now != nullptr ? now : &Clock::now; }

  // The program has put the pointer at this point of the screen (pixels),
  // or asked to where the platform leaves it where it is.
  void NoteMove(int x, int y);
  // A press (or double-click) of a button, given as one bit, at a point of
  // the screen: true when it is taken. Distance as the system measures it
  // for a double-click: across plus down.
  bool TakePress(std::uint32_t button, int x, int y, std::chrono::milliseconds double_click_time,
                 int double_click_distance);
  // The release of a button: false when its press was not taken.
  bool TakeRelease(std::uint32_t button);

 private:
  struct Move {
    Clock::time_point At;
    int X = 0;
    int Y = 0;
  };
  TimeSource now_ = &Clock::now;
  std::optional<Move> last_move_;
  std::uint32_t presses_not_taken_ = 0;
};

// The program's one record of its pointer moves.
PointerMoveClicks& PointerMoves();
