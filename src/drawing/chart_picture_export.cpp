#include "drawing/chart_picture_export.h"

#include <cmath>
#include <memory>
#include <new>

#include "base/numbers.h"
#include "base/replacement/replacing_file_writer.h"
#include "drawing/bitmap_file.h"
#include "drawing/chart_drawing.h"
#include "drawing/grid_lines.h"
#include "drawing/picture_surface_port.h"
#include "model/color_arithmetic.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/print_state.h"
#include "services/busy_cursor.h"
#include "services/settings.h"

namespace {

// Clears SuppressDrawProgress and the busy pointer however the export ends.
class ExportGuard {
 public:
  ~ExportGuard() {
    PrintPage().SuppressDrawProgress = false;
    SetBusyCursor(false);
  }
};

}  // namespace

PictureSize ChartPictureSize(const PatternModel& pattern, int variant) {
  const MainWindowState& main = MainState();
  PictureSize size;
  float cell = (variant == 2 ? 16.0f : 8.0f) * main.TwipsPerPixelX;
  if (pattern.IsEmbroideryPattern)
    cell /= 8;
  else if (pattern.IsQuiltPattern)
    cell *= 0.02f;
  size.CellSize = cell;
  // A one-pixel frame round the chart, as the preview has.
  const double width_twips = static_cast<double>(pattern.PatternWidth) * cell + 3.0 * main.TwipsPerPixelX;
  const double height_twips = static_cast<double>(pattern.PatternHeight) * cell + 3.0 * main.TwipsPerPixelY;
  size.Width = RoundHalfEven(width_twips / main.TwipsPerPixelX);
  size.Height = RoundHalfEven(height_twips / main.TwipsPerPixelY);
  return size;
}

void ExportPatternPicture(const PatternModel& pattern) {
  ExportRunState& run = ExportRun();
  const std::string path = run.ExportOutputPath;
  ExportGuard guard;
  run.PictureRefused = {};
  try {
    // The old file stays until the new picture replaces it; a path that no
    // file can take, or a file there that may not be replaced, stops the
    // export here.
    run.ExportStage = kStageDeleting;
    if (path.empty() || IsProtectedTarget(path)) return;

    run.ExportStage = kStageWriting;
    const PictureSize size = ChartPictureSize(pattern, Setting().ExportAs & 0xFF);
    if (size.Width < 1 || size.Height < 1) {
      run.ExportStage = kStageSavingPicture;
      return;
    }
    if (size.Width > kMaxPictureSide || size.Height > kMaxPictureSide ||
        size.Width * size.Height > kMaxPicturePixels) {
      run.ExportStage = kStageSavingPicture;
      run.PictureRefused = {size.Width, size.Height, kMaxPictureSide, kMaxPicturePixels};
      return;
    }
    const Color back = Setting().TransparentBackground[0] ? kWhite : pattern.Palette[0].FillColor;
    std::unique_ptr<DrawingSurface> picture;
    try {
      picture = PictureSurfaces().CreatePicture(static_cast<int>(size.Width), static_cast<int>(size.Height), back);
    } catch (const std::bad_alloc&) {
      picture = nullptr;
    }
    if (!picture) {
      run.ExportStage = kStageSavingPicture;
      return;
    }
    const MainWindowState& main = MainState();
    PrintPage().SuppressDrawProgress = true;
    if (!DrawPattern(pattern, *picture, size.CellSize, main.TwipsPerPixelX, main.TwipsPerPixelY)) return;
    DrawGridLines(*picture, pattern, size.CellSize, main.TwipsPerPixelX, main.TwipsPerPixelY);
    PrintPage().SuppressDrawProgress = false;

    SetBusyCursor(true);
    run.ExportStage = kStageOpening;  // saving the picture
    ReplacingFileWriter file(path);
    ReplaceOnlyTheFileSeen(file);
    if (!WriteBitmap(file, *picture)) return;
    ReplacingFileWriter* const written[] = {&file};
    run.ExportStage = CommitAll(written) ? std::int16_t{kStageIdle} : NoteFailedCommit(written);
  } catch (const std::bad_alloc&) {
    // Out of memory counts as such only while saving; a drawing that failed
    // keeps its own stage.
    if (run.ExportStage == kStageOpening) run.ExportStage = kStageSavingPicture;
  } catch (...) {
    // The stage reached tells the export run what failed.
  }
}
