// Writes the sample patterns of the Samples folder with the program's own
// UXS writer:
//   make_samples <data/floss/dmc.csv> <Samples folder>
// - Sampler.uxs: a cross-stitch chart with every kind of stitch (full, half
//   both ways, three-quarter, quarter, petite, two colours in a cell), back
//   stitches in several line styles, French knots and beads, in DMC colours
//   (one of them blended) marked with symbols of the program's symbol fonts;
// - Flower.uxs: a machine-embroidery design of four colours with jumps
//   between its parts;
// - Loops.uxs: a long-arm quilting path of looping rows.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/embroidery/stitch_normalisation.h"
#include "formats/embroidery/stitch_reader_helpers.h"
#include "formats/uxs/uxs_format.h"
#include "formats/uxs/uxs_writer.h"
#include "model/export_state.h"
#include "model/pattern_model.h"

namespace {

// One row of the thread table. Number stays text because it is also the lookup key, and keys such
// as "Blanc" are not numeric.
struct DmcThread {
  std::string Number;
  std::string Name;
  Color Rgb = 0;
};

// Splits each row at every comma, with no handling of quotes, so a name must not contain one. Rows
// with fewer than five fields are skipped, and columns after the fifth are ignored. A colour field
// that does not start with a number makes std::stoi throw, which ends the run in main. If a number
// occurs twice, the later row wins.
std::map<std::string, DmcThread> ReadDmcThreads(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::map<std::string, DmcThread> threads;
  std::string line;
  std::getline(in, line);  // the heading
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string number, name, red, green, blue;
    if (!std::getline(fields, number, ',') || !std::getline(fields, name, ',') || !std::getline(fields, red, ',') ||
        !std::getline(fields, green, ',') || !std::getline(fields, blue, ','))
      continue;
    threads[number] = {number, name, MakeColor(std::stoi(red), std::stoi(green), std::stoi(blue))};
  }
  return threads;
}

// Holds only the thread table, so one instance serves all three samples. The indexes it hands out
// belong to the pattern passed in, not to this object, and must not be carried from one pattern to
// another.
class Palette {
 public:
  explicit Palette(const std::string& dmc_path) : threads_(ReadDmcThreads(dmc_path)) {}

  // Adds a DMC colour with its symbol; returns its palette index.
  int Add(PatternModel& pattern, const std::string& number, const std::string& font, int code) {
    // The lookup comes before the count is raised, so an unknown number throws and leaves the
    // pattern untouched.
    const DmcThread& thread = Thread(number);
    // Counting up first makes the first colour index 1. Index 0 is kept for "no stitch": Cell
    // takes it for an empty corner and Use ignores it.
    const int index = ++pattern.ColorCount;
    PaletteEntry& e = pattern.Palette.at(static_cast<std::size_t>(index));
    e.BrandCode[0] = "DMC";
    e.BrandName[0] = "DMC";
    e.LineDescription[0] = "DMC Stranded Cotton";
    e.MakerBrandId = 0;
    e.CraftProductId = 1;
    e.CraftBrandId = 1;
    e.FlossNumber[0] = thread.Number;
    e.FlossName[0] = thread.Name;
    e.Rgb[0] = thread.Rgb;
    // Both strands go to the first thread. Blend later splits them as one and one.
    e.StrandCount = {2, 0};
    e.StrandsByKind = {2, 2, 2, 2, 2, 1, 2};
    e.SymbolFont = font;
    e.SymbolCode = static_cast<std::int16_t>(code);
    e.DisplaySymbolCode = e.SymbolCode;
    return index;
  }

  // Adds a second thread to a colour that Add has already made. It fills slot 1 only, leaving the
  // first thread and the symbol alone, and must run after Add because Add sets the strands back to
  // {2, 0}. Rose, for example, becomes one strand of 3326 and one of Blanc.
  void Blend(PatternModel& pattern, int index, const std::string& number) {
    const DmcThread& thread = Thread(number);
    PaletteEntry& e = pattern.Palette.at(static_cast<std::size_t>(index));
    e.BrandCode[1] = "DMC";
    e.BrandName[1] = "DMC";
    e.LineDescription[1] = "DMC Stranded Cotton";
    e.FlossNumber[1] = thread.Number;
    e.FlossName[1] = thread.Name;
    e.Rgb[1] = thread.Rgb;
    e.StrandCount = {1, 1};
  }

