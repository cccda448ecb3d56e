// The notes wrap on real fonts, where a line's width is not the sum of its
// words': its lines must be those of a wrap that measures every line whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/qimage_surface.h"
#include "printing/notes_pages_wrap.h"

namespace {

// Words joined by one blank while the whole line fits.
std::vector<std::string> WrapMeasuringWholeLines(const DrawingSurface& surface, const std::string& text, float width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    at = end + 1;
    const std::string longer = line.empty() ? word : line + ' ' + word;
    if (!line.empty() && surface.TextWidth(longer) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(NotesWrapOnFonts, LinesAreThoseOfWholeLineMeasures) {
  // Kerning pairs with blanks and within words, quotes, digits, accents.
  const std::string text =
      "AVATAR Type 'WAVE' \"Yet\" To Vary, LAY 1 1 fly. T. A V W Y Tw Ty Vo Wa Ya r. y, f' \xC3\x84" "A "
      "\xC3\x96V Start in the middle of the fabric and work each colour in rows; finish the back stitches "
      "last. 11 stitches a cm, 14 an inch: L' AT AY AW AV P. F, \xE2\x80\x9CTo\xE2\x80\x9D Wo Yo 7, 4. "
      "Lt Ly Rt RY Tr Te TA Fa Pa Va We Yu ff fi fl ffi r, r. v, w. y. k\xC3\xA4 T\xC3\xB6 V\xC3\xA4.";
  QImageSurface surface(10, 10);
  ASSERT_TRUE(surface.SetFontName("Arial"));
  for (const float size : {8.0f, 11.0f}) {
    surface.SetFontSize(size);
    for (float width = 1500; width < 9000; width += 37) {
      SCOPED_TRACE("size " + std::to_string(size) + ", width " + std::to_string(width));
      std::vector<std::string> lines;
      for (const NotesLine& line : WrapNotesText(surface, text, {width, 0}, "")) lines.push_back(line.Text);
      ASSERT_EQ(lines, WrapMeasuringWholeLines(surface, text, width));
    }
  }
}
