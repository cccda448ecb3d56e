/*
 * Interprets a text of drawing commands, one per line, as a quilting path. ReadQliContent matches
 * the signature, then hands each command's values to QliPath, which keeps the pen between lines
 * and appends the points. Since positions are relative to a moving base and the needle state
 * persists, the lines only make sense in file order. Unknown commands are passed over, and
 * NormalizeQuiltDesign runs once the last line is read.
 */
#include "formats/quilting/qli_reader.h"

#include <array>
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

constexpr std::int16_t kQliVariant = 6;
constexpr std::string_view kSignature = "#CAD2DMC";
constexpr double kQliMicrometresPerUnit = 25.4;  // the unit is a thousandth of an inch
constexpr double kMillimetresPerUnit = 0.0254;

// The values between commas after a two-letter command; fewer than asked
// for is a damaged line.
template <std::size_t N>
std::array<double, N> CommaValues(std::string_view text) {
  std::array<double, N> values{};
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t comma = text.find(',');
    // Only the last value may lack a comma after it; text beyond the Nth value is ignored.
    if (comma == std::string_view::npos && i + 1 < N) throw std::invalid_argument("command with too few values");
    values[i] = NumberAtStart(text.substr(0, comma));
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return values;
}

// The pen of the file in single precision: the current point relative to
// the base, the base that "VE" moves on, and whether the needle is off.
class QliPath {
 public:
  QliPath(PatternModel& pattern, QuiltExtents& extents) : pattern_(pattern), extents_(extents) {}

  void MoveTo(float x, float y) {
    cx_ = x;
    cy_ = y;
    AddPoint();
  }

  // The base takes over the current offset, so the pen stays where it is and that place is
  // appended once more. After "VP 1000,500" and "VE", a "VP 200,0" lands at 1200,500.
  void EndVector() {
    bx_ += cx_;
    by_ += cy_;
    cx_ = 0;
    cy_ = 0;
    AddPoint();
  }

  void SetNeedleOff(bool off) { needle_off_ = off; }

  // An arc from the current point, which lies on its circle at the start
  // angle, in chords whose step comes from the radius.
  void Arc(double radius_value, double start_degrees, double sweep_degrees) {
    const float radius = static_cast<float>(radius_value);
    const float start = static_cast<float>(start_degrees * kQuiltPi / 180);
    const float sweep = static_cast<float>(sweep_degrees * kQuiltPi / 180);
    const double r = radius;
    // Steps back from the current point along the start angle to find the centre. This must be
    // done before the first chord, because move_on_circle overwrites cx_ and cy_.
    const float centre_x = static_cast<float>(cx_ - r * std::cos(static_cast<double>(start)));
    const float centre_y = static_cast<float>(cy_ - r * std::sin(static_cast<double>(start)));
    const double step = ArcStepDegrees(r * kMillimetresPerUnit);
    // A radius of 1000 units is 25.4 mm, which gives a step of 10 degrees; a sweep of 90 then
    // makes this 9.
    const double chords = std::floor(std::fabs(sweep_degrees) / step);
    // A sweep of many turns asks for points without end.
    if (!(chords <= kMaxQuiltPoints)) throw std::length_error("arc of more points than a design may have");
    const auto k = static_cast<std::int32_t>(chords);
    // The loop below adds k + 1 points and the end adds one more.
    CheckQuiltPointRoom(pattern_, static_cast<std::int64_t>(k) + 2);
    auto move_on_circle = [&](double angle) {
      cx_ = static_cast<float>(centre_x + r * std::cos(angle));
      cy_ = static_cast<float>(centre_y + r * std::sin(angle));
      AddPoint();
    };
    if (k > 0) {
      // Splits the sweep into k + 1 equal parts, starting with the current point again: for k = 9
      // and 90 degrees, points at 0, 9, ... 81, with the end at 90 added after the loop. A
      // negative sweep runs the other way.
      for (std::int32_t j = 0; j <= k; ++j) move_on_circle(start + static_cast<double>(j) * sweep / (k + 1));
    }
    move_on_circle(static_cast<float>(start + sweep));
  }

 private:
  void AddPoint() {
    const float x = cx_ + bx_;
    const float y = cy_ + by_;
    // Y changes sign because the model's axis points down. With the needle off the point is a jump
    // and also counts in QuiltJumpCount.
    AppendQuiltPoint(pattern_, extents_, RoundToMicrometres(x * kQliMicrometresPerUnit + 0.5),
                     RoundToMicrometres(y * -kQliMicrometresPerUnit + 0.5), needle_off_, true);
  }

  PatternModel& pattern_;
  QuiltExtents& extents_;
  float cx_ = 0;
  float cy_ = 0;
  float bx_ = 0;
  float by_ = 0;
  bool needle_off_ = false;
};

}  // namespace

bool ReadQliContent(PatternModel& pattern, PatternFile& file) {
  StartQuiltRead(pattern, kQliVariant);
  QuiltExtents extents;
  ByteReader& in = file.Reader();
  std::string raw;
  // The signature line is used up here, so the loop below starts at the first command without
  // seeking back.
  const bool recognised = ReadTextLine(in) == kSignature;
  if (recognised) pattern.FileVersionReal = 1;
  if (file.ScanOnly() || file.SizeOnly() || !recognised) return recognised;

  ReserveQuiltTextPoints(pattern, in.Remaining());
  QliPath path(pattern, extents);
  while (!in.AtEnd()) {
    const std::string_view line = TrimBlanks(ReadTextLineView(in, raw));
    if (StartsWithKeyword(line, "CR ")) {
      const auto [radius, start, sweep] = CommaValues<3>(line.substr(2));
      path.Arc(radius, start, sweep);
    } else if (StartsWithKeyword(line, "VP ")) {
      const auto [x, y] = CommaValues<2>(line.substr(2));
      path.MoveTo(static_cast<float>(x), static_cast<float>(y));
    } else if (EqualsKeyword(line, "VE")) {
      path.EndVector();
    } else if (EqualsKeyword(line, "NO NEEDLE OFF")) {
      path.SetNeedleOff(true);
    } else if (EqualsKeyword(line, "NO NEEDLE ON")) {
      path.SetNeedleOff(false);
    } else if (StartsWithKeyword(line, "NO INFO")) {
      AppendNoteLine(pattern.PatternNotes, TrimLeadingBlanks(line.substr(7)));
    }
    file.UpdateReadProgress();
  }
  NormalizeQuiltDesign(pattern, extents);
  return IsPatternSizeValid(pattern);
}

bool ReadQLIFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadQliContent); }
