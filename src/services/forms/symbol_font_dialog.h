#pragma once
// The symbol font dialog (the form GetFont): every font family of the font
// database in a sorted list and the chart of the chosen one. The answer is
// the button's index in Dialog().DialogResult (0 Cancel, 1 Change, 2 Change
// all) and the font last chosen in DialogResultText, also when cancelled.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "platform/widgets/form.h"
#include "platform/widgets/picture_box.h"

// Draws the symbol chart into the box (cleared first) and keeps it as the
// box's picture; returns the face drawn in (Arial for a font the database
// does not know).
std::string DrawSymbolChart(PictureBox& box, bool enabled_look, const std::string& font_name,
                            std::int16_t selected_code);

class SymbolFontDialog : public Form {
 public:
  explicit SymbolFontDialog(QWidget* parent = nullptr);

  void ChooseFont(int row);
  void ClickButton(int index);

  QLabel* eLgd[3] = {};  // 1 and 2
  QComboBox* cFnt = nullptr;
  PictureBox* cSmb = nullptr;
  QPushButton* cBtn[3] = {};

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override {}

 private:
  bool active_ = false;
  bool closing_ = false;
};
