#pragma once
// Stitch formats with relative moves cap each record's move; a longer move
// is cut into records that each fit, the same way for every such writer.
#include <vector>

struct MoveStep {
  int dx = 0;
  int dy = 0;
  friend bool operator==(const MoveStep&, const MoveStep&) = default;
};

// Appends to `steps` the records of the move (dx, dy) with each axis within
// -max_step..max_step: full steps along the major axis (y when both are
// equal) with the minor axis in proportion, rounded halves to even, then the
// shorter rest, in the order of travel. The steps sum exactly to the move;
// a move that fits is one step. max_step must be at least 1.
void SplitLongMove(int dx, int dy, int max_step, std::vector<MoveStep>& steps);
