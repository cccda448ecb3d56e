/*
 * Holds the one shared dialog state, built on the first call.
 */
#include "services/dialog_state.h"

DialogState& Dialog() {
  static DialogState state;
  return state;
}
