#pragma once
// PixelHobby boards and floss palette files built byte by byte for the
// tests, the fixtures and the fuzz seeds, and the state the PixelHobby
// tests start from.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/test_files.h"
#include "model/pattern_model.h"

struct BoardColour {
  std::string Number;
  std::int32_t Rgb = 0;
};

// Every field of a board at its offset; the defaults are those of a board
// with header version 2 of one lying plate.
struct BoardFields {
  std::string Magic = "MDHP";
  std::int32_t HeaderKind = 5;
  std::int32_t VersionFirst = 0x00020000;
  std::int32_t VersionSecond = 0x0001003C;
  std::int32_t PlateWidth = 50;
  std::int32_t PlateHeight = 40;
  std::int32_t Orientation = 0;
  std::int32_t Across = 1;
  std::int32_t Down = 1;
  std::int32_t UsedWidth = 0;
  std::int32_t UsedHeight = 0;
  std::optional<std::int32_t> ColourCount;  // Colours.size() unless set
  std::vector<BoardColour> Colours;
  // Row by row; fewer than the board's pixels leave the file short.
  std::vector<std::uint16_t> Pixels;
  bool Trailer = true;
};

// The whole file: header, colour records, the index list (-1, 0, 1 ...),
// the pixels and the trailer of 1,301 zero bytes.
std::string BuildBoard(const BoardFields& fields);

// W x H pixels of bit 9 and colour 0 (the first record).
std::vector<std::uint16_t> FabricPixels(int width, int height);

// A floss palette file (.plx) of the colours: number, name, colour.
struct PlxColour {
  std::string Code;
  std::string Name;
  std::int32_t Rgb = 0;
};
std::string BuildPlx(const std::vector<PlxColour>& colours);

// The boards checked in as fixtures (golden inputs and fuzz seeds).
std::vector<std::pair<std::string, std::string>> PixelHobbyFixtures();

// Clears the program state, points the floss folder at a temporary folder
// and loads the language texts the writers use.
class PixelHobbyTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes PIX.plx into the floss folder's Palettes folder.
  void WritePixPalette(const std::vector<PlxColour>& colours) const;
  // Reads the bytes as a board into a fresh model; the read's result.
  static bool ReadBoard(const std::string& bytes, PatternModel& model);

  TempFolder temp_;
};
