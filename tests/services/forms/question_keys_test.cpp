// The keys of every question as the program asks it: the focus and the
// default frame start on No, so Space, Return, keypad Enter and Escape all
// answer No until the user moves to Yes, and the frame follows the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>

#include "kit/test_files.h"
#include "model/main_state.h"
#include "model/message_inputs.h"
#include "services/dialog_state.h"
#include "services/forms/form_skin.h"
#include "services/forms/message_dialog.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

class QuestionKeysTest : public testing::Test {
 protected:
  void SetUp() override {
    Reset();
    Languages().LanguageTexts =
        ParseLanguageFile(ReadWholeFile(SourceFolder() / "resources" / "Languages" / "English.lng"));
    Setting().ShwHKeys = true;
    SetMessagePort(&port_);
  }
  void TearDown() override {
    SetMessagePort(nullptr);
    Reset();
  }
  static void Reset() {
    Setting() = Settings{};
    MainState() = MainWindowState{};
    MessageGlobals() = MessageState{};
    Dialog() = DialogState{};
    SkinWidgets() = SkinWidgetState{};
    Languages() = LanguageTextState{};
  }
  DialogMessagePort port_;
};

std::string FocusName() {
  const QWidget* focus = QApplication::focusWidget();
  return focus != nullptr ? focus->objectName().toStdString() : std::string("nothing");
}

// The question on the screen, once its window is active.
MessageDialog* ShownQuestion() {
  auto* dialog = dynamic_cast<MessageDialog*>(QApplication::activeModalWidget());
  if (dialog == nullptr || !QTest::qWaitForWindowActive(dialog)) return nullptr;
  return dialog;
}

TEST_F(QuestionKeysTest, EveryKeyAnswersNoUntilTheUserMovesToYes) {
  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
    bool cancels;  // answers No wherever the focus is
  };
  const Key keys[] = {{Qt::Key_Space, Qt::NoModifier, "Space", false},
                      {Qt::Key_Return, Qt::NoModifier, "Return", false},
                      {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter", false},
                      {Qt::Key_Escape, Qt::NoModifier, "Escape", true}};
  for (int code = question_code::kUpdateFound; code <= question_code::kExportPages; ++code) {
    for (const Key& key : keys) {
      for (const bool tab_to_yes : {false, true}) {
        const std::string name = "question " + std::to_string(code) + ", " + key.name +
                                 (tab_to_yes ? " after Tab to Yes" : " as shown");
        SCOPED_TRACE(name);
        bool shown = false;
        QTimer::singleShot(0, [&] {
          MessageDialog* dialog = ShownQuestion();
          ASSERT_NE(dialog, nullptr);
          shown = true;
          QPushButton& yes = *dialog->cBtn[0];
          QPushButton& no = *dialog->cBtn[1];
          EXPECT_EQ(QApplication::focusWidget(), &no) << "the focus starts on " << FocusName();
          EXPECT_TRUE(no.isDefault());
          EXPECT_FALSE(yes.isDefault());
          if (tab_to_yes) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), &yes) << "Tab moved the focus to " << FocusName();
            EXPECT_TRUE(yes.isDefault()) << "the default frame stayed on No";
            EXPECT_FALSE(no.isDefault());
          }
          QTest::keyClick(QApplication::focusWidget(), key.key, key.modifiers);
          if (dialog->isVisible()) dialog->cBtn[1]->click();  // the key did nothing
        });
        const int expected = tab_to_yes && !key.cancels ? -1 : 0;
        EXPECT_EQ(AskQuestion(code), expected);
        EXPECT_TRUE(shown);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
      }
    }
  }
}

// Where Yes deletes or replaces files or prints many pages, the pointer
// starts on No too; elsewhere on Yes.
TEST_F(QuestionKeysTest, ThePointerStartsOnNoWhereYesDeletesReplacesOrPrintsMuch) {
  namespace qc = question_code;
  for (int code = qc::kUpdateFound; code <= qc::kExportPages; ++code) {
    const bool on_no = code == qc::kEmptyExportFolder || code == qc::kPrintManyPages ||
                       code == qc::kOverwriteExport || code == qc::kExportPages;
    EXPECT_EQ(ComposeQuestion(code, MessageInputs{}).PointerOnNo, on_no) << "question " << code;
    QTimer::singleShot(0, [] {
      if (MessageDialog* dialog = ShownQuestion()) dialog->cBtn[1]->click();
    });
    AskQuestion(code);
    EXPECT_EQ(MessageGlobals().PointerOnNo, on_no) << "question " << code;
  }
  // A message after them points at its one button.
  QTimer::singleShot(0, [] {
    if (auto* dialog = dynamic_cast<MessageDialog*>(QApplication::activeModalWidget())) dialog->cBtn[0]->click();
  });
  ShowMessage(message_code::kNothingFound);
  EXPECT_FALSE(MessageGlobals().PointerOnNo);
}

// The question before the export folder is emptied says what each answer
// does; the one before the preview's pages are saved says files of the
// same names are replaced.
TEST_F(QuestionKeysTest, TheQuestionsThatLoseFilesSayWhatEachAnswerDoes) {
  MainState().ExportsFolder = "/exports";
  Setting().ExportTo = "/home/user/stitching";
  const std::string empty = ComposeQuestion(question_code::kEmptyExportFolder, GatherMessageInputs(2, true)).Text;
  EXPECT_EQ(empty,
            "Do you want to delete all files of the export folder \u00ab/home/user/stitching\u00bb before the export?\n"
            "Yes deletes them first. No exports without deleting any file.");
  const std::string pages = GetText(text_key::kExportPagesQuestion, "3", "PNG", "\"/out\"");
  EXPECT_EQ(pages,
            "3 pages will be saved as PNG files in the folder \"/out\".\n"
            "Files of the same names there are replaced. Do you want to go on?");
}

}  // namespace
