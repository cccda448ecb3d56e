#pragma once
// The one dialog of every message, question and the about box (the form
// Warning). It lays itself out from the message globals when it is made,
// shows a long text through a scroll bar, plays the event sounds, runs the
// about box's animation and answers through Dialog().DialogResult. It has no
// close box: only its buttons close it. Return and keypad Enter press the
// default button, Escape the one that cancels (No, or the one that closes a
// message). A question starts with the focus and the default frame on No,
// and the frame follows the focus to Yes.
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <array>
#include <optional>

#include "platform/widgets/form.h"
#include "services/busy_port.h"
#include "services/forms/control_helpers.h"
#include "services/message_layout.h"
#include "services/message_port.h"

class MessageDialog : public Form {
 public:
  // Lays the dialog out from MessageGlobals(); question mode when
  // Dialog().DialogResult is not 0.
  explicit MessageDialog(QWidget* parent = nullptr);
  ~MessageDialog() override;

  // The outer size the layout gave, in twips.
  float FormWidthTwips() const { return form_width_; }
  float FormHeightTwips() const { return form_height_; }
  bool QuestionMode() const { return question_mode_; }
  const MessageLines& Lines() const { return lines_; }
  int AnimationFrame() const { return animation_frame_; }
  QTimer& AnimationTimer() { return *cTim; }

  // The timer's step: the next frame and its time.
  void AdvanceAnimation();
  // What a click of button `index` does.
  void ClickButton(int index);

  QLabel* Msg[3] = {};
  QLabel* cLog = nullptr;
  QWidget* cLog2 = nullptr;
  QLabel* AnimationStrip = nullptr;
  QScrollBar* cScr = nullptr;
  QTimer* cTim = nullptr;
  std::array<QPushButton*, 4> cBtn{};
  QCheckBox* cOpt = nullptr;
  QLabel* eOpt = nullptr;

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void LayOut();
  void Activate();
  void ShowVisibleText();
  float LineHeight() const;
  float TextWidth(const QString& text) const;
  // The available width of the screen the dialog shows on, in twips.
  float ScreenWidthTwips() const;

  MessageLines lines_;
  bool question_mode_ = false;
  bool about_mode_ = false;
  bool active_ = false;
  bool closing_ = false;
  float form_width_ = 0;
  float form_height_ = 0;
  int animation_frame_ = 1;
  std::optional<FocusCueScope> focus_cue_;
};

// Shows the dialog modally over the globals as the message routines filled
// them: the autofocus list comes back as it was, then the owner gets the
// focus and the pointer (or, without one, the windows are refreshed).
// Returns Dialog().DialogResult.
int RunMessageDialog(ControlHandle owner);

// The message port of the program: composes each message from the program
// state into the globals and shows the dialog.
class DialogMessagePort final : public MessagePort {
 public:
  int ShowMessage(int code, ControlHandle owner) override;
  int AskQuestion(int code, ControlHandle owner) override;
};
