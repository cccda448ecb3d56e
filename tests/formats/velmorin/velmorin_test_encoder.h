#pragma once
// The codings of the Velmorin grid that our writer never produces, for tests:
// 8-bit and 12-bit packing, the compact and colour-only fields, scan orders
// 1 to 4, with or without runs. Written apart from the decoder (the scan
// orders by sorting, the packing by hand), so the two check each other.
#include <cstdint>
#include <string>
#include <vector>

#include "model/stitch_records.h"

// Cell codes by position, cell (1, 1) first, row by row.
struct TestCodeGrid {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint16_t> Codes;

  TestCodeGrid(int width, int height) : Width(width), Height(height), Codes(static_cast<std::size_t>(width * height)) {}
  std::uint16_t& At(int x, int y) { return Codes[static_cast<std::size_t>((y - 1) * Width + (x - 1))]; }
  std::uint16_t At(int x, int y) const { return Codes[static_cast<std::size_t>((y - 1) * Width + (x - 1))]; }
};

// The positions (x, y) of scan order 1..4 in visiting order.
std::vector<std::pair<int, int>> TestScanOrder(int order, int width, int height);

// The value a code takes in the coding of `flags`; throws std::invalid_argument
// when the coding cannot hold it.
std::uint16_t TestCodeValue(std::uint16_t code, std::uint8_t flags);

// The grid's words as bytes in the coding of `flags`: values in the scan
// order of the flags' order bits, equal neighbours as runs when `runs` is set
// and the coding has a marker for them, packed and padded with zero values.
std::string EncodeTestGrid(const TestCodeGrid& grid, std::uint8_t flags, bool runs);

// The cell a code makes on an empty cell, from a table of the forms written
// apart from the decoder's.
StitchCell CellOfCode(std::uint16_t code);
// The main stitch of a cell as the writer's coding keeps it.
StitchCell MainStitchOf(const StitchCell& cell);
