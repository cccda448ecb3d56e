/*
 * Drives the favourite folders dialog with synthetic clicks and keys and compares its widgets with
 * the global state behind them. The slots are filled before a dialog is built, because a new
 * dialog already shows them sorted. Button 0 closes, buttons 1 and 2 are the fixed folders, and
 * buttons 3 to 10 show user slots 1 to 8, so a row is its sorted slot plus 2. Lock and rename
 * clicks write back to the slots, while a closing click leaves its button index in
 * Dialog().DialogResult. The last case stands apart and checks size limits, resize tracking and
 * fading on a bare QWidget.
 */
#include "services/forms/favorite_folders_dialog.h"

#include <gtest/gtest.h>

#include <QTest>

#include "kit/event_turns.h"
#include "kit/form_geometry.h"
#include "kit/geometry_events.h"
#include "model/main_state.h"
#include "services/dialog_state.h"
#include "services/favorite_folders.h"
#include "services/forms/form_skin.h"
#include "services/forms/twips_geometry.h"
#include "services/forms/window_subclass.h"
#include "services/language_texts.h"
#include "services/settings.h"

namespace {

class FoldersDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    Reset();
    // Keys and texts alternate line by line. Both 0013 and 0014 are defined, so a close button
    // that took the wrong key would read &Quit and fail the first case.
    Languages().LanguageTexts = ParseLanguageFile("7701\nFavourite folders\n0013\n&Quit\n0014\n&Close\n");
    Setting().ShwHKeys = true;
    MainState().SamplesFolder = "/samples";
    MainState().ExportsFolder = "/exports";
    // Loads only after both folder paths are set, so the favourites are never loaded against empty
    // paths here.
    ManageFavoriteFolders(kFavoritesLoad);
  }
  void TearDown() override { Reset(); }
  // Runs before and after each case, so slots, texts or an answer left by one case cannot reach
  // the next.
  static void Reset() {
    FavoriteFolders() = FavoriteFolderState{};
    MainState() = MainWindowState{};
    Setting() = Settings{};
    Dialog() = DialogState{};
    SkinWidgets() = SkinWidgetState{};
    Languages() = LanguageTextState{};
  }
  // Builds a 14-digit visit stamp from the slot number: slot 3 gives 20240103000000. The slot must
  // be a single digit, as two digits would make the stamp one character too long. Higher slots get
  // later stamps and higher visit counts.
  static void UserSlot(int slot, const std::string& path, bool locked, const std::string& name = "") {
    FavoriteFolder& folder = FavoriteFolders().Slot(slot);
    folder.Path = path;
    folder.Locked = locked;
    folder.DisplayName = name;
    folder.VisitCount = slot;
    folder.LastVisit = "2024010" + std::to_string(slot) + "000000";
  }
};

TEST_F(FoldersDialogTest, FirstRunShowsTwoBoldButtonsAndEightDisabledOnes) {
  FavoriteFoldersDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "Favourite folders");
  for (int index : {1, 2}) {
    EXPECT_TRUE(dialog.cBtn[static_cast<std::size_t>(index)]->isEnabled());
    EXPECT_TRUE(dialog.cBtn[static_cast<std::size_t>(index)]->font().bold());
  }
  EXPECT_EQ(dialog.cBtn[1]->text(), "Tolvarenne Samples");
  EXPECT_EQ(dialog.cBtn[2]->text(), "Tolvarenne Exports");
  for (int index = 3; index <= 10; ++index) {
    EXPECT_FALSE(dialog.cBtn[static_cast<std::size_t>(index)]->isEnabled());
    EXPECT_EQ(dialog.cBtn[static_cast<std::size_t>(index)]->text(), "---");
    // An empty slot has no lock box at all, so code that walks the rows must check the pointer
    // first.
    EXPECT_EQ(dialog.cLck[static_cast<std::size_t>(index)], nullptr);
  }
  EXPECT_EQ(dialog.cBtn[0]->text(), "&Close");  // it closes the dialog, not the program
  // Centres a button 900 twips wide, which is 60 pixels at 15 twips each.
  EXPECT_EQ(dialog.cBtn[0]->x(), TwipsToPixelsX((GetClientWidth(dialog, true) - 900) * 0.5));
  EXPECT_EQ(dialog.cBtn[0]->y(), TwipsToPixelsY(4365));
}

