#include "model/print_state.h"

PrintPageState& PrintPage() {
  static PrintPageState state;
  return state;
}
