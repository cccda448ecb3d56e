#pragma once
// The glyph test on an off-screen picture: the character is drawn in black
// on white without anti-aliasing and without characters of other fonts
// (Qt would otherwise take a missing glyph from a fallback font), and the
// picture is searched for a black pixel.
#include <QImage>
#include <QString>

#include "drawing/glyph_test.h"

class QtGlyphTest final : public GlyphTestPort {
 public:
  bool FontHasGlyph(const std::string& font_name, int code) override;

  // The family drawn for a face name: the name when the font database knows
  // it, else "Arial" (Liberation Sans).
  static QString FamilyFor(const std::string& font_name);

 private:
  QImage work_;
};
