/*
 * Turns a message code into globals, builds one modal dialog from them and returns the pressed
 * button as a number. Dialog().DialogResult carries data both ways: the port sets 0 for a message
 * or -1 for a question, the constructor reads it to pick the mode, and ClickButton overwrites it
 * with the answer. The constructor makes the controls and lays them out once; activation then
 * plays the sound, places focus and pointer, and starts the about box's animation. Buttons and
 * Escape all end in ClickButton, which sets closing_; until then closeEvent refuses to close.
 */
#include "services/forms/message_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/main_state.h"
#include "model/message_inputs.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/control_properties.h"
#include "services/about_animation.h"
#include "services/dialog_state.h"
#include "services/event_sounds.h"
#include "services/forms/form_skin.h"
#include "services/forms/twips_geometry.h"
#include "services/help_file.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

constexpr float kButtonHeight = 330;
constexpr float kNarrowButtonWidth = 900;
constexpr float kWideButtonWidth = 1860;
constexpr float kLogoWidth = 1860;
constexpr float kLogoHeight = 2175;
constexpr float kAnimationWindowWidth = 1305;
constexpr float kAnimationWindowHeight = 1875;

float DialogTwipsX() { return MainState().TwipsPerPixelX; }
float DialogTwipsY() { return MainState().TwipsPerPixelY; }

