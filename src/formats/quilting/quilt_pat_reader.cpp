#include "formats/quilting/quilt_pat_reader.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/binary_fields.h"
#include "base/field_error.h"
#include "base/numbers.h"
#include "formats/quilting/quilt_arcs.h"
#include "formats/quilting/quilt_normalisation.h"
#include "formats/quilting/quilt_text_lines.h"

namespace {

constexpr std::int16_t kQuiltPatVariant = 8;
constexpr int kEndOfMotions = 99;  // the G code an M command sets
constexpr float kPatPi = 3.1415925f;
constexpr float kPatHalfPi = 1.5707963f;
constexpr float kThreeHalfPi = 4.712389f;
constexpr float kTwoPi = 6.283185f;
constexpr double kMillimetresPerInch = 25.4;

bool IsPatDigit(char c) { return c >= '0' && c <= '9'; }

// "N", two to four digits, then G or M: the position of the letter, 0 when
// the line is no command. With more digits than a pattern asks for, its
// letter would meet a digit, so the count of digits decides.
std::size_t CommandLetter(std::string_view line) {
  if (line.empty() || line.front() != 'N') return 0;
  std::size_t digits = 0;
  while (digits < 5 && digits + 1 < line.size() && IsPatDigit(line[digits + 1])) ++digits;
  if (digits < 2 || digits > 4 || digits + 1 >= line.size()) return 0;
  const char letter = line[digits + 1];
  return letter == 'G' || letter == 'M' ? digits + 1 : 0;
}

bool IsPatComment(std::string_view line) { return line.size() >= 2 && line.front() == '(' && line.back() == ')'; }

// The machine's state in single precision: the current G code, the end
// point, the centre of an arc and the point the last motion ended at.
class PatMachine {
 public:
  PatMachine(PatternModel& pattern, QuiltExtents& extents) : pattern_(pattern), extents_(extents) {}

  // The command from its letter on. A G command gives its two-digit code and
  // then the values in the order J, I, Y, X from the end; Y is required.
  void Command(std::string_view command) {
    if (command.front() == 'M') {
      code_ = kEndOfMotions;
      return;
    }
    code_ = GCode(command.substr(1, 2));
    const std::string_view rest = command.size() > 3 ? command.substr(3) : std::string_view();
    // Cut at the first J, then at the first I before it, then at the first
    // Y before that: the first of each letter, found in one pass, decides.
    std::size_t j = std::string_view::npos;
    std::size_t i = std::string_view::npos;
    std::size_t y = std::string_view::npos;
    for (std::size_t k = 0; k < rest.size(); ++k) {
      const char c = rest[k];
      if (c == 'J' && j == std::string_view::npos) j = k;
      if (c == 'I' && i == std::string_view::npos) i = k;
      if (c == 'Y' && y == std::string_view::npos) y = k;
    }
    std::size_t end = rest.size();
    j_ = static_cast<float>(ValueBetween(rest, j, end));
    i_ = static_cast<float>(ValueBetween(rest, i, end));
    if (y >= end) throw FieldError("G command without Y");
    y_ = static_cast<float>(ValueBetween(rest, y, end));
    x_ = static_cast<float>(end == 0 ? 0.0 : NumberAtStart(rest.substr(1, end - 1)));
  }

  // Every line carries out the motion of the current G code once more.
  void Move() {
    switch (code_) {
      case 0:
      case 1:
        AddPoint(x_, y_);
        px_ = x_;
        py_ = y_;
        break;
      case 2:
      case 3:
        Arc(code_ == 3);
        break;
      default:
        break;
    }
  }

 private:
  // The value of the two characters after the letter, rounded.
  static int GCode(std::string_view digits) {
    if (digits.size() == 2 && IsPatDigit(digits[0]) && IsPatDigit(digits[1])) return (digits[0] - '0') * 10 + digits[1] - '0';
    return static_cast<int>(RoundHalfEven(NumberAtStart(digits)));
  }

