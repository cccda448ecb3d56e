#pragma once
// The controls of the print panel imD5Prn, named, placed and tagged as
// designed, and the view the panel's logic drives. The view only shows; the
// user's own choices go to the handlers of commands/print_panel.h.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QObject>
#include <QPushButton>
#include <array>

#include "commands/print_panel_view.h"

class CommandWindow;
class PictureBox;

class PrintPanelForm final : public QObject, public PrintPanelView {
 public:
  // Creates the controls inside the panel.
  PrintPanelForm(CommandWindow& window, PictureBox& panel);

  // Controls, named as designed.
  std::array<QLabel*, kPrintHeadingCount> eD5Lgd{};  // 3: the progress label
  QListWidget* cD5Dev = nullptr;
  QComboBox* cD5Siz = nullptr;
  QComboBox* cD5Ori = nullptr;
  QComboBox* cD5Mth = nullptr;
  QComboBox* cD5Min = nullptr;
  QComboBox* cD5Pag = nullptr;
  QComboBox* cD5Mrg = nullptr;
  QComboBox* cD5Mnb = nullptr;
  std::array<QCheckBox*, kPrintBoxCount> cD5Opt{};
  std::array<QLabel*, kPrintBoxCount> eD5Opt{};
  // The command buttons on the panel: cBtn(12), cBtn(17).
  QPushButton* StartButton = nullptr;
  QPushButton* PreviewButton = nullptr;

  // The control of a list (cD5Dev for kPrinter); the combo, none for kPrinter.
  QWidget* ListControl(PrintList list) const;
  QComboBox* Combo(PrintList list) const;

  // The controls right of the narrow part, which only the wide panel shows.
  void ShowWideControls(bool shown);
  // The two buttons at the foot of the panel, which follows the window's
  // height: Print preview above Start printing.
  void PlaceButtons(float preview_top, float start_top);

  // PrintPanelView.
  void SetListEntries(PrintList list, const std::vector<PlainListEntry>& entries) override;
  void SelectListEntry(PrintList list, int index) override;
  void SetListEnabled(PrintList list, bool enabled) override;
  void PointAtList(PrintList list) override;
  void SetHeadingEnabled(int heading, bool enabled) override;
  void SetBoxChecked(int index, bool checked) override;
  void SetBoxEnabled(int index, bool enabled) override;
  void FocusBox(int index) override;
  void ShowBoxFocusCue(int index) override;
  void ClearBoxFocusCue() override;
  void SetButtonEnabled(int index, bool enabled) override;
  void PlaceStatusBeside(int button) override;
  void SetStatusText(const std::string& text) override;
  void SetPanelEnabled(bool enabled) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  QPushButton* Button(int index) const;

  CommandWindow& window_;
  PictureBox& panel_;
  int status_button_ = -1;  // the button the progress label stands beside
};