 private:
  // Throws for a number missing from the table, so a sample is never written with a made-up
  // colour. The reference points into threads_ and lives as long as this object.
  const DmcThread& Thread(const std::string& number) const {
    const auto found = threads_.find(number);
    if (found == threads_.end()) throw std::runtime_error("no DMC thread " + number);
    return found->second;
  }
  std::map<std::string, DmcThread> threads_;
};

// Each sample starts from a reset model, so nothing passes from one to the next except the shared
// thread table.
PatternModel Fresh() {
  PatternModel pattern;
  ResetPattern(pattern);
  return pattern;
}

void Texts(PatternModel& pattern, const std::string& title, const std::string& notes) {
  pattern.PatternTitle = title;
  pattern.PatternAuthor = "Tolvarenne";
  pattern.PatternCopyright = "A sample of Tolvarenne; free to use and share";
  pattern.PatternNotes = notes;
}

// Flags are ORed in, so a colour used for cells and for beads carries both. Color 0 means an empty
// corner and is skipped; an index outside the palette throws.
void Use(PatternModel& pattern, int color, std::uint8_t usage) {
  if (color > 0) pattern.Palette.at(static_cast<std::size_t>(color)).UsageFlags |= usage;
}

// The four corners are palette indexes, 0 for empty, in the order top left, top right, bottom
// left, bottom right. Positions count from 1. In petites a set bit marks a corner as petite, bit 0
// being the top left: 0x01 goes with a lone top left colour, 0x0F with all four. The whole cell is
// replaced, so a second call at the same place drops the first stitch.
void Cell(PatternModel& pattern, int x, int y, int tl, int tr, int bl, int br, int petites = 0) {
  pattern.Grid.At(x, y) = StitchCell{static_cast<std::uint8_t>(tl), static_cast<std::uint8_t>(tr),
                                     static_cast<std::uint8_t>(bl), static_cast<std::uint8_t>(br),
                                     static_cast<std::uint8_t>(petites)};
  for (const int c : {tl, tr, bl, br}) Use(pattern, c, kUsedByCells);
}
void Full(PatternModel& pattern, int x, int y, int c) { Cell(pattern, x, y, c, c, c, c); }

// Half cells: cell (x, y) spans 2x-2 .. 2x across and 2y-2 .. 2y down.
void Back(PatternModel& pattern, int x1, int y1, int x2, int y2, int c, int style = 0) {
  // BackStitch takes both x values before both y values, unlike the parameters here; keeping the
  // parameter order would swap y1 with x2.
  pattern.BackStitches.Add(BackStitch{static_cast<std::int16_t>(x1), static_cast<std::int16_t>(x2),
                                      static_cast<std::int16_t>(y1), static_cast<std::int16_t>(y2),
                                      static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(style)});
  Use(pattern, c, kUsedByBackStitches);
}
// Knots and beads use the same half-cell units as back stitches, so 2x-1, 2y-1 is the centre of
// cell (x, y), and even values lie on the grid lines.
void Knot(PatternModel& pattern, int x, int y, int c) {
  pattern.FrenchKnots.Add(PointStitch{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                      static_cast<std::uint8_t>(c), 0});
  Use(pattern, c, kUsedByKnots);
}
void Bead(PatternModel& pattern, int x, int y, int c) {
  pattern.Beads.Add(PointStitch{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                static_cast<std::uint8_t>(c), 0});
  Use(pattern, c, kUsedByBeads);
}

