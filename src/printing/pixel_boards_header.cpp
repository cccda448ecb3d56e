/*
 * Draws what the board pages and the summary share: logo, centred title and, as the print flags
 * ask, date and page label. The logo comes first, and its size is stored in PixelBoards(), where
 * the summary reads it to place its own text. A logo that cannot be loaded ends the header before
 * the title is drawn, while a missing file does not.
 */
#include "printing/pixel_boards_header.h"

#include <memory>

#include "base/file_helpers.h"
#include "base/path_helpers.h"
#include "drawing/picture_surface_port.h"
#include "model/color_arithmetic.h"
#include "model/main_state.h"
#include "model/print_state.h"
#include "printing/page_decorations.h"
#include "printing/pixel_boards_colours.h"
#include "printing/print_target.h"
#include "printing/print_window_port.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

constexpr float kHeaderEdge = 288;  // a fifth of an inch from the page's edges

// Loads the logo and copies it to the page's top-left corner; the logo box
// takes the logo's size. False when the file is there but is no picture.
bool DrawLogo(PrintTargetPort& target) {
  const std::string path = AddBackslash(MainState().FlossFolder) + kBoardLogoFile;
  if (!FileExists(path)) return true;
  // One pixel is enough here: this surface only loads the file and supplies the resolution, and
  // the real one is made once the logo's size is known.
  std::unique_ptr<DrawingSurface> loader = PictureSurfaces().CreatePicture(1, 1, kWhite);
  if (loader == nullptr) return false;
  const std::unique_ptr<SurfacePicture> logo = loader->LoadPicture(path);
  // Written as negated comparisons so that a size that is not a number is turned away as well.
  if (logo == nullptr || !(logo->Width() > 0) || !(logo->Height() > 0)) return false;
  const float width = logo->Width(), height = logo->Height();
  PixelBoards().BoardLogoWidth = width;
  PixelBoards().BoardLogoHeight = height;
  // The source is measured in the loader's pixels and the destination in the target's, so the logo
  // keeps its size in twips: 1035 twips are 69 pixels at 15 twips per pixel and 345 at 3.
  const PixelRect from{0, 0, TwipsPixels(width, loader->TwipsPerPixelX()), TwipsPixels(height, loader->TwipsPerPixelY())};
  std::unique_ptr<DrawingSurface> picture = PictureSurfaces().CreatePicture(from.Width, from.Height, kWhite);
  if (picture == nullptr) return false;
  picture->PaintPicture(*logo, 0, 0);
  const PrintPageState& page = PrintPage();
  PrintTextLine(target.Surface(), "");
  target.StretchCopy(*picture, from,
                     {24, 2, TwipsPixels(width, page.TargetTwipsPerPixelX), TwipsPixels(height, page.TargetTwipsPerPixelY)});
  return true;
}

}  // namespace

void PrintTextLine(DrawingSurface& surface, const std::string& text) {
  // Read before printing, so that the next line starts one line height below this one wherever
  // PrintText leaves the point.
  const float y = surface.State().CurrentY;
  if (!text.empty()) surface.PrintText(text);
  surface.SetCurrentPoint(0, y + surface.TextHeight("hy"));
}

bool DrawPixelBoardHeader(PrintTargetPort& target) {
  DrawingSurface& surface = target.Surface();
  const PrintPageState& page = PrintPage();
  surface.SetFontName("Arial");
  surface.SetFontBold(false);
  if (!DrawLogo(target)) return false;

  surface.SetFontSize(14);
  const std::string title = SplitPath(kSplitFileName | kSplitNoExtension, MainState().CurrentPatternPath);
  // The width has to be measured after the font size is set; a title 3000 twips wide on a page of
  // 12000 starts at 4500.
  surface.SetCurrentPoint((page.PageWidthTwips - surface.TextWidth(title)) * 0.5f, kHeaderEdge);
  surface.PrintText(title);

  const int flags = Setting().PrintFlags;
  if (flags & kPrintDate) {
    surface.SetFontSize(8);
    surface.SetCurrentPoint(kHeaderEdge, page.PageHeightTwips - kHeaderEdge - surface.TextHeight("hy"));
    surface.PrintText(PrintWindow().ShortDate());
  }
  if (flags & kPrintPageNumber) {
    const std::string label = GetText(text_key::kPageLabel, PageLabelParameter(page.PageCounter));
    surface.SetFontSize(8);
    // Aligned to the right: the label's own width is taken off, so it ends at the header edge
    // whatever the number of digits.
    surface.SetCurrentPoint(page.PageWidthTwips - kHeaderEdge - surface.TextWidth(label),
                            page.PageHeightTwips - kHeaderEdge - surface.TextHeight("hy"));
    surface.PrintText(label);
  }
  return true;
}
