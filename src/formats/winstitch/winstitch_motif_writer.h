#pragma once
// Writes WinStitch motifs in the text layout the motif reader reads,
// "Studio Motif V1" or "Stitch Motif V2", with a preview bitmap beside
// them. A motif holds no notes, copyright or fabric count.
#include <string>

#include "model/pattern_model.h"

// The file's bytes for the version (winstitch::kMotifV1 or kMotifV2); lines
// end in CR LF. Throws FieldError for another version.
std::string EncodeWinStitchMotif(const PatternModel& pattern, int version);

// Writes the motif to `path` and its preview (1500 x 1500 twips) beside
// it; ExportRun().ExportStage reports the outcome (see WriteWinStitchFile).
void WriteWinStitchMotif(const PatternModel& pattern, const std::string& path, int version);

// The written forms of values: a whole number with a blank before it
// (unless negative) and one after it (" 5 ", "-1 "); a coordinate in cells
// from half cells, as few digits as it needs and no 0 before the point
// ("3", "3.5", ".5", "-.5").
std::string MotifWholeNumber(std::int64_t value);
std::string MotifCoordinate(std::int16_t half_cells);
