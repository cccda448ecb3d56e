#pragma once
// How the core shows messages and asks questions: by code, with the control
// the message concerns (or none). The message dialog installs its
// implementation, which composes the message from the program state
// (services/message_catalog.h); tests install one that answers. Until then
// messages go nowhere and every question answers No.
#include "services/busy_port.h"

// Answers (the dialog's result): -1 Yes or Quit, 0 No, -2 Help, -3 Check for updates.
inline constexpr int kAnswerYes = -1;
inline constexpr int kAnswerNo = 0;
inline constexpr int kAnswerHelp = -2;
inline constexpr int kAnswerCheckForUpdates = -3;

class MessagePort {
 public:
  virtual ~MessagePort() = default;
  // Shows message `code`; returns the button that closed it. With an owner,
  // the focus and the pointer go back to it afterwards, else the main
  // window is refreshed.
  virtual int ShowMessage(int code, ControlHandle owner) = 0;
  // Asks question `code`; returns kAnswerYes or kAnswerNo.
  virtual int AskQuestion(int code, ControlHandle owner) = 0;
};

// The installed port; never null.
MessagePort& Messages();
// Installs a port (nullptr restores the silent one). The caller keeps ownership.
void SetMessagePort(MessagePort* port);

// Show a message or ask a question through the installed port; the answer
// is also left in Dialog().DialogResult. Afterwards the work list a message
// shows is empty: the plain list after message 8, the sorted list after the
// about box, which sorts through it.
int ShowMessage(int code, ControlHandle owner = nullptr);
int AskQuestion(int code, ControlHandle owner = nullptr);
