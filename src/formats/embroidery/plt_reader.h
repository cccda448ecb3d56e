#pragma once
// Reader of HPGL plotter files (.plt) as machine embroidery: pen-down moves
// are stitches, pen-up moves jumps, arcs ten chords, and every pen a colour.
#include <string>
#include <string_view>

#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads MainState().CurrentPatternPath as a machine-embroidery design; true
// when it holds at least two points and a valid size (in the scan-only and
// size-only modes: always, the format having no signature).
bool ReadPLTFile(PatternModel& pattern);

// The content reader behind ReadPLTFile, for ReadPatternBytes.
bool ReadPltContent(PatternModel& pattern, PatternFile& file);

// The commands of a plotter file, each up to its separator (";" or the
// label terminator, character 3); text after the last separator is no
// command.
class PltCommandSplitter {
 public:
  // The text is not copied and must outlive the splitter.
  explicit PltCommandSplitter(std::string_view text) : text_(text) {}
  bool Next(std::string_view& command);

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// A command as the reader decodes it: line breaks removed, blanks trimmed,
// "PA " and ", " closed up, other blanks made commas. The first form writes
// into `cleaned` and returns a view of it.
std::string_view CleanPltCommand(std::string_view command, std::string& cleaned);
std::string CleanPltCommand(std::string_view command);
