#pragma once
// The cross shape dialog (the form EmbShps): the user shapes of the shapes
// folder in a list, and a preview of how one cross is sewn among its
// neighbours. Clicking an entry stores it in EmbCurve at once; Quit closes.
#include <QPushButton>
#include <optional>

#include "platform/widgets/form.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/row_list_box.h"
#include "services/forms/control_helpers.h"

class CrossShapeDialog : public Form {
 public:
  explicit CrossShapeDialog(QWidget* parent = nullptr);

  // An entry chosen (the list's click): stored, loaded and previewed.
  void ChooseEntry(int row);
  // Quit.
  void Quit();

  RowListBox* cShp = nullptr;
  PictureBox* cPrv = nullptr;
  QPushButton* cBtn0 = nullptr;  // cBtn(0), Quit

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override { Quit(); }

 private:
  bool closing_ = false;
  std::optional<FocusCueScope> focus_cue_;
};
