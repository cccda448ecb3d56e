/*
 * Prints the loaded pattern board by board, drawing pictures off screen and copying them into
 * places on the page. PrintPixelBoardPages collects the used colours and makes the plan, which
 * PrintBoards follows: it scans a board's cells once, then draws a picture for each group of
 * colours found there. PlacePicture copies the finished picture to the target and turns the page
 * when needed. The colour list must be collected before PrintBoards reads it. Failures travel up
 * as false or as an exception, and are dealt with in one place at the end.
 */
#include "printing/pixel_boards.h"

#include <exception>
#include <memory>
#include <string>

#include "drawing/picture_surface_port.h"
#include "model/color_arithmetic.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "model/print_state.h"
#include "printing/pixel_boards_header.h"
#include "printing/pixel_boards_markers.h"
#include "printing/print_target.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/text_keys.h"

namespace {

constexpr Color kFrameGrey = 0x808080;
constexpr float kLabelLeft = 120;
constexpr float kLegendStep = 900;  // legend entries at 2100, 3000, 3900, 4800
constexpr float kLegendStart = 1200;

// A white picture of the plan's size with a black one-pixel pen and the
// label font, the board label printed in its strip; null when none can be made.
std::unique_ptr<DrawingSurface> NewBoardPicture(const BoardPlan& plan, const PixelRect& size, int board) {
  std::unique_ptr<DrawingSurface> picture = PictureSurfaces().CreatePicture(size.Width, size.Height, kWhite);
  if (picture == nullptr) return nullptr;
  // The pen and font set here stay with the surface; DrawPixelBoard relies on them for the legend
  // text and sets none itself.
  picture->SetForeColor(kBlack);
  picture->SetFillStyle(kFillTransparent);
  picture->SetDrawWidth(1);
  picture->SetFontName("Arial");
  picture->SetFontSize(10);
  picture->SetFontBold(true);
  picture->SetCurrentPoint(kLabelLeft, plan.BoardPictureHeight - kBoardStripTwips);
  PrintTextLine(*picture, GetText(text_key::kBoardLabel, std::to_string(board)));
  return picture;
}

// The grey frame around the board, above the strip.
void DrawBoardFrame(DrawingSurface& picture) {
  // The frame is drawn after the markers, so a filled box would cover them.
  picture.SetFillStyle(kFillTransparent);
  picture.Box(0, 0, picture.Width() - picture.TwipsPerPixelX(),
              picture.Height() - picture.TwipsPerPixelY() - kBoardStripTwips, kFrameGrey);
}

// The state of one run of pictures: the next place on the page.
struct PagePlaces {
  int SlotColumn = 1;
  int SlotRow = 1;
  int PicturesOnPage = 0;
};

// Places one finished picture: a new page when this one is full, the
// header, then the copy. False on a failure.
bool PlacePicture(const BoardPlan& plan, const BoardPlanInputs& in, const DrawingSurface& picture,
                  PagePlaces& places) {
  // The page is turned before a picture is placed, not after, so a full last page is not followed
  // by an empty one. With 4 boards to a page, the fifth picture opens the second page.
  if (places.PicturesOnPage >= plan.BoardsPerPage()) {
    if (!NewPrintPage()) return false;
    places = PagePlaces{};
  }
  PrintTargetPort* target = PrintTarget();
  if (target == nullptr) return false;
  PrintTextLine(target->Surface(), "");
  if (!DrawPixelBoardHeader(*target)) return false;
  target->StretchCopy(picture, BoardPictureSource(plan, in),
                      BoardPicturePlace(plan, in, places.SlotColumn, places.SlotRow));
  ++places.PicturesOnPage;
  // With 2 boards to a row the places run (1,1), (2,1), (1,2). The row has no limit here; the
  // count checked at the top ends the page.
  if (++places.SlotColumn > plan.BoardsPerRow) {
    places.SlotColumn = 1;
    ++places.SlotRow;
  }
  return true;
}

// Every picture of every board; false on a failure.
bool PrintBoards(const BoardPlan& plan, const BoardPlanInputs& in) {
  PrintPageState& page = PrintPage();
  const OneBasedList<UsedColourEntry>& list = PixelBoards().UsedColourList;
  // A pattern without used colours counts as success and prints no board.
  if (list.Empty()) return true;
  const PixelRect size = BoardPictureSource(plan, in);
  BoardCells cells;
  PagePlaces places;
  for (int d = 1; d <= plan.BoardsDown; ++d) {
    for (int a = 1; a <= plan.BoardsAcross; ++a) {
      // Zero-based cell offsets: with 50 columns to a board, the second board across starts at
      // column 50.
      const int first_column = (a - 1) * plan.BoardColumns;
      const int first_row = (d - 1) * plan.BoardRows;
      page.PageFirstColumn = static_cast<std::int16_t>(first_column);
      page.PageFirstRow = static_cast<std::int16_t>(first_row);
      cells.Scan(Pattern(), first_column, first_row, plan.BoardColumns, plan.BoardRows);
      // Boards are numbered from 1 along each row, then down: with 3 across, the first board of
      // the second row is 4.
      const int board = (d - 1) * plan.BoardsAcross + a;
      int group_start = 1;
      do {
        ShowPrintProgress();
        const BoardPictureColours colours = NextBoardPicture(cells, list, group_start);
        // Here `continue` goes to the loop's condition, not back to the top. NextBoardPicture must
        // therefore move group_start on even when it finds no colour, or the loop would not end.
        if (colours.Count == 0) continue;
        std::unique_ptr<DrawingSurface> picture = NewBoardPicture(plan, size, board);
        if (picture == nullptr) return false;
        DrawPixelBoard(*picture, cells, plan, list, colours);
        DrawBoardFrame(*picture);
        if (!PlacePicture(plan, in, *picture, places)) return false;
      } while (group_start <= list.Count());
    }
  }
  return true;
}

}  // namespace

