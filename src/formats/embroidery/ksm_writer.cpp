/*
 * Turns the design's stitches into the bytes of a KSM file. RelativeMoveWalk yields the records in
 * turn, each with its thread changes, jump flag and moves already cut to size, and EncodeKsm puts
 * control records around them as its run state changes. WriteKSMFile hands the encoding and the
 * colour companions to WriteWithCompanions.
 */
#include "formats/embroidery/ksm_writer.h"

#include <cstdlib>

#include "formats/embroidery/relative_move_walk.h"
#include "formats/embroidery/sewn_threads.h"

namespace {

constexpr std::size_t kKsmHeaderBytes = 512;
constexpr std::uint8_t kMove = 0x80;
constexpr std::uint8_t kKsmNegativeX = 0x40;
constexpr std::uint8_t kKsmNegativeY = 0x20;
constexpr std::uint8_t kStart = 0x87;
constexpr std::uint8_t kJumpRun = 0x97;
constexpr std::uint8_t kSewing = 0x99;
// The KSM reader counts a colour on 9B but not on 9C, so one pair is one change.
constexpr std::uint8_t kKsmThreadChange = 0x9B;
constexpr std::uint8_t kKsmThreadChangeRun = 0x9C;
constexpr std::uint8_t kKsmEnd = 0x88;

void PutKsm(std::string& out, std::uint8_t b1, std::uint8_t b2, std::uint8_t flags) {
  out.push_back(static_cast<char>(b1));
  out.push_back(static_cast<char>(b2));
  out.push_back(static_cast<char>(flags));
}

void Control(std::string& out, std::uint8_t code) { PutKsm(out, 0, 0, code); }

}  // namespace

std::string EncodeKsm(const PatternModel& pattern) {
  RelativeMoveWalk walk(pattern, kKsmMaxStep);
  std::string out(kKsmHeaderBytes, '\0');
  // The 64 bytes are room for control records. This is only a reservation: long moves cut into
  // several records or many thread changes let the string grow past it.
  out.reserve(kKsmHeaderBytes + static_cast<std::size_t>(pattern.EmbroideryStitchCount()) * 3 + 64);
  Control(out, kStart);
  bool jump_run = true;  // the start record opens one
  while (walk.Next()) {
    if (walk.ThreadChanges() > 0) {
      // An open run is closed before the change, so a change that follows the start record
      // directly gives 87 99 9B 9C.
      if (jump_run) Control(out, kSewing);
      for (int c = 0; c < walk.ThreadChanges(); ++c) {
        Control(out, kKsmThreadChange);
        Control(out, kKsmThreadChangeRun);
      }
      jump_run = true;
    }
    // Control records are written only when the state switches. After a thread change the run is
    // already open, so a jump adds no 97 while a stitch first writes 99.
    if (walk.Jump() && !jump_run) {
      Control(out, kJumpRun);
      jump_run = true;
    } else if (!walk.Jump() && jump_run) {
      Control(out, kSewing);
      jump_run = false;
    }
    for (const MoveStep& step : walk.Steps()) {
      const auto flags =
          static_cast<std::uint8_t>(kMove | (step.dx < 0 ? kKsmNegativeX : 0) | (step.dy < 0 ? kKsmNegativeY : 0));
      // The y distance goes first. Steps are capped at 121, so each magnitude fits its byte; dx =
      // 10, dy = -5 becomes 05 0A A0.
      PutKsm(out, static_cast<std::uint8_t>(std::abs(step.dy)), static_cast<std::uint8_t>(std::abs(step.dx)), flags);
    }
  }
  // A design ending in jumps closes its run, even a thread of jumps only.
  if (jump_run) Control(out, kSewing);
  Control(out, kKsmEnd);
  Control(out, 0);
  return out;
}

std::int16_t WriteKSMFile(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks,
                          const std::string& path, CompanionPolicy policy) {
  // Both parts are passed as callables, so neither is built before WriteWithCompanions asks for
  // it. The blocks serve only the companions, as the stitches carry their own block numbers.
  return WriteWithCompanions(
      path, [&pattern] { return EncodeKsm(pattern); },
      [&] { return CompanionsToWrite(BuildColorCompanions(pattern, SewnThreads(pattern, blocks), path, false), policy); });
}