QLabel* TextLabel(QWidget* parent, const char* name) {
  auto* label = NewControl<QLabel>(parent, name);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// Any value other than kAlignCentre aligns left.
Qt::Alignment LabelAlignment(std::int16_t alignment) {
  return (alignment == kAlignCentre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
}

}  // namespace

MessageDialog::MessageDialog(QWidget* parent) : Form(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setObjectName(QStringLiteral("Warning"));
  setFont(InterfaceFont());
  // The mode is copied now because ClickButton reuses DialogResult for the answer. A question wins
  // over the about flag, so both modes are never on together.
  question_mode_ = Dialog().DialogResult != 0;
  about_mode_ = !question_mode_ && (MessageGlobals().MessageFlags & kMessageAboutMode) != 0;

  for (int i = 0; i < 3; ++i) Msg[i] = TextLabel(this, i == 0 ? "Msg(0)" : i == 1 ? "Msg(1)" : "Msg(2)");
  Msg[2]->setWordWrap(true);
  Msg[2]->hide();
  cLog = NewControl<QLabel>(this, "cLog");
  cLog->setPixmap(QPixmap(QStringLiteral(":/pictures/AboutLogo.png")));
  cLog->setScaledContents(true);
  cLog->hide();
  cLog2 = NewControl<QWidget>(this, "cLog2");
  cLog2->hide();
  // The strip is a child of cLog2, which clips it: moving the strip sideways brings another frame
  // into the window.
  AnimationStrip = NewControl<QLabel>(cLog2, "AnimationStrip");
  AnimationStrip->setPixmap(QPixmap(QStringLiteral(":/pictures/AnimationStrip.png")));
  AnimationStrip->setScaledContents(true);
  SetTwipsGeometry(*AnimationStrip, 0, 0, kAnimationFrameWidth * kAnimationFrameCount, kAnimationFrameWidth);
  cScr = NewControl<QScrollBar>(this, "cScr", "+");
  cScr->setOrientation(Qt::Vertical);
  cScr->setPageStep(10);
  cScr->hide();
  cTim = new QTimer(this);
  cTim->setObjectName(QStringLiteral("cTim"));
  cTim->setInterval(kAnimationFirstInterval);
  static constexpr const char* kButtonNames[] = {"cBtn(0)", "cBtn(1)", "cBtn(2)", "cBtn(3)"};
  static constexpr const char* kButtonTags[] = {"7101", "7103", "7104", "7105"};
  for (int i = 0; i < 4; ++i) {
    cBtn[static_cast<std::size_t>(i)] = NewControl<QPushButton>(this, kButtonNames[i], kButtonTags[i]);
    // The default frame follows the focus to any button and back to the
    // default one from elsewhere: Return presses the button that looks chosen.
    cBtn[static_cast<std::size_t>(i)]->setAutoDefault(true);
    connect(cBtn[static_cast<std::size_t>(i)], &QPushButton::clicked, this, [this, i] { ClickButton(i); });
  }
  // Button 0 serves every mode. LayOut shows button 1 for a question, and buttons 2 and 3 for the
  // about box.
  for (int i = 1; i < 4; ++i) cBtn[static_cast<std::size_t>(i)]->hide();
  cOpt = NewControl<QCheckBox>(this, "cOpt(0)", "*");
  eOpt = TextLabel(this, "eOpt(0)");
  SetControlTag(*eOpt, "7106");
  eOpt->setTextFormat(Qt::AutoText);
  PairCheckBoxWithLabel(*cOpt, *eOpt);
  // The setting changes at the click, not when the dialog closes, so no button takes it back.
  connect(cOpt, &QCheckBox::toggled, this, [this](bool checked) {
    Setting().AutoChk = checked;
    cBtn[3]->setEnabled(!checked);
  });
  connect(cTim, &QTimer::timeout, this, [this] { AdvanceAnimation(); });
  connect(cScr, &QScrollBar::valueChanged, this, [this](int value) {
    ScrollMessageTo(lines_, value, LineHeight());
    ShowVisibleText();
  });

  LayOut();
}

MessageDialog::~MessageDialog() = default;

float MessageDialog::LineHeight() const {
  // Labels draw their lines a whole number of pixels apart.
  return static_cast<float>(QFontMetrics(font()).lineSpacing()) * DialogTwipsY();
}

// Measures the widest line and rounds it up to a whole pixel before converting, so a label sized
// by it does not cut its text. At 15 twips per pixel, 100.2 pixels become 101, which gives 1515
// twips. Empty text gives 0.
float MessageDialog::TextWidth(const QString& text) const {
  const QFontMetricsF metrics(font());
  double widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  return static_cast<float>(std::ceil(widest)) * DialogTwipsX();
}

float MessageDialog::ScreenWidthTwips() const {
  // The dialog shows over its owner's window, on that window's screen.
  const QWidget* anchor = parentWidget() != nullptr ? parentWidget()->window() : this;
  const QScreen* screen = anchor->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  // Without a screen the width is practically unlimited, so the side column is not moved for lack
  // of room.
  return screen != nullptr ? static_cast<float>(screen->availableGeometry().width()) * DialogTwipsX()
                           : std::numeric_limits<float>::max();
}

// Runs at layout and after each scroll step. The label is resized to the lines now visible, while
// the dialog keeps the size LayOut gave it.
void MessageDialog::ShowVisibleText() {
  const QString shown = ToQString(ShownAmpersands(lines_.VisibleText));
  Msg[0]->setText(shown);
  ResizeTwips(*Msg[0], TextWidth(shown), LineHeight() * static_cast<float>(CountTextLines(lines_.VisibleText)));
}

// Runs once, at the end of the constructor, because it needs every control to exist. It works from
// the text outwards: the width available, the side column, the line split, the form's size, the
// skin, and only then positions, which depend on the client width that results.
void MessageDialog::LayOut() {
  const MessageState& message = MessageGlobals();
  const float tx = DialogTwipsX();
  const float ty = DialogTwipsY();
  const int frame = DialogFramePixels();
  const int caption = CaptionPixels();

  // The help key does nothing while a message is shown.
  ApplicationHelpFile().clear();
  setWindowTitle(ToQString(message.MessageCaption));
  focus_cue_.emplace(*this);

  const bool logo = !question_mode_ && (message.MessageFlags & kMessageShowsLogo) != 0;
  // The width the text and the side column share: the screen's, less the
  // frames, the margins and the logo.
  float shared_width = ScreenWidthTwips() - tx * 2 * static_cast<float>(frame) - 300 - 375;
  if (logo) shared_width -= kLogoWidth + 300;
  // A side column that would leave the text less than half of it (long
  // file names) follows the text instead, under the one scroll bar.
  std::string text = message.MessageText;
  bool side = !message.MessageSideText.empty();
  // The 150 is the gap between the columns. With 28035 to share, a side text wider than 13867
  // twips moves below the main text.
  if (side && TextWidth(ToQString(message.MessageSideText)) + 150 > shared_width / 2) {
    text += "\n" + message.MessageSideText;
    side = false;
  }
  if (side) {
    Msg[1]->setAlignment(LabelAlignment(message.MessageAlignment));
    const QString side_text = ToQString(message.MessageSideText);
    Msg[1]->setText(side_text);
    ResizeTwips(*Msg[1], TextWidth(side_text),
                LineHeight() * static_cast<float>(CountTextLines(message.MessageSideText)));
    // Taken off before the main text is split, so that its lines are fitted to what the side
    // column leaves.
    shared_width -= WidthTwips(*Msg[1]) + 150;
  }
  Msg[1]->setVisible(side);

  Msg[0]->setAlignment(LabelAlignment(message.MessageAlignment));
  lines_ = SplitMessageLines(text, LineHeight(), shared_width,
                             [this](const std::string& piece) { return TextWidth(ToQString(piece)); });
  cScr->setVisible(lines_.ScrollBarVisible);
  // The scroll bar starts at 0, so a range from 1 moves its value and runs the valueChanged
  // handler at once. That handler scrolls lines_, which must therefore be filled before this call.
  cScr->setRange(1, lines_.ScrollMax);
  ShowVisibleText();

  // Measured over the whole body, not just the visible lines, so a longer line scrolled into view
  // still fits.
  const float text_width = TextWidth(ToQString(ShownAmpersands(lines_.MessageBody)));
  // A text of 3000 twips with 90 for the frames gives 3390, a text of 1000 is raised to 2700; the
  // form adds 375 to either.
  float width = std::max(2700.0f, tx * 2 * static_cast<float>(frame) + text_width + 300);
  if (side) width += WidthTwips(*Msg[1]) + 150;
  float height = HeightTwips(*Msg[0]) + 1140;

  float logo_margin = 0;
  SetTwipsGeometry(*cLog, 150, 150, kLogoWidth, kLogoHeight);
  cLog->setVisible(logo);
  if (logo) {
    // A short text must not make the form too low for the logo and its margins.
    height = std::max(height, ty * static_cast<float>(caption + 2 * frame) + kLogoHeight + 300);
    logo_margin = kLogoWidth + 150;
    width += kLogoWidth + 300;
  }

  form_width_ = width + 375;
  form_height_ = GetCaptionHeightDelta() + height;
  SetOuterSizeTwips(*this, form_width_, form_height_);
  ApplySkin(*this);
  // Read after the resize and the skin, since everything below is centred in or measured from this
  // width.
  const float client = static_cast<float>(GetClientWidth(*this, true));

  const float msg_width = WidthTwips(*Msg[0]);
  if (side) {
    // Both columns are centred as one block. With a client width of 9000 and columns of 5000 and
    // 2000, the text starts at 925 and the side column at 6075.
    const float left = (client - msg_width - WidthTwips(*Msg[1]) - 150) / 2;
    MoveTwips(*Msg[0], left, 150);
    MoveTwips(*Msg[1], left + msg_width + 150, 150);
  } else {
    // Centres the text in the space right of the logo. With a client width of 9000, a margin of
    // 2010 and a text of 5000, it starts at 3005; without a logo the margin is 0 and the text
    // starts at 2000.
    MoveTwips(*Msg[0], logo_margin + (client - msg_width - logo_margin) / 2, 150);
  }
  SetTwipsGeometry(*cScr, client - 240, 150, 180, 6000);

  const float buttons_top = form_height_ - ty * static_cast<float>(caption) - 510;
  for (QPushButton* button : cBtn) ResizeTwips(*button, kNarrowButtonWidth, kButtonHeight);
  // No stands left of the middle and Yes right of it, 300 twips apart: in a client width of 9000,
  // No covers 3450 to 4350 and Yes 4650 to 5550. Button 0 changes its text to Yes. The early
  // return skips the message and about box layout, whose other controls the constructor left
  // hidden.
  if (question_mode_) {
    MoveTwips(*cBtn[1], client / 2 - 1050, buttons_top);
    cBtn[1]->show();
    cBtn[1]->setDefault(true);
    cBtn[0]->setText(ToQString(GetText(text_key::kYesButton)));
    MoveTwips(*cBtn[0], client / 2 + 150, buttons_top);
    eOpt->hide();
    cOpt->hide();
    return;
  }
  MoveTwips(*cBtn[0], (client - kNarrowButtonWidth) / 2, buttons_top);
  cBtn[0]->setDefault(true);
  if (Languages().LanguageFileMissing) cBtn[0]->setText(QStringLiteral("X"));

  if (about_mode_) {
    // The logo starts at 150, so this is 120 below its lower edge. The column under it is stacked
    // from here, each control placed from the one above.
    const float y = kLogoHeight + 150 + 120;
    SetTwipsGeometry(*cBtn[2], 150, y, kWideButtonWidth, kButtonHeight);
    Msg[2]->setText(ToQString(GetText(text_key::kAboutExplanation)));
    const int msg2_width = TwipsToPixelsX(kLogoWidth);
    // The height depends on where the text wraps, so the pixel width is fixed first and the height
    // asked for it.
    Msg[2]->setGeometry(TwipsToPixelsX(150), TwipsToPixelsY(y + 420), msg2_width, Msg[2]->heightForWidth(msg2_width));
    const float f = y + 600 + HeightTwips(*Msg[2]);
    SetTwipsGeometry(*cBtn[3], 150, f, kWideButtonWidth, kButtonHeight);
    eOpt->adjustSize();
    cOpt->adjustSize();
    // Centres the check box and its label under the logo, but not left of the margin. A label of
    // 600 gives 570; one of 1800 would give -30 and is held at 150.
    const float x = std::max(150.0f, (kLogoWidth - WidthTwips(*eOpt) - 420) / 2 + 150);
    const float options_top = f + HeightTwips(*cBtn[3]) + 90;
    MoveTwips(*cOpt, x, options_top);
    cOpt->setChecked(Setting().AutoChk);
    MoveTwips(*eOpt, x + 270, options_top);
    SetLabelEnabled(*eOpt, true);
    // Set by hand because toggled is not raised when the box already has the stored state.
    cBtn[3]->setEnabled(!Setting().AutoChk);
    SetTwipsGeometry(*cLog2, (kLogoWidth - kAnimationWindowWidth) / 2 + 150, TopTwips(*cOpt) + 390,
                     kAnimationWindowWidth, kAnimationWindowHeight);
    cLog2->show();
  }
  for (QWidget* control : {static_cast<QWidget*>(cBtn[3]), static_cast<QWidget*>(cBtn[2]),
                           static_cast<QWidget*>(Msg[2]), static_cast<QWidget*>(cOpt), static_cast<QWidget*>(eOpt)})
    control->setVisible(about_mode_);
}

// Runs each time the dialog becomes active, so returning to it repeats the sound, places the
// pointer again and restarts the animation at frame 1. active_ keeps the show and activate events
// from doing this twice.
void MessageDialog::Activate() {
  active_ = true;
  PlayEventSound(event_sound::kDialogActive, true);
  if (question_mode_) {
    // Every key answers No until the user moves to Yes; the pointer rests on
    // No where Yes deletes or replaces files or prints many pages.
    if (MessageGlobals().PointerOnNo) {
      MoveMouseToControl(*cBtn[1]);
    } else {
      // Focus and pointer part here: Return answers No while the mouse already rests on Yes.
      cBtn[1]->setFocus(Qt::OtherFocusReason);
      MovePointerToControl(*cBtn[0]);
    }
  } else {
    MoveMouseToControl(*cBtn[0]);
  }
  animation_frame_ = 1;
  MoveTwips(*AnimationStrip, AnimationStripLeft(1), 0);
  if (about_mode_) {
    cTim->setInterval(kAnimationFirstInterval);
    cTim->start();
  } else {
    cTim->stop();
  }
}

void MessageDialog::AdvanceAnimation() {
  animation_frame_ = NextAnimationFrame(animation_frame_);
  MoveTwips(*AnimationStrip, AnimationStripLeft(animation_frame_), 0);
  // Frames last different times. Changing the interval of a running QTimer restarts it, so the new
  // frame gets its full time.
  cTim->setInterval(AnimationFrameInterval(animation_frame_));
}

// Index must be 0 to 3, as it is not checked. Button 0 answers -1 (Yes, or a message's one
// button), button 1 answers 0 (No), and the about box's buttons 2 and 3 answer -2 and -3.
void MessageDialog::ClickButton(int index) {
  static constexpr std::int16_t kAnswers[] = {-1, 0, -2, -3};
  PlayEventSound(event_sound::kButtonClick, false);
  cTim->stop();
  DialogState& dialog = Dialog();
  dialog.DialogClosed = true;
  dialog.DialogResult = kAnswers[index];
  focus_cue_.reset();
  // LayOut emptied this path to silence the help key; it comes back before the caller goes on.
  ApplicationHelpFile() = GetHelpFilePath();
  // Set before done, so that a close event during the finish is let through.
  closing_ = true;
  // The code is Accepted even for No; callers read DialogResult, not the value of exec.
  done(QDialog::Accepted);
}

bool MessageDialog::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && !active_) Activate();
  if (event->type() == QEvent::WindowDeactivate) active_ = false;
  return Form::event(event);
}