// Full slots with long names and their lock boxes stay whole and
// uncovered, as the two fixed ones do on a first run.
TEST_F(FoldersDialogTest, ShowsItsControlsWholeAndUncovered) {
  {
    FavoriteFoldersDialog first_run;
    ExpectControlsInsideAndUncovered(first_run, "favourite folders, first run");
  }
  // Even slots are locked and show a long name, odd ones are unlocked and show a 40-letter path.
  // The letter runs from b to i, so no two paths are equal.
  for (int slot = 1; slot <= 8; ++slot)
    UserSlot(slot, "/patterns/" + std::string(40, static_cast<char>('a' + slot)), slot % 2 == 0,
             slot % 2 == 0 ? "A rather long name for folder " + std::to_string(slot) : "");
  FavoriteFoldersDialog full;
  ExpectControlsInsideAndUncovered(full, "favourite folders, all slots used");
}

TEST_F(FoldersDialogTest, SlotsAreSortedAndShowTheirState) {
  UserSlot(1, "/newer", false);
  UserSlot(2, "/older", true, "Roses");
  // Overrides the 2024 stamp from UserSlot, so slot 2 has the earlier visit and must move up to
  // row 3, ahead of slot 1.
  FavoriteFolders().Slot(2).LastVisit = "20200101000000";
  FavoriteFoldersDialog dialog;
  EXPECT_EQ(dialog.cBtn[3]->text(), "Roses");
  EXPECT_TRUE(dialog.cBtn[3]->font().bold());
  EXPECT_EQ(dialog.cLck[3]->text(), FavoriteFoldersDialog::LockedGlyph());
  EXPECT_EQ(dialog.cNam[3]->text(), FavoriteFoldersDialog::RenameGlyph());
  EXPECT_TRUE(dialog.cNam[3]->isEnabled());
  EXPECT_EQ(dialog.cBtn[4]->text(), "/newer");
  EXPECT_FALSE(dialog.cBtn[4]->font().bold());
  EXPECT_EQ(dialog.cLck[4]->text(), FavoriteFoldersDialog::UnlockedGlyph());
  // Only a locked folder can carry a name of its own, so the rename button of an unlocked one is
  // disabled.
  EXPECT_FALSE(dialog.cNam[4]->isEnabled());
  EXPECT_EQ(dialog.cLck[4]->y(), dialog.cBtn[4]->y());
  EXPECT_EQ(dialog.cLck[4]->x(), TwipsToPixelsX(150));
  EXPECT_EQ(dialog.cNam[4]->x(), TwipsToPixelsX(6750));
  EXPECT_FALSE(dialog.cBtn[5]->isEnabled());
}

TEST_F(FoldersDialogTest, UnlockingClearsTheNameForGoodAndLockingEnablesRenaming) {
  UserSlot(1, "/roses", true, "Roses");
  FavoriteFoldersDialog dialog;
  QTest::mouseClick(dialog.cLck[3], Qt::LeftButton);
  EXPECT_FALSE(FavoriteFolders().Slot(1).Locked);
  // Unlocking wipes the stored name, not just the caption. That is why locking again below shows
  // the path and not Roses.
  EXPECT_EQ(FavoriteFolders().Slot(1).DisplayName, "");
  EXPECT_EQ(dialog.cBtn[3]->text(), "/roses");
  EXPECT_FALSE(dialog.cBtn[3]->font().bold());
  EXPECT_EQ(dialog.cLck[3]->text(), FavoriteFoldersDialog::UnlockedGlyph());
  EXPECT_EQ(dialog.cNam[3]->text(), FavoriteFoldersDialog::NoRenameGlyph());
  EXPECT_FALSE(dialog.cNam[3]->isEnabled());
  QTest::mouseClick(dialog.cLck[3], Qt::LeftButton);
  EXPECT_TRUE(FavoriteFolders().Slot(1).Locked);
  EXPECT_TRUE(dialog.cBtn[3]->font().bold());
  EXPECT_EQ(dialog.cBtn[3]->text(), "/roses");
  EXPECT_TRUE(dialog.cNam[3]->isEnabled());
  EXPECT_EQ(dialog.cLck[3]->text(), FavoriteFoldersDialog::LockedGlyph());
}

