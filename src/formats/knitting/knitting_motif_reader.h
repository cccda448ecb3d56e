#pragma once
// Reader of knitting motif files (.smm). The motif's stitches are not
// decoded: the header gives the fabric counts and the size, and the picture
// the file carries after its 764-byte header is copied into a picture file of
// the work folder, which the main window shows in place of a chart.
#include <cstdint>

#include "formats/pattern_file.h"
#include "model/pattern_model.h"

inline constexpr std::int32_t kKnittingMotifMagic = 1234567;
inline constexpr std::int64_t kKnittingMotifHeaderBytes = 764;
inline constexpr std::int16_t kKnittingMotifPictureView = 2;

// Reads MainState().CurrentPatternPath. True for a file with the magic and
// a whole header, whatever its numbers; then (unless only probed) the
// picture is a new file of MainState().InstanceTempFolder named by
// TempPictureFilePath, and PictureViewMode is 2.
bool ReadKnittingMotif(PatternModel& pattern);

// The content reader behind ReadKnittingMotif, for ReadPatternBytes.
bool ReadKnittingMotifContent(PatternModel& pattern, PatternFile& file);
