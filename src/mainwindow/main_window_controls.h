#pragma once
// What the layout, the side panels and the window-size watch ask of the
// main window's controls. The Qt form implements it; tests fake it.
// Positions and sizes are in twips.
#include <cstdint>
#include <string>

struct LayoutInputs;
struct MainLayout;

// Which controls of the browsing page are shown.
struct BrowsingVisibility {
  bool Browser = false;        // drive, folder and file lists, their labels and buttons, cBtn(33)
  bool HidePreviousFolder = false;  // cBtn(11); otherwise left to the timer
  bool Versions = false;       // eD0Lgd(5), cD0Ver
  bool Caption = false;        // eD0Lgd(3)
  bool Preview = false;        // cD0Prv, eD0Lgd(4)
  bool CommandRow = false;     // the command row
  bool SewingBar = false;      // cD0Sew
  bool ThumbnailSheet = false;  // cD0Thmb
};

class MainWindowControls {
 public:
  virtual ~MainWindowControls() = default;

  // The window.
  virtual bool IsMinimized() = 0;
  virtual bool IsNormalState() = 0;  // neither minimised nor maximised
  // The window's size and place, the work area, the screen, the caption
  // difference and the client area; ExpFoldr and the minimum size are
  // filled in by the caller.
  virtual void ReadLayoutInputs(LayoutInputs& inputs) = 0;
  virtual void MoveWindow(float left, float top, float width, float height) = 0;
  virtual void ApplySkin() = 0;
  // Asks for a repaint; turns no event loop (a drawing may call it).
  virtual void Refresh() = 0;
  virtual void Pause(int milliseconds) = 0;  // without yielding to the event loop
  virtual void ApplyLayout(const MainLayout& layout) = 0;
  // The file list's selection (-1 none), top row and height.
  virtual void FileListView(int& selection, int& top_index, float& height) = 0;
  virtual void SetFileListTopIndex(int top_index) = 0;
  virtual void HideThumbnailSheet() = 0;
  virtual void ShowThumbnails(int mode) = 0;
  virtual void SetBrowsingControls(const BrowsingVisibility& visibility) = 0;
  // The browsing page is hidden for a layout (held, its open panel closed
  // first) and shown again: meanwhile the keys wait for their control and
  // the clicks are judged by where the controls lay before.
  virtual void HoldTheControls(bool /*held*/) {}

  // Side panels 1..8.
  virtual bool PanelShown(int panel) = 0;
  virtual void SetPanelShown(int panel, bool shown) = 0;
  virtual void MovePanel(int panel, float left, float top) = 0;
  virtual float PanelWidth(int panel) = 0;
  virtual float PanelHeight(int panel) = 0;
  virtual void SetPanelWidth(int panel, float width) = 0;
  virtual float ClientWidth() = 0;
  virtual void SetMoreCaption(int panel, const std::string& caption) = 0;
  virtual void CopyPanelBackground(int panel) = 0;
  // The controls that exist only in the wide part of the panel.
  virtual void ShowWideControls(int panel, bool shown) = 0;
  // Panels 2 and 8 share the page buttons cBtn(5) and cBtn(6).
  virtual void TakePageButtons(int panel) = 0;
  virtual void EnableSymbolControls(bool enabled) = 0;
  virtual void DrawPalettePage(bool information) = 0;
  virtual void FocusButton(int index) = 0;  // the focus and the pointer
  virtual void SetHelpContext(int context) = 0;
  // The command dispatcher (the panel's opener closes it).
  virtual void RunCommand(std::int16_t index) = 0;
};
