#pragma once
// What the command dispatcher asks of the main window: its side panels,
// the captions of the command buttons, the browsing page and the preview.
// The Qt form implements it; tests fake it.
#include <cstdint>
#include <string>

struct PreviewPlacement;

class CommandWindow {
 public:
  virtual ~CommandWindow() = default;

  // Side panels 1..8.
  virtual bool PanelVisible(int panel) = 0;
  virtual float PanelWidth(int panel) = 0;  // twips; 4260 is narrow
  virtual void SetPanelWide(int signed_panel) = 0;
  virtual void SlideInPanel(int panel) = 0;
  // The window's background from 0, 0 to the panel's size becomes its picture.
  virtual void CopyPanelBackground(int panel) = 0;
  virtual void SetFocusCuePanel(int panel) = 0;

  // Command buttons cBtn(index).
  virtual void SetButtonCaption(int index, const std::string& caption) = 0;
  virtual void SetButtonUnderline(int index, bool underline) = 0;
  virtual void ToggleButtonUnderline(int index) = 0;  // the blinking opener

  // The browsing-page controls the panels cover, in the tail's order; the
  // versions column and its label only with versions.
  virtual void SetBrowsingPageVisible(bool visible, bool versions) = 0;

  // Puts the preview back where the last display put it and loads the last
  // drawn pattern's picture with its grid.
  virtual void PutPreviewBack(const PreviewPlacement& placement) = 0;

  // The thumbnail view: ShowThumbnails(-2) enters it; the size menu pops
  // up at the pointer with entry `checked` (0..4) ticked.
  virtual void ShowThumbnails(int mode) = 0;
  virtual void PopUpThumbnailSizeMenu(int checked) = 0;
  // Redraws the loaded pattern: the owner button (-1 none) gets the focus
  // and the pointer, the palette index highlight (0 none) stands out.
  virtual void ShowLoadedPattern(int owner_button, std::int16_t highlight) = 0;

  // The Quit command.
  virtual void Quit() = 0;
};
