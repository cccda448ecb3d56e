#pragma once
// The first click of a double-click may close or hide what it was made on
// (a dialog's button, a thumbnail of the sheet that covers the window): its
// second, within the system's double-click time and distance of the first,
// would press what lay beneath. Such a press is not taken, and neither is
// its release. The program may also have put the pointer on a control
// between the two (the command's button after its dialog, the thumbnails
// button when the sheet closes): the hand stayed where it was, so the
// second press is then measured from where the pointer was put.
//
// Any other press is the user's own, taken as it comes: a click on a
// neighbouring button, on a control the first click put under the pointer
// or where the program put it, or one made while what the first press
// reached shows still.
//
// A press is judged by the time it was made, not by the time the program
// gets to it: one that waited behind a load or a layout is judged as on a
// quiet machine. Input events carry that time in milliseconds of the window
// system's clock, which wraps at 2^32; the X server and the Wayland
// compositors stamp them with the monotonic clock, so a move is stamped
// from that clock in the same unit.
#include <chrono>
#include <cstdint>
#include <optional>

class PointerMoveClicks {
 public:
  using Clock = std::chrono::steady_clock;
  using TimeSource = Clock::time_point (*)();
  // A moment in the input events' clock (milliseconds, wrapping).
  using EventTime = std::uint32_t;

  // The monotonic clock unless a test gives its own.
  void SetTimeSource(TimeSource now) { now_ = now != nullptr ? now : &Clock::now; }
  // The time source's present moment in the input events' clock.
  EventTime Now() const;

  // The program has put the pointer at this point of the screen (pixels),
  // or asked to where the platform leaves it where it is.
  void NoteMove(int x, int y);
  // A press (or double-click) of a button, given as one bit, made at `made`
  // at a point of the screen and reaching the control `control` (any number
  // that tells the controls apart), while the control the press before it
  // reached shows still or not (`earlier_shows`): true when it is taken.
  // Distance as the system measures it for a double-click: across plus down.
  bool TakePress(std::uint32_t button, EventTime made, int x, int y, std::uintptr_t control, bool earlier_shows,
                 std::chrono::milliseconds double_click_time, int double_click_distance);
  // The release of a button: false when its press was not taken.
  bool TakeRelease(std::uint32_t button);

 private:
  struct Move {
    EventTime At = 0;
    int X = 0;
    int Y = 0;
  };
  struct Press {
    std::uint32_t Button = 0;
    EventTime At = 0;
    int X = 0;
    int Y = 0;
    std::uintptr_t Control = 0;
    bool Taken = true;
  };
  // Keeps the verdict on a press for its release: true when it is taken.
  bool Judged(std::uint32_t button, bool rest_of_a_click);
  TimeSource now_ = &Clock::now;
  std::optional<Move> last_move_;
  std::optional<Press> last_press_;
  std::uint32_t presses_not_taken_ = 0;
};

// The program's one record of its pointer moves.
PointerMoveClicks& PointerMoves();
