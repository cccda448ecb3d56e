#pragma once
// Reader of PC Quilter pattern files (.txt): points "x y" in inches, comment
// lines starting with a double quote, an optional rotation and an optional
// circular repeat of the whole pattern. TXT is also the extension of plain
// texts, which this reader refuses quickly.
#include <cstdint>

#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads MainState().CurrentPatternPath as a quilting path; true when it
// holds a point and the design passed the size test (in the scan-only and
// size-only modes: when it holds a point).
bool ReadQuiltTXTFile(PatternModel& pattern);

// The content reader behind ReadQuiltTXTFile, for ReadPatternBytes.
bool ReadQuiltTxtContent(PatternModel& pattern, PatternFile& file);

// A file whose first this many lines hold no point is not a pattern.
inline constexpr int kQuiltTxtProbeLines = 20;
