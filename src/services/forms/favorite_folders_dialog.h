#pragma once
// The favourite folders dialog (the form Folders): the ten slots as buttons,
// the two fixed ones above the eight user slots, each user slot with a lock
// button and, while locked, a rename button whose name box opens over the
// slot. The button clicked is the answer in Dialog().DialogResult: 0 quit,
// 1 and 2 the fixed slots, 3..10 the user slots 1..8. Changes of the locks
// and names take effect in FavoriteFolders() at once.
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <optional>

#include "platform/widgets/form.h"
#include "services/forms/control_helpers.h"

class FavoriteFoldersDialog : public Form {
 public:
  explicit FavoriteFoldersDialog(QWidget* parent = nullptr);

  void ClickSlotButton(int index);
  void ClickLock(int index);
  void ClickRename(int index);
  void EndFolderRename();
  int RenamingSlot() const { return renaming_slot_; }

  // The glyphs the lock and rename buttons show.
  static QString LockedGlyph();
  static QString UnlockedGlyph();
  static QString RenameGlyph();
  static QString NoRenameGlyph();

  std::array<QPushButton*, 11> cBtn{};
  std::array<QPushButton*, 11> cLck{};  // 3..10
  std::array<QPushButton*, 11> cNam{};  // 3..10
  QLineEdit* cTxt = nullptr;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Escape does what Close does (in the name box it only ends the rename).
  void reject() override { ClickSlotButton(0); }

 private:
  void ShowSlot(int index);
  void ShowLockState(int index);
  float CaptionWidth(const std::string& text, bool bold) const;
  std::string Caption(int slot) const;

  int renaming_slot_ = 0;
  bool active_ = false;
  bool closing_ = false;
};
