#include "formats/quilting/ssd_reader.h"

#include <string>
#include <string_view>

#include "base/binary_fields.h"
#include "base/field_error.h"
#include "base/numbers.h"
#include "formats/quilting/quilt_normalisation.h"
#include "formats/quilting/quilt_text_lines.h"

namespace {

constexpr std::int16_t kSsdVariant = 7;

enum class Section { kNone, kName, kComment, kPoints };

// x before the first blank, y after it (NumberAtStart skips further blanks).
void AppendPoint(PatternModel& pattern, QuiltExtents& extents, std::string_view line) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) throw FieldError("point line without a blank");
  AppendQuiltPoint(pattern, extents, InchesToMicrometresX(NumberAtStart(line.substr(0, blank))),
                   InchesToMicrometresY(NumberAtStart(line.substr(blank + 1))));
}

}  // namespace

bool ReadSsdContent(PatternModel& pattern, PatternFile& file) {
  StartQuiltRead(pattern, kSsdVariant);
  QuiltExtents extents;
  ByteReader& in = file.Reader();
  const std::int64_t start = in.Position();
  std::string line;
  ReadTextLine(in, line);
  const bool recognised = !line.empty() && line.front() == ':';
  pattern.FileVersionReal = 1;
  if (file.ScanOnly() || file.SizeOnly() || !recognised) return recognised;

  in.Seek(start);
  Section section = Section::kNone;
  while (!in.AtEnd()) {
    ReadTextLine(in, line);
    if (line == ":NAME") {
      section = Section::kName;
    } else if (line == ":COMMENT") {
      section = Section::kComment;
    } else if (line == ":POINTSEQUENCE") {
      section = Section::kPoints;
    } else if (line == ":END") {
      section = Section::kNone;
    } else if (section == Section::kComment) {
      AppendNoteLine(pattern.PatternNotes, line);
    } else if (section == Section::kPoints) {
      AppendPoint(pattern, extents, line);
    }
  }
  NormalizeQuiltDesign(pattern, extents);
  return IsPatternSizeValid(pattern);
}

bool ReadSSDFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadSsdContent); }
