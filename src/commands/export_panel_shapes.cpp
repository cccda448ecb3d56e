/*
 * Turns a folder of .esh files into a list of names, picks the entry to start on, loads a chosen
 * one and draws it. A chosen name is stored in EmbCurve behind "1:", the same form the initial
 * selection takes apart, so both must keep that prefix. Choosing writes to the program-wide
 * settings at once; drawing needs only the shape and the surface.
 */
#include "commands/export_panel_shapes.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/ascii_case.h"
#include "formats/embroidery/conversion/cross_shape_file.h"
#include "formats/embroidery/conversion/cross_shape_preview.h"
#include "drawing/drawing_surface.h"
#include "model/main_state.h"
#include "services/settings.h"

namespace fs = std::filesystem;

namespace {

constexpr float kMargin = 0.1f;
constexpr float kBlock = 3.2f;  // three cells and the margins
constexpr std::int16_t kPreviewLineWidth = 3;
constexpr float kQuitWidth = 2100;
constexpr float kQuitFromBottom = 510;

bool IsShapeFileName(const std::string& name) {
  // The length test keeps the subtraction from wrapping and drops a file called just ".esh", whose
  // listed name would be empty.
  return name.size() > 4 && ToLowerAscii(std::string_view(name).substr(name.size() - 4)) == ".esh";
}

}  // namespace

std::vector<std::string> ListCrossShapeNames(const std::string& shapes_folder) {
  std::vector<std::string> names;
  if (shapes_folder.empty()) return names;
  std::error_code error;
  // A folder that cannot be opened gives an empty list; an error midway ends the scan but keeps
  // the names found so far.
  for (fs::directory_iterator it(shapes_folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // Kept apart from the loop's error, so that an entry whose kind cannot be read is skipped
    // without ending the scan.
    std::error_code kind_error;
    if (!IsShapeFileName(name) || !it->is_regular_file(kind_error)) continue;
    names.push_back(name.substr(0, name.size() - 4));
  }
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return LessWithoutCase(a, b); });
  return names;
}

int InitialCrossShapeEntry(const std::vector<std::string>& names, const std::string& user_shape) {
  if (names.empty()) return -1;
  // Only shapes of the program's folder (digit 1) are listed.
  if (user_shape.size() > 2 && user_shape[0] == '1' && user_shape[1] == ':') {
    const std::string wanted = user_shape.substr(2);
    for (std::size_t i = 0; i < names.size(); ++i) {
      // Case counts here, unlike in the sorting: "1:Star" does not find "star" and falls to entry
      // 0.
      if (names[i] == wanted) return static_cast<int>(i);
    }
  }
  return 0;
}

CrossShape ChooseCrossShapeEntry(const std::string& name) {
  Settings& s = Setting();
  s.EmbCurve = "1:" + name;
  CrossShapeRequest request;
  request.Style = kUserCrossStyle;
  request.Repeats = 1;
  request.RepeatUserShape = false;
  request.UserShape = s.EmbCurve;
  request.ShapesFolder = MainState().ShapesFolder;
  request.DataFolder = MainState().DataFolder;
  LoadedCrossShape loaded = LoadCrossShape(request);
  // EmbCurve keeps the chosen name even then.
  if (loaded.FellBack) s.EmbStyle = 0;
  return std::move(loaded.Shape);
}

void DrawCrossShapePreview(DrawingSurface& surface, const CrossShape& shape, Color text, Color dim) {
  // On a surface 320 wide a cell takes 100, so X = 0 lands at 10 and X = 3 at 310.
  const float sx = surface.Width() / kBlock;
  const float sy = surface.Height() / kBlock;
  surface.SetDrawWidth(kPreviewLineWidth);
  for (const CrossPreviewLine& line : CrossShapePreview(shape)) {
    if (line.Points.empty()) continue;
    const Color color = line.Centre ? text : dim;
    surface.SetCurrentPoint((line.Points.front().X + kMargin) * sx, (line.Points.front().Y + kMargin) * sy);
    for (std::size_t k = 1; k < line.Points.size(); ++k) {
      const ShapePoint& p = line.Points[k];
      surface.LineTo((p.X + kMargin) * sx, (p.Y + kMargin) * sy, color);
    }
  }
}

QuitPlace CrossShapeQuitPlace(float client_width, float form_height, float caption_height) {
  // A client width of 6000 gives Left 1950; one below 2100 makes it negative.
  return {(client_width - kQuitWidth) / 2, form_height - caption_height - kQuitFromBottom};
}
