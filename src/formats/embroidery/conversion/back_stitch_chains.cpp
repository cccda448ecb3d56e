/*
 * Turns the back stitches of one colour into runs of embroidery points with few jumps, and sews
 * French knots. SewBackStitchChains takes the nearest unsewn stitch, walks back along its chain,
 * then sews forward until nothing continues; FindNextBackStitch answers each search. The state
 * between calls is a byte of flags per stitch in BackStitchMarks, indexed from 1, and the walk
 * cell, where the last stitch ended. MarkHiddenBackStitches sets the sewn flag on covered
 * stitches, so it has to run before the chains are sewn.
 */
#include "formats/embroidery/conversion/back_stitch_chains.h"

#include <cmath>
#include <limits>

#include "base/progress_clock.h"
#include "services/status_line.h"

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

float Distance(int x1, int y1, int x2, int y2) {
  const double dx = x1 - x2;
  const double dy = y1 - y2;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// The bounds may come in either order, since a stitch can be drawn in both directions.
bool Within(int value, int bound1, int bound2) {
  return (value >= bound1 && value <= bound2) || (value >= bound2 && value <= bound1);
}

// Stitches along a row or column are hidden when they lie wholly within the top one: (0,4)-(10,4)
// hides (8,4)-(2,4). A diagonal is hidden only by one with the same two ends, in either order.
// Colour plays no part.
bool Hides(const BackStitch& top, const BackStitch& under) {
  const bool top_across = top.Y1 == top.Y2;
  const bool top_down = !top_across && top.X1 == top.X2;
  const bool under_across = under.Y1 == under.Y2;
  const bool under_down = !under_across && under.X1 == under.X2;
  if (top_across && under_across)
    return under.Y1 == top.Y1 && Within(under.X1, top.X1, top.X2) && Within(under.X2, top.X1, top.X2);
  if (top_down && under_down)
    return under.X1 == top.X1 && Within(under.Y1, top.Y1, top.Y2) && Within(under.Y2, top.Y1, top.Y2);
  const bool same = under.X1 == top.X1 && under.Y1 == top.Y1 && under.X2 == top.X2 && under.Y2 == top.Y2;
  const bool reversed = under.X1 == top.X2 && under.Y1 == top.Y2 && under.X2 == top.X1 && under.Y2 == top.Y1;
  return same || reversed;
}

}  // namespace

// The low 8 bits of search carry the colour and the next 4 the mode, so callers simply add the
// two. Returns the stitch's index, or 0 when none fits.
int FindNextBackStitch(ConversionWork& work, int search, int x, int y, int excluded) {
  const int color = search & 255;
  const int mode = search & 3840;
  const OneBasedList<BackStitch>& stitches = work.Pattern.BackStitches;
  std::vector<std::uint8_t>& marks = work.BackStitchMarks;
  // Every stitch is in reach of the nearest search, however far it lies.
  float best = std::numeric_limits<float>::infinity();
  int result = 0;
  for (int i = 1; i <= stitches.Count(); ++i) {
    const BackStitch& s = stitches[i];
    if (s.ColorIndex != color || (marks[static_cast<std::size_t>(i)] & kBackStitchSewn) != 0) continue;
    if (mode == kNearestBackStitch) {
      // The nearest search measures from the walk cell to both ends and ignores x, y and excluded.
      // A tie keeps the lower index.
      for (const float d : {Distance(work.WalkCellX, work.WalkCellY, s.X1, s.Y1),
                            Distance(work.WalkCellX, work.WalkCellY, s.X2, s.Y2)})
        if (d < best) {
          best = d;
          result = i;
        }
      continue;
    }
    const bool begins_here = s.X1 == x && s.Y1 == y;
    const bool ends_here = s.X2 == x && s.Y2 == y;
    const bool forward = mode == kForwardBackStitch;
    if (forward ? begins_here : ends_here) return i;
    // A stitch lying the other way round fits as well. The walk back from an unturned stitch
    // searches at that stitch's own start, where it would match itself; excluded prevents this.
    if (i != excluded && (forward ? ends_here : begins_here)) {
      // The search records the turn itself, and SewBackStitchChains reads the flag to swap the
      // ends.
      marks[static_cast<std::size_t>(i)] |= kBackStitchReversed;
      return i;
    }
  }
  return result;
}

