/*
 * Chooses the writer for a variant and runs it while a back stitch view of the pattern is in
 * force.
 */
#include "formats/patternmaker/pattern_maker_export.h"

#include "formats/embroidery/conversion/back_stitch_view.h"
#include "formats/patternmaker/pattern_maker_writer.h"
#include "formats/pixelhobby/pixelhobby_writer.h"
#include "model/export_state.h"

void ExportPatternMakerFile(PatternModel& pattern, int variant, const std::string& path) {
  // Must stay a named local: it has to outlive the writer call, and a temporary would end before
  // the switch.
  const BackStitchView view(pattern, kMakeBackStitches | kStopAboveBackStitchLimit);
  if (view.GaveUp()) return;
  switch (variant) {
    case kExportPatternMaker407:
      WritePatternMakerV4File(pattern, path);
      return;
    case kExportBoardV2:
      WritePixelHobbyFile(pattern, 2, path);
      return;
    case kExportBoardV1:
      WritePixelHobbyFile(pattern, 1, path);
      return;
    default:
      // Variant 2, for example, lands here; no writer runs to record a stage, so it is set by
      // hand.
      ExportRun().ExportStage = kStageWriting;
  }
}
