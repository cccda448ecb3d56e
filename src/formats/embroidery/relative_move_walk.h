#pragma once
// The walk the writers of relative-move formats (EXP, KSM, 10O, JEF) share:
// record by record, the thread changes to write before it, whether it is a
// jump, and its move from the record before, cut into steps that the format
// can hold. Each writer then only encodes what the walk gives.
#include <span>
#include <vector>

#include "base/progress_clock.h"
#include "formats/embroidery/long_move_split.h"
#include "model/pattern_model.h"

class RelativeMoveWalk {
 public:
  // Walks the design's stitches (0.05 mm, Y down, colour byte the thread
  // block) with moves of at most `max_step` tenths of a millimetre per axis.
  // Throws std::invalid_argument for a design without records.
  RelativeMoveWalk(const PatternModel& pattern, int max_step);

  // Steps to the next record; false after the last. Shows the progress
  // (status 90) on long designs. Throws std::out_of_range for a position
  // outside 0..kMaxDesignUnits.
  bool Next();

  // 1-based index of the current record.
  int Index() const { return index_; }
  // Thread changes that go before the record's first step: one where the
  // thread block differs from the record before, none before the first, so
  // that the machine stops only for a thread it sews.
  int ThreadChanges() const { return changes_; }
  // Jumps and trim markers move without sewing; lock stitches are stitches.
  bool Jump() const { return jump_; }
  // The move in 0.1 mm, Y up: the two positions halved with floor and
  // differenced, so that the moves sum to the positions whatever their
  // parity (0, 0 for the first record).
  int Dx() const { return dx_; }
  int Dy() const { return dy_; }
  // The move as the records to write, in order.
  std::span<const MoveStep> Steps() const { return steps_; }

 private:
  const OneBasedList<PointStitch>& stitches_;
  int max_step_;
  int index_ = 0;
  int block_ = 0;
  int changes_ = 0;
  bool jump_ = false;
  int dx_ = 0;
  int dy_ = 0;
  std::vector<MoveStep> steps_;
  ProgressClock clock_;
};

// Whether a file of relative moves (the walk's, and DST's, which moves the
// same way) sews anything as our readers read it: its first record only
// places the needle on the start point, and a record that does not move in
// 0.1 mm leaves no point, so a stitch counts only where it moves the needle.
bool RelativeMovesSewAnything(const OneBasedList<PointStitch>& stitches);
