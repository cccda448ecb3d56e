/*
 * Looks up the numbered wave file and hands it to the sound port. The setting is checked first, so
 * no folder is searched while sounds are off.
 */
#include "services/event_sounds.h"

#include <string>

#include "base/folder_lookup.h"
#include "model/main_state.h"
#include "services/settings.h"
#include "services/sound_port.h"

void PlayEventSound(std::int16_t number, bool asynchronous) {
  if (!Setting().PlaySnds) return;
  const std::string path =
      FindFileInFolder(MainState().SoundsFolder, "Tolvarenne" + std::to_string(number) + ".wav");
  if (path.empty()) return;
  Sounds().PlaySound(path, !asynchronous);
}
