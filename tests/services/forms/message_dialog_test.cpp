/*
 * Builds message dialogs from global state and checks their layout, keys and answers.
 * MessageGlobals() supplies the text, side text and flags, and Dialog().DialogResult works both
 * ways: before construction -1 asks for a question and 0 for a plain message, and afterwards it
 * holds the answer. Button 0 is OK or Yes and answers -1, button 1 is No and answers 0, and
 * buttons 2 and 3 belong to the about box and answer -2 and -3. Most cases therefore prepare the
 * globals, build a dialog and press something. The last one goes through the message port and a
 * real modal loop instead.
 */
#include "services/forms/message_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <string>

#include "model/main_state.h"
#include "services/about_animation.h"
#include "kit/form_geometry.h"
#include "kit/test_files.h"
#include "services/dialog_state.h"
#include "services/forms/form_skin.h"
#include "services/forms/twips_geometry.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"

namespace {

class MessageDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    Reset();
    Languages().LanguageTexts = ParseLanguageFile(
        "7101\n&OK\n7102\n&Yes\n7103\n&No\n7104\n&Help\n7105\n&Check for updates\n7106\n&At startup\n"
        "7301\nInformation\n7337\nAn explanation of the buttons above.\n");
    Setting().ShwHKeys = true;
  }
  void TearDown() override { Reset(); }
  // Called on both sides of a case, since the dialog takes its content and its mode from these
  // globals and a leftover would change the next dialog.
  static void Reset() {
    Setting() = Settings{};
    MainState() = MainWindowState{};
    MessageGlobals() = MessageState{};
    Dialog() = DialogState{};
    SkinWidgets() = SkinWidgetState{};
    Languages() = LanguageTextState{};
  }

  // Prepares the globals for the next dialog, so it must run before the constructor. It sets
  // DialogResult to 0, which selects a plain message, but leaves DialogClosed alone; cases that
  // check that flag repeatedly clear it themselves.
  static void Message(const std::string& text, std::int16_t flags = 0, const std::string& side = "") {
    MessageGlobals().MessageCaption = "Caption";
    MessageGlobals().MessageText = text;
    MessageGlobals().MessageSideText = side;
    MessageGlobals().MessageFlags = flags;
    MessageGlobals().MessageAlignment = kAlignCentre;
    Dialog().DialogResult = 0;
  }
  static void Question(const std::string& text) {
    Message(text);
    // Must follow Message(), which has just set the result to 0. The -1 is what makes the next
    // dialog a question.
    Dialog().DialogResult = -1;
  }
  // Returns a float so that halving an odd width in the position checks keeps its fraction until
  // the conversion to pixels.
  static float Client(const MessageDialog& dialog) { return static_cast<float>(GetClientWidth(dialog, true)); }
};

std::string NumberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += (i > 1 ? "\n" : "") + std::string("line ") + std::to_string(i);
  return text;
}

TEST_F(MessageDialogTest, AShortMessageIs3075TwipsWideWithOneCentredButton) {
  Message("Done.");
  MessageDialog dialog;
  EXPECT_EQ(dialog.FormWidthTwips(), 3075);
  EXPECT_EQ(dialog.windowTitle(), "Caption");
  // 3075 twips, or 205 pixels, is the outer width. QWidget::width() leaves the frame out, so both
  // sides are taken off.
  EXPECT_EQ(dialog.width(), TwipsToPixelsX(3075) - 2 * DialogFramePixels());
  EXPECT_FALSE(dialog.cBtn[0]->isHidden());
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(dialog.cBtn[static_cast<std::size_t>(i)]->isHidden());
  EXPECT_TRUE(dialog.cScr->isHidden());
  EXPECT_TRUE(dialog.cLog->isHidden());
  EXPECT_EQ(dialog.cBtn[0]->text(), "&OK");
  // The button is 900 twips wide, so half of what remains is its left margin.
  EXPECT_EQ(dialog.cBtn[0]->x(), TwipsToPixelsX((Client(dialog) - 900) / 2));
  EXPECT_EQ(dialog.Msg[0]->text(), "Done.");
  EXPECT_EQ(dialog.Msg[0]->y(), TwipsToPixelsY(150));
  // A wide text widens the form by its width.
  Message(std::string(120, 'W'));
  MessageDialog wide;
  EXPECT_GT(wide.FormWidthTwips(), 3075);
  // Leaves 150 twips, 10 pixels, on each side of the text; the 1 allows for rounding.
  EXPECT_GE(wide.width() - wide.Msg[0]->width(), TwipsToPixelsX(300) - 1);
}

