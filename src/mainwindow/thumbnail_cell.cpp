/*
 * Reads one file of the list into a scratch pattern, decides what its cell can show and hands the
 * result to the sheet's view. DrawThumbnailCell runs the steps in order: load, classify, draw,
 * delete the scratch picture, mark the cell done. Loading and drawing work through the
 * program-wide settings and main state, so scope objects save the values they change and put them
 * back on every exit, exceptions included. A failed load ends as the refused icon, not as an error
 * to the caller.
 */
#include "mainwindow/thumbnail_cell.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

#include "base/file_helpers.h"
#include "base/path_helpers.h"
#include "drawing/chart_drawing.h"
#include "drawing/output_page_scope.h"
#include "formats/format_families.h"
#include "formats/pattern_loader.h"
#include "mainwindow/thumbnail_sheet.h"
#include "model/display_colors.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "services/settings.h"

namespace {

constexpr Color kDesignGrey = 0x808080;

// A container family without an icon of its own falls to the refused icon.
int ContainerIcon(std::int16_t container) {
  switch (container) {
    case family::kPCStitchLibrary: return thumbnail_icon::kPCStitchLibrary;
    case family::kPCStitchBorder: return thumbnail_icon::kPCStitchBorder;
    case family::kPCStitchFont: return thumbnail_icon::kPCStitchFont;
    case family::kPCStitchCustomStitch: return thumbnail_icon::kPCStitchCustomStitch;
    case family::kVelmorinLibrary: return thumbnail_icon::kVelmorinLibrary;
    default: return thumbnail_icon::kRefused;
  }
}

// The six render settings a miniature is drawn with; what the drawing finds
// set in the program's other state (the layer pictures of the preview, the
// stale back-stitch widths the preview owes) is left for the preview.
class MiniatureSettingsScope {
 public:
  // The initialisers copy the current values before the body overwrites them; an assignment moved
  // ahead of its copy would make the destructor restore the miniature's value.
  MiniatureSettingsScope()
      : emboss_(Setting().EmbossEffect[0]),
        wide_(Setting().WideBackStitches[0]),
        grid_(Setting().GridLines[0]),
        mode_(Setting().RenderMode[0]),
        fast_(Setting().FastView),
        marks_(Setting().ShowStitchMarks[0]),
        widths_stale_(ExportRun().BackStitchWidthsStale) {
    Settings& s = Setting();
    s.EmbossEffect[0] = 0;
    s.WideBackStitches[0] = false;
    s.GridLines[0] = 0;
    s.RenderMode[0] = 0;
    s.FastView = true;
    s.ShowStitchMarks[0] = 0;
    ExportRun().BackStitchWidthsStale = false;
  }
  ~MiniatureSettingsScope() {
    Settings& s = Setting();
    s.EmbossEffect[0] = emboss_;
    s.WideBackStitches[0] = wide_;
    s.GridLines[0] = grid_;
    s.RenderMode[0] = mode_;
    s.FastView = fast_;
    s.ShowStitchMarks[0] = marks_;
    ExportRun().BackStitchWidthsStale = widths_stale_;
  }
  MiniatureSettingsScope(const MiniatureSettingsScope&) = delete;
  MiniatureSettingsScope& operator=(const MiniatureSettingsScope&) = delete;

 private:
  std::int16_t emboss_;
  bool wide_;
  std::int16_t grid_;
  std::int16_t mode_;
  bool fast_;
  std::int16_t marks_;
  bool widths_stale_;
};

// The shown file's path and archive count, which a scratch load passes through.
class LoadStateScope {
 public:
  LoadStateScope() : path_(MainState().CurrentPatternPath), archive_members_(MainState().ArchiveMemberCount) {}
  ~LoadStateScope() {
    MainState().CurrentPatternPath = path_;
    MainState().ArchiveMemberCount = archive_members_;
  }
  LoadStateScope(const LoadStateScope&) = delete;
  LoadStateScope& operator=(const LoadStateScope&) = delete;

