#include "formats/patternmaker/pattern_maker_reader.h"

#include "formats/patternmaker/pattern_maker_head.h"

bool ReadPatternMakerFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadPatternMakerContent); }

bool ReadPatternMakerContent(PatternModel& pattern, PatternFile& file) {
  const PatternMakerRead read = ReadPatternMakerHead(pattern, file);
  if (read.EarlyResult) return *read.EarlyResult;
  // The stitch grid and the objects are not read yet, so no complete read
  // succeeds.
  return false;
}