TEST_F(MessageDialogTest, QuestionLayoutAndAnswers) {
  Question("Go on?");
  MessageDialog dialog;
  dialog.show();
  const float client = Client(dialog);
  EXPECT_TRUE(dialog.QuestionMode());
  EXPECT_FALSE(dialog.cBtn[1]->isHidden());
  // No stands left of Yes. With buttons 900 twips wide, No covers -1050 to -150 from the middle
  // and Yes 150 to 1050, so the pair is centred with a gap of 300.
  EXPECT_EQ(dialog.cBtn[1]->x(), TwipsToPixelsX(client / 2 - 1050));
  EXPECT_EQ(dialog.cBtn[0]->x(), TwipsToPixelsX(client / 2 + 150));
  EXPECT_EQ(dialog.cBtn[0]->text(), "&Yes");
  EXPECT_EQ(dialog.cBtn[1]->text(), "&No");
  EXPECT_EQ(dialog.cBtn[0]->y(), dialog.cBtn[1]->y());
  QTest::mouseClick(dialog.cBtn[1], Qt::LeftButton);
  // The result was -1 going in, so the 0 shows that the click stored an answer.
  EXPECT_EQ(Dialog().DialogResult, 0);
  EXPECT_TRUE(Dialog().DialogClosed);
  EXPECT_TRUE(dialog.isHidden());

  Question("Go on?");
  MessageDialog yes;
  yes.show();
  QTest::mouseClick(yes.cBtn[0], Qt::LeftButton);
  EXPECT_EQ(Dialog().DialogResult, -1);
  // Yes answers -1, the same value that asked for the question, so the hidden dialog is the proof
  // that the click was handled.
  EXPECT_TRUE(yes.isHidden());

  Question("Go on?");
  MessageDialog escaped;
  escaped.show();
  QTest::keyClick(&escaped, Qt::Key_Escape);
  EXPECT_EQ(Dialog().DialogResult, 0);
  EXPECT_TRUE(escaped.isHidden());
}

TEST_F(MessageDialogTest, NoCloseBoxClosesAMessage) {
  Message("Done.");
  MessageDialog dialog;
  dialog.show();
  // The dialog refuses a close request and stays open, because the caller needs an answer from a
  // button or key.
  dialog.close();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
  QTest::mouseClick(dialog.cBtn[0], Qt::LeftButton);
  EXPECT_EQ(Dialog().DialogResult, -1);
  EXPECT_TRUE(dialog.isHidden());
}

// Return and keypad Enter press the default button, Escape the one that
// cancels: a message's one button, a question's No, where the dialog puts
// the focus.
TEST_F(MessageDialogTest, ReturnEnterAndEscapePressTheirButtons) {
  enum Kind { kMessage, kQuestion, kAbout };
  struct Case {
    Kind kind;
    Qt::Key key;
    int answer;
  };
  const Case cases[] = {
      {kMessage, Qt::Key_Return, -1}, {kMessage, Qt::Key_Enter, -1}, {kMessage, Qt::Key_Escape, -1},
      {kQuestion, Qt::Key_Return, 0}, {kQuestion, Qt::Key_Enter, 0}, {kQuestion, Qt::Key_Escape, 0},
      {kAbout, Qt::Key_Return, -1},   {kAbout, Qt::Key_Enter, -1},   {kAbout, Qt::Key_Escape, -1},
  };
  for (const Case& c : cases) {
    const std::string name = "kind " + std::to_string(static_cast<int>(c.kind)) + " key " + std::to_string(c.key);
    // The flags are combined as int, and the braces accept that only because the value is a
    // constant that fits in 16 bits.
    Message("Go on?", c.kind == kAbout ? std::int16_t{kMessageShowsLogo | kMessageAboutMode} : std::int16_t{0});
    if (c.kind == kQuestion) Dialog().DialogResult = -1;
    // The previous round left this true, and Message() does not clear it, so without this line the
    // check at the end would prove nothing.
    Dialog().DialogClosed = false;
    MessageDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog)) << name;
    // A question puts the focus on No, so a hasty Return or Enter answers 0 and not Yes.
    QPushButton* focused = dialog.cBtn[c.kind == kQuestion ? 1 : 0];
    EXPECT_EQ(QApplication::focusWidget(), focused) << name;
    // Qt reports the keypad key as Key_Enter with the keypad modifier, and the main one as
    // Key_Return without it.
    QTest::keyClick(focused, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    EXPECT_TRUE(dialog.isHidden()) << name;
    EXPECT_EQ(Dialog().DialogResult, c.answer) << name;
    EXPECT_TRUE(Dialog().DialogClosed) << name;
  }
}

