#include "formats/winstitch/winstitch_output.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "base/replacing_file_writer.h"
#include "base/text_codec.h"
#include "drawing/bitmap_file.h"
#include "drawing/chart_drawing.h"
#include "drawing/output_page_scope.h"
#include "drawing/picture_surface_port.h"
#include "model/color_arithmetic.h"
#include "model/display_colors.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "services/settings.h"

namespace {

constexpr float kPreviewMargin = 75;
// An embroidery design is drawn in its tenths of a millimetre.
constexpr float kDesignUnitsPerCell = 10;

// Entry 0 of the back-stitch width and render mode are 0 while the preview
// is drawn, and come back however the drawing ends.
class PreviewSettingsScope {
 public:
  PreviewSettingsScope() : wide_(Setting().WideBackStitches[0]), mode_(Setting().RenderMode[0]) {
    Setting().WideBackStitches[0] = false;
    Setting().RenderMode[0] = 0;
  }
  ~PreviewSettingsScope() {
    Setting().WideBackStitches[0] = wide_;
    Setting().RenderMode[0] = mode_;
  }
  PreviewSettingsScope(const PreviewSettingsScope&) = delete;
  PreviewSettingsScope& operator=(const PreviewSettingsScope&) = delete;

 private:
  bool wide_;
  std::int16_t mode_;
};

int Pixels(float twips, float twips_per_pixel) { return static_cast<int>(twips / twips_per_pixel + 0.5f); }

}  // namespace

std::string FixedField(std::string_view utf8, std::size_t width, char fill) {
  std::string bytes = EncodeWindows1252(utf8);
  bytes.resize(width, fill);
  return bytes;
}

std::string PreviewPicturePath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (has_extension ? path.substr(0, dot) : path) + ".bmp";
}

bool SaveWinStitchPreview(const PatternModel& pattern, const std::string& bmp_path, WinStitchPreviewBox box) {
  try {
    // A copy in true colours, so that the pattern on screen keeps its own.
    PatternModel copy = pattern;
    UpdateDisplayColors(copy, 0, 0);
    const Color back = Setting().TransparentBackground[0] ? kWhite : copy.Palette[0].FillColor;
    const MainWindowState& main = MainState();
    std::unique_ptr<DrawingSurface> picture = PictureSurfaces().CreatePicture(
        Pixels(box.Width, main.TwipsPerPixelX), Pixels(box.Height, main.TwipsPerPixelY), back);
    if (!picture) return false;
    if (copy.PatternWidth > 0 && copy.PatternHeight > 0) {
      const float f = copy.IsEmbroideryPattern ? kDesignUnitsPerCell : 1;
      const float cell = std::min((box.Width - kPreviewMargin) / (copy.PatternWidth * f),
                                  (box.Height - kPreviewMargin) / (copy.PatternHeight * f));
      const float x = (box.Width - copy.PatternWidth * cell * f) / 2;
      const float y = (box.Height - copy.PatternHeight * cell * f) / 2;
      PreviewSettingsScope settings;
      OutputPageScope page;
      if (!DrawPattern(copy, *picture, cell, x, y)) return false;
    }
    return WriteBitmapFile(bmp_path, *picture);
  } catch (const std::exception&) {
    return false;
  }
}

void WriteWinStitchFile(const PatternModel& pattern, const std::string& path,
                        const std::function<std::string()>& encode, WinStitchPreviewBox box) {
  ExportRunState& run = ExportRun();
  run.ExportStage = kStageDeleting;
  {
    // The old file stays until a complete new one replaces it.
    ReplacingFileWriter file(path);
    if (file.TargetProtected()) return;
    run.ExportStage = kStageOpening;
    if (!file.IsOpen()) return;
    run.ExportStage = kStageWriting;
    try {
      if (!file.Write(encode())) return;
      if (!file.Commit()) {
        if (file.TargetProtected()) run.ExportStage = kStageDeleting;
        return;
      }
    } catch (const std::exception&) {
      return;  // the temporary file goes with the writer
    }
  }
  run.ExportStage = kStageSavingPicture;
  if (!SaveWinStitchPreview(pattern, PreviewPicturePath(path), box)) return;
  run.ExportStage = kStageIdle;
}