PatternModel Sampler(Palette& palette) {
  PatternModel p = Fresh();
  constexpr int kWidth = 40;
  constexpr int kHeight = 30;
  // The grid must have its size before the first Cell call writes into it.
  p.Grid.Allocate(kWidth, kHeight);
  p.PatternWidth = kWidth;
  p.PatternHeight = kHeight;
  p.FabricCountX = p.FabricCountY = 14;
  p.FabricName = "Aida 14";
  p.FabricColorName = "White";
  Texts(p, "Sampler",
        "A small sampler of every kind of stitch.\r\nA red heart of full crosses outlined in back stitches, "
        "rows of half, three-quarter, quarter and petite stitches, cells of two colours, French knots and beads.");

  const int black = palette.Add(p, "310", "Tolvarenne Symbols 1", 33);
  const int red = palette.Add(p, "321", "Tolvarenne Symbols 1", 34);
  const int green = palette.Add(p, "699", "Tolvarenne Symbols 1", 35);
  const int blue = palette.Add(p, "797", "Tolvarenne Symbols 1", 36);
  const int yellow = palette.Add(p, "725", "Tolvarenne Symbols 2", 65);
  const int rose = palette.Add(p, "3326", "Tolvarenne Symbols 2", 66);
  const int brown = palette.Add(p, "433", "Tolvarenne Symbols 2", 67);
  const int lavender = palette.Add(p, "209", "Cross Stitch 2", 40);
  palette.Blend(p, rose, "Blanc");

  // A border of full crosses.
  for (int x = 1; x <= kWidth; ++x) {
    Full(p, x, 1, green);
    Full(p, x, kHeight, green);
  }
  // Starts at 2 and stops before the last row because the corners are already filled by the loop
  // above.
  for (int y = 2; y < kHeight; ++y) {
    Full(p, 1, y, green);
    Full(p, kWidth, y, green);
  }

  // A heart of full crosses, outlined in black back stitches.
  const std::vector<std::string> heart{".XX...XX.", "XXXX.XXXX", "XXXXXXXXX", "XXXXXXXXX",
                                       ".XXXXXXX.", "..XXXXX..", "...XXX...", "....X...."};
  constexpr int kHeartX = 4;
  constexpr int kHeartY = 4;
  for (int row = 0; row < static_cast<int>(heart.size()); ++row)
    for (int column = 0; column < static_cast<int>(heart[row].size()); ++column)
      if (heart[row][column] == 'X') Full(p, kHeartX + column, kHeartY + row, red);
  // Anything outside the drawing counts as empty, so cells on its rim get an outline too. The
  // range tests come first and keep the lookup from running past the strings.
  const auto filled = [&](int column, int row) {
    return row >= 0 && row < static_cast<int>(heart.size()) && column >= 0 &&
           column < static_cast<int>(heart[row].size()) && heart[row][column] == 'X';
  };
  for (int row = 0; row < static_cast<int>(heart.size()); ++row)
    for (int column = 0; column < static_cast<int>(heart[row].size()); ++column) {
      if (!filled(column, row)) continue;
      // Left and top edges of the cell in half cells. The first X, at row 0 and column 1, is cell
      // (5, 4): left is 2 * 4 = 8 and top is 2 * 3 = 6, so its upper edge runs from (8, 6) to (10,
      // 6).
      const int left = 2 * (kHeartX + column - 1), top = 2 * (kHeartY + row - 1);
      // An edge is drawn only towards an empty neighbour. Edges between two filled cells are left
      // out, and each outline edge is drawn once, from its filled side.
      if (!filled(column, row - 1)) Back(p, left, top, left + 2, top, black);
      if (!filled(column, row + 1)) Back(p, left, top + 2, left + 2, top + 2, black);
      if (!filled(column - 1, row)) Back(p, left, top, left, top + 2, black);
      if (!filled(column + 1, row)) Back(p, left + 2, top, left + 2, top + 2, black);
    }

  // Rows of the smaller stitches on the right.
  for (int i = 0; i < 8; ++i) {
    const int x = 17 + 2 * i;
    if (i % 2 == 0)
      Cell(p, x, 4, blue, 0, 0, blue);  // half, falling
    else
      Cell(p, x, 4, 0, lavender, lavender, 0);  // half, rising
  }
  const int three_quarters[4][4] = {{1, 1, 1, 0}, {1, 1, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}};
  for (int i = 0; i < 4; ++i) {
    const auto q = three_quarters[i];
    // The 0 or 1 of each corner times the palette index gives either rose or 0, the empty corner.
    // The first row {1, 1, 1, 0} leaves the bottom right open.
    Cell(p, 17 + 2 * i, 7, q[0] * rose, q[1] * rose, q[2] * rose, q[3] * rose);
  }
  for (int i = 0; i < 4; ++i) {
    int q[4] = {0, 0, 0, 0};
    q[i] = brown;
    Cell(p, 25 + 2 * i, 7, q[0], q[1], q[2], q[3]);  // quarters
  }
  Cell(p, 17, 10, red, blue, yellow, green, 0x0F);  // four petites
  Cell(p, 19, 10, black, 0, 0, 0, 0x01);            // one petite
  Cell(p, 21, 10, blue, lavender, lavender, blue);   // two halves of two colours
  Cell(p, 23, 10, rose, rose, rose, black);          // three-quarter and a quarter
  Cell(p, 25, 10, red, 0, 0, yellow);                // two quarters
  for (int x = 27; x <= 33; ++x) Full(p, x, 10, x % 2 == 0 ? yellow : lavender);

  // Back stitches in four line styles, a diagonal, French knots and beads.
  for (int style = 0; style < 4; ++style) {
    // Gives y = 26, 30, 34 and 38, the lower edges of cell rows 13, 15, 17 and 19.
    const int y = 2 * (13 + 2 * style);
    Back(p, 2 * 16, y, 2 * 34, y, style == 0 ? black : style == 1 ? blue : style == 2 ? brown : green, style);
  }
  Back(p, 2 * 16, 2 * 22, 2 * 22, 2 * 27, brown);
  Back(p, 2 * 22, 2 * 27, 2 * 28, 2 * 22, brown);
  // The x values are even, so the knots sit on grid lines, and i % 2 moves every second one down
  // half a cell. The beads below use odd values, which puts them in cell centres: the first, at
  // (59, 53), is in cell (30, 27).
  for (int i = 0; i < 6; ++i) Knot(p, 2 * (29 + i), 2 * 24 + (i % 2), yellow);
  for (int i = 0; i < 6; ++i) Bead(p, 2 * (29 + i) + 1, 2 * 26 + 1, i % 2 == 0 ? blue : rose);
  Knot(p, 2 * (kHeartX + 4) - 1, 2 * (kHeartY + 3) - 1, yellow);  // in the middle of the heart
  for (int x = 4; x <= 12; ++x) Full(p, x, 20, x % 3 == 0 ? brown : blue);
  for (int x = 4; x <= 12; ++x) Bead(p, 2 * x - 1, 2 * 22 - 1, lavender);
  return p;
}

