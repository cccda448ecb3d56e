#include "formats/export_file_writer.h"

#include <exception>

#include "base/replacing_file_writer.h"
#include "model/export_state.h"

bool WriteExportFile(const std::string& path, const std::function<std::string()>& encode) {
  ExportRunState& run = ExportRun();
  run.ExportStage = kStageDeleting;
  ReplacingFileWriter file(path);
  if (file.TargetProtected()) return false;
  run.ExportStage = kStageOpening;
  if (!file.IsOpen()) return false;
  run.ExportStage = kStageWriting;
  try {
    if (!file.Write(encode())) return false;
    if (!file.Commit()) {
      if (file.TargetProtected()) run.ExportStage = kStageDeleting;
      return false;
    }
  } catch (const std::exception&) {
    return false;  // the temporary file goes with the writer
  }
  run.ExportStage = kStageIdle;
  return true;
}
