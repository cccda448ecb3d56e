#pragma once
// The controls of the palette information panel (imD2Pal) and the colour
// row of the palette editor (imD8Pal) as the palette logic drives them. The
// pages are drawn by the logic itself through the panels' drawing surfaces;
// the view only copies backgrounds, keeps drawings and shows states, and
// raises no event. The Qt forms implement it; tests fake it.
#include <string>

#include "drawing/drawing_surface.h"
#include "services/busy_port.h"

class PalettePanelView {
 public:
  virtual ~PalettePanelView() = default;

  // The page of the information panel (true) or of the editor (false).
  virtual DrawingSurface& PageSurface(bool information) = 0;
  virtual ControlHandle PageControl(bool information) = 0;
  // The main window's background over the panel's size becomes the page's
  // picture; its drawing is cleared.
  virtual void CopyPageBackground(bool information) = 0;
  // What was drawn becomes the page's picture, which a later clearing keeps.
  virtual void KeepPageDrawing(bool information) = 0;
  // Clears the drawing layer down to the page's picture.
  virtual void ClearPageDrawing(bool information) = 0;
  // Shows what was drawn since.
  virtual void PageDrawn(bool information) = 0;

  // The symbol chart cD2Smb: cleared before a drawing, kept after it.
  virtual DrawingSurface& SymbolChartSurface() = 0;
  virtual ControlHandle SymbolChartControl() = 0;
  virtual void ClearSymbolChart() = 0;
  virtual void KeepSymbolChart() = 0;
  virtual bool SymbolChartEnabled() = 0;
  virtual void PointAtSymbolChart() = 0;

  // The font combo cD2Fnt: selects the first item whose text equals the
  // font exactly, none when no item does.
  virtual void SelectFontItem(const std::string& font) = 0;

  // The page buttons cBtn(5) and cBtn(6) of whichever panel holds them.
  virtual void SetPageButtons(bool previous_enabled, bool next_enabled, bool visible) = 0;
  virtual bool PageButtonEnabled(int index) = 0;
};
