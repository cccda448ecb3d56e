#pragma once
// Whether a symbol font draws a character: the display gives every palette
// entry a symbol its font can print, and the palette panel warns before a
// blank one is chosen. The test renders the character, so it is a port; the
// window installs the Qt one.
#include <string>

class GlyphTestPort {
 public:
  virtual ~GlyphTestPort() = default;
  // True when the font draws at least one black pixel for the character of
  // that code (Windows-1252) at 8 points. Code -1 prepares the work picture
  // and gives false; codes 0..31 (and any code beyond 255) give false. A font
  // that cannot be selected is replaced by "Arial".
  virtual bool FontHasGlyph(const std::string& font_name, int code) = 0;
};

// The port installed; until then one that takes every printable code of
// 33..255 but the soft hyphen as drawn.
GlyphTestPort& GlyphTest();
void SetGlyphTestPort(GlyphTestPort* port);  // nullptr restores the default

inline bool FontHasGlyph(const std::string& font_name, int code) {
  return GlyphTest().FontHasGlyph(font_name, code);
}