// Several passes go out, back and out again. The last one stops before the way back, so the thread
// ends at x2, y2 for any count from 1 up and the chain can go on from there.
void SewBackStitch(ConversionWork& work, int passes, int x1, int y1, int x2, int y2) {
  const auto point = [&work](int x, int y) { AddEmbroideryPoint(work, static_cast<float>(x), static_cast<float>(y)); };
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  const bool across = dy == 0;
  const bool down = !across && dx == 0;
  const int length = across ? std::abs(dx) : std::abs(dy);
  const int sx = across ? Sign(dx) : 0;
  const int sy = down ? Sign(dy) : 0;
  point(x1, y1);
  for (int pass = 1; pass <= passes; ++pass) {
    if (across || down) {
      // Points lie 2 units apart, and an odd length ends with a short step: from 10 to 15 the loop
      // gives 12 and 14, then the end adds 15.
      for (int j = 2; j <= length; j += 2) point(x1 + j * sx, y1 + j * sy);
      if (length % 2 == 1) point(x2, y2);
    } else {
      point(x2, y2);
    }
    if (pass == passes) break;
    if (across || down) {
      // Counted from the far end: 15, 13, 11 and then 10 in the same example, so with an odd
      // length the inner points fall between those of the way out.
      for (int n = length; n >= 0; n -= 2) point(x1 + n * sx, y1 + n * sy);
      if (length % 2 == 1) point(x1, y1);
    } else {
      point(x1, y1);
    }
  }
}

void SewBackStitchChains(ConversionWork& work, int passes, int color) {
  const OneBasedList<BackStitch>& stitches = work.Pattern.BackStitches;
  std::vector<std::uint8_t>& marks = work.BackStitchMarks;
  const auto mark = [&marks](int i) -> std::uint8_t& { return marks[static_cast<std::size_t>(i)]; };
  for (;;) {
    // Each round marks at least one stitch as sewn, so this search comes to return 0 and the loop
    // ends.
    int s = FindNextBackStitch(work, color + kNearestBackStitch, 0, 0, 0);
    if (s == 0) return;
    // Back to the start of the chain; a stitch seen twice closes a loop.
    for (;;) {
      const BackStitch& b = stitches[s];
      const bool reversed = (mark(s) & kBackStitchReversed) != 0;
      int t = FindNextBackStitch(work, color + kBackwardBackStitch, reversed ? b.X2 : b.X1, reversed ? b.Y2 : b.Y1, s);
      if ((mark(s) & kBackStitchVisited) != 0) t = 0;
      mark(s) |= kBackStitchVisited;
      if (t == 0) break;
      s = t;
    }
    // Forward along the chain, the first stitch reached by a jump.
    work.PendingJump = true;
    for (;;) {
      // Marked before the next search, which would otherwise find this same stitch again.
      mark(s) |= kBackStitchSewn;
      const BackStitch b = stitches[s];
      int t = 0;
      if ((mark(s) & kBackStitchReversed) != 0) {
        SewBackStitch(work, passes, b.X2 + 2, b.Y2 + 2, b.X1 + 2, b.Y1 + 2);
        // Kept without the offset of 2 that the sewn points get, because the nearest search
        // compares the walk cell with raw stitch coordinates.
        work.WalkCellX = b.X1;
        work.WalkCellY = b.Y1;
        t = FindNextBackStitch(work, color + kForwardBackStitch, b.X1, b.Y1, s);
      } else {
        SewBackStitch(work, passes, b.X1 + 2, b.Y1 + 2, b.X2 + 2, b.Y2 + 2);
        work.WalkCellX = b.X2;
        work.WalkCellY = b.Y2;
        t = FindNextBackStitch(work, color + kForwardBackStitch, b.X2, b.Y2, s);
      }
      work.PendingJump = false;
      if (t == 0) break;
      s = t;
    }
  }
}

void MarkHiddenBackStitches(ConversionWork& work) {
  const OneBasedList<BackStitch>& stitches = work.Pattern.BackStitches;
  const int count = stitches.Count();
  if (count < 2) return;
  // In 64 bits: the number of pairs passes 32 bits beyond 92,681 stitches.
  const std::int64_t all_pairs = static_cast<std::int64_t>(count) * (count + 1) / 2;
  std::int64_t pairs = 0;
  ProgressClock clock;
  // Later stitches lie on top, so each is compared with those before it. Of two equal stitches the
  // later one is sewn.
  for (int k = count; k >= 2; --k) {
    const BackStitch& top = stitches[k];
    for (int n = k - 1; n >= 1; --n)
      if (Hides(top, stitches[n])) work.BackStitchMarks[static_cast<std::size_t>(n)] |= kBackStitchSewn;
    pairs += k - 1;
    if (clock.Due()) ShowStatus(status::kMarkingHidden, StatusPercent(pairs, all_pairs));
  }
}

// Each pass runs three short lines through the centre and returns to it after each, so the knot
// ends where it began. Two passes give 1 + 2 * 9 = 19 points.
void SewFrenchKnot(ConversionWork& work, int passes, int x, int y) {
  const auto point = [&work, x, y](double dx, double dy) {
    AddEmbroideryPoint(work, static_cast<float>(x + dx), static_cast<float>(y + dy));
  };
  point(0, 0);
  for (int pass = 0; pass < passes; ++pass) {
    point(0.2, -0.4);
    point(-0.2, 0.4);
    point(0, 0);
    point(0.4, 0);
    point(-0.4, 0);
    point(0, 0);
    point(0.2, 0.4);
    point(-0.2, -0.4);
    point(0, 0);
  }
}
