#pragma once
// Lays out Pattern Maker pattern files (PAT and XSD) for tests, field by
// field from the format's tables, independently of the reader. Reserved
// bytes are filled with kReservedFill so that a reader that skips the wrong
// number of bytes reads nonsense. The stitch grid is left to the caller.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One palette record with what follows it in the colour tables.
struct PatternMakerColour {
  std::uint8_t Brand = 0;
  std::string Number;  // in 3.0x files an Int16, written from this decimal text
  std::string Name;
  std::uint32_t Rgb = 0;
  // A blended colour (versions 4 and 5): the record's brand byte is 252 and
  // its tail holds both threads.
  bool Blended = false;
  std::uint8_t Brand1 = 0;
  std::string Number1;
  std::uint8_t Brand2 = 0;
  std::string Number2;
  std::uint8_t Strands1 = 0;
  std::uint8_t Strands2 = 0;
  std::array<std::string, 9> Notes;  // slots 1..5, in 5.x 1..9 (versions 4 and 5)
  // Full and half, three-quarter, quarter and petite, back stitch and knot
  // (versions 4 and 5).
  std::array<std::int16_t, 4> Strands{};
  std::int16_t Symbol = 0;
};

struct PatternMakerFile {
  static constexpr std::uint8_t kReservedFill = 0xEE;

  std::uint16_t Version = 0x0407;
  std::int16_t Kind = 0;
  std::int16_t Magic = 20916;
  std::int16_t Width = 1;  // above 999 written twice, 725 bytes apart
  std::int16_t Height = 1;
  std::int32_t ExtraRecordCount = 0;  // Int32 in 5.16, else Int16
  std::int16_t ObjectCount = 0;
  std::int16_t FabricCountX = 14;
  std::int16_t FabricCountY = 14;
  std::vector<PatternMakerColour> Colours;
  // Line style codes by record number (1..150, 5.x 1..240); the others 0.
  std::map<int, std::int16_t> LineStyles;
  std::string SymbolFont = "PM Symbols";
  // Versions 4 and 5.
  std::string FabricColourName = "White";
  std::uint32_t FabricRgb = 0xFFFFFF;
  std::string Title, Author, Company, Copyright, Notes, FabricName;
  std::array<std::int16_t, 4> FabricStrands{2, 2, 2, 2};
  std::int16_t BlockEntries = 0;  // 5.x: k of the block before the grid

  // The bytes from the first one up to the grid.
  std::string Head() const;
  // The colour count written: Colours.size().
  std::int16_t ColourCount() const { return static_cast<std::int16_t>(Colours.size()); }
};

// Offsets of the header's fields, for tests that patch them.
int PatternMakerWidthOffset(std::uint16_t version);
int PatternMakerColourCountOffset(std::uint16_t version);