TEST_F(MessageDialogTest, ATallTextScrollsAndNoPositionShowsMore) {
  Message(NumberedLines(80));
  MessageDialog dialog;
  EXPECT_FALSE(dialog.cScr->isHidden());
  // Scroll positions count from 1, and position 1 shows the text from its first line.
  EXPECT_EQ(dialog.cScr->minimum(), 1);
  EXPECT_GT(dialog.cScr->maximum(), 1);
  EXPECT_EQ(dialog.cScr->pageStep(), 10);
  EXPECT_EQ(dialog.cScr->x(), TwipsToPixelsX(Client(dialog) - 240));
  // Steps through every position, since the lines shown, and with them the label's height, change
  // with the value. The limit is 6000 twips, 400 pixels, with one pixel of 15 twips allowed for
  // rounding.
  for (int value = dialog.cScr->minimum(); value <= dialog.cScr->maximum(); ++value) {
    dialog.cScr->setValue(value);
    EXPECT_LE(HeightTwips(*dialog.Msg[0]), 6000 + 15) << value;
  }
  dialog.cScr->setValue(dialog.cScr->maximum());
  EXPECT_TRUE(dialog.Msg[0]->text().endsWith("line 80"));
  dialog.cScr->setValue(1);
  EXPECT_TRUE(dialog.Msg[0]->text().startsWith("line 1\n"));
  EXPECT_FALSE(dialog.Msg[0]->text().contains("line 80"));
}

// Every kind of message keeps its controls whole and uncovered: a short and
// a wide text, a question, a side text, a text that scrolls, the about box.
TEST_F(MessageDialogTest, EveryKindShowsItsControlsWholeAndUncovered) {
  struct Kind {
    const char* name;
    std::string text;
    std::int16_t flags;
    std::string side;
    bool question;
  };
  const Kind kinds[] = {
      {"short message", "Done.", 0, "", false},
      {"wide message", std::string(120, 'W'), 0, "", false},
      {"question", "Go on?\nThe file will be replaced.", 0, "", true},
      {"side text", "first column\nline", 0, "second\ncolumn", false},
      {"tall message", NumberedLines(80), 0, "", false},
      {"about box", ComposeAboutText(MessageInputs{}), kMessageShowsLogo | kMessageAboutMode, "", false},
  };
  for (const Kind& kind : kinds) {
    Message(kind.text, kind.flags, kind.side);
    // Has to come after Message(), which resets the result to 0 for a plain message.
    if (kind.question) Dialog().DialogResult = -1;
    MessageDialog dialog;
    dialog.show();
    ExpectControlsInsideAndUncovered(dialog, kind.name, {QStringLiteral("AnimationStrip")});
    // Ends this dialog before the next kind overwrites the shared globals.
    dialog.cBtn[0]->click();
  }
}

