#include "formats/quilting/hqf_reader.h"

#include <array>
#include <string>
#include <string_view>

#include "base/binary_fields.h"
#include "base/numbers.h"
#include "formats/quilting/quilt_normalisation.h"
#include "formats/quilting/quilt_text_lines.h"

namespace {

constexpr std::int16_t kHqfVariant = 1;
constexpr std::string_view kSegmentPattern = "*.### *.### *.### *.###";

bool IsSegment(std::string_view line) { return MatchesLinePattern(line, kSegmentPattern); }
bool IsComment(std::string_view line) { return !line.empty() && line.front() == '*'; }

// The first four fields between blanks; the pattern guarantees three blanks.
std::array<double, 4> SegmentValues(std::string_view line) {
  std::array<double, 4> values{};
  for (double& value : values) {
    const std::size_t blank = line.find(' ');
    value = NumberAtStart(line.substr(0, blank));
    line = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
  }
  return values;
}

// The values of a segment line; false for any other line. The usual form
// is read in one pass, any other the way the pattern and the split say.
bool SegmentLine(std::string_view line, std::array<double, 4>& values) {
  if (ReadFixedDecimalFields(line, 3, values)) return true;
  if (!IsSegment(line)) return false;
  values = SegmentValues(line);
  return true;
}

void AppendSegment(PatternModel& pattern, QuiltExtents& extents, const std::array<double, 4>& v) {
  const std::int64_t x1 = InchesToMicrometresX(v[0]);
  const std::int64_t y1 = InchesToMicrometresY(v[1]);
  const std::int64_t x2 = InchesToMicrometresX(v[2]);
  const std::int64_t y2 = InchesToMicrometresY(v[3]);
  // Segments usually start where the one before ended: that point is kept
  // once, and a segment that starts elsewhere is sewn to, not jumped to.
  const QuiltPoint& last = pattern.QuiltPoints[pattern.QuiltPointCount()];
  if (pattern.QuiltPoints.Empty() || extents.FileX(last) != x1 || extents.FileY(last) != y1)
    AppendQuiltPoint(pattern, extents, x1, y1);
  AppendQuiltPoint(pattern, extents, x2, y2);
}

void AppendComment(std::string& notes, std::string_view line) {
  AppendRunningNote(notes, TrimTrailingBlanks(line.substr(1)));
  const std::size_t first = notes.find_first_not_of(' ');
  if (first != 0) notes.erase(0, first == std::string::npos ? notes.size() : first);
}

}  // namespace

bool ReadHqfContent(PatternModel& pattern, PatternFile& file) {
  StartQuiltRead(pattern, kHqfVariant);
  QuiltExtents extents;
  ByteReader& in = file.Reader();
  const std::int64_t start = in.Position();
  std::string scratch;
  const std::string first = ReadTextLine(in);
  const bool recognised = IsComment(first) || IsSegment(first);
  pattern.FileVersionReal = 1;
  if (file.ScanOnly() || file.SizeOnly() || !recognised) return recognised;

  in.Seek(start);
  ReserveQuiltTextPoints(pattern, in.Remaining());
  while (!in.AtEnd()) {
    const std::string_view line = ReadTextLineView(in, scratch);
    std::array<double, 4> values;
    if (SegmentLine(line, values))
      AppendSegment(pattern, extents, values);
    else if (IsComment(line))
      AppendComment(pattern.PatternNotes, line);
    file.UpdateReadProgress();
  }
  NormalizeQuiltDesign(pattern, extents);
  return IsPatternSizeValid(pattern);
}

bool ReadHQFFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadHqfContent); }
