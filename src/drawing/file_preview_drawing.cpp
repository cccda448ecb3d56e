#include "drawing/file_preview_drawing.h"

#include <algorithm>
#include <cstdint>

#include "drawing/chart_drawing.h"
#include "drawing/output_page_scope.h"
#include "services/settings.h"

namespace {

constexpr float kPreviewMargin = 75;
// An embroidery design is drawn in its tenths of a millimetre.
constexpr float kDesignUnitsPerCell = 10;

// Entry 0 of the back-stitch width and the render mode are 0 while the
// preview is drawn, and come back however the drawing ends.
class PreviewSettingsScope {
 public:
  PreviewSettingsScope() : wide_(Setting().WideBackStitches[0]), mode_(Setting().RenderMode[0]) {
    Setting().WideBackStitches[0] = false;
    Setting().RenderMode[0] = 0;
  }
  ~PreviewSettingsScope() {
    Setting().WideBackStitches[0] = wide_;
    Setting().RenderMode[0] = mode_;
  }
  PreviewSettingsScope(const PreviewSettingsScope&) = delete;
  PreviewSettingsScope& operator=(const PreviewSettingsScope&) = delete;

 private:
  bool wide_;
  std::int16_t mode_;
};

}  // namespace

bool DrawFilePreview(const PatternModel& pattern, DrawingSurface& picture, float width, float height) {
  if (pattern.PatternWidth <= 0 || pattern.PatternHeight <= 0) return true;
  const float f = pattern.IsEmbroideryPattern ? kDesignUnitsPerCell : 1;
  const float cell = std::min((width - kPreviewMargin) / (pattern.PatternWidth * f),
                              (height - kPreviewMargin) / (pattern.PatternHeight * f));
  const float x = (width - pattern.PatternWidth * cell * f) / 2;
  const float y = (height - pattern.PatternHeight * cell * f) / 2;
  PreviewSettingsScope settings;
  OutputPageScope page;
  return DrawPattern(pattern, picture, cell, x, y);
}