  // The value after the letter at `at` when it lies before `end`, which then
  // moves to the letter; 0 otherwise.
  static double ValueBetween(std::string_view text, std::size_t at, std::size_t& end) {
    if (at >= end) return 0;
    const double value = NumberAtStart(text.substr(at + 1, end - at - 1));
    end = at;
    return value;
  }

  void AddPoint(double x, double y) {
    AppendQuiltPoint(pattern_, extents_, InchesToMicrometresX(x), InchesToMicrometresY(y));
  }

  // From the previous point to the end point around the centre; the end
  // point decides the radius.
  void Arc(bool counter_clockwise) {
    const float a1 = VectorAngle(px_ - i_, py_ - j_);
    const float a2 = VectorAngle(x_ - i_, y_ - j_);
    const float dx = x_ - i_;
    const float dy = y_ - j_;
    const double r = static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    float sweep = counter_clockwise ? a2 - a1 : a1 - a2;
    if (counter_clockwise ? a2 < a1 : a2 > a1) sweep += kTwoPi;
    sweep = std::fabs(sweep);
    px_ = x_;
    py_ = y_;
    const double step = ArcStepDegrees(r * kMillimetresPerInch);
    const double degrees = static_cast<double>(sweep) * 180 / kQuiltPi;
    const double chords = std::floor(std::fabs(degrees) / step) + 1;
    // A sweep is at most a full turn, so this only stops values that are
    // not numbers.
    if (!(chords >= 1 && chords <= 1000)) throw std::domain_error("arc sweep out of range");
    const auto n = static_cast<int>(chords);
    const double increment = static_cast<double>(sweep) / n;
    const double sign = counter_clockwise ? 1 : -1;
    for (int k = 0; k < n; ++k) {
      const double angle = a1 + sign * k * increment;
      AddPoint(i_ + r * std::cos(angle), j_ + r * std::sin(angle));
    }
    AddPoint(x_, y_);
  }

  PatternModel& pattern_;
  QuiltExtents& extents_;
  int code_ = 0;
  float x_ = 0;
  float y_ = 0;
  float i_ = 0;
  float j_ = 0;
  float px_ = 0;
  float py_ = 0;
};

}  // namespace

float VectorAngle(float dx, float dy) {
  if (dx == 0) return dy >= 0 ? kPatHalfPi : kThreeHalfPi;
  if (dy == 0) return dx > 0 ? 0.0f : kPatPi;
  const float t = static_cast<float>(std::atan(static_cast<double>(std::fabs(dy / dx))));
  if (dx > 0) return dy > 0 ? t : kTwoPi - t;
  return dy > 0 ? kPatPi - t : kPatPi + t;
}

bool ReadQuiltPatContent(PatternModel& pattern, PatternFile& file) {
  StartQuiltRead(pattern, kQuiltPatVariant);
  QuiltExtents extents;
  ByteReader& in = file.Reader();
  const std::int64_t start = in.Position();
  std::string scratch;
  const bool recognised = CommandLetter(ReadTextLine(in)) != 0;
  pattern.FileVersionReal = 1;
  pattern.FileVersionText.clear();
  if (file.ScanOnly() || file.SizeOnly() || !recognised) return recognised;

  in.Seek(start);
  ReserveQuiltTextPoints(pattern, in.Remaining());
  PatMachine machine(pattern, extents);
  while (!in.AtEnd()) {
    const std::string_view line = ReadTextLineView(in, scratch);
    const std::size_t letter = CommandLetter(line);
    if (letter != 0)
      machine.Command(line.substr(letter));
    else if (IsPatComment(line))
      AppendNoteLine(pattern.PatternNotes, line.substr(1, line.size() - 2));
    machine.Move();
  }
  NormalizeQuiltDesign(pattern, extents);
  return IsPatternSizeValid(pattern);
}

bool ReadQuiltPATFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadQuiltPatContent); }
