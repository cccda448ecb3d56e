/*
 * Resolves a cross style setting to a parsed shape. LoadCrossShape answers the built-in styles at
 * once; for the user style it goes from setting to path, from path to bytes and from bytes to
 * corner strings, which ParseCrossShape turns into needle paths. A failure at any of these steps
 * ends in built-in shape 0 with FellBack set.
 */
#include "formats/embroidery/conversion/cross_shape_file.h"

#include <algorithm>

#include "base/binary_fields.h"
#include "base/byte_reader.h"
#include "base/file_bytes.h"
#include "base/folder_lookup.h"
#include "base/text_fields.h"

namespace {

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up would be negative and fall under the
    // control-character test; the cast keeps names with such bytes allowed.
    const auto byte = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
  });
}

}  // namespace

std::optional<CrossShapeCorners> ReadCrossShapeCorners(std::string_view bytes) {
  if (static_cast<std::int64_t>(bytes.size()) > kMaxCrossShapeFileBytes) return std::nullopt;
  CrossShapeCorners corners;
  ByteReader file(bytes);
  std::string raw;
  while (!file.AtEnd()) {
    ReadTextLine(file, raw);
    const std::string_view line = TrimBlanks(raw);
    // All four prefixes are three characters long, and the size test is needed because substr
    // throws past the end. Blanks after the "=" stay: "TL= 55" gives " 55", read as the point (0,
    // 0.5).
    const std::string_view value = line.size() >= 3 ? line.substr(3) : std::string_view{};
    if (line.starts_with("TL=")) corners.TopLeft = value;
    if (line.starts_with("TR=")) corners.TopRight = value;
    if (line.starts_with("BR=")) corners.BottomRight = value;
    if (line.starts_with("BL=")) corners.BottomLeft = value;
  }
  return corners;
}

std::optional<CrossShape> ParseCrossShapeFile(std::string_view bytes, int repeats) {
  const std::optional<CrossShapeCorners> corners = ReadCrossShapeCorners(bytes);
  if (!corners) return std::nullopt;
  // Bytes without any corner line still parse, each path being the single point (0, 0).
  return ParseCrossShape(corners->TopLeft, corners->TopRight, corners->BottomLeft, corners->BottomRight, repeats);
}

std::string CrossShapeFilePath(std::string_view user_shape, const std::string& shapes_folder,
                               const std::string& data_folder) {
  if (user_shape.size() < 2 || user_shape[1] != ':') return "";
  const std::string* folder = nullptr;
  if (user_shape[0] == '1') folder = &shapes_folder;
  if (user_shape[0] == '2') folder = &data_folder;
  const std::string_view name = user_shape.substr(2);
  if (folder == nullptr || folder->empty() || !IsPlainFileName(name)) return "";
  return FindFileInFolder(*folder, std::string(name) + ".esh");
}

LoadedCrossShape LoadCrossShape(const CrossShapeRequest& request) {
  const int repeats = std::max(request.Repeats, 1);
  if (request.Style >= 0 && request.Style < kBuiltInCrossShapeCount)
    return {BuiltInCrossShape(request.Style, repeats), false};
  if (request.Style == kUserCrossStyle) {
    const std::string path = CrossShapeFilePath(request.UserShape, request.ShapesFolder, request.DataFolder);
    std::string bytes;
    if (!path.empty() && ReadFileBytes(path, kMaxCrossShapeFileBytes, bytes)) {
      std::optional<CrossShape> shape = ParseCrossShapeFile(bytes, request.RepeatUserShape ? repeats : 1);
      if (shape) return {*std::move(shape), false};
    }
  }
  return {BuiltInCrossShape(0, repeats), true};
}
