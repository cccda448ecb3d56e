#pragma once
// The one click handler of the main window's command buttons: the gates
// (while the preview is being drawn only Sew and the Stop of a running
// export or search pass; while a run holds the window only its Stop
// passes), the Palette button standing for the editor's while the editor is
// open, the click sound, and the dispatch; the panel commands share one
// protocol of opening and closing their side panel. Commands not built yet
// do nothing beyond the gate and the sound.
#include <cstdint>
#include <string>

class CommandWindow;

// One gate for every input while a run holds the window: an export, a
// search, the stitch-out, a print run, the browser's listing or extraction
// of an archive, or a read of the shown file that turns the event loop for
// its progress. Each turns the event loop inside its handler; an input
// meanwhile that would start another run or change what the run works on is
// refused, never kept for later: its control is dimmed, and a key or a
// close request gets a word in the status line. Only the run's own Stop
// goes through. The browser's listing of an archive, which has no Stop,
// turns the loop for none of the user's input: that waits until the load
// has ended, as during any load.

// True while one of those runs holds the window.
bool RunHoldsTheWindow();

// The command button that stops the run holding the window: Stop export,
// Stop search or Sew; -1 when the run has no Stop (or none holds), as an
// export has none while no item is left after the one in hand.
int StopOfTheRun();

// What was refused: Quit (its button, its key or the window's close
// button), or any other input.
enum class RefusedInput { kQuit, kOther };

// While a run holds the window: true, and the status line says to wait
// until the run ends (or to stop it, where it has a Stop: its button, or
// Escape for the browser's extraction of an archive); the word stays until
// the run has ended. False when no run holds the window.
bool RefusedForRun(RefusedInput input);

// A text for the status line (a file's caption, a run's progress) while the
// line gives the word on a refused input and the run goes on: a run of many
// files would write over it at once. True, and the text is kept to be shown
// once the run has ended; false when the text is to be shown now.
bool KeptBehindRunRefusal(const std::string& text);

// The heartbeat's part (and the browser's extraction's, which may run
// before the heartbeat does): the window's controls are dimmed exactly
// while a run holds it; once none does, the word on a refused input gives
// way to what the line showed before, or to the last text the run kept
// behind it.
void KeepControlsWithTheRuns();

// Runs command index (rewritten to 26 when Palette closes the editor).
void RunCommand(CommandWindow& window, std::int16_t& index);

// The side panel a panel command opens or closes (0 for other indexes).
int PanelOfCommand(std::int16_t index);

// When the preview was lent to something else, puts it back as the last
// display left it and asks the information page to redraw.
void RestorePreviewPlacement(CommandWindow& window);
