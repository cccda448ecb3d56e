/*
 * Lays the page furniture over content that is already drawn. PrintFlags is read first and can
 * switch all of it off; margins and page size come from the shared print state. The border goes
 * first, because the captions paint white bands across its lines. Each text sets its own font size
 * before it is measured, since a caption may leave a shrunken font behind.
 */
#include "printing/page_decorations.h"

#include <algorithm>
#include <cmath>

#include "base/text_fields.h"
#include "base/value_helpers.h"
#include "formats/pattern_file.h"
#include "model/color_arithmetic.h"
#include "model/pattern_model.h"
#include "model/print_state.h"
#include "printing/print_target.h"
#include "printing/print_window_port.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

void SetSize(DrawingSurface& target, float points) { target.SetFontSize(TargetFontSize(points)); }

enum class CaptionLine { kTop, kBottom };

// Centres the text on a margin line over a white band, shrinking the font
// until it fits between the margins with 360 twips to spare on each side.
void DrawCentredCaption(DrawingSurface& target, const std::string& caption, CaptionLine line) {
  const PrintPageState& page = PrintPage();
  const std::string text = " " + std::string(TrimBlanks(caption)) + " ";
  const float room = page.PageWidthTwips - page.LeftMarginTwips - page.MarginTwips - 720;
  float remembered = 0;
  // The width is measured before each shrink, so a smaller size is tested on the next pass: 14
  // points gives 13.25, then 12.5. The size is read back from the surface; when it equals the last
  // one, as at one point, no shrinking is left and the loop ends even if the text is still too
  // wide.
  for (;;) {
    const bool too_wide = target.TextWidth(text) > room;
    if (too_wide) SetSize(target, target.State().FontSize * 0.95f);
    const float size = target.State().FontSize;
    if (size == remembered) break;
    remembered = size;
    if (!too_wide) break;
  }
  const float w = target.TextWidth(text);
  // Half the text height: the margin line runs through the middle of the text, and the band is
  // twice this high.
  const float h = target.TextHeight(text) / 2;
  const float x = page.LeftMarginTwips + (page.PageWidthTwips - page.LeftMarginTwips - page.MarginTwips - w) / 2;
  const float y = (line == CaptionLine::kTop ? page.TopMarginTwips : page.PageHeightTwips - page.MarginTwips) - h;
  target.FilledBox(x, y, x + w, y + 2 * h, kWhite);
  target.SetCurrentPoint(x, y);
  target.PrintText(text);
}

// The baseline row of the date and the page label: their bottom 72 twips
// above the bottom margin line.
float FooterTop(const DrawingSurface& target) {
  const PrintPageState& page = PrintPage();
  // Measured in the current font, so the size must be set before the call.
  return page.PageHeightTwips - page.MarginTwips - 72 - target.TextHeight("hy");
}

}  // namespace

// Rounds down to a quarter point: 14 x 0.95 = 13.3 becomes 13.25.
float TargetFontSize(float points) { return std::max(1.0f, std::floor(points * 4) / 4); }

std::string PageLabelParameter(int page) { return (page < 0 ? "-" : " ") + std::to_string(std::abs(page)); }

void DrawPageDecorations() {
  if (PrintTargetPort* target = PrintTarget()) DrawPageDecorations(target->Surface());
}

void DrawPageDecorations(DrawingSurface& target) {
  const int flags = Setting().PrintFlags;
  if (flags & kPrintNoDecorations) return;
  const PrintPageState& page = PrintPage();

  if (flags & kPrintBorder) {
    const std::int16_t fill_style = target.State().FillStyle;
    // Transparent, so that the box does not paint over the page content inside it.
    target.SetFillStyle(kFillTransparent);
    target.SetDrawWidth(1);
    target.Box(page.LeftMarginTwips, page.TopMarginTwips, page.PageWidthTwips - page.MarginTwips,
               page.PageHeightTwips - page.MarginTwips, kBlack);
    target.SetFillStyle(fill_style);
  }

  target.SetFontName("Arial");
  SetSize(target, 14);
  std::string title = Pattern().PatternTitle;
  if (title.empty()) title = GetPatternDisplayName(Pattern(), 0);
  DrawCentredCaption(target, title, CaptionLine::kTop);

  const std::string caption = PrintWindow().CopyrightCaption();
  if (!caption.empty()) {
    SetSize(target, 10);
    DrawCentredCaption(target, ReplaceAll("&&", "&", caption), CaptionLine::kBottom);
  }

  if (flags & kPrintDate) {
    SetSize(target, 8);
    target.SetCurrentPoint(page.LeftMarginTwips + 72, FooterTop(target));
    target.PrintText(PrintWindow().ShortDate());
  }

  if (flags & kPrintPageNumber) {
    const std::string label = GetText(text_key::kPageLabel, PageLabelParameter(page.PageCounter));
    SetSize(target, 8);
    // Right-aligned by the label's own width, which is why the font size is set first.
    target.SetCurrentPoint(page.PageWidthTwips - page.MarginTwips - 72 - target.TextWidth(label), FooterTop(target));
    target.PrintText(label);
  }
}
