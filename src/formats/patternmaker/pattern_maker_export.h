#pragma once
// The export family of Pattern Maker and PixelHobby files: the export codes
// 513 (PAT) and 514 (XSD) write a Pattern Maker 4.07 file, 515 and 516 a
// PixelHobby board with header version 2 or 1.
#include <string>

#include "model/pattern_model.h"

// The writer each variant calls.
enum PatternMakerExportVariant : int {
  kExportPatternMaker407 = 1,
  kExportBoardV2 = 3,
  kExportBoardV1 = 4,
};

// Writes the pattern to `path` as the variant asks. A machine embroidery
// design goes out as back stitches and is restored afterwards; when it
// would need more than 32,767 of them nothing is written and
// ExportRun().ExportStage is 6. Otherwise ExportStage is 0 once the file is
// in place, or the stage at which the write failed (another variant fails
// at stage 3 and writes nothing); a failure leaves the old file whole.
void ExportPatternMakerFile(PatternModel& pattern, int variant, const std::string& path);