TEST_F(FoldersDialogTest, RenamingWithEnterEscapeAndBlanks) {
  UserSlot(1, "/roses", true);
  FavoriteFoldersDialog dialog;
  // The dialog must be shown first, since isVisible() on the edit box is false while its parent is
  // hidden.
  dialog.show();
  QTest::mouseClick(dialog.cNam[3], Qt::LeftButton);
  EXPECT_EQ(dialog.RenamingSlot(), 1);
  EXPECT_TRUE(dialog.cTxt->isVisible());
  EXPECT_EQ(dialog.cTxt->y(), dialog.cBtn[3]->y());
  EXPECT_EQ(dialog.cTxt->text(), "/roses");
  // The whole text is selected, so the keys typed next replace the path and do not add to it.
  EXPECT_EQ(dialog.cTxt->selectedText(), "/roses");
  // The outer blanks are trimmed and the inner one stays, which leaves "Red roses".
  QTest::keyClicks(dialog.cTxt, "  Red roses ");
  QTest::keyClick(dialog.cTxt, Qt::Key_Return);
  EXPECT_EQ(dialog.RenamingSlot(), 0);
  EXPECT_FALSE(dialog.cTxt->isVisible());
  EXPECT_EQ(FavoriteFolders().Slot(1).DisplayName, "Red roses");
  EXPECT_EQ(dialog.cBtn[3]->text(), "Red roses");
  // Return ends the edit only; it must not reach a button and close the dialog.
  EXPECT_TRUE(dialog.isVisible());

  QTest::mouseClick(dialog.cNam[3], Qt::LeftButton);
  EXPECT_EQ(dialog.cTxt->text(), "Red roses");
  QTest::keyClick(dialog.cTxt, Qt::Key_Escape);
  // Escape does not bring back the earlier name: it clears the name, and the button falls back to
  // the path.
  EXPECT_EQ(FavoriteFolders().Slot(1).DisplayName, "");
  EXPECT_EQ(dialog.cBtn[3]->text(), "/roses");
  EXPECT_TRUE(dialog.isVisible());

  QTest::mouseClick(dialog.cNam[3], Qt::LeftButton);
  // Blanks alone trim to nothing, which counts as no name. The keypad Enter ends the edit as
  // Return does.
  dialog.cTxt->setText("   ");
  QTest::keyClick(dialog.cTxt, Qt::Key_Enter);
  EXPECT_EQ(FavoriteFolders().Slot(1).DisplayName, "");
  EXPECT_EQ(dialog.cBtn[3]->text(), "/roses");
}

TEST_F(FoldersDialogTest, AClickWhileRenamingOnlyEndsTheEdit) {
  UserSlot(1, "/roses", true);
  UserSlot(2, "/tulips", true);
  FavoriteFoldersDialog dialog;
  dialog.show();
  QTest::mouseClick(dialog.cNam[3], Qt::LeftButton);
  dialog.cTxt->setText("Roses");
  // No button has index 99, so the value survives only if the click below gives no answer. A click
  // passed on to the folder would store 4.
  Dialog().DialogResult = 99;
  QTest::mouseClick(dialog.cBtn[4], Qt::LeftButton);
  EXPECT_EQ(dialog.RenamingSlot(), 0);
  EXPECT_EQ(FavoriteFolders().Slot(1).DisplayName, "Roses");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(Dialog().DialogResult, 99);

  // A rename of another slot ends the first edit too.
  QTest::mouseClick(dialog.cNam[3], Qt::LeftButton);
  dialog.cTxt->setText("First");
  // Unlike a folder button, a rename button does its own work as well: the first edit is stored
  // and slot 2 is then being edited.
  QTest::mouseClick(dialog.cNam[4], Qt::LeftButton);
  EXPECT_EQ(FavoriteFolders().Slot(1).DisplayName, "First");
  EXPECT_EQ(dialog.RenamingSlot(), 2);
}

