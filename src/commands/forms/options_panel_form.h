#pragma once
// The controls of the general options panel imD4Opt, named, placed and
// tagged as designed, and the view the panel's logic drives. The user's
// choices go to the handlers of commands/options_panel.h.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <array>

#include "commands/options_panel_view.h"

class CommandWindow;
class PictureBox;

class OptionsPanelForm final : public QObject, public OptionsPanelView {
 public:
  // Creates the controls inside the panel; the opener gets the focus when
  // the panel's free surface is clicked; more is the panel's More button.
  OptionsPanelForm(CommandWindow& window, PictureBox& panel, QPushButton& opener, QPushButton* more);

  // Controls, named as designed (index 0 of the box arrays unused).
  std::array<QComboBox*, kOptionListCount> Lists{};  // by OptionList
  std::array<QLabel*, 11> eD4Lgd{};                  // 6 and 7 do not exist
  std::array<QCheckBox*, kOptionBoxCount + 1> cD4Opt{};
  std::array<QLabel*, kOptionBoxCount + 1> eD4Opt{};  // 12 heads the password box
  QLineEdit* cD4Pwd = nullptr;

  QComboBox* List(OptionList list) const { return Lists[static_cast<std::size_t>(list)]; }

  // The controls that only the wide panel has room for.
  void ShowWideControls(bool shown);

  // OptionsPanelView.
  void SetListEntries(OptionList list, const std::vector<std::string>& texts) override;
  void SelectListEntry(OptionList list, int index) override;
  void SetListEnabled(OptionList list, bool enabled) override;
  void SetListVisible(OptionList list, bool visible) override;
  void FocusList(OptionList list) override;
  void SetHeadingEnabled(int heading, bool enabled) override;
  void SetHeadingVisible(int heading, bool visible) override;
  void SetBoxChecked(int index, bool checked) override;
  void SetBoxEnabled(int index, bool enabled) override;
  void SetBoxVisible(int index, bool visible) override;
  void FocusBox(int index) override;
  void SetPasswordText(const std::string& text) override;
  void SelectAllPasswordText() override;
  void SetMoreVisible(bool visible) override;
  bool PanelWide() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();

  CommandWindow& window_;
  PictureBox& panel_;
  QPushButton& opener_;
  QPushButton* more_;
};
