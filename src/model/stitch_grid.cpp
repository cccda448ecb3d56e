#include "model/stitch_grid.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

void StitchGrid::FreeCells::operator()(StitchCell* cells) const { std::free(cells); }

StitchGrid::Cells StitchGrid::NewCells(std::size_t count) {
  auto* cells = static_cast<StitchCell*>(std::calloc(std::max<std::size_t>(count, 1), sizeof(StitchCell)));
  if (cells == nullptr) throw std::bad_alloc();
  return Cells(cells);
}

StitchGrid::StitchGrid() : cells_(NewCells(1)) {}

StitchGrid::StitchGrid(const StitchGrid& other)
    : width_(other.width_),
      height_(other.height_),
      virtual_(other.virtual_),
      count_(other.count_),
      cells_(NewCells(other.count_)) {
  std::memcpy(cells_.get(), other.cells_.get(), count_ * sizeof(StitchCell));
}

StitchGrid& StitchGrid::operator=(const StitchGrid& other) {
  if (this != &other) *this = StitchGrid(other);
  return *this;
}

StitchGrid::StitchGrid(StitchGrid&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      virtual_(std::exchange(other.virtual_, false)),
      count_(std::exchange(other.count_, 0)),
      cells_(std::move(other.cells_)) {}

StitchGrid& StitchGrid::operator=(StitchGrid&& other) noexcept {
  if (this != &other) {
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    virtual_ = std::exchange(other.virtual_, false);
    count_ = std::exchange(other.count_, 0);
    cells_ = std::move(other.cells_);
  }
  return *this;
}

bool StitchGrid::Allocate(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxChartSide || height > kMaxChartSide) return false;
  const std::size_t count = static_cast<std::size_t>(width + 1) * static_cast<std::size_t>(height + 1);
  // Free the old cells first, so that reading one large chart after another
  // does not hold both in memory.
  Release();
  cells_.reset();
  try {
    cells_ = NewCells(count);
  } catch (...) {
    Release();
    throw;
  }
  count_ = count;
  width_ = width;
  height_ = height;
  virtual_ = false;
  return true;
}

bool StitchGrid::AllocateVirtual(int width, int height) {
  if (width < 0 || height < 0 || width > kMaxVirtualSide || height > kMaxVirtualSide) return false;
  Release();
  width_ = width;
  height_ = height;
  virtual_ = true;
  return true;
}

void StitchGrid::Release() {
  cells_ = NewCells(1);
  count_ = 1;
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
  std::fill_n(cells_.get() + Index(x, y), count, cell);
}

std::span<StitchCell> StitchGrid::Row(int y) {
  if (virtual_ || y < 1 || y > height_) throw std::out_of_range("row outside the chart");
  return {cells_.get() + Index(1, y), static_cast<std::size_t>(width_)};
}