// An embroidery design, points in 0.05 mm, y downward.
class DesignPen {
 public:
  explicit DesignPen(PatternModel& pattern) : pattern_(pattern) {
    state_.Start(1 << 24, 0);
    pattern_.IsEmbroideryPattern = true;
  }
  void To(double x, double y, int color, bool jump) {
    // The absolute position is rounded, not the step, so rounding errors do not add up: x values
    // of 0.4, 0.8 and 1.2 become 0, 1 and 1, while steps of 0.4 rounded one by one would never
    // move.
    const auto ix = static_cast<std::int32_t>(std::lround(x));
    const auto iy = static_cast<std::int32_t>(std::lround(y));
    // The move comes first because the append receives no coordinates, only the state.
    MoveStitchPosition(state_, ix - state_.PenPosition.x, iy - state_.PenPosition.y);
    AppendDecodedPoint(pattern_, state_, color, jump);
  }
  // A jump to the start of a new part, then its stitches.
  void Part(const std::vector<std::pair<double, double>>& points, int color) {
    // The first point is added twice, once as the jump and once as a stitch in the same place, so
    // n points give n + 1 entries. An empty list has no front() and adds nothing.
    if (points.empty()) return;
    To(points.front().first, points.front().second, color, true);
    for (const auto& [x, y] : points) To(x, y, color, false);
  }
  StitchReadState& State() { return state_; }

 private:
  PatternModel& pattern_;
  StitchReadState state_;
};

