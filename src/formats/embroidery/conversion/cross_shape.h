#pragma once
// Cross shapes: the needle path of one cross inside its cell, once for each
// corner the walk may enter the cell by. A shape is written as four strings
// of tokens separated by ";":
//   XY       a point, each digit a hexadecimal number of tenths of a cell
//            (x first, y last; a character that is not a digit counts as 0)
//   XY-XY    a stitch: the two points, the pair sewn R times
//   ^        the next point starts the section a later "<" retraces
//   <        retrace: the points before the last one back to the mark
//   R;       (at the very start) the whole path is repeated R times, a point
//            equal to the one before it left out
// Any other token is a point of its first and last characters.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct ShapePoint {
  float X = 0;  // cells from the cell's left edge
  float Y = 0;  // cells from the cell's top edge
  friend bool operator==(const ShapePoint&, const ShapePoint&) = default;
};

// Entry corners, clockwise from the top left.
enum CrossCorner : int {
  kCornerTopLeft = 0,
  kCornerTopRight = 1,
  kCornerBottomRight = 2,
  kCornerBottomLeft = 3,
};

struct CrossShape {
  // Path k is entered at corner k. All four hold PointCount points: a path
  // shorter than the longest is padded with (0, 0), which the walk sews at
  // the cell's top-left corner.
  std::array<std::vector<ShapePoint>, 4> Paths;
  int PointCount = 0;

  // Point index (1..PointCount) of the path entered at `corner`.
  const ShapePoint& Point(int corner, int index) const {
    return Paths[static_cast<std::size_t>(corner)][static_cast<std::size_t>(index - 1)];
  }
};

// A path may hold at most this many points. Each "<" can double a path, so
// a short line could otherwise ask for an astronomic number; the largest
// built-in shape at 5 repetitions has 191.
inline constexpr int kMaxCrossShapePoints = 4096;

// The built-in shapes 0..4 as their strings, top-left, top-right,
// bottom-right and bottom-left path. Shape 0 is the classic cross; 1 to 4
// fill the cell with horizontal, diagonal, counter-diagonal and vertical
// zigzags, each retraced back to its entry corner.
inline constexpr int kBuiltInCrossShapeCount = 5;
inline constexpr std::array<std::array<std::string_view, 4>, kBuiltInCrossShapeCount> kBuiltInCrossShapes{{
    {"00;55;0A-A0;55;AA-00", "A0-0A;55;AA-00;55;A0", "AA;55;0A-A0;55;00-AA", "0A-A0;55;AA-00;55;0A"},
    {"R;00;A0;02;A2;04;A4;06;A6;08;A8;0A;AA;<", "R;A0;02;A2;04;A4;06;A6;08;A8;0A;AA;<;00;A0",
     "R;AA;0A;A8;08;A6;06;A4;04;A2;02;A0;00;<", "R;0A;A8;08;A6;06;A4;04;A2;02;A0;00;<;AA;0A"},
    {"R;00;20;02;40;04;60;06;80;08;A0;0A;A2;2A;A4;4A;A6;6A;A8;8A;AA;<",
     "R;A0;0A;A2;2A;A4;4A;A6;6A;A8;8A;AA;<;^;08;80;06;60;04;40;02;20;00;<;A0",
     "R;AA;8A;A8;6A;A6;4A;A4;2A;A2;0A;A0;08;80;06;60;04;40;02;20;00;<",
     "R;0A;A2;2A;A4;4A;A6;6A;A8;8A;AA;<;^;A0;08;80;06;60;04;40;02;20;00;<;0A"},
    {"R;00;AA;02;8A;04;6A;06;4A;08;2A;0A;<;^;A8;20;A6;40;A4;60;A2;80;A0;<;00",
     "R;A0;80;A2;60;A4;40;A6;20;A8;00;AA;02;8A;04;6A;06;4A;08;2A;0A;<",
     "R;AA;02;8A;04;6A;06;4A;08;2A;0A;<;^;00;A8;20;A6;40;A4;60;A2;80;A0;<;AA",
     "R;0A;2A;08;4A;06;6A;04;8A;02;AA;00;A8;20;A6;40;A4;60;A2;80;A0;<"},
    {"R;00;0A;20;2A;40;4A;60;6A;80;8A;A0;AA;<", "R;A0;8A;80;6A;60;4A;40;2A;20;0A;00;<;AA;A0",
     "R;AA;A0;8A;80;6A;60;4A;40;2A;20;0A;00;<", "R;0A;20;2A;40;4A;60;6A;80;8A;A0;AA;<;00;0A"},
}};

// Parses the four corner strings with R = repeats (at least 1). Nothing when
// a path would pass kMaxCrossShapePoints.
std::optional<CrossShape> ParseCrossShape(std::string_view top_left, std::string_view top_right,
                                          std::string_view bottom_left, std::string_view bottom_right,
                                          int repeats);

// Built-in shape `style` (0..4) with R = repeats; a built-in shape always
// parses.
CrossShape BuiltInCrossShape(int style, int repeats);

// Corner classes of a path point: its place among the cell's eight
// neighbours numbered 0 1 2 / 3 . 4 / 5 6 7 (0 top-left, 2 top-right,
// 5 bottom-left, 7 bottom-right), or kNoCorner.
inline constexpr std::uint8_t kNoCorner = 255;

// The corner class of point `index` (1..PointCount) of the path entered at
// `corner`, by exact comparison; the first point never branches.
std::uint8_t ClassifyExitCorner(const CrossShape& shape, int corner, int index);
