#pragma once
// The one click handler of the main window's command buttons: the gates
// (while the preview is being drawn only Sew and the Stop of a running
// export or search pass; while a run holds the window only its Stop
// passes), the Palette button
// standing for the editor's while the editor is open, the click sound, and
// the dispatch; the panel commands share one protocol of opening and
// closing their side panel. Commands not built yet do nothing beyond the
// gate and the sound.
#include <cstdint>
#include <string>

#include "commands/run_hold.h"

class CommandWindow;

// Runs command index (rewritten to 26 when Palette closes the editor).
void RunCommand(CommandWindow& window, std::int16_t& index);

// The side panel a panel command opens or closes (0 for other indexes).
int PanelOfCommand(std::int16_t index);

// When the preview was lent to something else, puts it back as the last
// display left it and asks the information page to redraw.
void RestorePreviewPlacement(CommandWindow& window);