// A reason naming a 255-byte file name breaks into lines within the screen
// (a 1024-pixel one at most), beside a side column or a logo too, and its
// lines hold the whole name and the reason. A side column of long names
// follows the text.
TEST_F(MessageDialogTest, AMessageNamingALongFileFitsTheScreenAndShowsItWhole) {
  // 247 letters, one character of three UTF-8 bytes and the five of "b.xsd" make 255. The wide
  // character sits near the end, so a break made by bytes could split it. The last piece is a
  // separate literal because its b would otherwise be read as another hex digit of the escape.
  const std::string name = std::string(247, 'a') + "\xE7\xB9\x8D" + "b.xsd";
  ASSERT_EQ(name.size(), 255u);
  const std::string reason = "its path in the destination folder cannot be used: the name is too long.";
  const std::string text = "The file \xC2\xAB/home/user/Exports/" + name + "\xC2\xBB could not be written - " + reason;
  struct Kind {
    const char* name;
    std::int16_t flags;
    std::string side;
  };
  const Kind kinds[] = {{"plain", 0, ""},
                        {"side column", 0, "second\ncolumn"},
                        {"logo", kMessageShowsLogo, ""},
                        {"long names in the side column", 0, text}};
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // A wide screen does not widen the message past 1024 pixels, while a narrower one lowers the
  // limit to its own width.
  const int allowed = std::min(screen.width(), 1024);
  for (const Kind& kind : kinds) {
    Message(text, kind.flags, kind.side);
    MessageDialog dialog;
    dialog.show();
    EXPECT_LE(dialog.width() + 2 * DialogFramePixels(), allowed) << kind.name;
    // The name breaks where a character ends, the reason at its spaces.
    const QString shown = dialog.Msg[0]->text();
    EXPECT_GT(shown.count(QLatin1Char('\n')), 0) << kind.name;
    // A break inside the name adds a newline and takes nothing away, so removing the newlines must
    // give the name back. In the reason a newline stands in for a space, so there the check puts
    // spaces back.
    EXPECT_TRUE(QString(shown).remove(QLatin1Char('\n')).contains(QString::fromStdString(name))) << kind.name;
    EXPECT_TRUE(QString(shown).replace(QLatin1Char('\n'), QLatin1Char(' ')).contains(QString::fromStdString(reason)))
        << kind.name;
    EXPECT_LE(dialog.Msg[0]->geometry().right(), dialog.width()) << kind.name;
    // Only the short side text gets its own column. The long one is moved below the message, which
    // leaves the second label hidden.
    EXPECT_EQ(dialog.Msg[1]->isVisible(), kind.side == "second\ncolumn") << kind.name;
    ExpectControlsInsideAndUncovered(dialog, kind.name, {QStringLiteral("AnimationStrip")});
    dialog.cBtn[0]->click();
  }
}

TEST_F(MessageDialogTest, AmpersandsShowLiterally) {
  Message("Black & White && more");
  MessageDialog dialog;
  EXPECT_EQ(dialog.Msg[0]->text(), "Black & White && more");
  EXPECT_EQ(dialog.Msg[0]->textFormat(), Qt::PlainText);
  // The prepared body doubles each ampersand, so & becomes && and && becomes &&&&. The label is
  // plain text and shows the undoubled form, so the two must not be swapped.
  EXPECT_EQ(dialog.Lines().MessageBody, "Black && White &&&& more");
}

TEST_F(MessageDialogTest, ASideTextStandsBesideTheMessage) {
  Message("first column\nline", 0, "second\ncolumn");
  MessageDialog dialog;
  EXPECT_FALSE(dialog.Msg[1]->isHidden());
  EXPECT_EQ(dialog.Msg[1]->text(), "second\ncolumn");
  const int gap = dialog.Msg[1]->x() - (dialog.Msg[0]->x() + dialog.Msg[0]->width());
  // The columns are 10 pixels apart, give or take one for rounding.
  EXPECT_NEAR(gap, 10, 1);
  EXPECT_EQ(dialog.Msg[1]->y(), dialog.Msg[0]->y());
  const int left = dialog.Msg[0]->x();
  // The room right of the side text must match the room left of the message: the two columns are
  // centred as one block.
  const int right = TwipsToPixelsX(Client(dialog)) - (dialog.Msg[1]->x() + dialog.Msg[1]->width());
  EXPECT_NEAR(left, right, 2);
}

TEST_F(MessageDialogTest, WithoutALanguageFileTheButtonReadsX) {
  // The flag wins over the texts: the fixture has loaded &OK, yet the button must read X.
  Languages().LanguageFileMissing = true;
  Message("Language file missing");
  MessageDialog dialog;
  EXPECT_EQ(dialog.cBtn[0]->text(), "X");
}

