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

GlyphTestPort* installed = nullptr;

}  // namespace

GlyphTestPort& GlyphTest() { return installed != nullptr ? *installed : DefaultPort(); }

void SetGlyphTestPort(GlyphTestPort* port) { installed = port; }
