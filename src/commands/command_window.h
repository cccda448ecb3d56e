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

  // The Quit command.
  virtual void Quit() = 0;

  // The small commands: information, sewing bar, dialogs and view commands.
  virtual void SetButtonVisible(int index, bool visible) = 0;
  virtual void MovePointerToButton(int index) = 0;  // onto the button's centre
  // The preview's tool tip, and the custom pointer (true) or the default one.
  virtual void SetPreviewHints(const std::string& tool_tip, bool custom_pointer) = 0;
  virtual void SetNotesText(const std::string& text) = 0;  // cD3Txt
  // The modal dialog of command 3 (logo picture), 18 (symbol font) or 19
  // (favourite folders); the answers are left in Dialog().
  virtual void ShowCommandDialog(int index) = 0;
  // Selects the font in the symbol font combo with events muted, adding it
  // at the end when the combo lacks it.
  virtual void SelectSymbolFont(const std::string& font) = 0;
  virtual void DrawPalettePage(bool information) = 0;
  // Points the drive and folder lists at the folder with events muted, then
  // lists it as a folder change does (which records the visit).
  virtual void ShowFolder(const std::string& folder) = 0;
  virtual void BrowseExtractedArchive() = 0;
  // Desktop openers of a checked path, never through a shell.
  virtual void OpenHelpFile(const std::string& path) = 0;
  virtual void OpenDocument(const std::string& path) = 0;
  virtual void LayOutAgain() = 0;  // LayoutMainWindow after ExpFoldr changed
};
