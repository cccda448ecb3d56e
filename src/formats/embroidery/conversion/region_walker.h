#pragma once
// The cross region walker: claims a connected region of the current colour,
// lays a spanning tree over it and sews it cross by cross, branching from
// one cross into the next at the cell corner the two share, so that a region
// is sewn without a jump wherever the shape allows.
//
// Cells are connected in eight directions. Each corner of a cross owns the
// two directions whose neighbours touch it (top-left: up-left, up; top-right:
// up-right, right; bottom-left: left, down-left; bottom-right: down,
// down-right), and a neighbour is entered at the corner that lies on the
// needle, so its cross starts where the needle is.
#include <array>
#include <cstdint>

#include "formats/embroidery/conversion/conversion_work.h"

struct Direction {
  std::uint8_t Bit;
  int Dx;
  int Dy;
};

// Up-left, up, up-right, left, right, down-left, down, down-right: direction
// i (1..8) is element i - 1 and has bit 2^(i - 1).
inline constexpr std::array<Direction, 8> kDirections{{
    {1, -1, -1}, {2, 0, -1}, {4, 1, -1}, {8, -1, 0}, {16, 1, 0}, {32, -1, 1}, {64, 0, 1}, {128, 1, 1}}};

// Makes the neighbour masks ready for a new colour, all zero.
void ClearNeighborMasks(ConversionWork& work);

// Claims the cell and its free neighbours of the current colour, storing the
// neighbours' bits as the cell's mask; true when it claimed any neighbour.
bool ComputeNeighborMask(ConversionWork& work, int x, int y);

// Claims the region 8-connected to the cell, depth first in direction order:
// each cell claims all its free neighbours before the first of them goes on,
// so the masks form a spanning tree of the region. Keeps its own stack, so a
// region of millions of cells needs no deep call stack.
void FloodFillRegion(ConversionWork& work, int x, int y);

// Clears the bit in the cell's mask; false when it was not set.
bool ClearDirectionBit(ConversionWork& work, int x, int y, std::uint8_t bit);

// Sews the region claimed from (x, y), which FloodFillRegion has just filled
// and whose bottom record is on WalkStack; leaves x, y on that start cell.
void WalkRegion(ConversionWork& work, int& x, int& y);

// Sews one region of the current colour from the cell: fill, walk, then
// give back the claimed cells the walk never reached (a shape whose path
// misses the corner that owns their direction), so that the search finds
// them again as regions of their own.
void SewRegion(ConversionWork& work, int x, int y);
