#pragma once
// The commands that work on the shown pattern, Export, Palette, Notes and
// Print: whether each may be clicked with the pattern as shown. One rule
// for the display, the end of an export run and the panel commands, so
// that the buttons agree with what the preview shows.
#include <functional>

struct PatternModel;

inline constexpr int kPatternCommands[] = {2, 4, 8, 9};

// Export, Palette and Print need a chart on screen, Notes a pattern on
// screen with notes; over an information page none of them is on, but the
// opener of the open panel (`open_panel`, 0 none): it reads Close, and
// its panel must never be left without a way out.
bool PatternCommandOn(int command, const PatternModel& pattern, bool displayed, int open_panel = 0);

// Each of them set through `enable` as PatternCommandOn says, for the
// panel open now.
void EnablePatternCommands(const PatternModel& pattern, bool displayed, const std::function<void(int, bool)>& enable);
