#pragma once
// The chart's grid of cells, indexed (x, y) with x in 1..Width() and y in
// 1..Height(), cell (1,1) at the top left. Row and column 0 exist but are
// never used, as in the pattern files' own numbering.
//
// An embroidery or quilting design gets a "virtual" grid of its size in
// tenths of a millimetre: it holds no cells and every cell reads as empty.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "model/stitch_records.h"

class StitchGrid {
 public:
  StitchGrid();
  StitchGrid(const StitchGrid& other);
  StitchGrid& operator=(const StitchGrid& other);
  // A grid moved from is left with no cells (0 x 0).
  StitchGrid(StitchGrid&& other) noexcept;
  StitchGrid& operator=(StitchGrid&& other) noexcept;
  ~StitchGrid() = default;

  // The largest chart side a reader may allocate; larger sides are refused.
  static constexpr int kMaxChartSide = 4000;
  // The largest side of a virtual grid (a 16-bit size).
  static constexpr int kMaxVirtualSide = 32767;

  // Allocates a real grid of empty cells; returns false (and stays as it was)
  // when a side lies outside 1..kMaxChartSide.
  bool Allocate(int width, int height);
  // Sets the size of a grid that stores no cells (embroidery and quilting);
  // false when a side lies outside 0..kMaxVirtualSide.
  bool AllocateVirtual(int width, int height);
  // Back to the single empty element the model starts with.
  void Release();

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool IsVirtual() const { return virtual_; }
  bool Contains(int x, int y) const { return x >= 1 && y >= 1 && x <= width_ && y <= height_; }

  // Reading: any cell outside the grid, and every cell of a virtual grid,
  // reads as empty.
  StitchCell Get(int x, int y) const;
  // Writing: throws std::out_of_range outside 1..Width() x 1..Height() or on a
  // virtual grid, so a reader with a damaged position fails cleanly.
  StitchCell& At(int x, int y);
  // Sets count cells of row y from column x on (readers filling runs);
  // throws std::out_of_range unless all of them lie in the grid.
  void FillRow(int x, int y, int count, const StitchCell& cell);
  // Cells 1..Width() of row y, for readers that fill the grid row by row;
  // throws std::out_of_range outside 1..Height() or on a virtual grid.
  std::span<StitchCell> Row(int y);
  // Unchecked access for the drawing loops, which stay inside the grid.
  const StitchCell& operator()(int x, int y) const { return cells_[Index(x, y)]; }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_ + 1) + static_cast<std::size_t>(x);
  }
  // The cells live in one zeroed allocation: calloc hands large blocks
  // over already cleared, where constructing a vector cleared them a cell
  // at a time.
  struct FreeCells {
    void operator()(StitchCell* cells) const;
  };
  using Cells = std::unique_ptr<StitchCell[], FreeCells>;
  static Cells NewCells(std::size_t count);  // zeroed; throws std::bad_alloc

  int width_ = 0;
  int height_ = 0;
  bool virtual_ = false;
  std::size_t count_ = 1;
  Cells cells_;
};
