#pragma once
// The work state of one chart-to-embroidery conversion: the driver makes it,
// the region walker and the line stitchers move it on, and it is gone when
// the conversion returns. Its marks live here rather than in the chart, so
// the chart's own bytes are never touched.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/embroidery/conversion/cross_shape.h"
#include "model/pattern_model.h"

// One branching of the cross walk, kept while the child region is sewn.
struct WalkState {
  std::uint8_t ResumeCode = 0;  // 0 the region's bottom record, else the move taken (1..8)
  std::int16_t X = 0;           // the cell being sewn
  std::int16_t Y = 0;
  std::int16_t PointIndex = 0;  // the path point it branched at
  std::uint8_t ExitClass = 0;   // that point's corner class
  std::uint8_t EntryCorner = 0;
  std::uint8_t TriedCorners = 0;  // corners whose moves are used up (bits 1, 2, 4, 8)
};

struct CellRef {
  std::int16_t X = 0;
  std::int16_t Y = 0;
};

// A cell of the region fill with the next direction to try (0..8).
struct FillFrame {
  std::int16_t X = 0;
  std::int16_t Y = 0;
  std::uint8_t NextDirection = 0;
};

// Back-stitch marks of the conversion.
enum BackStitchMark : std::uint8_t {
  kBackStitchReversed = 0x20,  // sewn from its second end to its first
  kBackStitchVisited = 0x40,   // seen by the backward search for a chain's start
  kBackStitchSewn = 0x80,      // sewn, or hidden under a later stitch
};

struct ConversionWork {
  ConversionWork(PatternModel& pattern, CrossShape shape);

  PatternModel& Pattern;
  CrossShape Shape;
  // The corner class of every path point (ClassifyExitCorner), looked up
  // by the walk at each point it sews.
  std::array<std::vector<std::uint8_t>, 4> ExitClasses;
  // Every path passes all four corners after its first point, so the walk
  // reaches every cell the fill claims (true of all built-in shapes).
  bool ReachesEveryCorner = false;
  int Width = 0;
  int Height = 0;

  // Units of 0.05 mm per coordinate unit: per cell while crosses are sewn,
  // per half cell for back stitches and knots.
  int ConversionCellSize = 20;
  // The current cell of the cross walk; during back stitches the end of the
  // last one, in half cells.
  int WalkCellX = 0;
  int WalkCellY = 0;
  // The last point given to AddEmbroideryPoint, in the caller's unit.
  float LastPointX = -10000;
  float LastPointY = -10000;
  bool PendingJump = false;
  int LockedColor = 0;  // the thread block whose first stitch is tied in
  bool AddTrimMarkers = false;
  int BlockNumber = 0;  // ExportColorCount: the thread block being sewn
  std::uint8_t CurrentColor = 0;  // its palette index

  // Per cell (row by row, see CellIndex): taken, and the neighbours the
  // cell claimed in the region fill (bits of the direction table).
  std::vector<std::uint8_t> Taken;
  std::vector<std::uint8_t> NeighborMasks;
  // Per colour: cells not yet taken that hold it in a quarter, so that the
  // search for the next region stops at once when none is left.
  std::vector<std::int32_t> CellsLeft;
  std::int64_t CellsToSew = 0;  // cells holding any colour
  std::vector<WalkState> WalkStack;
  std::vector<FillFrame> FillStack;
  // The cells the last fill claimed, kept only for a shape that may leave
  // some of them unreached.
  std::vector<CellRef> RegionCells;
  std::vector<std::uint8_t> BackStitchMarks;  // 1..BackStitchCount

  std::size_t CellIndex(int x, int y) const {
    return static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x - 1);
  }
  bool InGrid(int x, int y) const { return x >= 1 && y >= 1 && x <= Width && y <= Height; }
  bool HoldsCurrentColor(int x, int y) const;
  // Gives back the memory of the cross phase once the crosses are sewn.
  void ReleaseCellState();
};

// Starts the next thread block with palette index `color`.
void StartThreadBlock(ConversionWork& work, int color);

// Claims the cell for the current colour: false outside the chart, when the
// cell is taken, or when none of its quarters holds the colour.
bool TakeCellOfColor(ConversionWork& work, int x, int y);
// Gives a cell back (a region's cell the walk never reached).
void ReleaseCell(ConversionWork& work, int x, int y);

// Appends one needle point (x, y in the current unit): a jump when
// PendingJump is set. A run of stitches is tied off with six lock stitches
// (after two trim markers when asked) before a jump and at a colour change,
// tied in where a jump lands, and the first stitch of each thread block gets
// six lock stitches of its own.
void AddEmbroideryPoint(ConversionWork& work, float x, float y);
