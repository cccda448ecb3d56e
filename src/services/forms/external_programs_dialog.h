#pragma once
// The external program options dialog (the form ExtCalls): the programs the
// file list's menu offers for the current file, each with its four option
// flags. Closing it gives the flags back to the program table and writes
// Tolvarenne2.dat anew with every program of the table.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <optional>

#include "platform/widgets/form.h"
#include "services/forms/control_helpers.h"

class ExternalProgramsDialog : public Form {
 public:
  explicit ExternalProgramsDialog(QWidget* parent = nullptr);

  void ChooseProgram(int row);
  void OptionClicked();
  void ClickQuit();

  QComboBox* cExe = nullptr;
  QLabel* eLbl = nullptr;
  QCheckBox* cOpt[4] = {};
  QLabel* eOpt[4] = {};
  QPushButton* cBtn = nullptr;  // cBtn(0)

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override {}

 private:
  bool active_ = false;
  bool closing_ = false;
  std::optional<FocusCueScope> focus_cue_;
};
