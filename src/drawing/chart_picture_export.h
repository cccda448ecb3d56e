#pragma once
// The chart picture export: the loaded pattern drawn as the preview draws it
// (chart, or stitch path of a design) with its grid, at 8 or 16 screen
// pixels per stitch, saved as a Windows bitmap at ExportRun().ExportOutputPath.
// Progress and failure are left in ExportRun().ExportStage.
#include <cstdint>

#include "model/pattern_model.h"

// Largest picture the export makes, in pixels: a side and the whole area.
// Beyond them the export fails at kStageSavingPicture before allocating, and
// says so in ExportRun().PictureRefused.
inline constexpr std::int64_t kMaxPictureSide = 32767;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 27;  // 512 MiB at 32 bits a pixel

struct PictureSize {
  std::int64_t Width = 0;  // pixels
  std::int64_t Height = 0;
  float CellSize = 0;  // twips per cell (per 0.1 mm cell for designs)
};

// The picture size and cell size for a picture export variant (1 = 8,
// 2 = 16 pixels per stitch) at the screen's twips per pixel.
PictureSize ChartPictureSize(const PatternModel& pattern, int variant);

// Exports the pattern for the export code in Setting().ExportAs (1281 or
// 1282). The file at the output path is replaced only by a complete picture,
// and only when it is the one the export's check saw there
// (ReplaceOnlyTheFileSeen); on any failure it stays as it was and no partial
// file is left.
void ExportPatternPicture(const PatternModel& pattern);
