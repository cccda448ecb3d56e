#include "model/export_state.h"

ExportRunState& ExportRun() {
  static ExportRunState state;
  return state;
}
