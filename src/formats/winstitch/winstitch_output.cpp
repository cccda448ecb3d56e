/*
 * Carries a WinStitch write through its steps: encode the file, draw the preview, then hand both
 * to WriteWithCompanions. ExportStage is set before each step, so an early return leaves the stage
 * of the step that failed. Both results are held in memory first, which is why a failed encoding
 * or preview leaves the disk untouched.
 */
#include "formats/winstitch/winstitch_output.h"

#include <exception>
#include <memory>

#include "base/text_codec.h"
#include "drawing/bitmap_file.h"
#include "drawing/file_preview_drawing.h"
#include "drawing/picture_surface_port.h"
#include "formats/export_file_writer.h"
#include "model/color_arithmetic.h"
#include "model/display_colors.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "services/settings.h"

namespace {

// Rounds to the nearest pixel: 1500 twips at 15 twips a pixel give 100.5, cut to 100.
int Pixels(float twips, float twips_per_pixel) { return static_cast<int>(twips / twips_per_pixel + 0.5f); }

}  // namespace

// The width counts encoded bytes, so the conversion has to come before the resize.
std::string FixedField(std::string_view utf8, std::size_t width, char fill) {
  std::string bytes = EncodeWindows1252(utf8);
  bytes.resize(width, fill);
  return bytes;
}

std::string PreviewPicturePath(const std::string& path) { return CompanionPathOf(path, kWinStitchCompanions[0]); }

// Failures of every kind, standard exceptions included, come back as an empty string, the one sign
// the caller checks.
std::string WinStitchPreviewBitmap(const PatternModel& pattern, WinStitchPreviewBox box) {
  try {
    // A copy in true colours, so that the pattern on screen keeps its own.
    PatternModel copy = pattern;
    UpdateDisplayColors(copy, 0, 0);
    const Color back = Setting().TransparentBackground[0] ? kWhite : copy.Palette[0].FillColor;
    const MainWindowState& main = MainState();
    std::unique_ptr<DrawingSurface> picture = PictureSurfaces().CreatePicture(
        Pixels(box.Width, main.TwipsPerPixelX), Pixels(box.Height, main.TwipsPerPixelY), back);
    if (!picture || !DrawFilePreview(copy, *picture, box.Width, box.Height)) return {};
    return EncodeBitmapFile(*picture);
  } catch (const std::exception&) {
    return {};
  }
}

void WriteWinStitchFile(const PatternModel& pattern, const std::string& path,
                        const std::function<std::string()>& encode, WinStitchPreviewBox box) {
  ExportRunState& run = ExportRun();
  // What the layout cannot hold stops the write before anything is drawn.
  run.ExportStage = kStageWriting;
  std::string bytes;
  try {
    bytes = encode();
  } catch (const std::exception&) {
    return;
  }
  run.ExportStage = kStageSavingPicture;
  std::string preview = WinStitchPreviewBitmap(pattern, box);
  if (preview.empty()) return;
  // Each callback moves its bytes out, so it can deliver them only once.
  run.ExportStage = WriteWithCompanions(
      path, [&] { return std::move(bytes); },
      [&] { return std::vector<CompanionFile>{{PreviewPicturePath(path), std::move(preview)}}; });
}
