/*
 * Composes the notes text, wraps it and draws it line by line on an off-screen picture of the
 * page, which is then copied to the print target. The picture has to exist before anything is
 * measured, because line height and tab column come from its font. line_index_, y_ and band_top_
 * describe one position and change together: where the next line goes and from which height the
 * page is copied. A failure comes back as false or as an exception, and PrintNotesPages turns both
 * into one result.
 */
#include "printing/notes_pages.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "base/path_helpers.h"
#include "base/value_helpers.h"
#include "drawing/colour_key.h"
#include "drawing/picture_surface_port.h"
#include "model/color_arithmetic.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "model/print_state.h"
#include "printing/notes_pages_wrap.h"
#include "printing/page_decorations.h"
#include "printing/print_target.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

constexpr float kInset = 360;  // text starts this far inside the margins
constexpr int kChartFlag = 0x01;
constexpr int kPaletteFlag = 0x02;
constexpr int kRemoveEmptyLinesFlag = 0x80;
const char* const kTabMeasure = "XXXXXXXXXXXXXXXX";

class NotesPrinter {
 public:
  // False on a failure; the page in progress is then dropped.
  bool Run() {
    if (PrintTarget() == nullptr || !NewPicture()) return false;
    const PrintPageState& print = PrintPage();
    measures_ = MeasureNotesPage(*picture_);
    // Written as a negated test so that NaN is refused too; the height is a divisor just below.
    if (!(measures_.LineHeight > 0)) return false;
    const float top = print.TopMarginTwips + kInset;
    const float lh = measures_.LineHeight;
    const float key_bottom = ColorKey().ColorKeyBottom;
    // The upper bound counts from the page's top edge, as it always has.
    if (IsBetween(key_bottom, top, static_cast<float>(measures_.LastLineIndex - 1) * lh)) {
      line_index_ = static_cast<int>(std::floor((key_bottom - top) / lh)) + 1;
      band_top_ = static_cast<float>(RoundHalfEven(top + static_cast<float>(line_index_) * lh));
      y_ = band_top_;
    } else {
      // Without earlier output the open page is still blank and is used as it is.
      if (EarlierPagesPrinted() && !NewPrintPage()) return false;
      y_ = top;
      line_index_ = 0;
      band_top_ = 0;
    }

    const PatternModel& pattern = Pattern();
    const std::string text =
        ComposeNotesText(GetText(text_key::kInfoFileName), SplitPath(kSplitFileName, MainState().CurrentPatternPath),
                         pattern.PatternInfoText, (Setting().PrintFlags & kRemoveEmptyLinesFlag) != 0);
    // The tab column is measured from the page's edge but the wrap counts from the line's start,
    // so margin and inset are taken off.
    const std::vector<NotesLine> lines =
        WrapNotesText(*picture_, text,
                      {measures_.UsableWidth, measures_.TabAllowance,
                       measures_.TabColumn - (PrintPage().LeftMarginTwips + kInset)},
                      pattern.PatternNotes);
    for (const NotesLine& line : lines) {
      // The page is changed only when another line is waiting, so a text that ends on the last
      // line leaves no blank page behind it.
      if (line_index_ > measures_.LastLineIndex && !FinishPage()) return false;
      Write(line);
      ++line_index_;
    }
    CopyBand();
    DrawPageDecorations();
    picture_.reset();
    return true;
  }

  // Needed after a Run that failed or threw, which can leave the picture alive; after a finished
  // one it does nothing.
  void Drop() { picture_.reset(); }

 private:
  // A chart or a floss palette was printed before in this run, so the
  // notes begin on a page of their own. A ticked palette with an empty
  // legend printed nothing and leaves the page to the notes.
  static bool EarlierPagesPrinted() {
    const int flags = Setting().PrintFlags;
    return (flags & kChartFlag) != 0 || ((flags & kPaletteFlag) != 0 && ColorKey().LegendCount() >= 1);
  }

  // A blank page picture at screen resolution in the notes font.
  bool NewPicture() {
    const PrintPageState& print = PrintPage();
    const MainWindowState& main = MainState();
    // Released first, so that two page pictures are never held at once and a failure below leaves
    // none.
    picture_.reset();
    const int width = TwipsPixels(print.PageWidthTwips, main.TwipsPerPixelX);
    const int height = TwipsPixels(print.PageHeightTwips, main.TwipsPerPixelY);
    if (width < 1 || height < 1) return false;
    picture_ = PictureSurfaces().CreatePicture(width, height, kWhite);
    if (picture_ == nullptr) return false;
    // Every page's picture needs the same font, since measures_ is taken once, from the first.
    picture_->SetFontName("Arial");
    picture_->SetFontSize(8);
    picture_->SetForeColor(0);
    return true;
  }