// With the installed English texts, a message's one button closes it and
// says so; a question answers Yes or No. The export report names the
// preview pictures a chart or motif export writes beside its files.
TEST_F(MessageDialogTest, TheEnglishButtonsAndReportLinesSayWhatTheyDo) {
  const std::string english = ReadWholeFile(ProgramFolder() / "Languages" / "English.lng");
  // Stops here if the language file cannot be read, as the caption checks below would only fail in
  // a less telling way.
  ASSERT_FALSE(english.empty());
  Languages().LanguageTexts = ParseLanguageFile(english);
  MessageInputs in;
  in.ExportedCount = 1;
  // Pairs a file extension with its count. One picture must give "picture" and "file", and the
  // three further down the plural "pictures".
  in.CompanionsWritten = {{"bmp", 1}};
  const MessageContent report = ComposeMessage(message_code::kExportReport, in);
  EXPECT_EQ(report.Text, "File exported: 1\n1 preview picture (.bmp) written beside the exported file.");
  in.ExportedCount = 3;
  in.CompanionsWritten = {{"bmp", 3}};
  EXPECT_NE(ComposeMessage(message_code::kExportReport, in).Text.find("3 preview pictures (.bmp)"), std::string::npos);

  Message(report.Text);
  MessageDialog message;
  EXPECT_EQ(message.cBtn[0]->text(), "&OK");
  Question("Go on?");
  MessageDialog question;
  EXPECT_EQ(question.cBtn[0]->text(), "&Yes");
  EXPECT_EQ(question.cBtn[1]->text(), "&No");
}

TEST_F(MessageDialogTest, AboutBoxCheckBoxAndButtons) {
  // Set before the dialog is built, because the check box takes its first state from the setting.
  Setting().AutoChk = false;
  Message(NumberedLines(5), kMessageShowsLogo | kMessageAboutMode);
  MessageDialog dialog;
  dialog.show();
  EXPECT_FALSE(dialog.cLog->isHidden());
  EXPECT_EQ(dialog.cLog->pos(), QPoint(10, 10));
  EXPECT_FALSE(dialog.cLog->pixmap().isNull());
  EXPECT_FALSE(dialog.cLog2->isHidden());
  EXPECT_FALSE(dialog.cBtn[2]->isHidden());
  EXPECT_FALSE(dialog.cBtn[3]->isHidden());
  EXPECT_FALSE(dialog.Msg[2]->isHidden());
  EXPECT_FALSE(dialog.eOpt->isHidden());
  EXPECT_FALSE(dialog.cOpt->isChecked());
  // Button 3 is enabled only while the box is unchecked, both at the start and after each change.
  EXPECT_TRUE(dialog.cBtn[3]->isEnabled());
  // The message stands right of the logo.
  EXPECT_GT(dialog.Msg[0]->x(), dialog.cLog->x() + dialog.cLog->width());

  dialog.cOpt->click();
  // The setting changes at the click itself and does not wait for the dialog to be closed.
  EXPECT_TRUE(Setting().AutoChk);
  EXPECT_FALSE(dialog.cBtn[3]->isEnabled());
  // A click on the label beside the box toggles it just as the box does.
  QTest::mouseClick(dialog.eOpt, Qt::LeftButton);
  EXPECT_FALSE(dialog.cOpt->isChecked());
  EXPECT_FALSE(Setting().AutoChk);
  EXPECT_TRUE(dialog.cBtn[3]->isEnabled());

  QTest::mouseClick(dialog.cBtn[3], Qt::LeftButton);
  EXPECT_EQ(Dialog().DialogResult, -3);

  Setting().AutoChk = true;
  Message("About", kMessageShowsLogo | kMessageAboutMode);
  MessageDialog checked;
  EXPECT_TRUE(checked.cOpt->isChecked());
  EXPECT_FALSE(checked.cBtn[3]->isEnabled());
  checked.show();
  QTest::mouseClick(checked.cBtn[2], Qt::LeftButton);
  EXPECT_EQ(Dialog().DialogResult, -2);
}

// Tabbed to, each about box button takes the default frame, and Return
// presses it; from the check box, OK has the frame and Return again.
TEST_F(MessageDialogTest, ReturnPressesTheAboutBoxButtonThatLooksChosen) {
  // Tab goes from OK to buttons 2 and 3 and then to the check box. The box is no push button, so
  // after three Tabs the default frame is back on OK and Return answers -1.
  const struct {
    int tabs;
    int chosen;  // the button with the default frame
    int answer;
  } cases[] = {{0, 0, -1}, {1, 2, -2}, {2, 3, -3}, {3, 0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tabs) + " Tabs");
    // The box must be unchecked, or button 3 would be disabled, Tab would pass over it and the
    // counts in the table would not hold.
    Setting().AutoChk = false;
    Message("About", kMessageShowsLogo | kMessageAboutMode);
    Dialog().DialogClosed = false;
    MessageDialog dialog;
    dialog.show();
    // QApplication::focusWidget() is null until a window of the program is active, and the keys
    // below are sent to that widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.cBtn[0]->setFocus(Qt::OtherFocusReason);
    // Asks for the focus widget again at each step, because the Tab before has moved it.
    for (int tab = 0; tab < c.tabs; ++tab) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    for (int button : {0, 2, 3})
      EXPECT_EQ(dialog.cBtn[static_cast<std::size_t>(button)]->isDefault(), button == c.chosen) << "button " << button;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isHidden());
    EXPECT_EQ(Dialog().DialogResult, c.answer);
  }
}

