#pragma once
// How the core shows messages and asks questions: by code, with the texts
// of the parameters %1..%4. The message dialog installs its implementation;
// tests install one that answers. Until then messages go nowhere and every
// question answers No.
#include <string>
#include <vector>

// Answers (the dialog's result): -1 Yes or Quit, 0 No, -2 Help, -3 Check for updates.
inline constexpr int kAnswerYes = -1;
inline constexpr int kAnswerNo = 0;
inline constexpr int kAnswerHelp = -2;
inline constexpr int kAnswerCheckForUpdates = -3;

class MessagePort {
 public:
  virtual ~MessagePort() = default;
  // Shows message `code`; returns the button that closed it.
  virtual int ShowMessage(int code, const std::vector<std::string>& parameters) = 0;
  // Asks question `code`; returns kAnswerYes or kAnswerNo.
  virtual int AskQuestion(int code, const std::vector<std::string>& parameters) = 0;
};

// The installed port; never null.
MessagePort& Messages();
// Installs a port (nullptr restores the silent one). The caller keeps ownership.
void SetMessagePort(MessagePort* port);
