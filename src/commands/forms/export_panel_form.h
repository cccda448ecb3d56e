#pragma once
// The controls of the export panel imD1Exp, named, placed and tagged as
// designed, and the view the panel's logic drives. The user's choices go to
// the handlers of commands/export_panel.h.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <array>
#include <vector>

#include "commands/export_panel_view.h"

class CommandWindow;
class DriveListBox;
class FolderListBox;
class PictureBox;

class ExportPanelForm final : public QObject, public ExportPanelView {
 public:
  // Creates the controls inside the panel; opener is Export (cBtn(2)).
  ExportPanelForm(CommandWindow& window, PictureBox& panel, QPushButton& opener);

  // Controls, named as designed (index 6 of the box arrays unused).
  std::array<QComboBox*, kExportListCount> Lists{};  // by ExportList
  std::array<QLabel*, kExportHeadingCount> eD1Lgd{};
  std::array<QCheckBox*, kExportBoxCount> cD1Opt{};
  std::array<QLabel*, kExportBoxCount> eD1Opt{};
  DriveListBox* cD1Drv = nullptr;
  FolderListBox* cD1Dir = nullptr;
  QLineEdit* cD1Fil = nullptr;
  PictureBox* cD1Bar = nullptr;
  // The command buttons on the panel: cBtn(3), cBtn(7), cBtn(30).
  QPushButton* LogoButton = nullptr;
  QPushButton* StartButton = nullptr;
  QPushButton* ShapeButton = nullptr;

  QComboBox* List(ExportList list) const { return Lists[static_cast<std::size_t>(list)]; }

  // The controls that choose what an export works from (destination, format,
  // name, policy, conversion settings, with the boxes' labels): a run
  // holding the window keeps them dimmed.
  std::vector<QWidget*> ChoicesHeldByRuns() const;

  // The controls of the right-hand column, which only the wide panel shows.
  void ShowWideControls(bool shown);
  // The start button, the progress bar and the status beside it follow the
  // panel's foot: the tops the main window's layout gives them.
  void PlaceFoot(float button_top, float bar_top, float status_top);

  // ExportPanelView.
  void SetListEntries(ExportList list, const std::vector<std::string>& texts) override;
  void SelectListEntry(ExportList list, int index) override;
  void SetListEnabled(ExportList list, bool enabled) override;
  void KeepSelectionVisible(ExportList list) override;
  void SetHeadingEnabled(int heading, bool enabled) override;
  void SetBoxChecked(int index, bool checked) override;
  void SetBoxEnabled(int index, bool enabled) override;
  void FocusBox(int index) override;
  void ShowBoxFocusCue(int index) override;
  void ClearBoxFocusCue() override;
  void SetNameText(const std::string& text) override;
  std::string NameText() override;
  void SetNameEnabled(bool enabled) override;
  void SetNameToolTip(const std::string& text) override;
  void SelectAllNameText() override;
  void SetButtonEnabled(int index, bool enabled) override;
  bool ButtonEnabled(int index) override;
  bool ShowDestination(const std::string& folder) override;
  std::string SelectedDriveRoot() override;
  bool PanelWide() override;
  void FocusExportButton() override;
  void PointAtDriveList() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  QPushButton* Button(int index) const;
  // A choice that reaches the panel while a run holds the window (one
  // landing before the dimming): true, with the gate's word; the caller
  // puts its control back as the run works from it, and the destination
  // lists show the run's folder again.
  bool RefusedDuringRun();

  CommandWindow& window_;
  PictureBox& panel_;
  QPushButton& opener_;
};
