/*
 * Maps an export code to the chart or motif writer and the version it should write; the writers do
 * all the encoding.
 */
#include "formats/winstitch/winstitch_export.h"

#include "formats/winstitch/winstitch_chart_writer.h"
#include "formats/winstitch/winstitch_format.h"
#include "formats/winstitch/winstitch_motif_writer.h"
#include "model/export_state.h"

void ExportWinStitch(const PatternModel& pattern, std::int16_t export_code, const std::string& path) {
  using namespace winstitch;
  switch (export_code) {
    case kExportMotifV1:
      WriteWinStitchMotif(pattern, path, kMotifV1);
      return;
    case kExportChart100:
      WriteWinStitchChart(pattern, path, kChartVersion100);
      return;
    case kExportMotifV2:
      WriteWinStitchMotif(pattern, path, kMotifV2);
      return;
    case kExportChart300:
      WriteWinStitchChart(pattern, path, kChartVersion300);
      return;
    default:
      // No writer runs for an unlisted code, so the stage has to be set here for the caller to see
      // the failure.
      ExportRun().ExportStage = kStageWriting;
  }
}
