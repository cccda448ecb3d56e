/*
 * Steps through a design's stitches and turns each into a relative move, a colour-change count, a
 * jump flag and a list of steps limited to max_step. Each call to Next replaces the results of the
 * one before.
 */
#include "formats/embroidery/relative_move_walk.h"

#include <cstdint>
#include <stdexcept>

#include "formats/embroidery/stitch_kinds.h"
#include "formats/export_file_writer.h"
#include "formats/embroidery/written_positions.h"
#include "model/conversion_state.h"
#include "services/status_line.h"
#include "services/text_keys.h"

namespace {

// Halves 0.05 mm to 0.1 mm rounding down.
inline int Tenths(int units) { return units >> 1; }

}  // namespace

RelativeMoveWalk::RelativeMoveWalk(const PatternModel& pattern, int max_step)
    : stitches_(pattern.EmbroideryStitches), max_step_(max_step) {
  if (stitches_.Count() < 1) throw std::invalid_argument("design without stitches");
  if (max_step < 1) throw std::invalid_argument("move step below 1");
  steps_.reserve(4);
}

bool RelativeMoveWalk::Next() {
  const int count = stitches_.Count();
  if (index_ >= count) return false;
  const int i = ++index_;
  if ((i & 1023) == 0 && clock_.Due()) {
    Conversion().StitchProgressCount = i;
    ShowStatus(status::kWritingStitches, StatusPercent(i, count));
  }
  const PointStitch& s = stitches_[i];
  // The first stitch is its own predecessor, so its move is 0, 0.
  const PointStitch& p = stitches_[i == 1 ? 1 : i - 1];
  CheckWrittenPosition(s);
  // Positions are rounded before subtracting so that errors do not add up: X of 0, 1, 2, 3 gives
  // moves 0, 1, 0, while halving each difference would give none. Y is subtracted the other way
  // round, which flips its direction.
  dx_ = Tenths(s.X) - Tenths(p.X);
  dy_ = Tenths(p.Y) - Tenths(s.Y);

  changes_ = i > 1 && s.ColorIndex != block_ ? 1 : 0;
  block_ = s.ColorIndex;
  jump_ = MovesOnly(s);

  steps_.clear();
  if (dx_ >= -max_step_ && dx_ <= max_step_ && dy_ >= -max_step_ && dy_ <= max_step_)
    steps_.push_back({dx_, dy_});
  else
    SplitLongMove(dx_, dy_, max_step_, steps_);
  return true;
}

bool RelativeMovesSewAnything(const OneBasedList<PointStitch>& stitches) {
  for (int i = 2; i <= stitches.Count(); ++i) {
    const PointStitch& s = stitches[i];
    const PointStitch& p = stitches[i - 1];
    // Compares rounded positions as Next does: X going from 2 to 3 is no move.
    if (!MovesOnly(s) && (Tenths(s.X) != Tenths(p.X) || Tenths(s.Y) != Tenths(p.Y))) return true;
  }
  return false;
}
