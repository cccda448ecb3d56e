/*
 * Forwards glyph queries to an installed port, or to a fixed range check while the pointer is
 * null; the port is not owned and must outlive its use.
 */
#include "drawing/glyph_test.h"

namespace {

class PrintableCodes final : public GlyphTestPort {
 public:
  bool FontHasGlyph(const std::string&, int code) override {
    return (code >= 33 && code <= 126) || (code >= 161 && code <= 255 && code != 173);
  }
};

PrintableCodes& DefaultPort() {
  static PrintableCodes port;
  return port;
}

GlyphTestPort* installed_glyph_test = nullptr;

}  // namespace

GlyphTestPort& GlyphTest() { return installed_glyph_test != nullptr ? *installed_glyph_test : DefaultPort(); }

void SetGlyphTestPort(GlyphTestPort* port) { installed_glyph_test = port; }
