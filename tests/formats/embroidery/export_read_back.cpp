/*
 * Reads exported DST data back and checks it against the design that was written. The read
 * functions put the shared MainState into a known mode before they decode. SameRecords first
 * builds the list of records the file should give, then walks the read records along it, matching
 * them exactly or accepting them as split steps. It returns an assertion result that names the
 * first record that does not fit.
 */
#include "export_read_back.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "formats/embroidery/dst_reader.h"
#include "formats/pattern_file.h"
#include "model/main_state.h"

namespace {

struct Expected {
  int x;
  int y;
  int block;
  bool jump;
};

// Rounds down to an even number, below zero as well: 7 gives 6 and -3 gives -4, where plain v / 2
// * 2 would give -2.
int Floor2(int v) { return v >= 0 ? v / 2 * 2 : -((-v + 1) / 2 * 2); }

// True when the point lies in the box spanned by a and b, widened by the
// tolerance.
bool InBox(double px, double py, double ax, double ay, double bx, double by, double tolerance) {
  // fmin and fmax let a and b be any two opposite corners, whichever way the move runs.
  return px >= std::fmin(ax, bx) - tolerance && px <= std::fmax(ax, bx) + tolerance &&
         py >= std::fmin(ay, by) - tolerance && py <= std::fmax(ay, by) + tolerance;
}

}  // namespace

PatternModel ReadDstBytes(const std::string& bytes) {
  PatternModel model;
  // The modes are global; one left on by an earlier test would end the read before the stitches.
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  MainState().CurrentPatternPath.clear();
  ResetPattern(model);
  EXPECT_TRUE(ReadPatternBytes(model, bytes, ReadDstContent));
  return model;
}

PatternModel ReadDstFileBack(const std::string& path) {
  PatternModel model;
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  MainState().CurrentPatternPath = path;
  ResetPattern(model);
  EXPECT_TRUE(ReadDSTFile(model));
  // The path is global too, so it is cleared before a later read can pick it up.
  MainState().CurrentPatternPath.clear();
  return model;
}

::testing::AssertionResult SameRecords(const PatternModel& written, const PatternModel& read, int tolerance) {
  std::vector<Expected> expected;
  const auto& w = written.EmbroideryStitches;
  for (int i = 2; i <= w.Count(); ++i) {
    const PointStitch& s = w[i];
    const int x = Floor2(s.X);
    const int y = Floor2(s.Y);
    const bool at_spot = x == Floor2(w[i - 1].X) && y == Floor2(w[i - 1].Y);
    // Trim markers on the spot are two cancelling jumps of (+13, -1) tenths.
    if (at_spot && s.Style == 2) {
      // 13 tenths are 26 units. The -1 tenth in y becomes +2 because Y runs the other way in the
      // file.
      expected.push_back({x + 26, y + 2, s.ColorIndex, true});
      continue;
    }
    const Expected& last = expected.empty() ? Expected{Floor2(w[1].X), Floor2(w[1].Y), 0, false} : expected.back();
    // The comparison is with the last listed record, not with w[i - 1]. After a trim marker that
    // is the offset point, so a stitch back on the old spot is listed.
    if (x == last.x && y == last.y) continue;
    expected.push_back({x, y, s.ColorIndex, s.Style >= 1 && s.Style <= 3});
  }
  const auto& r = read.EmbroideryStitches;
  if (expected.empty()) {
    if (r.Count() == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "read " << r.Count() << " records, expected none";
  }
  if (r.Count() == 0) return ::testing::AssertionFailure() << "nothing read back";

  // The translation comes from the last record, which no split step follows.
  const int tx = r[r.Count()].X - expected.back().x;
  const int ty = r[r.Count()].Y - expected.back().y;
  double from_x = Floor2(w[1].X);
  double from_y = Floor2(w[1].Y);
  std::size_t e = 0;
  for (int i = 1; i <= r.Count(); ++i) {
    if (e == expected.size())
      return ::testing::AssertionFailure() << "record " << i << " of " << r.Count() << " is past the expected ones";
    const PointStitch& got = r[i];
    const Expected& want = expected[e];
    const int x = got.X - tx;
    const int y = got.Y - ty;
    const bool jump = got.Style == 1;
    if (x == want.x && y == want.y) {
      if (jump != want.jump || got.ColorIndex != want.block)
        return ::testing::AssertionFailure() << "record " << i << " (expected " << e + 1 << "): kind " << jump << "/"
                                             << want.jump << ", block " << int(got.ColorIndex) << "/" << want.block;
      // The start of the leg moves on at a match but not at a split step, so the box covers the
      // whole way between two expected records.
      from_x = want.x;
      from_y = want.y;
      ++e;
      continue;
    }
    // A split step on the way to the expected record.
    if (jump != want.jump || got.ColorIndex != want.block ||
        !InBox(x, y, from_x, from_y, want.x, want.y, tolerance))
      return ::testing::AssertionFailure() << "record " << i << " at " << x << "," << y << " kind " << jump << " block " << int(got.ColorIndex) << " from " << from_x << "," << from_y << " is not on the way to "
                                           << want.x << "," << want.y << " (expected record " << e + 1 << ")";
  }
  // The read records ran out before the expected ones.
  if (e != expected.size())
    return ::testing::AssertionFailure() << "read back " << e << " of " << expected.size() << " records";
  return ::testing::AssertionSuccess();
}
