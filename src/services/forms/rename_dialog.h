#pragma once
// The rename dialog (the form Rename) of the file list's menu: the name of
// CurrentPatternPath without its extension in an edit box that refuses the
// characters a file name cannot hold, the extension beside it, locked. The
// answer: Dialog().DialogResult 1 when Rename closed it with a changed name,
// else 0; DialogResultText the new file name with the extension.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "platform/widgets/form.h"

class RenameDialog : public Form {
 public:
  explicit RenameDialog(QWidget* parent = nullptr);

  void ClickButton(int index);
  const std::string& OldName() const { return old_name_; }

  QLabel* eLgd = nullptr;  // eLgd(0)
  QLineEdit* cTxt[2] = {};
  QPushButton* cBtn[2] = {};

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Escape does what Cancel does.
  void reject() override { ClickButton(0); }

 private:
  void NameChanged();

  std::string old_name_;
  bool active_ = false;
  bool closing_ = false;
};
