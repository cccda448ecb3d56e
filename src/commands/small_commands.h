#pragma once
// The dispatcher's small commands: Information (the about box, help and the
// update check), Sew, the four turns of the sewing bar, the dialogs of the
// logo picture, symbol font and favourite folders, the previous folder, the
// accompanying document, the cross shape and the expanded folder list; and
// the own work of the notes and update panels.
#include <cstdint>

class CommandWindow;

// Runs command index when it is one of the above; false otherwise.
bool RunSmallCommand(CommandWindow& window, std::int16_t index);

// The buttons hidden while the update panel is open, so that nothing else
// starts during a download.
inline constexpr std::int16_t kButtonsHiddenByUpdate[] = {0, 1, 2, 4, 8, 9, 10, 14, 19, 33};
