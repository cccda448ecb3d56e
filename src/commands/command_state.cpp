/*
 * Hands every caller the same command state, created on first use.
 */
#include "commands/command_state.h"

CommandState& Commands() {
  static CommandState state;
  return state;
}
