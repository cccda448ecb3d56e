#pragma once
// Putting the loaded pattern on the screen: the caption and information
// text, the check that the file can be shown (else an information page),
// a drawable symbol per palette entry unique within its font, the preview's
// size and place, its background, the chart or picture, the copyright line
// and the commands that need a pattern. The steps are core logic; what they
// ask of the window is PatternDisplayWindow.
#include <cstdint>
#include <string>
#include <vector>

#include "mainwindow/info_pages.h"
#include "model/color.h"

class DrawingSurface;
class GlyphTestPort;
struct PatternModel;
struct PictureView;

// What the display asks of the main window beyond what the information
// pages ask (the preview, its surface, the line under it, the browsing
// page). Positions and sizes in twips.
class PatternDisplayWindow : public InfoPageWindow {
 public:

  // The caption label eD0Lgd(3): its text (MainState().PatternCaption), shown.
  virtual void ShowPatternCaption(const std::string& caption) = 0;
  virtual void ShowInfoPage(int mode) = 0;

  // The preview: how it shows a picture while it is being drawn.
  virtual PictureView PreviewView() = 0;
  // The window texture behind the preview's rectangle becomes its picture.
  virtual void CopyTextureBehindPreview(float left, float top, float right, float bottom) = 0;
  // A picture file: false when it cannot be loaded; its size in twips.
  virtual bool LoadWorkPicture(const std::string& path, float& width, float& height) = 0;
  // The work picture (a white one of the given size when none loaded)
  // stretched over the whole preview, then released.
  virtual void StretchWorkPicture(float blank_width, float blank_height) = 0;

  // The text of the line under the preview eD0Lgd(4); the sewing bar cD0Sew.
  virtual void SetLegendText(const std::string& text) = 0;  // refreshed at once
  virtual float SewingBarWidth() = 0;
  virtual void MoveSewingBar(float left, float top) = 0;
  // The needle shape cD0Shp: at 0, 0 inside the preview, 240 x 240.
  virtual void PlaceNeedleMarker() = 0;
  // The Open button cBtn(25) inside the preview.
  virtual void MoveOpenButton(float left, float top) = 0;

  // Focus and pointer on a command button (MoveMouseToControl).
  virtual void FocusButton(int index) = 0;
  // The palette panel's symbol-font list cD2Fnt.
  virtual void SetSymbolFontList(const std::vector<std::string>& fonts) = 0;
  // Options 2 and 16 of the options panel with their labels.
  virtual void EnableOption(int index, bool enabled) = 0;
  virtual void SetCommandEnabled(int index, bool enabled) = 0;
};

// No owner control for ShowLoadedPattern.
inline constexpr int kNoOwner = -1;

// The display; owner is a command button's index that gets the focus and
// the pointer once a chart is placed (kNoOwner for none), highlight the
// palette index to stand out (0 none).
void ShowLoadedPattern(PatternDisplayWindow& window, PatternModel& pattern, GlyphTestPort& glyphs,
                       int owner = kNoOwner, std::int16_t highlight = 0);

// Step 6: every empty font of entries 1..ColorCount becomes "Arial", each
// entry's DisplaySymbolCode a code its font draws that no other entry of the
// same font uses (the file's symbol where it can). Returns the fonts in
// order of first use.
std::vector<std::string> AssignDisplaySymbols(PatternModel& pattern, GlyphTestPort& glyphs);

// The position 1..n of a font name in a list of fonts (exact comparison); 0
// when it is not there.
int FindSymbolFontIndex(const std::vector<std::string>& fonts, const std::string& name);

// Whether the file's sub-format is offered: bit (variant - 1) of the family's
// ImportVersionMask entry (bit 0 for variant 0); the container being
// browsed decides for its members. Families 97 to 99 always are.
bool IsFormatVariantEnabled(const PatternModel& pattern);

// Where the preview stands: the cell size (or picture scale), the box, the
// top of the line under it and of the sewing bar.
struct PreviewGeometry {
  float CellSize = 0;
  float Left = 0;
  float Top = 300;
  float Width = 0;
  float Height = 0;
  float LegendTop = 0;
  float SewingBarTop = 0;
};
// A chart of W x H cells (a design of W x H tenths of a millimetre) in the
// preview area: 144 twips of margin and a frame around it. The sewing bar
// stands where the line under the box begins.
PreviewGeometry ChartPreviewGeometry(float area_width, float area_height, int width, int height);
// A machine design: the same in the area less the sewing bar's height, the
// bar under the box and the line under the bar, so that neither covers the
// other and the line stays above the command row however tall the design.
PreviewGeometry DesignPreviewGeometry(float area_width, float area_height, int width, int height);
// A picture of w x h twips scaled into the preview area.
PreviewGeometry PicturePreviewGeometry(float area_width, float area_height, float width, float height);

// Main.cD0Spd_Change: the sewing speed 1..8 and its delay per stitch.
void SewingSpeedChanged(int value);
