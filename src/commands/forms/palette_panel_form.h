#pragma once
// The controls of the palette information panel imD2Pal and of the palette
// editor imD8Pal, named, placed and tagged as designed, and the views the
// palette logic drives. The user's clicks go to the handlers of
// commands/palette_panel.h and commands/palette_editor.h; the editor's
// colour list has the strip of swatches the heartbeat keeps beside it.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QTreeWidget>
#include <array>
#include <functional>

#include "commands/palette_editor.h"
#include "commands/palette_panel_view.h"
#include "mainwindow/heartbeat_timer.h"

class CommandWindow;
class PictureBox;

class PalettePanelForm final : public QObject,
                               public PalettePanelView,
                               public PaletteEditorView,
                               public SwatchStrip {
 public:
  // The buttons are the main window's cBtn array (5, 6, 18, 26..29 are
  // created here, their clicks going to run_command); font is the
  // display's symbol-font combo cD2Fnt.
  PalettePanelForm(CommandWindow& window, PictureBox& information, PictureBox& editor,
                   std::array<QPushButton*, 34>& buttons, QComboBox& font,
                   std::function<void(std::int16_t)> run_command);

  // Controls, named as designed.
  std::array<QLabel*, 3> eD2Lgd{};
  QComboBox* cD2Fnt = nullptr;
  PictureBox* cD2Smb = nullptr;
  std::array<QLabel*, 4> eD8Lgd{};
  QComboBox* cD8Wht = nullptr;
  QComboBox* cD8Pal = nullptr;
  QCheckBox* cD8Opt = nullptr;  // cD8Opt(0)
  QLabel* eD8Opt = nullptr;     // eD8Opt(0)
  PictureBox* cD8Prv = nullptr;
  QTreeWidget* cD8Lst = nullptr;

  // The page buttons move into panel 2 or 8; the symbol controls follow the
  // render mode.
  void TakePageButtons(int panel);
  void EnableSymbolControls(bool enabled);
  // Places the controls that follow the panel's height.
  void PlaceByHeight();

  // PalettePanelView.
  DrawingSurface& PageSurface(bool information) override;
  ControlHandle PageControl(bool information) override;
  void CopyPageBackground(bool information) override;
  void KeepPageDrawing(bool information) override;
  void ClearPageDrawing(bool information) override;
  void PageDrawn(bool information) override;
  DrawingSurface& SymbolChartSurface() override;
  ControlHandle SymbolChartControl() override;
  void ClearSymbolChart() override;
  void KeepSymbolChart() override;
  bool SymbolChartEnabled() override;
  void PointAtSymbolChart() override;
  void SelectFontItem(const std::string& font) override;
  void SetPageButtons(bool previous_enabled, bool next_enabled, bool visible) override;
  bool PageButtonEnabled(int index) override;

  // PaletteEditorView.
  void ShowMethods(const std::vector<std::string>& texts, int selected, bool enabled) override;
  void ShowPalettes(const std::vector<PaletteChoice>& palettes, int selected, bool enabled) override;
  void ShowColours(const std::vector<PaletteListItem>& colours, bool enabled) override;
  void SelectColour(int index) override;
  void ShowLocked(bool checked, bool enabled) override;
  void SetButtonEnabled(int index, bool enabled) override;
  bool ButtonEnabled(int index) override;
  void SwatchesChanged() override;
  void WaitSeconds(float seconds) override;

  // SwatchStrip.
  bool StripVisible() override;
  int TopIndex() override;
  int ListCount() override;
  float ListHeight() override;
  Color ItemColor(int index) override;
  void SetStripRedraw(bool on) override;
  void MoveStrip(int rows) override;
  void ClearStrip() override;
  void DrawSwatch(int row, Color color) override;
  void KeepStrip() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateInformationControls();
  void CreateEditorControls();
  QPushButton* Button(int index, const char* tag, const char* caption, QWidget* parent);

  CommandWindow& window_;
  PictureBox& information_;
  PictureBox& editor_;
  std::array<QPushButton*, 34>& buttons_;
  std::function<void(std::int16_t)> run_command_;
};
