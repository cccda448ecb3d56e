/*
 * Turns the stitch records into EXP bytes by following a walk that gives each record's thread
 * changes and bounded steps, then saves them together with the colour companions.
 */
#include "formats/embroidery/exp_writer.h"

#include "formats/embroidery/relative_move_walk.h"
#include "formats/embroidery/sewn_threads.h"

namespace {

// The explicit length keeps the two zero bytes, at which a plain literal would end.
constexpr std::string_view kExpThreadChange("\x80\x01\x00\x00", 4);
constexpr std::string_view kExpJumpEscape("\x80\x04", 2);

}  // namespace

std::string EncodeExp(const PatternModel& pattern) {
  RelativeMoveWalk walk(pattern, kExpMaxStep);
  std::string out;
  out.reserve(static_cast<std::size_t>(pattern.EmbroideryStitchCount()) * 2 + 64);
  while (walk.Next()) {
    // Changes go out before the steps of the same record, so its move already belongs to the new
    // thread.
    for (int c = 0; c < walk.ThreadChanges(); ++c) out += kExpThreadChange;
    for (const MoveStep& step : walk.Steps()) {
      if (walk.Jump()) out += kExpJumpEscape;
      out.push_back(static_cast<char>(step.dx));
      out.push_back(static_cast<char>(step.dy));
    }
  }
  return out;
}

std::int16_t WriteEXPFile(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks,
                          const std::string& path, CompanionPolicy policy) {
  return WriteWithCompanions(
      path, [&pattern] { return EncodeExp(pattern); },
      [&] { return CompanionsToWrite(BuildColorCompanions(pattern, SewnThreads(pattern, blocks), path, false), policy); });
}