  // Draws one line at y_ and moves down by a line height, for an empty line as well, so that y_
  // stays in step with line_index_.
  void Write(const NotesLine& line) {
    const float x = PrintPage().LeftMarginTwips + kInset;
    picture_->SetCurrentPoint(x, y_);
    if (!line.AtTabColumn) {
      if (!line.Text.empty()) picture_->PrintText(ReplaceAll("\t", "    ", line.Text));
    } else {
      // Only the first tab divides the line: "Size\t80 x 90" puts "Size" at the left and the rest
      // at the tab column. A continuation has its tab at 0 and prints nothing at the left.
      const std::size_t tab = line.Text.find('\t');
      if (tab > 0) picture_->PrintText(line.Text.substr(0, tab));
      picture_->SetCurrentPoint(measures_.TabColumn, y_);
      if (tab + 1 < line.Text.size()) picture_->PrintText(line.Text.substr(tab + 1));
    }
    y_ += measures_.LineHeight;
  }

  // Copies the notes' band (the whole page after the first) onto the page,
  // leaving the colour key above it untouched.
  void CopyBand() {
    PrintTargetPort* target = PrintTarget();
    // There is no result to return here; PrintNotesPages catches this and counts it as a failed
    // run.
    if (target == nullptr) throw std::runtime_error("no print target");
    const PrintPageState& print = PrintPage();
    const MainWindowState& main = MainState();
    const float w = print.PageWidthTwips, h = print.PageHeightTwips;
    // Both rectangles are the same band in twips, one in screen pixels and one in the target's. A
    // band top of 2160 is row 144 at 15 twips per pixel and row 900 at 2.4.
    const PixelRect from{0, TwipsPixels(band_top_, main.TwipsPerPixelY), TwipsPixels(w, main.TwipsPerPixelX),
                         TwipsPixels(h - band_top_, main.TwipsPerPixelY)};
    const PixelRect to{0, TwipsPixels(band_top_, print.TargetTwipsPerPixelY), TwipsPixels(w, print.TargetTwipsPerPixelX),
                       TwipsPixels(h - band_top_, print.TargetTwipsPerPixelY)};
    target->StretchCopy(*picture_, from, to);
  }

  // The order matters: the copy still needs the old band_top_, the decorations go on after the
  // copy that reaches down to the page's bottom, and both must be done before the next page
  // begins.
  bool FinishPage() {
    CopyBand();
    band_top_ = 0;
    DrawPageDecorations();
    if (!NewPrintPage()) return false;
    if (!NewPicture()) return false;
    y_ = PrintPage().TopMarginTwips + kInset;
    line_index_ = 0;
    return true;
  }

  std::unique_ptr<DrawingSurface> picture_;
  NotesPageMeasures measures_;
  int line_index_ = 0;
  float band_top_ = 0;
  float y_ = 0;
};

}  // namespace

// MarginTwips serves as both the right and the bottom margin, and the inset is taken off on both
// sides.
NotesPageMeasures MeasureNotesPage(const DrawingSurface& surface) {
  const PrintPageState& print = PrintPage();
  NotesPageMeasures m;
  m.UsableWidth = static_cast<float>(
      RoundHalfEven(print.PageWidthTwips - print.LeftMarginTwips - print.MarginTwips - 2 * kInset));
  const float sixteen = surface.TextWidth(kTabMeasure);
  // With an X of 100 twips and a tab that advances 100, this is 1600 - 300 - 200 = 1100.
  m.TabAllowance =
      static_cast<float>(RoundHalfEven(sixteen - surface.TextWidth("X\tX") - surface.TextWidth("XX")));
  m.LineHeight = surface.TextHeight("hy");
  // Guards the division; with no height LastLineIndex stays 0 and Run gives up.
  if (m.LineHeight > 0) {
    const float lines =
        std::floor((print.PageHeightTwips - print.TopMarginTwips - print.MarginTwips - 2 * kInset) / m.LineHeight);
    // The clamp keeps the value within the range of int before the cast. A height of 13680 twips
    // left for lines of 180 holds 76, so the last index is 75.
    m.LastLineIndex = static_cast<int>(std::clamp(lines, -1.0f, 1.0e6f)) - 1;
  }
  m.TabColumn = print.LeftMarginTwips + kInset + sixteen;
  return m;
}

void PrintNotesPages() {
  PrintPageState& print = PrintPage();
  ShowPrintProgress();
  NotesPrinter printer;
  bool ok = false;
  try {
    ok = printer.Run();
  } catch (const std::exception&) {
    ok = false;
  }
  printer.Drop();
  // The page is saved once, and a failure is reported once, whichever way
  // the run ended.
  if (!SavePageImage()) ok = false;
  // A page image that saves well does not clear an earlier failure, since ok is only ever lowered
  // above.
  if (!ok) {
    StopPrintRunAt(4);
  }
}
