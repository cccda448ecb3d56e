#pragma once
// What the command dispatcher asks of the main window: its side panels,
// the captions of the command buttons, the browsing page and the preview.
// The Qt form implements it; tests fake it.
#include <cstdint>
#include <memory>
#include <string>

#include "drawing/drawing_surface.h"

class ExportPanelView;
class OptionsPanelView;
class PaletteEditorView;
class PalettePanelView;
class PrintPanelView;
struct PreviewPlacement;

// The side panels the commands open, by number.
inline constexpr int kExportPanel = 1;
inline constexpr int kPalettePanel = 2;
inline constexpr int kOptionsPanel = 4;
inline constexpr int kPrintPanel = 5;
inline constexpr int kSearchPanel = 6;
inline constexpr int kEditorPanel = 8;

// A side panel's width in twips while it is narrow; wide, it spans the
// window's client area.
inline constexpr float kNarrowPanelWidth = 4260;

class CommandWindow {
 public:
  virtual ~CommandWindow() = default;

  // Side panels 1..8.
  virtual bool PanelVisible(int panel) = 0;
  virtual float PanelWidth(int panel) = 0;  // twips; kNarrowPanelWidth is narrow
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

  // --- What the general options panel and the language change ask. ---
  // Their bodies belong to the display, the browser and the skin; until a
  // window has them they do nothing.
  // The options panel's controls; none while the window has no such panel.
  virtual OptionsPanelView* OptionsView() { return nullptr; }
  // --- The palette panel and the palette editor: their controls, none
  // while the window has no such panels. ---
  virtual PalettePanelView* PaletteView() { return nullptr; }
  virtual PaletteEditorView* EditorView() { return nullptr; }
  // Draws the loaded pattern again; the information page of a mode again.
  virtual void ShowLoadedPattern() {}
  virtual void ShowInfoPage(int /*mode*/, int /*extra*/) {}
  // The preview picture from the last drawing without its grid, with the
  // current grid over it (the whole pattern again when that is gone).
  virtual void RefreshPreviewGrid() { ShowLoadedPattern(); }
  // The file selected in the file list read again (the list's click).
  virtual void ReloadSelectedFile() {}
  // The versions column and its heading shown (filled, level with the file
  // list) or hidden; under an open panel only filled, shown by its close.
  virtual void ShowVersionsColumn(bool /*shown*/) {}
  // The More button of a panel clicked.
  virtual void ClickMoreButton(int /*panel*/) {}
  // The texture BckImage names and its colours loaded (BckImage emptied when
  // it cannot be).
  virtual void LoadWindowTexture() {}
  // The skin again: background, colours and every caption from its Tag.
  virtual void ApplySkin() {}
  virtual void SetMoreCaption(int /*panel*/, const std::string& /*caption*/) {}
  virtual void SetPanelShown(int /*panel*/, bool /*shown*/) {}
  virtual void FocusButton(int /*index*/) {}  // the focus and the pointer
  // The keys to the first control of an open side panel.
  virtual void FocusPanel(int /*panel*/) {}
  virtual void SetCaption(const std::string& /*caption*/) {}
  virtual void SetToolTip(const std::string& /*control*/, const std::string& /*text*/) {}
  // The small commands: information, sewing bar, dialogs and view commands.
  virtual void SetButtonVisible(int index, bool visible) = 0;
  virtual void MovePointerToButton(int index) = 0;  // onto the button's centre
  // After a run its button keeps the pointer, not the keys, where a second
  // Return would run it again: the keys go to the file list, or to the
  // window itself while a panel covers the list.
  virtual void PointAtButtonKeysToFileList(int /*index*/) {}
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
  // The same on leaving an extracted archive: the archive (its full path)
  // is selected in the folder, not opened again.
  virtual void LeaveArchive(const std::string& folder, const std::string& archive) = 0;
  virtual void BrowseExtractedArchive() = 0;
  // Desktop openers of a checked path, never through a shell.
  virtual void OpenHelpFile(const std::string& path) = 0;
  virtual void OpenDocument(const std::string& path) = 0;
  virtual void LayOutAgain() = 0;  // LayoutMainWindow after ExpFoldr changed

  // --- The search panel (side panel 6); nothing until a window has it. ---
  // Command 14's work when the panel opens, and its root check after the
  // slide.
  virtual void FillSearchPanel() {}
  virtual void CheckSearchRoots() {}
  // Start search (13), Report (15) and the name-filter help (16).
  virtual void RunSearchCommand(int /*index*/) {}
  // --- The export panel. ---
  // Its controls; none while the window has no such panel.
  virtual ExportPanelView* ExportView() { return nullptr; }
  // Start export clicked (a second click during a run stops it).
  virtual void StartExport() {}
  // --- The print panel and the print commands. ---
  // Its controls; none while the window has no such panel.
  virtual PrintPanelView* PrintView() { return nullptr; }
  // The preview of the page images just printed, shown modally over the
  // window; returns how it was closed: -1 after Print, 0 after Close, Escape
  // or the window's close, whatever a dialog before it left in DialogResult.
  virtual int ShowPrintPreview() { return 0; }
  // Paints the window at once (before a print run re-entered from the preview).
  virtual void RefreshMainWindow() {}
  // A copy of the preview picture as last drawn, which the chart pages'
  // locator copies from; none without one. A copy, as the window may
  // repaint or replace its own while a print run turns the event loop.
  virtual std::unique_ptr<DrawingSurface> PreviewPictureCopy() { return nullptr; }
};
