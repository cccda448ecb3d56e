/*
 * Turns the four corner strings of a cross shape into needle paths of equal length.
 * ParseCrossShape runs ParsePath once for each entry corner; ParsePath cuts the string into tokens
 * and appends points through a PathBuilder that writes straight into the shape's own vector.
 * Padding waits until all four paths are read, since the longest one sets PointCount. A path that
 * hits the point limit makes the whole shape fail.
 */
#include "formats/embroidery/conversion/cross_shape.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Tenths of a cell; a character that is not a hexadecimal digit counts as 0.
float ShapeCoordinate(char c) {
  int value = 0;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  // Digits above A reach past the cell, F being 1.5. A gives 10 / 10.0, exactly 1, which the exact
  // comparisons in ClassifyExitCorner rely on.
  return static_cast<float>(value / 10.0);
}

ShapePoint TokenPoint(char x, char y) { return {ShapeCoordinate(x), ShapeCoordinate(y)}; }

// One corner path as it is read.
class PathBuilder {
 public:
  explicit PathBuilder(std::vector<ShapePoint>& points) : points_(points) {}

  bool Add(const ShapePoint& point) {
    if (static_cast<int>(points_.size()) >= kMaxCrossShapePoints) return false;
    points_.push_back(point);
    return true;
  }
  int Count() const { return static_cast<int>(points_.size()); }
  const ShapePoint& At(int index) const { return points_[static_cast<std::size_t>(index - 1)]; }

 private:
  std::vector<ShapePoint>& points_;
};

bool ParsePath(std::string_view text, int repeats, std::vector<ShapePoint>& points) {
  PathBuilder path(points);
  const bool repeat_whole = text.starts_with("R;");
  if (repeat_whole) text.remove_prefix(2);
  int mark = 1;
  // The string is read token by token, an empty string as one empty token.
  do {
    const std::size_t end = text.find(';');
    const std::string_view token = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);

    if (token == "^") {
      mark = path.Count() + 1;
    } else if (token == "<") {
      const int last = path.Count();
      // The last point is not sewn twice: with the mark at 1, "00;A0;02;<" adds A0 and 00 after
      // 02. The count is taken beforehand because Add makes it grow.
      for (int i = last - 1; i >= mark; --i)
        if (!path.Add(path.At(i))) return false;
    } else if (token.size() == 2) {
      if (!path.Add(TokenPoint(token[0], token[1]))) return false;
    } else if (token.size() == 5 && token[2] == '-') {
      const ShapePoint a = TokenPoint(token[0], token[1]);
      const ShapePoint b = TokenPoint(token[3], token[4]);
      for (int r = 0; r < repeats; ++r)
        if (!path.Add(a) || !path.Add(b)) return false;
    } else {
      // A lone character serves as both x and y, so "5" is (0.5, 0.5). An empty token becomes (0,
      // 0), so even an empty string yields one point.
      const char first = token.empty() ? '0' : token.front();
      const char last = token.empty() ? '0' : token.back();
      if (!path.Add(TokenPoint(first, last))) return false;
    }
  } while (!text.empty());

  if (repeat_whole) {
    const int read = path.Count();
    for (int r = 1; r < repeats; ++r)
      for (int i = 1; i <= read; ++i) {
        const ShapePoint point = path.At(i);
        // A path that ends where it began must not sew that point twice between rounds. The
        // top-right path of built-in shape 2 reads 39 points and gains 38 a round: 191 at 5
        // repeats.
        if (point == path.At(path.Count())) continue;
        if (!path.Add(point)) return false;
      }
  }
  return true;
}

}  // namespace

std::optional<CrossShape> ParseCrossShape(std::string_view top_left, std::string_view top_right,
                                          std::string_view bottom_left, std::string_view bottom_right,
                                          int repeats) {
  repeats = std::max(repeats, 1);
  CrossShape shape;
  // The parameters name bottom-left before bottom-right, but Paths follows CrossCorner, clockwise,
  // hence the swap.
  const std::array<std::string_view, 4> texts{top_left, top_right, bottom_right, bottom_left};
  for (std::size_t corner = 0; corner < texts.size(); ++corner) {
    if (!ParsePath(texts[corner], repeats, shape.Paths[corner])) return std::nullopt;
    shape.PointCount = std::max(shape.PointCount, static_cast<int>(shape.Paths[corner].size()));
  }
  for (std::vector<ShapePoint>& path : shape.Paths) path.resize(static_cast<std::size_t>(shape.PointCount));
  return shape;
}

CrossShape BuiltInCrossShape(int style, int repeats) {
  const auto& strings = kBuiltInCrossShapes.at(static_cast<std::size_t>(style));
  std::optional<CrossShape> shape = ParseCrossShape(strings[0], strings[1], strings[3], strings[2], repeats);
  if (!shape) throw std::length_error("built-in cross shape too long for the repeat count");
  return *std::move(shape);
}

std::uint8_t ClassifyExitCorner(const CrossShape& shape, int corner, int index) {
  if (index == 1) return kNoCorner;
  const ShapePoint& p = shape.Point(corner, index);
  // Padding points are (0, 0) too, so they class as the top-left corner.
  if (p.X == 0.0f && p.Y == 0.0f) return 0;
  if (p.X == 1.0f && p.Y == 0.0f) return 2;
  if (p.X == 0.0f && p.Y == 1.0f) return 5;
  if (p.X == 1.0f && p.Y == 1.0f) return 7;
  return kNoCorner;
}
