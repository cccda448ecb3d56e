#pragma once
// The debugging options (the form TestMenu, Alt+F10 in the main window): its
// one check box switches the update check to the test channel for this run.
// Its texts are fixed, in English.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <optional>

#include "platform/widgets/form.h"
#include "services/forms/control_helpers.h"

class TestMenuDialog : public Form {
 public:
  explicit TestMenuDialog(QWidget* parent = nullptr);
  void ClickQuit();

  QLabel* cLbl = nullptr;
  QCheckBox* cOpt = nullptr;  // cOpt(0)
  QLabel* eOpt = nullptr;     // eOpt(0)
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
