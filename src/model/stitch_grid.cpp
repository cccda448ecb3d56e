#include "model/stitch_grid.h"

#include <algorithm>
#include <stdexcept>

bool StitchGrid::Allocate(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxChartSide || height > kMaxChartSide) return false;
  std::vector<StitchCell> cells(static_cast<std::size_t>(width + 1) * static_cast<std::size_t>(height + 1));
  cells_.swap(cells);
  width_ = width;
  height_ = height;
  virtual_ = false;
  return true;
}

bool StitchGrid::AllocateVirtual(int width, int height) {
  if (width < 0 || height < 0 || width > kMaxVirtualSide || height > kMaxVirtualSide) return false;
  std::vector<StitchCell>(1).swap(cells_);
  width_ = width;
  height_ = height;
  virtual_ = true;
  return true;
}

void StitchGrid::Release() {
  std::vector<StitchCell>(1).swap(cells_);
  width_ = 0;
  height_ = 0;
  virtual_ = false;
}

StitchCell StitchGrid::Get(int x, int y) const {
  if (virtual_ || !Contains(x, y)) return StitchCell{};
  return cells_[Index(x, y)];
}

StitchCell& StitchGrid::At(int x, int y) {
  if (virtual_ || !Contains(x, y)) throw std::out_of_range("cell outside the chart");
  return cells_[Index(x, y)];
}

void StitchGrid::FillRow(int x, int y, int count, const StitchCell& cell) {
  if (count <= 0) return;
  if (virtual_ || !Contains(x, y) || count > width_ - x + 1) throw std::out_of_range("cells outside the chart");
  std::fill_n(cells_.begin() + static_cast<std::ptrdiff_t>(Index(x, y)), count, cell);
}
