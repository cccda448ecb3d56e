#include "model/export_state.h"

ExportRunState& ExportRun() {
  static ExportRunState state;
  return state;
}

bool IsFileBeingRead(const std::string& path) {
  const std::optional<FileIdentity> file = IdentityOf(path);
  if (!file) return false;
  const ExportRunState& run = ExportRun();
  return run.ItemFilesRead.Holds(*file) || run.RunFilesRead.Holds(*file);
}