TEST_F(MessageDialogTest, TheAnimationRunsOnlyInTheAboutBox) {
  Message("About", kMessageShowsLogo | kMessageAboutMode);
  MessageDialog dialog;
  dialog.show();
  EXPECT_EQ(dialog.AnimationFrame(), 1);
  EXPECT_TRUE(dialog.AnimationTimer().isActive());
  EXPECT_EQ(dialog.AnimationTimer().interval(), 1000);
  std::vector<int> frames;
  std::vector<int> intervals;
  for (int step = 0; step < 17; ++step) {
    // Steps the animation by hand, so the case neither waits for the timer nor depends on its
    // speed. No events are handled in the loop, so the timer cannot add a step.
    dialog.AdvanceAnimation();
    frames.push_back(dialog.AnimationFrame());
    intervals.push_back(dialog.AnimationTimer().interval());
    EXPECT_EQ(dialog.AnimationStrip->x(), TwipsToPixelsX(AnimationStripLeft(dialog.AnimationFrame())));
  }
  // Seventeen steps go once round: frame 1 moves on to 2, and frame 17 returns to 1.
  EXPECT_EQ(frames, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 1}));
  // Each interval is how long the frame just reached stays: frames 2 and 3 for 50 ms, frame 4 for
  // 700, frames 5 to 17 for 100, and frame 1 for 1000 again.
  EXPECT_EQ(intervals,
            (std::vector<int>{50, 50, 700, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 1000}));
  QTest::mouseClick(dialog.cBtn[0], Qt::LeftButton);
  // Closing must stop the timer, or a hidden dialog would go on animating.
  EXPECT_FALSE(dialog.AnimationTimer().isActive());

  Message("Plain");
  MessageDialog plain;
  plain.show();
  EXPECT_FALSE(plain.AnimationTimer().isActive());
}

TEST_F(MessageDialogTest, ThePortShowsTheDialogModallyAndRestoresTheAutofocusList) {
  Languages().LanguageTexts = ParseLanguageFile("7301\nInformation\n732E\nNo file was found.\n7101\n&OK\n");
  DialogMessagePort port;
  SetMessagePort(&port);
  SkinWidgets().AutofocusWindowCount = 0;
  std::string shown_text;
  std::string shown_caption;
  // Queued before ShowMessage(), which blocks until the dialog is answered. The zero timer fires
  // inside that modal loop, where the dialog can be found, read and clicked. The captured strings
  // outlive the call.
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<MessageDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shown_text = dialog->Msg[0]->text().toStdString();
    shown_caption = dialog->windowTitle().toStdString();
    EXPECT_EQ(SkinWidgets().AutofocusWindowCount, 1);  // its scroll bar
    dialog->cBtn[0]->click();
  });
  // Returns only after the queued click on OK, with that button's answer.
  EXPECT_EQ(ShowMessage(message_code::kNothingFound), -1);
  EXPECT_EQ(shown_text, "No file was found.");
  EXPECT_EQ(shown_caption, "Information");
  // The port puts the count back to what it was before the dialog, so entries of a finished
  // message do not pile up.
  EXPECT_EQ(SkinWidgets().AutofocusWindowCount, 0);

  QTimer::singleShot(0, [] {
    auto* dialog = dynamic_cast<MessageDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->QuestionMode());
    dialog->cBtn[1]->click();
  });
  // The queued click presses No, so the question returns 0.
  EXPECT_EQ(AskQuestion(question_code::kSearchReport), 0);
  // The port is a local variable, so the global pointer must be cleared before it goes out of
  // scope.
  SetMessagePort(nullptr);
}

}  // namespace
