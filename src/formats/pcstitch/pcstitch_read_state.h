#pragma once
// What one read of a PCStitch pattern keeps between its steps. It lives on
// the stack of ReadPCStitchContent, so nothing of it outlasts the read.
#include <string>
#include <vector>

#include "formats/pattern_file.h"
#include "formats/pcstitch/pcstitch_cells.h"
#include "model/pattern_model.h"

struct PCStitchRead {
  PatternModel& pattern;
  PatternFile& file;
  ByteReader& in;
  // The numbered note texts, appended to the notes when the read completes;
  // their number is PCStitchNoteCount.
  std::vector<std::string> PCStitchNoteTexts;
  // The decoder's cell, which keeps what a decode does not assign.
  PCStitchCell Cell;

  int PCStitchNoteCount() const { return static_cast<int>(PCStitchNoteTexts.size()); }
};
