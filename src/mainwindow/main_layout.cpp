/*
 * Computes the main window's size, position and control places from the inputs, without touching a
 * window. The size is limited first because the position depends on it, and the remaining places
 * follow mostly from the resulting W, H and B. List heights are whole rows plus the border, which
 * KeepSelectionInView turns back into a row count.
 */
#include "mainwindow/main_layout.h"

#include <algorithm>
#include <cmath>

namespace {

// Int() of the design's rules: the floor.
float IntOf(float value) { return std::floor(value); }

float Clamp(float value, float low, float high) { return std::max(low, std::min(value, high)); }

}  // namespace

MainLayout ComputeMainLayout(const LayoutInputs& in) {
  MainLayout out;
  // The upper limit is never below the minimum, so on a screen smaller than the minimum size the
  // minimum wins.
  out.W = Clamp(in.Width, in.MinWidth, std::max(in.MinWidth, in.ScreenWidth));
  out.Hw = Clamp(in.Height, in.MinHeight, std::max(in.MinHeight, in.ScreenHeight));
  // Pushes the window back inside the work area: in an area from 0 to 20,000, a window 15,000 wide
  // at 8,000 moves to 5,000. One wider than the area starts at its left edge.
  out.L = Clamp(in.Left, static_cast<float>(in.WorkArea.Left),
                std::max(static_cast<float>(in.WorkArea.Left), static_cast<float>(in.WorkArea.Right) - out.W));
  out.T = Clamp(in.Top, static_cast<float>(in.WorkArea.Top),
                std::max(static_cast<float>(in.WorkArea.Top), static_cast<float>(in.WorkArea.Bottom) - out.Hw));

  const float H = out.Hw - in.CaptionHeightDelta;
  const float B = H - 1275;
  out.H = H;
  out.PanelButtonTop = B;
  out.PanelHeight = H - 885;
  out.CommandRowTop = H - 840;

  out.ThumbnailSheet = {0, 0, in.ClientWidth, std::max(in.ClientHeight, in.ThumbnailSheetHeight)};
  out.UpdatePanelHeight = in.ClientHeight;
  out.PrintPreviewButtonTop = B - 420;
  out.ProgressBarTop = B + 15;
  out.StatusLabelTop = B + 60;
  out.NotesBoxHeight = IntOf(B / kFileRowTwips) * kFileRowTwips + kListBorderTwips;
  out.FoundFilesHeight = IntOf((H - 5215) / kFileRowTwips + 0.5F) * kFileRowTwips + kListBorderTwips;
  out.EditorListHeight = IntOf((B - 3990) / kFileRowTwips) * kFileRowTwips + kListBorderTwips;
  out.PalettePageRows = static_cast<std::int16_t>(IntOf((H - 1875) / 1020));

  if (in.ExpFoldr) {
    // Whole rows rounded down: rounded to the nearest, the file list below
    // could reach into the label of the member list at H - 2415.
    const float D = IntOf((H - 4875) / kFolderRowTwips) * kFolderRowTwips + kListBorderTwips;
    out.FolderList = {150, 705, 3885, D};
    out.BrowserButtonTop = D + 765;
    out.VersionsLabel = {3075, D + 810, 960, 195};
    // This list ends at D + 2310. As D is at most H - 4875 plus the border, that leaves 150 twips
    // less the border above the member label.
    out.FileList = {150, D + 1050, 3885, 1260};
  } else {
    out.FolderList = {150, 705, 3885, 1215};
    out.BrowserButtonTop = 1980;
    out.VersionsLabel = {3075, 2025, 960, 195};
    out.FileList = {150, 2265, 3885, IntOf((H - 4875) / kFileRowTwips + 0.5F) * kFileRowTwips + kListBorderTwips};
  }
  // Top and height are copied from the file list, so it must be placed first.
  out.VersionsList = {3030, out.FileList.Top, 1005, out.FileList.Height};
  out.MemberLabelTop = H - 2415;
  out.MemberListTop = H - 2175;

  out.InformationLeft = out.W - 2505;
  out.QuitLeft = out.W - 1170;
  out.PreviewAreaWidth = out.W - 4560;
  out.PreviewAreaHeight = H - 1695;
  return out;
}

// Returns the top row that shows the selection with the least scrolling. With ten visible rows
// from 0, selection 12 gives 3, making it the last row in view; a selection above the top becomes
// the top row.
int KeepSelectionInView(int selection, int top_index, float height) {
  if (selection < 0) return top_index;
  const int visible = static_cast<int>(std::lround((height - kListBorderTwips) / kFileRowTwips));
  if (selection < top_index) return selection;
  if (selection >= top_index + visible) return selection - visible + 1;
  return top_index;
}
