#pragma once
// A Cross Stitch Pro file laid out byte by byte for the tests, in the
// sections of version 1.32 or 1.33 (the first byte decides which blocks are
// there).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/color.h"

struct XSProTestLine {
  std::int16_t X1 = 0;
  std::int16_t Y1 = 0;
  std::int16_t X2 = 0;
  std::int16_t Y2 = 0;
  std::uint8_t M = 1;       // 253: half cells, the colour follows; else the colour
  std::uint8_t Color = 0;   // only after m = 253
};

struct XSProTestObject {
  std::uint8_t Kind = 3;
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::uint8_t Color = 1;
};

struct XSProTestFile {
  std::uint8_t Version = 133;
  std::uint32_t Mark = 0x3D70A3D7;
  std::uint8_t BuildNumber = 16;
  std::int32_t PreviewWidth = 2;
  std::int32_t PreviewHeight = 1;
  std::int32_t Width = 2;
  std::int32_t Height = 2;
  std::int32_t Fabric = 0xFFFFFF;
  // Entries 1..; the rest are white and "Unused".
  std::vector<std::int32_t> Colors;
  std::vector<std::string> Names;
  // Cell records row by row; missing cells are empty (255).
  std::vector<std::string> Cells;
  std::vector<XSProTestLine> BackStitches;
  std::vector<XSProTestObject> Objects;
  std::vector<std::string> Notes;
  std::string Tail;
  // False: only the cells given are written, whatever the size says; the
  // preview is written only when it is at most a million pixels.
  bool Complete = true;
  // Stored counts other than the lists' own.
  std::optional<std::int32_t> BackStitchCount;
  std::optional<std::int32_t> ObjectCount;
  std::optional<std::int32_t> NoteCount;

  bool Is133() const { return Version == 133; }
  std::string Build() const;
  // Where the grid starts in the built file.
  std::size_t GridOffset() const;
};

// A cell record from its bytes.
std::string CellBytes(std::initializer_list<int> bytes);
