#pragma once
// The main window's side of the heartbeat and the thumbnail view: the
// heartbeat's port, the sheet's window and the cells' output over the form's
// controls, and the size menu.
#include <QMenu>

#include "mainwindow/heartbeat_timer.h"
#include "mainwindow/thumbnail_cell.h"
#include "mainwindow/thumbnail_sheet.h"

class MainForm;

class MainFormThumbnails final : public ThumbnailSheetWindow, public ThumbnailCellView, public HeartbeatPort {
 public:
  explicit MainFormThumbnails(MainForm& form);

  // The size menu m_thmb: entries m_thm(0..4), a separator, m_thm(99).
  QMenu& SizeMenu() { return *size_menu_; }
  void PopUpSizeMenu(int checked);
  // The loader of the cells (tests replace it).
  ThumbnailLoader Loader = LoadThumbnailFile;

  // ThumbnailSheetWindow.
  float SheetClientWidth() override;
  float SheetClientHeight() override;
  int FileCount() override;
  int FileListIndex() override;
  void BuildThumbnailSheet(const ThumbnailSheetBuild& build) override;
  void ShowThumbnailSheet(bool shown) override;
  void ScrollThumbnailSheet(long long top) override;
  void FocusThumbnailsButton() override;
  bool SelectFileListIndex(int index) override;
  void FileListClick() override;
  void ProcessSheetEvents() override;

  // ThumbnailCellView.
  void SetSheetBusyPointer(bool busy) override;
  void PutCellIcon(int index, int icon) override;
  std::unique_ptr<DrawingSurface> CreateCellPicture(int pixels) override;
  void PutCellPicture(int index, const DrawingSurface& picture) override;
  void PutCellPictureFile(int index, const std::string& path) override;

  // HeartbeatPort.
  MainWindowHost& Host() override;
  MainWindowControls& Controls() override;
  CommandWindow& CommandButtons() override;
  bool LeftButtonDown() override;
  float ClientHeight() override;
  void DrawThumbnailCell(int index) override;
  void SyncVersionsColumn() override;
  void HidePreviousFolderButton() override;
  void SetPreviousFolderButton(const PreviousFolderButton& button) override;
  void SetFolderListButtonCaption(const std::string& caption) override;
  void ApplyControlUpkeep(const ControlUpkeep& upkeep) override;
  void RefreshDriveLists() override;
  SwatchStrip* PaletteSwatches() override;  // main_form_palette.cpp
  bool ProgramWindowActive() override;
  ControlHandle ControlUnderPointer() override;
  bool IsAutofocusControl(ControlHandle control) override;
  ControlHandle FocusedControl() override;
  bool IsControlEnabled(ControlHandle control) override;
  void FocusControl(ControlHandle control) override;

 private:
  QImage WhiteCell() const;

  MainForm& form_;
  QMenu* size_menu_ = nullptr;
};
