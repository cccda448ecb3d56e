#include "model/export_state.h"

ExportRunState& ExportRun() {
  static ExportRunState state;
  return state;
}

bool IsFileBeingRead(const std::string& path) {
  const ExportRunState& run = ExportRun();
  return run.ItemFilesRead.Holds(path) || run.RunFilesRead.Holds(path);
}
