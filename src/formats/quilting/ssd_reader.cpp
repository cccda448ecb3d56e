/*
 * Reads a quilting text into path points and notes. ReadSsdContent checks the first line, which
 * settles recognition and is all the scan-only and size-only modes need. A full read then starts
 * over and goes line by line, with the current section as its state. AppendSsdPoint feeds the
 * pattern and the extents, and NormalizeQuiltDesign takes both after the last line.
 */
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
void AppendSsdPoint(PatternModel& pattern, QuiltExtents& extents, std::string_view line) {
  const std::size_t blank = line.find(' ');
  // An empty line inside the point section ends up here too, as does an unknown colon line that
  // has no blank.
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
  std::string scratch;
  const std::string first = ReadTextLine(in);
  const bool recognised = !first.empty() && first.front() == ':';
  pattern.FileVersionReal = 1;
  if (file.ScanOnly() || file.SizeOnly() || !recognised) return recognised;

  // The first line may itself open a section, so the loop has to see it again.
  in.Seek(start);
  ReserveQuiltTextPoints(pattern, in.Remaining());
  Section section = Section::kNone;
  while (!in.AtEnd()) {
    const std::string_view line = ReadTextLineView(in, scratch);
    // Only a line that starts with a colon can switch the section.
    const bool colon = !line.empty() && line.front() == ':';
    if (colon && line == ":NAME") {
      // No branch below handles this section, so the lines of the name are dropped, like lines
      // outside any section.
      section = Section::kName;
    } else if (colon && line == ":COMMENT") {
      section = Section::kComment;
    } else if (colon && line == ":POINTSEQUENCE") {
      section = Section::kPoints;
    } else if (colon && line == ":END") {
      section = Section::kNone;
    } else if (section == Section::kComment) {
      AppendNoteLine(pattern.PatternNotes, line);
    } else if (section == Section::kPoints) {
      AppendSsdPoint(pattern, extents, line);
    }
  }
  NormalizeQuiltDesign(pattern, extents);
  return IsPatternSizeValid(pattern);
}

bool ReadSSDFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadSsdContent); }
