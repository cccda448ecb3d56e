// A check box paired with its label: the label's click toggles the box, the
// box's focus shows the label's cue, and the dialog holding them closes and
// goes whatever had the keys, the box included. Built with sanitizers, a
// filter that took the box or the label for what it was while either was
// being destroyed stops the run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "model/main_state.h"
#include "services/dialog_state.h"
#include "services/forms/control_helpers.h"
#include "services/forms/form_skin.h"
#include "services/forms/message_dialog.h"
#include "services/forms/test_menu_dialog.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/settings.h"
#include "services/update_check.h"

namespace {

class CheckBoxLabelTest : public testing::Test {
 protected:
  void SetUp() override {
    Reset();
    Languages().LanguageTexts = ParseLanguageFile(
        "7101\n&OK\n7103\n&No\n7104\n&Help\n7105\n&Check for updates\n7106\n&At startup\n7301\nInformation\n");
    Setting().ShwHKeys = true;
  }
  void TearDown() override { Reset(); }
  static void Reset() {
    Setting() = Settings{};
    MainState() = MainWindowState{};
    MessageGlobals() = MessageState{};
    Dialog() = DialogState{};
    SkinWidgets() = SkinWidgetState{};
    Languages() = LanguageTextState{};
    UpdateCheck().UpdateTestChannel = false;
  }
};

// A dialog with a paired check box and label, and what closes it.
struct PairedDialog {
  std::string name;
  std::function<std::unique_ptr<QDialog>()> open;
  std::function<QCheckBox*(QDialog&)> box;
  std::function<QLabel*(QDialog&)> label;
  std::function<void(QDialog&)> close;
};

std::vector<PairedDialog> PairedDialogs() {
  const auto about = [] {
    MessageGlobals().MessageCaption = "About";
    MessageGlobals().MessageText = "About";
    MessageGlobals().MessageFlags = kMessageShowsLogo | kMessageAboutMode;
    return std::unique_ptr<QDialog>(new MessageDialog);
  };
  return {
      {"the About box", about, [](QDialog& d) { return static_cast<MessageDialog&>(d).cOpt; },
       [](QDialog& d) { return static_cast<MessageDialog&>(d).eOpt; },
       [](QDialog& d) { static_cast<MessageDialog&>(d).cBtn[0]->click(); }},
      {"the Debugging options", [] { return std::unique_ptr<QDialog>(new TestMenuDialog); },
       [](QDialog& d) { return static_cast<TestMenuDialog&>(d).cOpt; },
       [](QDialog& d) { return static_cast<TestMenuDialog&>(d).eOpt; },
       [](QDialog& d) { static_cast<TestMenuDialog&>(d).ClickQuit(); }},
  };
}

TEST_F(CheckBoxLabelTest, TheLabelTogglesItsBoxAndTheDialogClosesAndGoesWithTheBoxFocused) {
  for (const PairedDialog& paired : PairedDialogs()) {
    SCOPED_TRACE(paired.name);
    // Destroyed shown, and destroyed after its own close.
    for (const bool closed_first : {false, true}) {
      std::unique_ptr<QDialog> dialog = paired.open();
      QCheckBox* box = paired.box(*dialog);
      QLabel* label = paired.label(*dialog);
      dialog->show();
      ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
      const bool was = box->isChecked();
      QTest::mouseClick(label, Qt::LeftButton);
      EXPECT_NE(box->isChecked(), was);
      box->setFocus();
      ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == box; }));
      if (closed_first) paired.close(*dialog);
      dialog.reset();
      EXPECT_EQ(QApplication::focusWidget(), nullptr);
    }
  }
}

// On a real window system the program learns that a closed dialog's window
// lost the keys only later: the box may still hold them when the dialog's
// controls are destroyed, and it hears of their going in its destructor.
// The label too may go before its box.
TEST_F(CheckBoxLabelTest, ABoxDestroyedWithTheKeysAndALabelDestroyedBeforeItsBoxAreNoLongerUsedAsSuch) {
  for (const PairedDialog& paired : PairedDialogs()) {
    SCOPED_TRACE(paired.name);
    std::unique_ptr<QDialog> dialog = paired.open();
    QCheckBox* box = paired.box(*dialog);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    box->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == box; }));
    delete paired.label(*dialog);
    // The box still takes the keys and a click of its own.
    const bool was = box->isChecked();
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_NE(box->isChecked(), was);
    delete box;
    EXPECT_NE(QApplication::focusWidget(), box);
    dialog.reset();
  }
}

}  // namespace
