#pragma once
// Lays out DigiStitch files for the tests, the fixtures and the benchmark.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/color.h"

namespace ptn {

struct PaletteRecord {
  std::int32_t Used = 1;
  Color Rgb = 0;
  std::int16_t Symbol = 65;
  std::string Name;
  std::string Number;
  std::string Brand = "DMC";
  std::int32_t CrossStrands = 0;  // version 4 only; 0 means the default
  std::int32_t LineStrands = 0;
};

// A record whose use marker is 0.
inline PaletteRecord UnusedRecord() {
  PaletteRecord record;
  record.Used = 0;
  return record;
}

struct Cell {
  std::uint8_t Kind = 0;
  std::array<std::uint8_t, 4> Slots{};
};

struct BackStitchEntry {
  std::int16_t Colour = 0;  // 0-based
  std::int16_t Y1 = 0, X1 = 0, Y2 = 0, X2 = 0;
};

struct KnotEntry {
  std::int16_t Row = 0, Column = 0, Position = 0;
  std::int16_t Colour = 0;
};

struct File {
  std::int16_t Version = 4;
  std::string Signature = "Copyright (C) Creative Craftware (TM), All Rights Reserved";
  std::int32_t Width = 4;
  std::int32_t Height = 3;
  std::int32_t ColourCount = 0;
  std::string Font = "DigiSymbols";
  std::string Author;
  std::string Notes;
  std::string FabricA;
  std::string FabricB;
  std::int32_t FabricCount = 14;
  // Filled up to the version's count with unused records (none past it).
  std::vector<PaletteRecord> Records;
  // Row by row; filled up to Width x Height with empty cells.
  std::vector<Cell> Cells;
  std::vector<BackStitchEntry> BackStitches;
  std::vector<KnotEntry> Knots;

  // Cell (x, y), 1-based.
  Cell& At(int x, int y);
};

std::string Build(File file);

}  // namespace ptn
