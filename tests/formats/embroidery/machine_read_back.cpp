/*
 * Gives the writer tests a round trip: build a design, encode it, read it back and compare.
 * EncodeMachine picks the encoder and the kFormats table the reader; the reading functions first
 * set the global MainState, which is how a path reaches a reader that takes only the pattern.
 * ExpectedRecords works out from the written design which records should survive, and SameReadBack
 * matches them with those read. SameColoursBack compares the threads separately. Comparisons
 * return assertion results, while a failed read is reported at once by EXPECT_TRUE.
 */
#include "machine_read_back.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "formats/embroidery/colour_companions.h"
#include "formats/embroidery/exp_reader.h"
#include "formats/embroidery/exp_writer.h"
#include "formats/embroidery/janome_reader.h"
#include "formats/embroidery/jef_writer.h"
#include "formats/embroidery/ksm_reader.h"
#include "formats/embroidery/machine_thread_charts.h"
#include "formats/embroidery/ksm_writer.h"
#include "formats/embroidery/pcs_reader.h"
#include "formats/embroidery/pcs_writer.h"
#include "formats/embroidery/ten_o_reader.h"
#include "formats/embroidery/ten_o_writer.h"
#include "kit/model_builder.h"
#include "model/main_state.h"
#include "model/nearest_color.h"