TEST_F(FoldersDialogTest, TheButtonClickedIsTheAnswer) {
  UserSlot(1, "/roses", false);
  UserSlot(2, "/tulips", false);
  FavoriteFoldersDialog dialog;
  dialog.show();
  QTest::mouseClick(dialog.cBtn[4], Qt::LeftButton);
  // The answer is the button index, 4, and not the slot number, 2.
  EXPECT_EQ(Dialog().DialogResult, 4);
  EXPECT_TRUE(Dialog().DialogClosed);
  EXPECT_TRUE(dialog.isHidden());

  FavoriteFoldersDialog again;
  again.show();
  QTest::mouseClick(again.cBtn[0], Qt::LeftButton);
  EXPECT_EQ(Dialog().DialogResult, 0);
}

TEST(WindowSubclass, MinimumSizeAndSizeChangesOnAQtWindow) {
  // No fixture serves this case, so it resets the globals it depends on itself.
  WindowEffects() = WindowEffectsState{};
  MainState() = MainWindowState{};
  QWidget window;
  window.resize(700, 520);
  ToggleWindowSubclass(window, 9600, 7200);
  const int frame = DialogFramePixels();
  // The limits are given in twips for the outer window: 9600 / 15 = 640 and 7200 / 15 = 480
  // pixels. Qt's minimum size excludes the frame, so both side frames come off the width, and the
  // caption and two frames off the height.
  EXPECT_EQ(window.minimumWidth(), 640 - 2 * frame);
  EXPECT_EQ(window.minimumHeight(), 480 - CaptionPixels() - 2 * frame);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Each change is judged once the window has had its event.
  GeometryEvents events(window);
  // Showing the window may have set the flag already, so it is cleared before the resize under
  // test.
  WindowEffects().WindowResized = 0;
  window.resize(701, 520);
  ASSERT_TRUE(TurnUntil([&] { return events.resizes > 0; }));
  EXPECT_EQ(WindowEffects().WindowResized, -1);
  WindowEffects().WindowResized = 0;
  window.move(window.x() + 3, window.y());
  // Waiting for the move event matters because the flag is expected to stay 0; checked earlier, it
  // would pass before anything had happened.
  ASSERT_TRUE(TurnUntil([&] { return events.moves > 0; }));
  EXPECT_EQ(WindowEffects().WindowResized, 0);
  // Zero limits undo the subclassing: the minimum is lifted and later resizes no longer set the
  // flag.
  ToggleWindowSubclass(window, 0, 0);
  EXPECT_EQ(window.minimumWidth(), 0);
  window.resize(720, 520);
  // The counter keeps the first resize, so the second one shows as more than 1.
  ASSERT_TRUE(TurnUntil([&] { return events.resizes > 1; }));
  EXPECT_EQ(WindowEffects().WindowResized, 0);

  QtLayeredWindow layered(window);
  EXPECT_FALSE(layered.PlatformHonoursOpacity());  // offscreen
  // Where the platform ignores opacity the window stays at 1.0, yet the step still updates
  // FadeAlpha.
  FadeInStep(layered, 90);
  EXPECT_EQ(window.windowOpacity(), 1.0);
  EXPECT_EQ(WindowEffects().FadeAlpha, 105);
  WindowEffects() = WindowEffectsState{};
}

}  // namespace
