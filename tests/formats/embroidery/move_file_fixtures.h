#pragma once
// Builds STX, XXX, EMD, PSF and SHV files byte by byte as their layouts
// give them, for the reader tests and the checked-in fixtures.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/color.h"

// A signed byte pair: a short move of the two-byte formats.
std::string MovePair(int dx, int dy);

struct StxColor {
  std::string Code;
  std::string Name;
  std::uint32_t Rgb = 0;
  int SubRecords = 0;
};
// The header (records at offset 36), the records and, when `colors` is not
// empty, the colour table after them.
std::string StxFile(std::string_view version, std::int32_t move_count, std::string_view records,
                    const std::vector<StxColor>& colors = {});

// 256 header bytes, the records (with their end code), 5 bytes and the
// colours.
std::string XxxFile(std::string_view records, const std::vector<std::uint32_t>& colors);
std::string XxxLongMove(int dx, int dy, std::uint8_t code = 0x7D);
std::string XxxColorChange();
inline constexpr std::string_view kXxxEnd = "\x7F\x7F";

std::string EmdFile(std::int32_t move_count, std::string_view records);

struct PsfColor {
  std::string Name;
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
};
// Flags, then the magnitudes of dy and dx with their sign bits.
std::string PsfRecord(std::uint8_t code, int dx, int dy);
// The colour list and the colour-change table sit in the header's unread
// bytes, so the records run to the end of the file.
std::string PsfFile(std::int32_t record_count, std::string_view records, const std::vector<PsfColor>& colors,
                    const std::vector<std::uint8_t>& changes);

struct ShvColor {
  std::uint8_t Thread = 0;  // index into the Husqvarna chart
  std::int16_t X = 0;      // where the colour begins
  std::int16_t Y = 0;
  std::uint32_t Length = 0;  // its stitch data in two-byte units, a long move three
};
std::string ShvLongMove(int dx, int dy);
std::string ShvFile(std::string_view name, std::uint8_t picture_width, std::uint8_t picture_height,
                    const std::vector<ShvColor>& colors, std::string_view records,
                    std::int16_t design_word = 10436);
// Two colours, the second starting where the first long move arrives, and
// 13 units of stitch data: a long move and four stitches (7 units), then a
// long move and three stitches (6 units), with the entries' lengths given.
std::string ShvByStitchLengths(std::uint32_t first_length = 7, std::uint32_t second_length = 6);

// The checked-in fixtures: file name (in fixtures/<extension>/) and bytes.
struct MoveFileFixture {
  std::string Folder;
  std::string Name;
  std::string Bytes;
};
std::vector<MoveFileFixture> MoveFileFixtures();

// A stored point as the tests compare it: model position (0.05 mm from the
// top-left corner), palette index and kind (1 jump).
struct MovePoint {
  int x;
  int y;
  int color;
  int kind;
  bool operator==(const MovePoint&) const = default;
};

void PrintTo(const MovePoint& point, std::ostream* out);

struct PatternModel;
std::vector<MovePoint> MovePoints(const PatternModel& pattern);
