/*
 * Runs the stages of a read in file order, each starting where the one before left the position; a
 * result already set by the head ends the read before the grid.
 */
#include "formats/patternmaker/pattern_maker_reader.h"

#include "formats/patternmaker/pattern_maker_grid.h"
#include "formats/patternmaker/pattern_maker_head.h"
#include "formats/patternmaker/pattern_maker_objects.h"

bool ReadPatternMakerFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadPatternMakerContent); }

bool ReadPatternMakerContent(PatternModel& pattern, PatternFile& file) {
  const PatternMakerRead read = ReadPatternMakerHead(pattern, file);
  if (read.EarlyResult) return *read.EarlyResult;
  ReadPatternMakerGrid(pattern, file, read);
  ReadPatternMakerObjects(pattern, file, read);
  return IsPatternSizeValid(pattern);
}
