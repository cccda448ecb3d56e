// Escape on the favourite folders and rename dialogs does what their Close
// and Cancel buttons do; in a favourite's name box it only ends the rename.
// Return and the keypad's Enter press the rename dialog's Rename.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <string>

#include "model/main_state.h"
#include "services/dialog_state.h"
#include "services/favorite_folders.h"
#include "services/forms/favorite_folders_dialog.h"
#include "services/forms/form_skin.h"
#include "services/forms/rename_dialog.h"
#include "services/language_texts.h"
#include "services/settings.h"

namespace {

class DialogEscapeTest : public testing::Test {
 protected:
  void SetUp() override {
    Reset();
    Languages().LanguageTexts =
        ParseLanguageFile("7701\nFavourite folders\n0014\n&Close\n7802\nRename %1\n7803\n&Cancel\n7804\n&Rename\n");
    Setting().ShwHKeys = true;
    MainState().SamplesFolder = "/samples";
    MainState().ExportsFolder = "/exports";
    MainState().CurrentPatternPath = "/patterns/Garden.pat";
    ManageFavoriteFolders(kFavoritesLoad);
    FavoriteFolder& roses = FavoriteFolders().Slot(1);
    roses.Path = "/roses";
    roses.Locked = true;
    roses.LastVisit = "20240101000000";
  }
  void TearDown() override { Reset(); }
  static void Reset() {
    FavoriteFolders() = FavoriteFolderState{};
    MainState() = MainWindowState{};
    Setting() = Settings{};
    Dialog() = DialogState{};
    SkinWidgets() = SkinWidgetState{};
    Languages() = LanguageTextState{};
  }
  // Shows the dialog and presses Escape where its focus is.
  static void PressEscape(QDialog& dialog, QWidget* focus = nullptr) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    if (focus != nullptr) focus->setFocus();
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &dialog;
    QTest::keyClick(target, Qt::Key_Escape);
  }
};

TEST_F(DialogEscapeTest, EscapeClosesTheFavouritesAsClose) {
  Dialog().DialogResult = 7;
  FavoriteFoldersDialog dialog;
  PressEscape(dialog);
  EXPECT_TRUE(dialog.isHidden());
  EXPECT_EQ(Dialog().DialogResult, 0);  // no folder chosen
  EXPECT_TRUE(Dialog().DialogClosed);
}

TEST_F(DialogEscapeTest, EscapeInTheNameBoxOnlyEndsTheRename) {
  FavoriteFoldersDialog dialog;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QTest::mouseClick(dialog.cNam[3], Qt::LeftButton);
  ASSERT_EQ(dialog.RenamingSlot(), 1);
  dialog.cTxt->setText("Red roses");
  PressEscape(dialog, dialog.cTxt);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.RenamingSlot(), 0);
  EXPECT_EQ(FavoriteFolders().Slot(1).DisplayName, "");
  // Elsewhere Escape while renaming ends the rename, as Close would.
  QTest::mouseClick(dialog.cNam[3], Qt::LeftButton);
  dialog.cTxt->setText("Red roses");
  PressEscape(dialog, dialog.cBtn[0]);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.RenamingSlot(), 0);
  EXPECT_EQ(FavoriteFolders().Slot(1).DisplayName, "Red roses");
  // Then it closes the dialog.
  PressEscape(dialog);
  EXPECT_TRUE(dialog.isHidden());
  EXPECT_EQ(Dialog().DialogResult, 0);
}

TEST_F(DialogEscapeTest, EscapeCancelsARenameWhereverTheFocusIs) {
  for (const bool in_name_box : {true, false}) {
    SCOPED_TRACE(in_name_box ? "in the name box" : "on Rename");
    Dialog().DialogResult = 7;
    RenameDialog dialog;
    dialog.cTxt[0]->setText("Roses");
    ASSERT_TRUE(dialog.cBtn[1]->isEnabled());
    PressEscape(dialog, in_name_box ? static_cast<QWidget*>(dialog.cTxt[0]) : dialog.cBtn[1]);
    EXPECT_TRUE(dialog.isHidden());
    EXPECT_EQ(Dialog().DialogResult, 0);  // nothing renamed
    EXPECT_TRUE(Dialog().DialogClosed);
  }
}

// Return and keypad Enter in the name box (or the extension box beside it)
// press Rename, the button drawn as the default; an unchanged name leaves
// it disabled and them doing nothing; on Cancel, which then looks chosen,
// they cancel.
TEST_F(DialogEscapeTest, ReturnAndEnterPressRename) {
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* label;
  } keys[] = {{Qt::Key_Return, Qt::NoModifier, "Return"}, {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"}};
  for (const auto& k : keys) {
    for (const int box : {0, 1}) {
      SCOPED_TRACE(std::string(k.label) + (box == 0 ? " in the name box" : " in the extension box"));
      Dialog() = DialogState{};
      RenameDialog dialog;
      dialog.show();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
      dialog.cTxt[box]->setFocus();
      EXPECT_TRUE(dialog.cBtn[1]->isDefault());
      QTest::keyClick(dialog.cTxt[box], k.key, k.modifiers);
      EXPECT_TRUE(dialog.isVisible()) << "the unchanged name was taken";
      EXPECT_FALSE(Dialog().DialogClosed);
      dialog.cTxt[0]->setText("Roses");
      ASSERT_TRUE(dialog.cBtn[1]->isEnabled());
      dialog.cTxt[box]->setFocus();
      QTest::keyClick(dialog.cTxt[box], k.key, k.modifiers);
      EXPECT_TRUE(dialog.isHidden());
      EXPECT_EQ(Dialog().DialogResult, 1);
      EXPECT_EQ(Dialog().DialogResultText, "Roses.pat");
    }
    SCOPED_TRACE(std::string(k.label) + " on Cancel");
    Dialog() = DialogState{};
    RenameDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.cTxt[0]->setText("Roses");
    dialog.cBtn[0]->setFocus();
    EXPECT_TRUE(dialog.cBtn[0]->isDefault());
    EXPECT_FALSE(dialog.cBtn[1]->isDefault());
    QTest::keyClick(dialog.cBtn[0], k.key, k.modifiers);
    EXPECT_TRUE(dialog.isHidden());
    EXPECT_EQ(Dialog().DialogResult, 0);
    EXPECT_TRUE(Dialog().DialogClosed);
  }
}

}  // namespace
