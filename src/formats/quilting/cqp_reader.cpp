#include "formats/quilting/cqp_reader.h"

#include <string>
#include <string_view>

#include "base/binary_fields.h"
#include "base/numbers.h"
#include "formats/quilting/quilt_normalisation.h"
#include "formats/quilting/quilt_text_lines.h"

namespace {

constexpr std::int16_t kCqpVariant = 2;
constexpr std::int16_t kCmdVariant = 3;
constexpr std::string_view kPointPattern = "X*.### Y*.###";

// After "X" the value up to the first blank, after " Y" the rest; the
// pattern guarantees both.
void AppendPoint(PatternModel& pattern, QuiltExtents& extents, std::string_view line, bool pen_up) {
  const std::size_t blank = line.find(' ');
  const double x = NumberAtStart(line.substr(1, blank - 1));
  const double y = NumberAtStart(line.substr(line.find(" Y") + 2));
  AppendQuiltPoint(pattern, extents, InchesToMicrometresX(x), InchesToMicrometresY(y), pen_up, true);
}

bool ReadCqpLines(PatternModel& pattern, PatternFile& file, std::int16_t variant) {
  StartQuiltRead(pattern, variant);
  pattern.FileVersionReal = 1;
  const bool size_only = file.ScanOnly() || file.SizeOnly();
  QuiltExtents extents;
  ByteReader& in = file.Reader();
  // No header: a pen command is what shows the file is one of ours.
  bool recognised = false;
  bool pen_up = false;
  bool in_note = false;
  std::string line;
  while (!in.AtEnd()) {
    ReadTextLine(in, line);
    if (line == "PU" || line == "PD") {
      pen_up = line == "PU";
      recognised = true;
      if (size_only) return true;
    } else if (MatchesLinePattern(line, kPointPattern)) {
      if (!size_only) AppendPoint(pattern, extents, line, pen_up);
    } else if (line == "PNOTE") {
      in_note = true;
    } else if (line == "ENOTE") {
      in_note = false;
    } else if (in_note) {
      AppendRunningNote(pattern.PatternNotes, TrimTrailingBlanks(line));
    }
    file.UpdateReadProgress();
  }
  if (size_only) return recognised;
  // Points without a pen command still make a design.
  NormalizeQuiltDesign(pattern, extents);
  return IsPatternSizeValid(pattern);
}

}  // namespace

bool ReadCqpContent(PatternModel& pattern, PatternFile& file) { return ReadCqpLines(pattern, file, kCqpVariant); }

bool ReadCmdContent(PatternModel& pattern, PatternFile& file) { return ReadCqpLines(pattern, file, kCmdVariant); }

bool ReadCQPFile(PatternModel& pattern, CqpVariant variant) {
  return ReadPatternFile(pattern, variant == CqpVariant::kCmd ? ReadCmdContent : ReadCqpContent);
}