// Satin stitches across a shape: zigzag between the two edges of a petal or
// leaf lying from `from` to `to`, widest in the middle.
std::vector<std::pair<double, double>> Satin(double fx, double fy, double tx, double ty, double width, int steps) {
  std::vector<std::pair<double, double>> points;
  const double dx = tx - fx, dy = ty - fy;
  const double length = std::hypot(dx, dy);
  // Unit vector at right angles to the axis. The two ends must differ, or length is 0 and the
  // division fails; steps must be above 0 for the same reason.
  const double nx = -dy / length, ny = dx / length;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    // The sine is 0 at both ends and 1 halfway, so the shape closes to a point at each tip. A
    // petal of width 220 reaches 110 to either side at t = 0.5.
    const double half = width * 0.5 * std::sin(std::numbers::pi * t);
    const double side = i % 2 == 0 ? 1 : -1;
    points.emplace_back(fx + dx * t + nx * half * side, fy + dy * t + ny * half * side);
  }
  return points;
}

PatternModel Flower(Palette& palette) {
  PatternModel p = Fresh();
  Texts(p, "Flower", "A machine-embroidery sample: five satin petals, a filled centre, a stem and two leaves.");
  const int red = palette.Add(p, "321", "Tolvarenne Symbols 3", 33);
  const int yellow = palette.Add(p, "725", "Tolvarenne Symbols 3", 34);
  const int green = palette.Add(p, "699", "Tolvarenne Symbols 3", 35);
  const int dark = palette.Add(p, "310", "Tolvarenne Symbols 3", 36);
  DesignPen pen(p);
  constexpr double kCx = 600, kCy = 500;  // 30 mm, 25 mm
  for (int petal = 0; petal < 5; ++petal) {
    // With y downward, -pi/2 points up, so the first petal runs from (600, 410) to (600, 120). The
    // others follow at 72 degree steps.
    const double angle = -std::numbers::pi / 2 + petal * 2 * std::numbers::pi / 5;
    pen.Part(Satin(kCx + 90 * std::cos(angle), kCy + 90 * std::sin(angle), kCx + 380 * std::cos(angle),
                   kCy + 380 * std::sin(angle), 220, 46),
             red);
  }
  // The centre: a spiral of running stitches.
  std::vector<std::pair<double, double>> spiral;
  // t reaches 31.5, about five turns, and the radius grows from 6 to about 107, which covers the
  // inner petal tips at 90.
  for (int i = 0; i <= 90; ++i) {
    const double t = i * 0.35;
    const double r = 6 + 3.2 * t;
    spiral.emplace_back(kCx + r * std::cos(t), kCy + r * std::sin(t));
  }
  pen.Part(spiral, yellow);
  std::vector<std::pair<double, double>> stem;
  // The sine argument ends at 3.12, just short of pi, so the stem bows once to the side by up to
  // 40 units (2 mm) and comes back almost to the axis.
  for (int i = 0; i <= 24; ++i) stem.emplace_back(kCx + 40 * std::sin(i * 0.13), kCy + 400 + i * 30);
  pen.Part(stem, green);
  pen.Part(Satin(kCx + 20, kCy + 700, kCx + 280, kCy + 560, 150, 34), green);
  pen.Part(Satin(kCx - 10, kCy + 820, kCx - 270, kCy + 700, 140, 32), green);
  // A ring of dots around the flower.
  std::vector<std::pair<double, double>> ring;
  // Including 72 repeats the starting angle and closes the ring. Its radius of 470 clears the
  // petal tips at 380.
  for (int i = 0; i <= 72; ++i) {
    const double t = i * 2 * std::numbers::pi / 72;
    ring.emplace_back(kCx + 470 * std::cos(t), kCy + 470 * std::sin(t));
  }
  pen.Part(ring, dark);
  // Uses the extents held in the pen's state, so it has to follow the last Part call.
  NormalizeStitchDesign(p, pen.State().DesignExtents, true);
  return p;
}

