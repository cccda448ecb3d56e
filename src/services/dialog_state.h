#pragma once
// What every modal dialog leaves behind: its answer, a text answer where it
// gives one, and the mark that a dialog has just closed, so that the window
// below skips the work of its next activation once.
#include <cstdint>
#include <string>

struct DialogState {
  // On entry to the message dialog: 0 message mode, else question mode. On
  // exit: the answer (-1 Quit or Yes, 0 No, -2 Help, -3 Check for updates),
  // or the index of the button of the other dialogs.
  std::int16_t DialogResult = 0;
  std::string DialogResultText;
  bool DialogClosed = false;
};

DialogState& Dialog();
