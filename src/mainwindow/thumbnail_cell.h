#pragma once
// One cell of the thumbnail sheet: the file of a list entry is read into a
// scratch model by the loader's load-only path (the pattern on screen, its
// member list, PreviewCellSize and the preview stay as they are) and the
// cell shows a status icon, the pattern in miniature or the picture the read
// made.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "drawing/drawing_surface.h"
#include "model/pattern_model.h"

// The status icons of the sheet's icon strip.
namespace thumbnail_icon {
inline constexpr int kPCStitchLibrary = 0;
inline constexpr int kPCStitchBorder = 1;
inline constexpr int kPCStitchFont = 2;
inline constexpr int kPCStitchCustomStitch = 3;
inline constexpr int kVelmorinLibrary = 4;
inline constexpr int kArchive = 5;
inline constexpr int kRefused = 6;  // not read, or a version not shown
}  // namespace thumbnail_icon

enum class ThumbnailCellKind {
  kNothing,  // the cell keeps its empty frame
  kIcon,     // a white box with an icon
  kPattern,  // the pattern in miniature
  kPicture,  // the picture file in miniature
};

struct ThumbnailOutcome {
  ThumbnailCellKind Kind = ThumbnailCellKind::kNothing;
  int Icon = -1;
};

// What the cell shows for a scratch model after the load; container_family
// is the container the file was (0 when none).
ThumbnailOutcome ClassifyThumbnail(const PatternModel& scratch, std::int16_t container_family);

// Reads `path` into the scratch model (reset first) with the loader's
// load-only path; returns the container family met, 0 when none. The shown
// file's path and the archive member count come back as they were.
using ThumbnailLoader = std::function<std::int16_t(PatternModel& scratch, const std::string& path)>;
std::int16_t LoadThumbnailFile(PatternModel& scratch, const std::string& path);

// Draws the pattern centred in a square of `size` twips at (0, 0) of the
// picture with the cheap render settings (no relief, no wide lines, no grid,
// render mode 0, fast view, no stitch marks), which come back however the
// drawing ends. Clears the high byte of the palette colours and derives the
// display colours of the scratch model first.
bool DrawThumbnailMiniature(PatternModel& scratch, DrawingSurface& picture, float size);

// Where the cell's drawing goes: the sheet keeps each drawn cell.
class ThumbnailCellView {
 public:
  virtual ~ThumbnailCellView() = default;
  // The sheet's pointer: the arrow while a cell is drawn.
  virtual void SetSheetBusyPointer(bool busy) = 0;
  virtual void PutCellIcon(int index, int icon) = 0;  // a white box with the icon centred
  // A white picture of pixels x pixels for a miniature.
  virtual std::unique_ptr<DrawingSurface> CreateCellPicture(int pixels) = 0;
  // The pattern miniature, a picture of S x S twips.
  virtual void PutCellPicture(int index, const DrawingSurface& picture) = 0;
  // A white box with the picture file scaled to fit and centred; an
  // unreadable picture leaves the box white.
  virtual void PutCellPictureFile(int index, const std::string& path) = 0;
};

// Draws the cell of list entry `index` (file `file_name` of ReadPath) and
// marks it done; ThumbnailBusy is set meanwhile and cleared on every exit.
void DrawThumbnailCell(int index, const std::string& file_name, ThumbnailCellView& view,
                       const ThumbnailLoader& loader = LoadThumbnailFile);