PatternModel Loops(Palette& palette) {
  PatternModel p = Fresh();
  Texts(p, "Loops", "A long-arm quilting sample: three rows of loops joined into one path.");
  p.IsQuiltPattern = true;
  palette.Add(p, "310", "Arial", 33);
  // Index 1 is the colour just added. The flag is set by hand because quilt points are added
  // without the helpers that call Use.
  p.Palette[1].UsageFlags = kUsedByMachineStitches;
  // Prolate cycloids (x = a t - b sin t, y = b cos t) draw loops; rows turn
  // at their ends, and one jump leads to the last row.
  constexpr double kA = 5000, kB = 8000;  // micrometres
  // Keeps QuiltJumpCount in step with the jump flags stored in the points.
  auto add = [&p](double x, double y, bool jump) {
    p.QuiltPoints.Add(QuiltPoint{static_cast<std::int32_t>(std::lround(x)), static_cast<std::int32_t>(std::lround(y)),
                                 static_cast<std::uint8_t>(jump ? 1 : 0)});
    if (jump) ++p.QuiltJumpCount;
  };
  for (int row = 0; row < 3; ++row) {
    const bool forward = row % 2 == 0;
    const double base_y = 20000 + row * 28000;
    for (int i = 0; i <= 10 * 24; ++i) {
      // Ten loops of 24 steps. Odd rows run t from 20 pi down to 0, so row 1 starts at the x where
      // row 0 ended and row 2 starts where row 1 ended. Rows 0 and 1 are therefore joined by a
      // straight vertical line, while the first point of row 2 is the jump.
      const double t = i * (2 * std::numbers::pi / 24) * (forward ? 1 : -1) + (forward ? 0 : 10 * 2 * std::numbers::pi);
      add(kA * t - kB * std::sin(t), base_y + kB * std::cos(t), row == 2 && i == 0);
    }
  }
  // Starting from the opposite extremes lets the first point set all four bounds.
  std::int32_t min_x = INT32_MAX, min_y = INT32_MAX, max_x = INT32_MIN, max_y = INT32_MIN;
  for (const QuiltPoint& q : p.QuiltPoints) {
    min_x = std::min(min_x, q.X);
    min_y = std::min(min_y, q.Y);
    max_x = std::max(max_x, q.X);
    max_y = std::max(max_y, q.Y);
  }
  // Moves the design so that its smallest x and y are 0; the loops swing left of x = 0 before
  // this. The size below is a difference of the old bounds, so the shift does not affect it.
  for (QuiltPoint& q : p.QuiltPoints) {
    q.X -= min_x;
    q.Y -= min_y;
  }
  // The canvas in 0.1 mm.
  p.PatternWidth = static_cast<std::int16_t>(std::floor((max_x - min_x) * 0.01 + 0.5));
  p.PatternHeight = static_cast<std::int16_t>(std::floor((max_y - min_y) * 0.01 + 0.5));
  // 254 counts to the inch make one count 0.1 mm, the unit of the canvas size.
  p.FabricCountX = p.FabricCountY = 254;
  p.Grid.AllocateVirtual(p.PatternWidth, p.PatternHeight);
  return p;
}

void Write(const PatternModel& pattern, const std::filesystem::path& path) {
  // The writer takes its output path from the shared export state, so it is set before the call.
  // The result comes back the same way, and a stage other than 0 is treated as failure.
  ExportRun().ExportOutputPath = path.string();
  WriteUxsFile(pattern, uxs::kModeOwnDesign);
  if (ExportRun().ExportStage != 0) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_samples <dmc.csv> <Samples folder>\n");
    return 1;
  }
  try {
    // The thread table is read before the folder is created, so an unreadable table leaves no
    // empty folder behind. Samples are built and written one at a time; if one fails, those
    // already written stay and the exit code is 1.
    Palette palette(argv[1]);
    const std::filesystem::path folder(argv[2]);
    std::filesystem::create_directories(folder);
    Write(Sampler(palette), folder / "Sampler.uxs");
    Write(Flower(palette), folder / "Flower.uxs");
    Write(Loops(palette), folder / "Loops.uxs");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_samples: %s\n", e.what());
    return 1;
  }
  return 0;
}
