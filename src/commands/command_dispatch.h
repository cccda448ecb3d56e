#pragma once
// The one click handler of the main window's command buttons: the gate
// (only Sew passes while the preview is being drawn), the Palette button
// standing for the editor's while the editor is open, the click sound, and
// the dispatch; the panel commands share one protocol of opening and
// closing their side panel. Commands not built yet do nothing beyond the
// gate and the sound.
#include <cstdint>
#include <string>

class CommandWindow;

// Runs command index (rewritten to 26 when Palette closes the editor).
void RunCommand(CommandWindow& window, std::int16_t& index);

// True while a run turns the event loop inside its handler: an export, a
// search, the browser's extraction of an archive, the stitch-out or a print
// run. The window does not close and
// Quit is refused meanwhile, since Quit removes the work folders the run
// still reads and unloads the window under it; the run's own button stops
// it first (an extraction ends by itself).
bool RunHoldsTheWindow();

// Quit, or the window's close button, while a run holds the window: true,
// and the status line says that the run must end or be stopped first.
bool QuitRefusedForRun();
// A text for the status line (a file's caption, a run's progress) while the
// line says why Quit was refused and the run goes on: a run of many files
// would write over the word at once. True, and the text is kept to be shown
// once the run has ended; false when the text is to be shown now.
bool KeptBehindQuitRefusal(const std::string& text);
// The heartbeat's part: Quit is dimmed exactly while a run holds the window;
// once none does, the status line's word on a refused Quit gives way to
// what it showed before, or to the last text the run kept behind it.
void KeepQuitWithTheRuns();

// The side panel a panel command opens or closes (0 for other indexes).
int PanelOfCommand(std::int16_t index);

// When the preview was lent to something else, puts it back as the last
// display left it and asks the information page to redraw.
void RestorePreviewPlacement(CommandWindow& window);
