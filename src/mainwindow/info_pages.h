#pragma once
// The information pages the preview shows when there is no pattern to draw:
// an empty folder, an unknown, unsupported or disabled format, a packaged
// file, an archive, a batch export that skips the preview. A page is a few
// centred lines, the main message in red, addresses in blue.
#include <cstdint>
#include <string>
#include <vector>

#include "model/color.h"

class DrawingSurface;

// What a page asks of the main window. Positions and sizes in twips.
class InfoPageWindow {
 public:
  virtual ~InfoPageWindow() = default;
  // The preview cD0Prv, placed (and hidden until the browsing page shows it).
  virtual void PlacePreview(float left, float top, float width, float height) = 0;
  virtual void EnablePreview(bool enabled) = 0;
  // Its drawn image, at the size placed last.
  virtual DrawingSurface& PreviewSurface() = 0;
  // No background picture; the drawing cleared to the colour.
  virtual void ClearPreview(Color back_color) = 0;
  // The top of the line under the preview eD0Lgd(4).
  virtual void SetLegendTop(float top) = 0;
  virtual void ShowBrowsingControls(int mode) = 0;
};

// Colours of PrintInfoLine.
inline constexpr int kInfoLinePlain = 1;  // the skin's text colour
inline constexpr int kInfoLineRed = 2;
inline constexpr int kInfoLineBlue = 3;

// A line is 195 twips high.
inline constexpr float kInfoLineHeight = 195;

struct InfoLine {
  std::string Text;  // "" for an empty line
  int Kind = kInfoLinePlain;
  // A line that may be broken to fit; a member list's names are not, as the
  // list is counted to fit the preview a name a line.
  bool Breaks = true;
  friend bool operator==(const InfoLine&, const InfoLine&) = default;
};

// The lines of a page in a preview of that height; none for a mode without
// a page.
std::vector<InfoLine> InfoPageLines(int mode, float preview_height);

// Draws page `mode` unless it is shown already with the same lines (modes 1
// and 11 are always drawn again); sets InfoPageMode and LastInfoPageMode.
// The preview ends disabled.
void ShowInfoPage(InfoPageWindow& window, int mode);

// A page line as printed on the surface: whole when it fits between the
// margins, else broken before blanks (a word wider than the room, such as
// a long path, after a '/' or where it must) into lines that fit.
std::vector<std::string> FitInfoLine(const DrawingSurface& surface, const std::string& text);

// Prints the lines centred as a block on a cleared surface, each that
// Breaks broken where it does not fit (FitInfoLine).
void PrintInfoLines(DrawingSurface& surface, const std::vector<InfoLine>& lines);
