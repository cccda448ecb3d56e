// Every writer of the export table, fed a chart and a machine design with
// work in the first and the last palette entry, and the file read back by
// the reader the loader picks for its extension. What a format cannot hold
// is stated in its row; a writer without a row fails the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "commands/export_writers.h"
#include "export_writer_fixture.h"
#include "formats/format_families.h"
#include "kit/model_builder.h"
#include "model/export_state.h"
#include "model/format_catalog.h"

namespace {

// What comes back: each line one piece of work and the thread it is in.
using Work = std::multiset<std::string>;

enum Kinds : int {
  kCells = 1,
  kBackStitches = 2,
  kKnots = 4,
  kBeads = 8,
  kAllChartWork = kCells | kBackStitches | kKnots | kBeads,
};

// The thread of a palette entry as the file may keep it.
std::string ThreadOf(const PatternModel& pattern, int index, bool by_number) {
  if (index < 1 || index > pattern.ColorCount) return "?" + std::to_string(index);
  const PaletteEntry& entry = pattern.Palette[static_cast<std::size_t>(index)];
  if (by_number) return entry.FlossNumber[0];
  char rgb[8];
  std::snprintf(rgb, sizeof rgb, "#%06X", static_cast<unsigned>(entry.Rgb[0] & 0xFFFFFF));
  return rgb;
}

// Cells are shifted by `shift` and cells of the thread `skip` left out (a
// board's empty places come back in the fabric colour).
Work ChartWork(const PatternModel& pattern, int kinds, bool by_number, std::pair<int, int> shift = {0, 0},
               const std::string& skip = "") {
  Work work;
  if ((kinds & kCells) != 0) {
    for (int y = 1; y <= pattern.Grid.Height(); ++y) {
      for (int x = 1; x <= pattern.Grid.Width(); ++x) {
        const StitchCell cell = pattern.Grid.Get(x, y);
        if (cell.IsEmpty()) continue;
        const std::string thread = ThreadOf(pattern, cell.TopLeft, by_number);
        if (thread == skip) continue;
        const bool full = cell.TopLeft == cell.TopRight && cell.TopRight == cell.BottomLeft &&
                          cell.BottomLeft == cell.BottomRight;
        work.insert("cell " + std::to_string(x + shift.first) + "," + std::to_string(y + shift.second) +
                    (full ? " full " : " part ") + thread);
      }
    }
  }
  if ((kinds & kBackStitches) != 0) {
    for (const BackStitch& b : pattern.BackStitches) {
      // A back stitch may be written from either end.
      std::pair<int, int> p1{b.X1, b.Y1};
      std::pair<int, int> p2{b.X2, b.Y2};
      if (p2 < p1) std::swap(p1, p2);
      work.insert("back " + std::to_string(p1.first) + "," + std::to_string(p1.second) + "-" +
                  std::to_string(p2.first) + "," + std::to_string(p2.second) + " " +
                  ThreadOf(pattern, b.ColorIndex, by_number));
    }
  }
  const auto points = [&](const OneBasedList<PointStitch>& list, const char* what) {
    for (const PointStitch& p : list)
      work.insert(std::string(what) + std::to_string(p.X) + "," + std::to_string(p.Y) + " " +
                  ThreadOf(pattern, p.ColorIndex, by_number));
  };
  if ((kinds & kKnots) != 0) points(pattern.FrenchKnots, "knot ");
  if ((kinds & kBeads) != 0) points(pattern.Beads, "bead ");
  return work;
}

// The top-left corner of the cells not in the thread `skip`.
std::pair<int, int> UsedCorner(const PatternModel& pattern, const std::string& skip) {
  std::pair<int, int> corner{pattern.Grid.Width() + 1, pattern.Grid.Height() + 1};
  for (int y = 1; y <= pattern.Grid.Height(); ++y) {
    for (int x = 1; x <= pattern.Grid.Width(); ++x) {
      const StitchCell cell = pattern.Grid.Get(x, y);
      if (cell.IsEmpty() || ThreadOf(pattern, cell.TopLeft, false) == skip) continue;
      corner = {std::min(corner.first, x), std::min(corner.second, y)};
    }
  }
  return corner;
}

// The sewn stitches of a design per thread, in sewing order of the threads.
std::vector<std::pair<std::string, int>> DesignThreads(const PatternModel& pattern, bool by_number) {
  std::vector<std::pair<std::string, int>> threads;
  int last = -1;
  for (const PointStitch& s : pattern.EmbroideryStitches) {
    if (s.ColorIndex != last) threads.emplace_back(ThreadOf(pattern, s.ColorIndex, by_number), 0);
    last = s.ColorIndex;
    if (s.Style == 0) ++threads.back().second;
  }
  return threads;
}

constexpr Color kFabric = kExportTestFabric;
constexpr const char* kFabricThread = "#F0F0F0";

PatternModel Chart() {
  return ModelBuilder()
      .Chart(8, 6)
      .Identity(family::kPCStitch, 1, 7.0f, 7, "7.00.22")
      .Fabric(kFabric)
      .AddColor(1, "DMC", "310", kExportTestBlack, "Black")
      .AddColor(2, "DMC", "321", kExportTestRed, "Red")
      .AddColor(3, "DMC", "3865", kExportTestWhite, "Winter White")
      .Full(2, 2, 1)
      .Full(4, 3, 2)
      .Full(7, 5, 3)
      .Back(0, 0, 4, 4, 1)
      .Back(6, 2, 10, 6, 3)
      .Knot(4, 8, 1, 1)
      .Knot(12, 10, 3, 1)
      .Bead(6, 6, 1)
      .Bead(14, 2, 3)
      .Build();
}

// Two threads, each a run of five stitches after a jump.
PatternModel Design() {
  ModelBuilder b;
  b.Embroidery(400, 300).AddColor(1, "CUS", "1", 0x1030C0).AddColor(2, "CUS", "2", 0x20A040);
  b.Stitch(100, 100, 1, 1);
  for (int i = 1; i <= 5; ++i) b.Stitch(100 + 40 * i, 100 + 20 * (i % 2), 1);
  b.Stitch(300, 400, 2, 1);
  for (int i = 1; i <= 5; ++i) b.Stitch(300 + 40 * i, 400 - 20 * (i % 2), 2);
  return b.Build();
}

// How a chart comes back from the file of an export code.
enum Traits : int {
  kThreadsByColour = 1,  // the threads are the format's own, matched by colour
  kBeadsAsKnots = 2,     // beads come back as French knots
  kWholeBlocks = 4,      // the size grows to whole blocks; the cells stay put
  kBoard = 8,            // the chart is centred on whole plates, empty places in the fabric colour
  kNearestThreads = 16,  // custom threads come back as the nearest of the format's thread list
};

struct ChartRow {
  int ExportCode;
  int Holds;           // Kinds the format keeps
  int Traits;
  const char* Cannot;  // what the format cannot hold, as said
};

const ChartRow kChartRows[] = {
    {1, kAllChartWork, 0, ""},
    {2, kAllChartWork, 0, ""},
    {257, kAllChartWork, 0, ""},
    {258, kAllChartWork, 0, ""},
    {260, kAllChartWork, 0, ""},
    {513, kAllChartWork, kBeadsAsKnots, "beads (written as knots)"},
    {514, kAllChartWork, kBeadsAsKnots, "beads (written as knots)"},
    {515, kCells, kThreadsByColour | kBoard, "back stitches, knots, beads; threads other than its palette's"},
    {516, kCells, kThreadsByColour | kBoard, "back stitches, knots, beads; threads other than its palette's"},
    {769, kCells | kBackStitches, 0, "knots, beads"},
    {1025, kAllChartWork, kBeadsAsKnots | kWholeBlocks | kNearestThreads,
     "beads (written as knots); sizes between whole blocks; custom threads (the nearest listed one)"},
    {1537, kAllChartWork, 0, ""},
    {1538, kAllChartWork, 0, ""},
    {1539, kAllChartWork, 0, ""},
    {1540, kAllChartWork, 0, ""},
    {1793, kAllChartWork, 0, ""},
    {1794, kAllChartWork, 0, ""},
};

// How a design comes back from the file of a machine export code.
struct MachineRow {
  int ExportCode;
  bool ExactColours;   // the file or its companions keep the threads' colours
  int ExtraThreads;    // palette entries the reader adds of its own
  const char* Cannot;  // what the format cannot hold, as said
};

const MachineRow kMachineRows[] = {
    {2049, true, 0, ""},  // colours in the companions
    {2050, true, 0, ""},
    {2052, true, 0, ""},
    {2053, true, 0, ""},  // colours in the file's table of 16
    {2054, true, 0, ""},
    {2055, false, 0, "colours other than the Janome chart's (the nearest thread)"},
    // Layer 0 of the drawing's text lines comes back as a first, unused thread.
    {2305, false, 1, "colours other than the AutoCAD colours (the nearest one)"},
};

class WritersRoundTrip : public ExportWriterTest {
 protected:
  // Writes the pattern for the code; the path of the file written.
  std::string Write(PatternModel& pattern, int code) {
    const std::string path = folder_.File("out" + std::to_string(code) + "." + GetExportExtension(code));
    EXPECT_EQ(WriteWithCode(pattern, code, path), kStageIdle) << code;
    return path;
  }
};

TEST_F(WritersRoundTrip, EveryWriterHasARow) {
  for (const ExportWriterRow& row : BuiltInExportWriters()) {
    const int code = row.ExportCode;
    const bool chart = std::any_of(std::begin(kChartRows), std::end(kChartRows),
                                   [code](const ChartRow& r) { return r.ExportCode == code; });
    const bool machine = std::any_of(std::begin(kMachineRows), std::end(kMachineRows),
                                     [code](const MachineRow& r) { return r.ExportCode == code; });
    EXPECT_TRUE(chart || machine || kExportCodesWithoutReader.count(code) == 1) << "no row for export code " << code;
  }
}

TEST_F(WritersRoundTrip, AChartThroughEveryChartWriter) {
  for (const ChartRow& row : kChartRows) {
    SCOPED_TRACE("export code " + std::to_string(row.ExportCode) + (*row.Cannot ? ", cannot hold: " : "") +
                 row.Cannot);
    PatternModel written = Chart();
    const std::string path = Write(written, row.ExportCode);
    PatternModel read;
    if (!ReadBack(path, read)) {
      ADD_FAILURE() << path << " not read back";
      continue;
    }
    const bool by_number = (row.Traits & kThreadsByColour) == 0;
    Work expected = ChartWork(Chart(), row.Holds, by_number);
    if ((row.Traits & kBeadsAsKnots) != 0) {
      Work knots;
      for (const std::string& line : expected)
        knots.insert(line.rfind("bead ", 0) == 0 ? "knot " + line.substr(5) : line);
      expected = knots;
    }
    if ((row.Traits & kBoard) != 0) {
      // The used area lands somewhere on the plates: cells are compared
      // from its corner, and the board's empty places are left out.
      const auto corner = UsedCorner(read, kFabricThread);
      EXPECT_EQ(ChartWork(read, kAllChartWork, false, {2 - corner.first, 2 - corner.second}, kFabricThread),
                expected);
      EXPECT_GE(read.PatternWidth, 8);
      EXPECT_GE(read.PatternHeight, 6);
      continue;
    }
    EXPECT_EQ(ChartWork(read, kAllChartWork, by_number), expected);
    if ((row.Traits & kWholeBlocks) != 0) {
      EXPECT_GE(read.PatternWidth, 8);
      EXPECT_GE(read.PatternHeight, 6);
    } else {
      EXPECT_EQ(read.PatternWidth, 8);
      EXPECT_EQ(read.PatternHeight, 6);
    }
  }
}

TEST_F(WritersRoundTrip, ADesignThroughEveryMachineWriter) {
  const PatternModel design = Design();
  const auto threads = DesignThreads(design, false);
  for (const MachineRow& row : kMachineRows) {
    SCOPED_TRACE("export code " + std::to_string(row.ExportCode) + (*row.Cannot ? ", cannot hold: " : "") +
                 row.Cannot);
    PatternModel written = design;
    const std::string path = Write(written, row.ExportCode);
    PatternModel read;
    if (!ReadBack(path, read)) {
      ADD_FAILURE() << path << " not read back";
      continue;
    }
    EXPECT_TRUE(read.IsEmbroideryPattern);
    // Two threads of five stitches each, in the first and the last entry.
    const auto read_threads = DesignThreads(read, false);
    ASSERT_EQ(read_threads.size(), 2u);
    EXPECT_EQ(read.ColorCount, 2 + row.ExtraThreads);
    for (std::size_t t = 0; t < 2; ++t) {
      EXPECT_EQ(read_threads[t].second, threads[t].second) << t;
      if (row.ExactColours) {
        EXPECT_EQ(read_threads[t].first, threads[t].first) << t;
      }
    }
  }
}

// A design exported to a cross-stitch format comes back as back stitches,
// one per sewn stitch, in the design's threads.
TEST_F(WritersRoundTrip, ADesignThroughEveryChartWriter) {
  const PatternModel design = Design();
  for (const ChartRow& row : kChartRows) {
    // The program's own format keeps the design as a design.
    if (row.ExportCode < 256 || (row.Holds & kBackStitches) == 0) continue;
    SCOPED_TRACE("export code " + std::to_string(row.ExportCode) + (*row.Cannot ? ", cannot hold: " : "") +
                 row.Cannot);
    PatternModel written = design;
    const std::string path = Write(written, row.ExportCode);
    // The design itself is given back whole.
    EXPECT_TRUE(written.IsEmbroideryPattern);
    EXPECT_EQ(written.PatternWidth, design.PatternWidth);
    EXPECT_EQ(written.BackStitchCount(), 0);
    PatternModel read;
    if (!ReadBack(path, read)) {
      ADD_FAILURE() << path << " not read back";
      continue;
    }
    std::map<int, int> per_thread;
    for (const BackStitch& b : read.BackStitches) ++per_thread[b.ColorIndex];
    ASSERT_EQ(per_thread.size(), 2u);
    for (const auto& [index, count] : per_thread) EXPECT_EQ(count, 5) << index;
    if ((row.Traits & kNearestThreads) == 0) {
      std::set<std::string> colours;
      for (const auto& [index, count] : per_thread) colours.insert(ThreadOf(read, index, false));
      EXPECT_EQ(colours, (std::set<std::string>{"#1030C0", "#20A040"}));
    }
    // One cell per millimetre and a margin: 40 x 30 mm on at least 42 x 32.
    EXPECT_GE(read.PatternWidth, 42);
    EXPECT_GE(read.PatternHeight, 32);
  }
}

}  // namespace
