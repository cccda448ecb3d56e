#pragma once
// The frame every pattern writer shares: the encoded bytes go to the target
// through ReplacingFileWriter, and ExportRun().ExportStage tells how far the
// write came.
#include <functional>
#include <string>

// Writes what `encode` returns to `path`, replacing the old file only with a
// complete new one. True, and ExportStage 0, once the new file is in place;
// otherwise false with ExportStage 1 when the file may not be replaced, 2
// when it cannot be created, 3 when encoding or writing failed (the old file
// then stays whole).
bool WriteExportFile(const std::string& path, const std::function<std::string()>& encode);
