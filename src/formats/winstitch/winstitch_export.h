#pragma once
// The WinStitch export codes and the writer each one runs.
#include <cstdint>
#include <string>

#include "model/pattern_model.h"

inline constexpr std::int16_t kExportMotifV1 = 1537;
inline constexpr std::int16_t kExportChart100 = 1538;
inline constexpr std::int16_t kExportMotifV2 = 1539;
inline constexpr std::int16_t kExportChart300 = 1540;

// Writes the pattern to `path` as the export code asks: a motif V1, a chart
// 1.00, a motif V2 or a chart 3.00. ExportRun().ExportStage reports the
// outcome; another code writes nothing and fails at stage 3.
void ExportWinStitch(const PatternModel& pattern, std::int16_t export_code, const std::string& path);