namespace {

// The table rows hold spans of these lists, and a span owns nothing, so the lists must live as
// long as the table.
constexpr std::array<std::string_view, 3> kColourLists{".edr", ".rgb", ".txt"};
constexpr std::array<std::string_view, 4> kTenOColours{".edr", ".rgb", ".txt", ".00o"};

// The table's ReadFile takes only the pattern, so the variant that ReadPCSFile also needs is fixed
// here.
bool ReadPcs(PatternModel& pattern) { return ReadPCSFile(pattern, PcsVariant::kPcs); }

// Rows are found by their Format value, so their order matters only for the fallback of
// MachineFormatOf, which is the first row.
const std::array<MachineFormatRow, 5> kFormats{{
    {MachineFormat::kExp, "EXP", 2050, ".exp", ReadExpContent, ReadEXPFile, kColourLists},
    {MachineFormat::kKsm, "KSM", 2052, ".ksm", ReadKsmContent, ReadKSMFile, kColourLists},
    {MachineFormat::kPcs, "PCS", 2053, ".pcs", PcsContent(PcsVariant::kPcs), ReadPcs, {}},
    {MachineFormat::kTenO, "10O", 2054, ".10o", ReadTenOContent, Read10OFile, kTenOColours},
    {MachineFormat::kJef, "JEF", 2055, ".jef", ReadJefContent, ReadJEFFile, {}},
}};

struct Point {
  int x;
  int y;
};

// `at` is in design units of 1/20 mm, floored to even numbers, for PCS as well, although PCS
// repeats are detected on the grid of sixths.
struct ReadBackRecord {
  Point at;
  int thread;
  bool jump;
  // PCS: the first record kept since the thread changed or since a jump
  // on the spot of the record before, which our reader carries over.
  bool may_read_as_jump;
};

// Rounds down to an even number, which is the 0.1 mm grid: 5 gives 4, -5 gives -6 and -4 stays.
// Integer division truncates towards zero, so v / 2 * 2 alone would turn -5 into -4; hence the
// separate branch.
int EvenFloor(int v) { return v >= 0 ? v / 2 * 2 : -((-v + 1) / 2 * 2); }
bool IsJump(const PointStitch& s) { return s.Style >= 1 && s.Style <= 3; }

// MainState is shared by the whole test program, so modes or a path left by an earlier read would
// change this one. Call this before each read.
void PrepareRead(const std::string& path) {
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  MainState().CurrentPatternPath = path;
}

// A PCS position in 1/6 mm as the writer makes it.
Point Sixths(const PatternModel& design, const PointStitch& s) {
  // A unit is 1/20 mm, so the factor 0.3 gives sixths: X 20 becomes 6. Adding 0.5 before floor
  // rounds halves upwards, also below zero: 5 gives 2 and -5 gives -1. Y is measured from the
  // opposite edge, so Y 40 in a height of 100 becomes 18.
  Point p{static_cast<int>(std::floor(s.X * 0.3 + 0.5)),
          static_cast<int>(std::floor((design.PatternHeight - s.Y) * 0.3 + 0.5))};
  // The position 0,0 is moved to 0,1. A record at 0,1 directly after it therefore counts as a
  // repeat in ExpectedRecords.
  if (p.x == 0 && p.y == 0) p.y = 1;
  return p;
}

// The records our reader should keep: the first point is the start and each
// later one that moves. `key` is the position the file stores.
template <class Key>
std::vector<ReadBackRecord> ExpectedRecords(const PatternModel& design, bool counted_threads, Key key) {
  std::vector<ReadBackRecord> out;
  const auto& w = design.EmbroideryStitches;
  // Threads are counted from 1 as blocks are passed. With counted_threads, going from block 1 to 3
  // gives thread 3, and going back to block 1 gives thread 4, as a step backwards adds one.
  // Without it the thread is the block number itself.
  int thread = 1;
  int block = 1;
  bool may_jump = true;
  Point last{};
  for (int i = 1; i <= w.Count(); ++i) {
    const PointStitch& s = w[i];
    if (s.ColorIndex != block) {
      thread = counted_threads ? thread + (s.ColorIndex > block ? s.ColorIndex - block : 1) : s.ColorIndex;
      block = s.ColorIndex;
      may_jump = true;
    }
    const Point k = key(s);
    // Compares on the file's grid, so points that differ in the design but share a key make one
    // record. The test for i > 1 keeps a first point at 0,0, which would otherwise equal the
    // zeroed `last`. A skipped jump still marks the next kept record, and so does a thread change
    // on a skipped point, because may_jump is cleared only when a record is kept.
    if (i > 1 && k.x == last.x && k.y == last.y) {
      may_jump = may_jump || IsJump(s);
      continue;
    }
    last = k;
    out.push_back({{EvenFloor(s.X), EvenFloor(s.Y)}, counted_threads ? thread : s.ColorIndex, IsJump(s), may_jump});
    may_jump = false;
  }
  return out;
}

// The corners may come in either order and the edges count as inside. From 0,0 to 244,0 with
// tolerance 2, X may be -2 to 246 and Y -2 to 2.
bool InBox(Point p, Point a, Point b, int tolerance) {
  return p.x >= std::min(a.x, b.x) - tolerance && p.x <= std::max(a.x, b.x) + tolerance &&
         p.y >= std::min(a.y, b.y) - tolerance && p.y <= std::max(a.y, b.y) + tolerance;
}

::testing::AssertionResult SameRelativeRecords(const PatternModel& written, const PatternModel& read) {
  // Here the key equals the stored position, so two neighbouring expected records never share a
  // position. The walk below relies on that.
  const std::vector<ReadBackRecord> all =
      ExpectedRecords(written, true, [](const PointStitch& s) { return Point{EvenFloor(s.X), EvenFloor(s.Y)}; });
  const auto& r = read.EmbroideryStitches;
  if (all.empty()) return ::testing::AssertionFailure() << "nothing written";
  const ReadBackRecord& start = all.front();
  const std::vector<ReadBackRecord> expected(all.begin() + 1, all.end());
  // The translation comes from the last record, which no split step follows.
  const ReadBackRecord& last = expected.empty() ? start : expected.back();
  // A design that never leaves its start point has no moves to store, so reading nothing back is
  // then correct.
  if (r.Count() == 0) {
    if (expected.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "nothing read back";
  }
  // This places the last record read exactly on the last one expected. A shift between the two
  // designs is thus no error, but any difference in the moves between them shows up at an earlier
  // record.
  const int tx = r[r.Count()].X - last.at.x;
  const int ty = r[r.Count()].Y - last.at.y;
  // `from` is the last point matched and `e` the index of the next record expected. Only an exact
  // match advances them.
  Point from = start.at;
  std::size_t e = 0;
  for (int i = 1; i <= r.Count(); ++i) {
    const PointStitch& got = r[i];
    const Point at{got.X - tx, got.Y - ty};
    // A reader that keeps the start at the origin (KSM).
    if (i == 1 && at.x == start.at.x && at.y == start.at.y) continue;
    // Must come before expected[e] is used, which would otherwise run past the end.
    if (e == expected.size())
      return ::testing::AssertionFailure() << "record " << i << " of " << r.Count() << " is past the expected ones";
    const ReadBackRecord& want = expected[e];
    const bool jump = got.Style == 1;
    if (at.x == want.at.x && at.y == want.at.y) {
      if (jump != want.jump || got.ColorIndex != want.thread)
        return ::testing::AssertionFailure() << "record " << i << " (expected " << e + 1 << "): jump " << jump << "/"
                                             << want.jump << ", thread " << int(got.ColorIndex) << "/" << want.thread;
      // The next split steps are measured from here. If a move from 0 to 244 comes back as 242 and
      // 244, the 242 lies in the box and leaves `e` alone, and the 244 matches and advances it.
      from = want.at;
      ++e;
      continue;
    }
    // A split step on the way to the expected record.
    if (jump != want.jump || got.ColorIndex != want.thread || !InBox(at, from, want.at, 2))
      return ::testing::AssertionFailure() << "record " << i << " at " << at.x << "," << at.y << " jump " << jump
                                           << " thread " << int(got.ColorIndex) << " is not on the way from " << from.x
                                           << "," << from.y << " to " << want.at.x << "," << want.at.y << " (expected "
                                           << e + 1 << ")";
  }
  if (e != expected.size())
    return ::testing::AssertionFailure() << "read back " << e << " of " << expected.size() << " records";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SamePcsRecords(const PatternModel& written, const PatternModel& read) {
  const std::vector<ReadBackRecord> expected =
      ExpectedRecords(written, false, [&](const PointStitch& s) { return Sixths(written, s); });
  const auto& r = read.EmbroideryStitches;
  // The loops below pair records by index, so the counts must agree first. The empty case has to
  // leave before the division by r.Count().
  if (static_cast<std::size_t>(r.Count()) != expected.size())
    return ::testing::AssertionFailure() << "read " << r.Count() << " records, expected " << expected.size();
  if (expected.empty()) return ::testing::AssertionSuccess();
  // The translation that fits best: the mean offset.
  double sx = 0, sy = 0;
  // `r` counts from 1 and `expected` from 0, hence the i - 1.
  for (int i = 1; i <= r.Count(); ++i) {
    sx += r[i].X - expected[static_cast<std::size_t>(i - 1)].at.x;
    sy += r[i].Y - expected[static_cast<std::size_t>(i - 1)].at.y;
  }
  // A sixth of a millimetre is 3.33 units, so rounding shifts a record by up to about 1.67 on each
  // axis. Taking the offset from one record would add its rounding error to all the others; the
  // mean evens it out.
  const double tx = sx / r.Count();
  const double ty = sy / r.Count();
  constexpr double kTolerance = 4;  // 0.2 mm
  for (int i = 1; i <= r.Count(); ++i) {
    const PointStitch& got = r[i];
    const ReadBackRecord& want = expected[static_cast<std::size_t>(i - 1)];
    const double dx = got.X - tx - want.at.x;
    const double dy = got.Y - ty - want.at.y;
    if (std::abs(dx) > kTolerance || std::abs(dy) > kTolerance)
      return ::testing::AssertionFailure() << "record " << i << " is " << dx << "," << dy << " units away from "
                                           << want.at.x << "," << want.at.y;
    const bool jump = got.Style == 1;
    // The allowance works one way: a marked stitch may come back as a jump, but a jump that comes
    // back as a stitch fails.
    if (got.ColorIndex != want.thread || (jump != want.jump && !(jump && want.may_read_as_jump)))
      return ::testing::AssertionFailure() << "record " << i << ": jump " << jump << "/" << want.jump << ", thread "
                                           << int(got.ColorIndex) << "/" << want.thread;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

std::span<const MachineFormatRow> MachineFormats() { return kFormats; }

PatternModel MachineDesign(std::initializer_list<PointStitch> stitches, int colours) {
  ModelBuilder b;
  b.Embroidery(100, 100);
  // Colours are numbered from 1 like the thread blocks, and colour 2 is 0x20. The brand "CUS"
  // makes SameColoursBack compare these threads by colour and not by number.
  for (int c = 1; c <= colours; ++c) b.AddColor(c, "CUS", std::to_string(c), 0x10 * c);
  for (const PointStitch& s : stitches) b.Stitch(s.X, s.Y, s.ColorIndex, s.Style);
  return b.Build();
}

std::string HexBytes(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  // Plain char may be signed. A byte such as 0x87 would then be negative and index before the
  // start of `digits`; unsigned it gives 8 and 7.
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

const MachineFormatRow& MachineFormatOf(MachineFormat format) {
  for (const MachineFormatRow& row : kFormats)
    if (row.Format == format) return row;
  // The function returns a reference and so needs some row: a format without one gets the EXP row.
  return kFormats.front();
}

// Only PCS and JEF take the block list; for the other formats `blocks` has no effect.
std::string EncodeMachine(MachineFormat format, const PatternModel& design, const OneBasedList<std::int16_t>& blocks) {
  switch (format) {
    case MachineFormat::kExp: return EncodeExp(design);
    case MachineFormat::kKsm: return EncodeKsm(design);
    case MachineFormat::kPcs: return EncodePcs(design, blocks);
    case MachineFormat::kTenO: return EncodeTenO(design);
    case MachineFormat::kJef: return EncodeJef(design, blocks);
  }
  return {};
}

std::string EncodeMachine(MachineFormat format, const PatternModel& design) {
  return EncodeMachine(format, design, DesignBlocks(design));
}

PatternModel ReadMachineBytes(MachineFormat format, const std::string& bytes) {
  PatternModel model;
  PrepareRead("");
  ResetPattern(model);
  // EXPECT_TRUE does not stop the test, so after a failed read the caller still gets the model as
  // the reader left it.
  EXPECT_TRUE(ReadPatternBytes(model, bytes, MachineFormatOf(format).ReadContent));
  return model;
}

PatternModel ReadMachineFile(MachineFormat format, const std::string& path) {
  PatternModel model;
  PrepareRead(path);
  ResetPattern(model);
  EXPECT_TRUE(MachineFormatOf(format).ReadFile(model));
  // Clears the path so that it does not stay behind in the shared state for whatever runs next.
  MainState().CurrentPatternPath.clear();
  return model;
}

::testing::AssertionResult SameColoursBack(MachineFormat format, const PatternModel& written,
                                           const OneBasedList<std::int16_t>& blocks, const PatternModel& read,
                                           const std::string& path) {
  // The chart is copied out of the shared table. Its threads start at entry 1, while this array
  // starts at 0.
  std::array<Color, 78> janome{};
  if (format == MachineFormat::kJef) {
    FillJanomeChart();
    for (std::size_t j = 1; j <= janome.size(); ++j) janome[j - 1] = MachineThreadChart()[j].Rgb;
  }
  PatternModel companions;
  if (format != MachineFormat::kJef && format != MachineFormat::kPcs) ReadColorCompanions(companions, path);
  // PCS is compared for 16 threads at most: of 20 blocks, the last four are not looked at. The
  // reader may return more threads than needed, but not fewer.
  const int threads = format == MachineFormat::kPcs ? std::min(blocks.Count(), 16) : blocks.Count();
  if (read.ColorCount < threads)
    return ::testing::AssertionFailure() << "read " << read.ColorCount << " threads, wrote " << blocks.Count();
  for (int n = 1; n <= threads; ++n) {
    const PaletteEntry& want = written.Palette[static_cast<std::size_t>(blocks[n])];
    const PaletteEntry& got = read.Palette[static_cast<std::size_t>(n)];
    // Keeps the 24 colour bits for PCS and JEF. The other formats compare the whole stored value.
    const Color rgb = want.Rgb[0] & 0xFFFFFF;
    switch (format) {
      case MachineFormat::kPcs:
        if (got.Rgb[0] != rgb)
          return ::testing::AssertionFailure() << "thread " << n << ": " << got.Rgb[0] << " for " << rgb;
        break;
      case MachineFormat::kJef: {
        // NearestColorPosition counts from 1, so one is taken off to index the copy.
        const Color chart = janome[static_cast<std::size_t>(NearestColorPosition(rgb, janome) - 1)];
        if (got.Rgb[0] != chart)
          return ::testing::AssertionFailure() << "thread " << n << ": " << got.Rgb[0] << " for chart " << chart;
        break;
      }
      default:
        if (companions.Palette[static_cast<std::size_t>(n)].Rgb[0] != want.Rgb[0])
          return ::testing::AssertionFailure() << "companion colour " << n << ": "
                                               << companions.Palette[static_cast<std::size_t>(n)].Rgb[0] << " for "
                                               << want.Rgb[0];
        // The number decides only if the brand is not custom and came back unchanged. In all other
        // cases the colour must be equal.
        if (want.BrandCode[0] != "CUS" && got.BrandCode[0] == want.BrandCode[0]) {
          if (got.FlossNumber[0] != want.FlossNumber[0])
            return ::testing::AssertionFailure() << "thread " << n << ": number " << got.FlossNumber[0] << " for "
                                                 << want.FlossNumber[0];
        } else if (got.Rgb[0] != want.Rgb[0]) {
          return ::testing::AssertionFailure() << "thread " << n << ": " << got.Rgb[0] << " for " << want.Rgb[0];
        }
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameReadBack(MachineFormat format, const PatternModel& written, const PatternModel& read) {
  return format == MachineFormat::kPcs ? SamePcsRecords(written, read) : SameRelativeRecords(written, read);
}