void MessageDialog::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  if (!active_) Activate();
}

// An ignored close event leaves the window open, so a close request from the window system has no
// effect before a button answered.
void MessageDialog::closeEvent(QCloseEvent* event) {
  if (!closing_) event->ignore();
}

void MessageDialog::reject() {
  // Escape presses the button that cancels: No, or a message's one button.
  ClickButton(question_mode_ ? 1 : 0);
}

// The autofocus count is taken before the dialog exists and restored after it is gone. The inner
// braces matter: they destroy the dialog first, so whatever its life did to the list is undone as
// well.
int RunMessageDialog(ControlHandle owner) {
  SkinWidgetState& skin = SkinWidgets();
  const std::int16_t autofocus_count = skin.AutofocusWindowCount;
  auto* owner_widget = static_cast<QWidget*>(owner);
  {
    MessageDialog dialog(owner_widget != nullptr ? owner_widget->window() : QApplication::activeWindow());
    dialog.exec();
  }
  skin.AutofocusWindowCount = autofocus_count;
  // The list holds one element more than the count: a count of 2 keeps 3.
  skin.AutofocusWindows.resize(static_cast<std::size_t>(autofocus_count) + 1);
  if (owner_widget != nullptr) {
    if (QWidget* parent = owner_widget->parentWidget()) parent->update();
    MoveMouseToControl(*owner_widget);
  } else {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible()) window->update();
  }
  return Dialog().DialogResult;
}

namespace {

// Must run before the dialog is made, since its constructor lays out from these globals. Each
// field is overwritten, so nothing of the previous message stays.
void FillGlobals(const MessageContent& content) {
  MessageState& message = MessageGlobals();
  message.MessageCaption = content.Caption;
  message.MessageText = content.Text;
  message.MessageSideText = content.SideText;
  message.MessageAlignment = content.Alignment;
  message.MessageFlags = content.Flags;
  message.PointerOnNo = content.PointerOnNo;
}

}  // namespace

int DialogMessagePort::ShowMessage(int code, ControlHandle owner) {
  FillGlobals(ComposeMessage(code, GatherMessageInputs(code, false)));
  // 0 makes the constructor choose message mode.
  Dialog().DialogResult = 0;
  Dialog().DialogClosed = true;
  return RunMessageDialog(owner);
}

int DialogMessagePort::AskQuestion(int code, ControlHandle owner) {
  FillGlobals(ComposeQuestion(code, GatherMessageInputs(code, true)));
  // Any value but 0 selects question mode. The answer replaces it: -1 for Yes, 0 for No.
  Dialog().DialogResult = -1;
  Dialog().DialogClosed = true;
  return RunMessageDialog(owner);
}
