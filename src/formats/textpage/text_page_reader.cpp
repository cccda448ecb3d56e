/*
 * Turns a text file into a bitmap page: RenderTextFileImage passes RenderTextPageContent to
 * ReadPatternFile, which supplies the open file. The content reader wraps each line to the page
 * width, prints downwards until the page is full or the text ends, then saves the picture and
 * records its path in the model.
 */
#include "formats/textpage/text_page_reader.h"

#include <memory>
#include <string>
#include <vector>

#include "base/binary_fields.h"
#include "base/numbers.h"
#include "base/replacement/unique_file.h"
#include "drawing/picture_surface_port.h"
#include "formats/textpage/text_line_wrap.h"
#include "model/color_arithmetic.h"
#include "model/main_state.h"

namespace {

// One flag is enough, whether set for the whole program or for this pattern alone.
bool ProbeOnly(const PatternModel& pattern) {
  return MainState().ScanOnlyMode || MainState().SizeOnlyMode || pattern.ScanOnlyRead || pattern.SizeOnlyRead;
}

void ClearVersion(PatternModel& pattern) {
  pattern.FileVersionReal = 0;
  pattern.FileVersionText.clear();
}

// The page as a picture of its own, in whole pixels; null without a port.
std::unique_ptr<DrawingSurface> MakePage() {
  const MainWindowState& main = MainState();
  // Written as a negation so that a NaN is refused along with zero and negative values, before the
  // divisions below.
  if (!(main.TwipsPerPixelX > 0 && main.TwipsPerPixelY > 0)) return nullptr;
  const auto width = static_cast<int>(RoundHalfEven(kTextPageWidth / main.TwipsPerPixelX));
  const auto height = static_cast<int>(RoundHalfEven(kTextPageHeight / main.TwipsPerPixelY));
  std::unique_ptr<DrawingSurface> page = PictureSurfaces().CreatePicture(width, height, kWhite);
  if (!page) return nullptr;
  page->State().BackColor = kWhite;
  page->SetForeColor(kBlack);
  page->SetFontName("Arial");
  page->SetFontSize(kTextPageFontSize);
  page->SetFontUnderline(false);
  return page;
}

}  // namespace

bool RenderTextPageContent(PatternModel& pattern, PatternFile& file) {
  ClearVersion(pattern);
  if (file.ScanOnly() || file.SizeOnly()) return true;
  std::unique_ptr<DrawingSurface> page = MakePage();
  if (!page) return false;
  const float width_limit = page->Width() - 2 * kTextPageMargin;
  // Compared with the bottom of the line just printed. With a height of 1000, margins of 50 and
  // lines of 20, the limit is 920, so printing stops after the line that ends at 930.
  const float full_limit = page->Height() - 2 * kTextPageMargin + page->TextHeight("hy");
  // Borrows `page` by reference, so it must not be used after the page is gone.
  const TextMeasure measure = [&page](const std::string& text) { return page->TextWidth(text); };

  ByteReader& in = file.Reader();
  float y = kTextPageMargin;
  bool full = false;
  std::string raw;
  while (!in.AtEnd() && !full) {
    ReadTextLine(in, raw);
    for (const std::string& line : WrapTextLine(raw, width_limit, measure)) {
      page->SetCurrentPoint(kTextPageMargin, y);
      page->PrintText(line);
      y += page->TextHeight(line);
      // The rest of the line and of the file are not read once a line's
      // bottom passes the page.
      if (y > full_limit) {
        // The break leaves only the loop over wrapped parts; `full` is what ends the reading loop.
        full = true;
        break;
      }
    }
    file.UpdateReadProgress();
  }

  // Each page gets a picture of its own, which goes with the work folder.
  UniqueFile picture(MainState().InstanceTempFolder, "Smm", ".bmp");
  // The model's path and view mode are set only after a successful save, so a failure here leaves
  // both as they were.
  if (!picture.Created() || !page->SavePicture(picture.Path())) return false;
  picture.Keep();
  pattern.TempPictureFilePath = picture.Path();
  pattern.PictureViewMode = kTextPagePictureView;
  return true;
}

// In a probe mode this succeeds without reaching ReadPatternFile, with the real and text versions
// already cleared.
bool RenderTextFileImage(PatternModel& pattern) {
  ClearVersion(pattern);
  if (ProbeOnly(pattern)) return true;
  return ReadPatternFile(pattern, RenderTextPageContent);
}
