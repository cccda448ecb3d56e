#include "formats/quilting/quilt_txt_reader.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/binary_fields.h"
#include "base/numbers.h"
#include "base/text_fields.h"
#include "formats/quilting/quilt_arcs.h"
#include "formats/quilting/quilt_normalisation.h"
#include "formats/quilting/quilt_text_lines.h"

namespace {

constexpr std::int16_t kQuiltTxtVariant = 4;
constexpr double kFullTurn = 6.283185;

// The rotation of the point lines that follow an "RO" line, held in single
// precision as the format's own program holds it.
struct Rotation {
  float angle = 0;
  float cosine = 1;
  float sine = 0;

  void Set(double degrees) {
    angle = static_cast<float>(-degrees * kQuiltPi / 180);
    cosine = static_cast<float>(std::cos(static_cast<double>(angle)));
    sine = static_cast<float>(std::sin(static_cast<double>(angle)));
  }
};

std::int32_t RepeatCount(std::string_view text) {
  const double count = NumberAtStart(text);
  if (!(count > -2147483648.5 && count < 2147483647.5)) throw std::overflow_error("repeat count beyond 32 bits");
  return static_cast<std::int32_t>(RoundHalfEven(count));
}

bool StartsLikeANumber(std::string_view line) {
  return !line.empty() && ((line.front() >= '0' && line.front() <= '9') || line.front() == '-' || line.front() == '.');
}

// Two fields separated by a blank, both decimal texts: x and y in inches.
bool PointFields(std::string_view line, std::string_view& x, std::string_view& y) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return false;
  x = line.substr(0, blank);
  y = TrimLeadingBlanks(line.substr(blank + 1));
  return IsDecimalText(x) && IsDecimalText(y);
}

void AppendPoint(PatternModel& pattern, QuiltExtents& extents, const Rotation& rotation, double x, double y) {
  if (rotation.angle == 0) {
    AppendQuiltPoint(pattern, extents, InchesToMicrometresX(x), InchesToMicrometresY(y));
    return;
  }
  const double c = rotation.cosine;
  const double s = rotation.sine;
  AppendQuiltPoint(pattern, extents, InchesToMicrometresX(c * x - s * y), InchesToMicrometresY(s * x + c * y));
}

// Points 2..m of the file again, turned about the origin by k full turns / n
// for k = 1..n - 1; the first point is the start and is not repeated.
void RepeatAroundTheOrigin(PatternModel& pattern, QuiltExtents& extents, std::int32_t count) {
  const std::int32_t read = pattern.QuiltPointCount();
  CheckQuiltPointRoom(pattern, (static_cast<std::int64_t>(count) - 1) * (read - 1));
  pattern.QuiltPoints.Reserve(read + (count - 1) * (read - 1));
  const float step = static_cast<float>(kFullTurn / count);
  float angle = 0;
  for (std::int32_t k = 1; k < count; ++k) {
    angle += step;
    const double c = static_cast<float>(std::cos(static_cast<double>(angle)));
    const double s = static_cast<float>(std::sin(static_cast<double>(angle)));
    for (std::int32_t i = 2; i <= read; ++i) {
      const QuiltPoint point = pattern.QuiltPoints[i];
      const auto x = static_cast<double>(extents.FileX(point));
      const auto y = static_cast<double>(extents.FileY(point));
      AppendQuiltPoint(pattern, extents, RoundToMicrometres(c * x - s * y + 0.5),
                       RoundToMicrometres(s * x + c * y + 0.5));
    }
  }
}

}  // namespace

bool ReadQuiltTxtContent(PatternModel& pattern, PatternFile& file) {
  StartQuiltRead(pattern, kQuiltTxtVariant);
  pattern.FileVersionReal = 1;
  QuiltExtents extents;
  Rotation rotation;
  std::int32_t repeat = 0;
  ByteReader& in = file.Reader();
  std::string raw;
  // Even the scan-only and size-only modes read on: only a point shows that
  // a text file is a pattern. Once two points are read the path can no
  // longer become empty (only a single first point is ever taken back), so
  // those modes have their answer there.
  const bool answer_at_two_points = file.ScanOnly() || file.SizeOnly();
  for (int lines = 1; !in.AtEnd(); ++lines) {
    const std::string_view line = TrimBlanks(ReadTextLineView(in, raw));
    std::string_view x;
    std::string_view y;
    if (StartsLikeANumber(line)) {
      // No comment or keyword starts like this; a point line always does.
      if (PointFields(line, x, y)) {
        // Room for the rest once the text has shown it is a pattern.
        if (pattern.QuiltPoints.Empty()) ReserveQuiltTextPoints(pattern, in.Remaining());
        AppendPoint(pattern, extents, rotation, NumberAtStart(x), NumberAtStart(y));
      }
    } else if (!line.empty() && line.front() == '"') {
      AppendNoteLine(pattern.PatternNotes, line.substr(1));
    } else if (StartsWithKeyword(line, "AW ") || StartsWithKeyword(line, "AL ") || StartsWithKeyword(line, "RR ")) {
      // Sizes of the block, which the path itself gives.
    } else if (StartsWithKeyword(line, "CR ")) {
      repeat = RepeatCount(line.substr(3));
    } else if (StartsWithKeyword(line, "RO ")) {
      rotation.Set(NumberAtStart(line.substr(3)));
    } else if (EqualsKeyword(line, "JUMP POSITION")) {
      // The start position is a move, not part of the path; it stays in the
      // extents, so the design keeps its margin up to it.
      if (pattern.QuiltPointCount() == 1) pattern.QuiltPoints.Clear();
    }
    file.UpdateReadProgress();
    if (lines > kQuiltTxtProbeLines && pattern.QuiltPoints.Empty()) break;
    if (answer_at_two_points && pattern.QuiltPointCount() >= 2) break;
  }
  if (file.ScanOnly() || file.SizeOnly()) return !pattern.QuiltPoints.Empty();
  if (repeat > 0 && pattern.QuiltPointCount() > 2) RepeatAroundTheOrigin(pattern, extents, repeat);
  if (pattern.QuiltPoints.Empty()) return false;
  NormalizeQuiltDesign(pattern, extents);
  return IsPatternSizeValid(pattern);
}

bool ReadQuiltTXTFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadQuiltTxtContent); }
