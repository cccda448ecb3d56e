#include "formats/quilting/cqp_reader.h"

#include <array>
#include <span>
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

// The values of a point line; false for any other line. The usual form
// "X<x> Y<y>" is read in one pass; otherwise the value after "X" runs up to
// the first blank and the one after " Y" to the end, as the pattern allows.
bool PointLine(std::string_view line, std::array<double, 2>& values) {
  const std::size_t blank = line.find(' ');
  if (line.size() > 2 && line.front() == 'X' && blank != std::string_view::npos && blank + 1 < line.size() &&
      line[blank + 1] == 'Y' &&
      ReadFixedDecimalFields(line.substr(1, blank - 1), 3, std::span<double>(values).first(1)) &&
      ReadFixedDecimalFields(line.substr(blank + 2), 3, std::span<double>(values).last(1)))
    return true;
  if (!MatchesLinePattern(line, kPointPattern)) return false;
  values[0] = NumberAtStart(line.substr(1, blank - 1));
  values[1] = NumberAtStart(line.substr(line.find(" Y") + 2));
  return true;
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
  if (!size_only) ReserveQuiltTextPoints(pattern, in.Remaining());
  std::string scratch;
  std::array<double, 2> values;
  while (!in.AtEnd()) {
    const std::string_view line = ReadTextLineView(in, scratch);
    if (line == "PU" || line == "PD") {
      pen_up = line == "PU";
      recognised = true;
      if (size_only) return true;
    } else if (PointLine(line, values)) {
      if (!size_only)
        AppendQuiltPoint(pattern, extents, InchesToMicrometresX(values[0]), InchesToMicrometresY(values[1]), pen_up,
                         true);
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