// Reads the page state and pattern as they stand, so the target must be open and the pattern
// loaded before the call.
BoardPlanInputs CurrentBoardPlanInputs() {
  const PrintPageState& page = PrintPage();
  BoardPlanInputs in;
  in.PatternWidth = Pattern().PatternWidth;
  in.PatternHeight = Pattern().PatternHeight;
  in.PageWidthTwips = page.PageWidthTwips;
  in.PageHeightTwips = page.PageHeightTwips;
  in.ScreenTwipsPerPixelX = MainState().TwipsPerPixelX;
  in.ScreenTwipsPerPixelY = MainState().TwipsPerPixelY;
  in.TargetTwipsPerPixelX = page.TargetTwipsPerPixelX;
  in.TargetTwipsPerPixelY = page.TargetTwipsPerPixelY;
  return in;
}

void DrawPixelBoard(DrawingSurface& surface, const BoardCells& cells, const BoardPlan& plan,
                    const OneBasedList<UsedColourEntry>& list, const BoardPictureColours& colours) {
  for (int k = 0; k < colours.Count; ++k) {
    const UsedColourEntry& entry = list.at(colours.Entries[static_cast<std::size_t>(k)]);
    // The list position picks the colour, while the slot, from 1 up, picks its marker shape and
    // legend place, so the two match within a picture.
    const int slot = k + 1;
    for (const std::uint32_t cell : cells.CellsOf(entry.PaletteIndex)) {
      const TwipsPoint at = BoardCellPlace(plan, BoardCells::Column(cell), BoardCells::Row(cell));
      DrawCellMarker(surface, slot, at.X, at.Y, plan.CellSize);
    }
    surface.SetCurrentPoint(static_cast<float>(slot) * kLegendStep + kLegendStart,
                            surface.Height() - kBoardStripTwips);
    surface.PrintText(entry.FlossNumber + "=");
    // The icon goes where printing the number left the current point, so it follows the text
    // however wide that is.
    DrawLegendIcon(surface, slot, surface.State().CurrentX, surface.State().CurrentY);
  }
}

void PrintPixelBoardPages() {
  PrintPageState& page = PrintPage();
  CollectUsedColours();
  const BoardPlanInputs in = CurrentBoardPlanInputs();
  const BoardPlan plan = PlanBoards(in);
  bool ok = PrintTarget() != nullptr;
  // An exception becomes a plain failure here, so the closing steps below still run.
  try {
    if (ok) ok = PrintBoards(plan, in);
  } catch (const std::exception&) {
    ok = false;
  }
  page.PageFirstColumn = 0;
  page.PageFirstRow = 0;
  // The page is saved even after a failure, and a failed save itself stops the run.
  if (!SavePageImage()) ok = false;
  if (!ok) {
    StopPrintRunAt(2);
  }
}