 private:
  std::string path_;
  std::int16_t archive_members_;
};

// Busy is a plain flag, not a count: a second scope inside the first would clear it when the inner
// one ends. The view is held by reference and must outlive the scope.
class BusyScope {
 public:
  explicit BusyScope(ThumbnailCellView& view) : view_(view) {
    Thumbnails().Busy = true;
    view_.SetSheetBusyPointer(true);
  }
  ~BusyScope() {
    view_.SetSheetBusyPointer(false);
    Thumbnails().Busy = false;
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  ThumbnailCellView& view_;
};

// A scratch read's picture is a file of its own in the work folder; the
// cell keeps what it drew, so the file goes.
void RemoveScratchPicture(const PatternModel& scratch) {
  if (scratch.TempPictureFilePath.empty()) return;
  // The error_code form reports a failed delete without throwing, which matters because the caller
  // runs this outside its try blocks.
  std::error_code ignored;
  std::filesystem::remove(scratch.TempPictureFilePath, ignored);
}

void DrawOutcome(int index, PatternModel& scratch, const ThumbnailOutcome& outcome, ThumbnailCellView& view) {
  const float size = Thumbnails().Geometry.ThumbSize;
  switch (outcome.Kind) {
    case ThumbnailCellKind::kNothing: return;
    case ThumbnailCellKind::kIcon: view.PutCellIcon(index, outcome.Icon); return;
    case ThumbnailCellKind::kPattern: {
      // The floor of 1 keeps the division valid if the twips per pixel are still zero. At 15 twips
      // per pixel a 1500 twip cell gets a picture of 100 pixels.
      const float tpp = std::max(1.0f, MainState().TwipsPerPixelX);
      const int pixels = static_cast<int>(std::lround(size / tpp));
      std::unique_ptr<DrawingSurface> picture = view.CreateCellPicture(pixels);
      if (picture == nullptr) return;
      DrawThumbnailMiniature(scratch, *picture, size);
      view.PutCellPicture(index, *picture);
      return;
    }
    case ThumbnailCellKind::kPicture:
      if (FileExists(scratch.TempPictureFilePath)) view.PutCellPictureFile(index, scratch.TempPictureFilePath);
      return;
  }
}

}  // namespace

// The order of the tests decides. A failed read (family 0) is refused before its picture or
// container counts, a picture wins over the container's icon, and the version is checked only for
// a plain pattern, so a container gets its icon whatever its version.
ThumbnailOutcome ClassifyThumbnail(const PatternModel& scratch, std::int16_t container_family) {
  const std::int16_t f = scratch.LoadedFormatFamily;
  if (f == family::kArchive) return {ThumbnailCellKind::kIcon, thumbnail_icon::kArchive};
  if (f == 0) return {ThumbnailCellKind::kIcon, thumbnail_icon::kRefused};
  if (f < 0) return {ThumbnailCellKind::kNothing, -1};
  if (scratch.PictureViewMode != 0) return {ThumbnailCellKind::kPicture, -1};
  if (container_family != 0) return {ThumbnailCellKind::kIcon, ContainerIcon(container_family)};
  if (!IsFormatVersionSupported(scratch, false)) return {ThumbnailCellKind::kIcon, thumbnail_icon::kRefused};
  return {ThumbnailCellKind::kPattern, -1};
}

std::int16_t LoadThumbnailFile(PatternModel& scratch, const std::string& path) {
  LoadStateScope kept;
  // LoadPatternFile is given no path, so the path is set in the main state before the call; the
  // scope above restores it after the return value is taken.
  MainState().CurrentPatternPath = path;
  ResetPattern(scratch);
  std::int16_t container = 0;
  LoadPatternFile(scratch, true, ReaderTable(), &container);
  return container;
}

bool DrawThumbnailMiniature(PatternModel& scratch, DrawingSurface& picture, float size) {
  // The bound is inclusive because entry 0 counts besides the colours: with ColorCount 3, entries
  // 0 to 3 are masked.
  for (int i = 0; i <= std::min<int>(scratch.ColorCount, PatternModel::kMaxColors); ++i) {
    PaletteEntry& entry = scratch.Palette[static_cast<std::size_t>(i)];
    entry.Rgb[0] &= 0xFFFFFF;
    // Compared before masking, since clearing the high byte first could turn the no-colour marker
    // into an ordinary colour.
    if (entry.Rgb[1] != kNoColor) entry.Rgb[1] &= 0xFFFFFF;
  }
  UpdateDisplayColors(scratch, -1, 0);
  MiniatureSettingsScope settings;
  OutputPageScope page;
  const Color fill = scratch.IsChart() ? scratch.Palette[0].FillColor : kDesignGrey;
  picture.FilledBox(0, 0, size, size, fill);
  const int width = scratch.PatternWidth;
  const int height = scratch.PatternHeight;
  // An empty pattern leaves just the filled square and counts as drawn; going on would divide by
  // zero when both sides are 0.
  if (width <= 0 || height <= 0) return true;
  // One cell is one unit of the pattern's size, as in the preview: a stitch
  // of a chart, a tenth of a millimetre of a design.
  const float cell = size / static_cast<float>(std::max(width, height));
  // The longer side fills the square and the shorter is centred: 100 by 50 cells in 1500 twips
  // give a cell of 15, x = 0 and y = (1500 - 750) / 2 = 375.
  const float x = (size - cell * static_cast<float>(width)) / 2;
  const float y = (size - cell * static_cast<float>(height)) / 2;
  return DrawPattern(scratch, picture, cell, x, y);
}

void DrawThumbnailCell(int index, const std::string& file_name, ThumbnailCellView& view,
                       const ThumbnailLoader& loader) {
  BusyScope busy(view);
  PatternModel scratch;
  std::int16_t container = 0;
  try {
    container = loader(scratch, AddBackslash(Setting().ReadPath) + file_name);
  } catch (const std::exception&) {
    // A load that threw may have set a family already; 0 makes the classification ignore whatever
    // was half read.
    scratch.LoadedFormatFamily = 0;
  }
  try {
    DrawOutcome(index, scratch, ClassifyThumbnail(scratch, container), view);
  } catch (const std::exception&) {
    // A cell that cannot be drawn keeps its frame.
  }
  // Comes after the drawing, which may still need the file, and also after a failed load or
  // drawing.
  RemoveScratchPicture(scratch);
  std::vector<bool>& done = Thumbnails().Done;
  // Marked even when loading or drawing failed. An index outside the current list is skipped, so
  // nothing is written past the vector.
  if (index >= 0 && static_cast<std::size_t>(index) < done.size()) done[static_cast<std::size_t>(index)] = true;
}
