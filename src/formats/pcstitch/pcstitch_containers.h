#pragma once
// Member lists of PCStitch containers: libraries (.plb, many patterns),
// stitched fonts (.stf) and custom stitches (.cxs, one pattern each). Only
// the container's own head and list are read; each member's pattern is read
// afterwards by the PCStitch pattern reader inside the member's bounds.
#include <cstdint>

#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Each reads MainState().CurrentPatternPath; true when the head matched
// and the list could be read (in scan-only mode: when the head matched).
// The list replaces the model's LibraryMembers; a library whose count is 0
// lists no member.
bool ReadPCStitchLibraryFile(PatternModel& pattern);
bool ReadPCStitchFontFile(PatternModel& pattern);
bool ReadPCStitchCustomStitchFile(PatternModel& pattern);

// The content readers behind them, for ReadPatternBytes.
bool ReadPCStitchLibraryContent(PatternModel& pattern, PatternFile& file);
bool ReadPCStitchFontContent(PatternModel& pattern, PatternFile& file);
bool ReadPCStitchCustomStitchContent(PatternModel& pattern, PatternFile& file);

// Member lengths: each member runs to the next higher start in the file
// (its list may be out of file order), the last one to the end of the file.
void ComputePCStitchMemberLengths(PatternModel& pattern, std::int64_t file_length);
