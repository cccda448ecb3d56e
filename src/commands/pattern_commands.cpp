/*
 * Answers whether a pattern command may be clicked, testing the open panel first, then whether a
 * pattern is shown, and hands the answer for the listed commands to a callback.
 */
#include "commands/pattern_commands.h"

#include <cstdint>

#include "commands/command_dispatch.h"
#include "commands/command_state.h"
#include "commands/command_window.h"
#include "model/main_state.h"
#include "model/pattern_model.h"

bool PatternCommandOn(int command, const PatternModel& pattern, bool displayed, int open_panel) {
  const auto index = static_cast<std::int16_t>(command);
  // Palette closes the palette editor too.
  if (open_panel != 0 && (PanelOfCommand(index) == open_panel ||
                          (index == command_index::kPalette && open_panel == kEditorPanel))) {
    return true;
  }
  if (!displayed) return false;
  // Settled before the view mode is looked at, so notes stay reachable in a nonzero mode.
  if (index == command_index::kNotes) return !pattern.PatternInfoText.empty();
  return pattern.PictureViewMode == 0;
}

void EnablePatternCommands(const PatternModel& pattern, bool displayed, const std::function<void(int, bool)>& enable) {
  const int open_panel = ShownPanel();
  for (int command : kPatternCommands) enable(command, PatternCommandOn(command, pattern, displayed, open_panel));
}
