#pragma once
// User cross shapes: ".esh" text files of the Shapes folder (or the data
// folder) holding the four corner strings, and the loading of the shape a
// conversion or the shape dialog asks for.
//
// A file's lines end with LF or CR LF and are read 256 bytes at most, each
// trimmed of blanks: "TL=", "TR=", "BR=" and "BL=" give the corner strings
// (a later line of a corner replaces an earlier one), other lines are
// ignored, and a corner without a line is the empty string.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/embroidery/conversion/cross_shape.h"

// A shape file is a few lines; anything larger is refused unread.
inline constexpr std::int64_t kMaxCrossShapeFileBytes = 64 * 1024;

// Cross styles: 0..4 the built-in shapes, 5 the user shape.
inline constexpr int kUserCrossStyle = 5;

struct CrossShapeCorners {
  std::string TopLeft;
  std::string TopRight;
  std::string BottomRight;
  std::string BottomLeft;
};

// The corner strings of a shape file's bytes; nothing when the bytes are
// more than kMaxCrossShapeFileBytes.
std::optional<CrossShapeCorners> ReadCrossShapeCorners(std::string_view bytes);

// The shape of a file's bytes with R = repeats; nothing when the file is too
// large or a path too long.
std::optional<CrossShape> ParseCrossShapeFile(std::string_view bytes, int repeats);

// The file a user-shape setting names: "1:<name>" in the shapes folder,
// "2:<name>" in the data folder, ".esh" added and found without regard to
// case. The name must be a plain file name (no separator, no "..", no control
// character), so a setting never reaches outside its folder; "" when the
// setting is malformed or the file is missing.
std::string CrossShapeFilePath(std::string_view user_shape, const std::string& shapes_folder,
                               const std::string& data_folder);

// What a conversion or the shape dialog asks for.
struct CrossShapeRequest {
  int Style = 0;            // 0..4 built-in, 5 the user shape
  int Repeats = 1;          // R of the built-in shapes
  bool RepeatUserShape = false;  // the user shape with R = Repeats, else 1
  std::string UserShape;    // "<folder digit>:<name>"
  std::string ShapesFolder;
  std::string DataFolder;
};

struct LoadedCrossShape {
  CrossShape Shape;
  // The user shape could not be loaded (or the style is unknown) and shape 0
  // stands in; the caller sets the style setting to 0.
  bool FellBack = false;
};

LoadedCrossShape LoadCrossShape(const CrossShapeRequest& request);
