#pragma once
// Writes the chart as a PixelHobby board: its used area in the middle of
// the fewest whole plates, every chart colour replaced by the nearest free
// PixelHobby colour. Only the top-left quarter of a cell makes a pixel.
#include <cstdint>
#include <string>

#include "formats/pixelhobby/pixel_palette.h"
#include "model/pattern_model.h"

// Modes of FindUsedGridEdge.
enum UsedGridEdge : int {
  kFirstUsedColumn = 1,
  kLastUsedColumn = 2,
  kFirstUsedRow = 3,
  kLastUsedRow = 4,
};

// The first or last column or row with a cell whose top-left quarter holds
// a colour; without any, PatternWidth + 1 (first column), 0 (last column),
// PatternHeight + 1 (first row) or 0 (last row).
int FindUsedGridEdge(const PatternModel& pattern, int mode);

// The plates of a used area: orientation 1 (standing, 40 x 50) only when
// standing plates need strictly fewer than lying ones (50 x 40).
struct BoardPlates {
  std::int32_t Orientation = 0;
  std::int32_t Across = 0;
  std::int32_t Down = 0;
  int Width() const;   // pixels
  int Height() const;
};
BoardPlates ChooseBoardPlates(int used_width, int used_height);

// The bytes of the board with header version 1 or 2; the palette's entries
// are taken as the chart's colours choose them, the fabric first. Throws
// FieldError for what a board cannot hold: a design or quilting design,
// more than 254 colours (a board holds 255 with the fabric), a chart
// without a coloured top-left quarter, a chart colour with no free
// PixelHobby colour left, another header version.
std::string EncodePixelHobby(const PatternModel& pattern, int header_version, PixelPalette& palette);

// Writes the board with the colours of PIX.plx through a temporary file
// that replaces `path` only when complete. ExportRun().ExportStage is 0
// afterwards, or the stage at which the write failed (1 a target that may
// not be replaced, 2 creating the file, 3 encoding or writing it, a missing
// or too small PIX.plx included); the old file then stays whole.
void WritePixelHobbyFile(const PatternModel& pattern, int header_version, const std::string& path);
