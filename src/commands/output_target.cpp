/*
 * Records the new target before asking for the redraw; setting the same target again does nothing.
 */
#include "commands/output_target.h"

#include "formats/loader_ports.h"
#include "model/main_state.h"

void SetOutputTarget(std::int16_t target) {
  MainWindowState& main = MainState();
  if (main.OutputTarget == target) return;
  main.OutputTarget = target;
  if (main.PatternDisplayed) LoaderWindow().ShowLoadedPattern();
}
