/*
 * Holds the one MainWindowState, built on the first MainState() call.
 */
#include "model/main_state.h"

MainWindowState& MainState() {
  static MainWindowState state;
  return state;
}
