#include "formats/embroidery/plt_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/numbers.h"
#include "base/text_fields.h"
#include "base/value_helpers.h"
#include "formats/embroidery/colour_companions.h"
#include "formats/embroidery/move_reader_steps.h"
#include "formats/embroidery/stitch_normalisation.h"
#include "formats/embroidery/stitch_reader_helpers.h"
#include "model/main_state.h"
#include "model/record_limits.h"

namespace {

constexpr std::int16_t kPltVariant = 16;
// Plotter units are 0.025 mm.
constexpr double kUnitsToTenthMillimetres = 0.25;
constexpr float kPltPi = 3.1415925f;
constexpr float kPltHalfPi = 1.5707963f;
constexpr int kArcChords = 10;

// The whole number that a text of at most nine digits (and a sign) is;
// false for any other text.
bool PlainInteger(std::string_view text, std::int32_t& value) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative || (!text.empty() && text[0] == '+')) text.remove_prefix(1);
  if (text.empty() || text.size() > 9) return false;
  std::int32_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

// A plotter coordinate in 0.1 mm, halves to even (FilePosition: a design
// far from the origin is read, the extents judge its size).
std::int32_t ScaledPltValue(std::string_view value) {
  // Plotter files write whole numbers: a quarter of one rounds exactly in
  // whole numbers, without the general parser.
  if (std::int32_t units = 0; PlainInteger(value, units)) {
    const std::int32_t floor = units >> 2;  // rounds toward minus infinity
    const std::int32_t rest = units & 3;
    const std::int32_t rounded = rest < 2 ? floor : rest > 2 ? floor + 1 : floor + (floor & 1);
    return FilePosition(rounded);
  }
  const double scaled = NumberAtStart(value) * kUnitsToTenthMillimetres;
  // Checked before rounding: the text may hold any number of digits.
  FilePosition(scaled);
  return FilePosition(static_cast<double>(RoundHalfEven(scaled)));
}

// The value before the next comma and the rest after it; without a comma
// the whole text, and no rest.
std::string_view TakeValue(std::string_view& list) {
  std::size_t comma = 0;
  while (comma < list.size() && list[comma] != ',') ++comma;
  const std::string_view value = list.substr(0, comma);
  list = comma == list.size() ? std::string_view() : list.substr(comma + 1);
  return value;
}

bool HasComma(std::string_view list) { return std::find(list.begin(), list.end(), ',') != list.end(); }

class PltReader {
 public:
  PltReader(PatternModel& pattern, PatternFile& file) : pattern_(pattern), file_(file), state_(StitchRead()) {}
  bool Read();

 private:
  void Decode(std::string_view command);
  void SelectPen(std::string_view argument);
  void MoveThrough(std::string_view pairs, int pen_after);
  void Arc(std::string_view arguments, bool relative);
  void Store(std::int32_t x, std::int32_t y, int pen_after);
  const PointStitch& Last() const { return pattern_.EmbroideryStitches[pattern_.EmbroideryStitchCount()]; }

  // Pen states; kKeep leaves the state as it is.
  static constexpr int kUp = 0;
  static constexpr int kDown = 1;
  static constexpr int kKeep = -1;

  PatternModel& pattern_;
  PatternFile& file_;
  StitchReadState& state_;
  std::vector<int> pens_{1};
  int color_ = 1;
  int pen_ = kUp;
  int previous_pen_ = kUp;
};

bool PltReader::Read() {
  state_.Start(kExtentsMinimumStart, kExtentsMaximumOfPoints);
  pattern_.ColorCount = 1;
  const std::string_view text = file_.Reader().Rest();
  // Room for a point every few bytes, as plotter drivers write them; arcs
  // may need more.
  pattern_.EmbroideryStitches.Reserve(
      static_cast<int>(std::min<std::int64_t>(kMaxPatternRecords, static_cast<std::int64_t>(text.size() / 8))));
  PltCommandSplitter commands(text);
  std::string cleaned;
  for (std::string_view command; commands.Next(command);) {
    // The commands are ASCII; bytes of other characters pass through.
    Decode(CleanPltCommand(command, cleaned));
    file_.UpdateReadProgress();
  }
  GroupStitchesByColor(pattern_);
  const std::string& path = MainState().CurrentPatternPath;
  ReadColorCompanions(pattern_, path);
  // The names that a companion gave stay.
  for (int i = 1; i <= pattern_.ColorCount; ++i) SetCustomThread(pattern_, i, text_key::kUnknownBrand);
  NormalizeStitchDesign(pattern_, state_.DesignExtents, false);
  return IsPatternSizeValid(pattern_) && pattern_.EmbroideryStitchCount() >= 2;
}

void PltReader::Decode(std::string_view command) {
  const std::string_view mnemonic = command.substr(0, 2);
  std::string_view arguments = command.size() > 2 ? command.substr(2) : std::string_view();
  if (arguments.substr(0, 2) == "PA") arguments.remove_prefix(2);
  if (mnemonic == "SP") {
    SelectPen(arguments);
  } else if (mnemonic == "PU") {
    MoveThrough(arguments, kUp);
  } else if (mnemonic == "PD") {
    MoveThrough(arguments, kDown);
  } else if (mnemonic == "PA") {
    MoveThrough(arguments, kKeep);
  } else if (mnemonic == "AA" || mnemonic == "AR") {
    if (!arguments.empty()) Arc(arguments, mnemonic == "AR");
  }
}

void PltReader::SelectPen(std::string_view argument) {
  if (argument.empty()) return;
  const double value = std::max(NumberAtStart(argument), 1.0);
  if (value >= INT16_MAX + 0.5) throw std::out_of_range("pen number beyond 16 bits");
  const int pen = static_cast<int>(RoundHalfEven(value));
  const auto known = std::find(pens_.begin(), pens_.end(), pen);
  if (known != pens_.end()) {
    color_ = static_cast<int>(known - pens_.begin()) + 1;
    return;
  }
  if (pattern_.ColorCount >= PatternModel::kMaxColors) throw std::out_of_range("more than 255 pens");
  pens_.push_back(pen);
  ++pattern_.ColorCount;
  color_ = pattern_.ColorCount;
}

void PltReader::MoveThrough(std::string_view pairs, int pen_after) {
  if (pairs.empty()) {
    previous_pen_ = pen_;
    if (pen_after != kKeep) pen_ = pen_after;
    return;
  }
  while (!pairs.empty()) {
    if (!HasComma(pairs)) throw std::invalid_argument("coordinate without its pair");
    const std::int32_t x = ScaledPltValue(TakeValue(pairs));
    const std::int32_t y = ScaledPltValue(TakeValue(pairs));
    Store(x, y, pen_after);
  }
}

// An arc of ten chords from the last point, around an absolute centre (AA)
// or one relative to the last point (AR); the sweep in degrees, positive
// counter-clockwise.
void PltReader::Arc(std::string_view arguments, bool relative) {
  const std::int32_t first = ScaledPltValue(TakeValue(arguments));
  const std::int32_t second = ScaledPltValue(TakeValue(arguments));
  const float sweep = static_cast<float>(NumberAtStart(TakeValue(arguments)) * kPltPi / 180);
  const std::int32_t last_x = Last().X;
  const std::int32_t last_y = Last().Y;
  std::int32_t cx = first;
  std::int32_t cy = second;
  std::int32_t vx = last_x - cx;
  std::int32_t vy = last_y - cy;
  if (relative) {
    cx = last_x + first;
    cy = last_y + second;
    vx = -first;
    vy = -second;
  }
  float start = 0;
  if (vx != 0 && vy != 0) {
    const float a = static_cast<float>(std::atan(std::abs(static_cast<double>(vy)) / std::abs(static_cast<double>(vx))));
    if (vx > 0 && vy < 0) {
      start = -a;
    } else if (vx < 0 && vy > 0) {
      start = kPltPi - a;
    } else if (vx < 0 && vy < 0) {
      start = a + kPltPi;
    } else {
      start = a;
    }
  } else if (vx != 0) {
    start = vx > 0 ? 0 : kPltPi;
  } else {
    start = vy > 0 ? kPltHalfPi : vy < 0 ? -kPltHalfPi : 0;
  }
  const float radius = static_cast<float>(std::sqrt(static_cast<double>(vx) * vx + static_cast<double>(vy) * vy));
  for (int k = 0; k <= kArcChords; ++k) {
    const float t = static_cast<float>(k / 10.0);
    const float angle = t * sweep + start;
    const double x = std::floor(radius * std::cos(static_cast<double>(angle)) + cx + 0.5);
    const double y = std::floor(radius * std::sin(static_cast<double>(angle)) + cy + 0.5);
    const std::int32_t px = FilePosition(x);
    const std::int32_t py = FilePosition(y);
    // The arc is drawn: only its first point is a jump, unless it starts
    // where the pen is.
    pen_ = (px == Last().X && py == Last().Y) || k > 0 ? kDown : kUp;
    Store(px, py, kKeep);
  }
}

// Appends the point unless it repeats the last one with the pen as it was;
// the command's pen state applies from this point on.
void PltReader::Store(std::int32_t x, std::int32_t y, int pen_after) {
  if (x == Last().X && y == Last().Y && pen_ == previous_pen_) return;
  StitchExtents& e = state_.DesignExtents;
  e.MinX = std::min(e.MinX, x);
  e.MaxX = std::max(e.MaxX, x);
  e.MinY = std::min(e.MinY, y);
  e.MaxY = std::max(e.MaxY, y);
  previous_pen_ = pen_;
  if (pen_after != kKeep) pen_ = pen_after;
  PointStitch point;
  point.X = x;
  point.Y = y;
  point.ColorIndex = static_cast<std::uint8_t>(color_);
  point.Style = pen_ == kUp ? 1 : 0;
  CheckStitchRoom(pattern_);
  pattern_.EmbroideryStitches.Add(point);
  if (pen_ == kUp) ++pattern_.EmbroideryJumpCount;
  // Stored only when it changes: a byte store may alias anything and would
  // make every later point reload the list.
  std::uint8_t& usage = pattern_.Palette[static_cast<std::size_t>(color_)].UsageFlags;
  if (usage != kUsedByMachineStitches) usage = kUsedByMachineStitches;
}

}  // namespace

bool PltCommandSplitter::Next(std::string_view& command) {
  std::size_t end = at_;
  while (end < text_.size() && text_[end] != ';' && text_[end] != '\x03') ++end;
  if (end == text_.size()) return false;
  command = text_.substr(at_, end - at_);
  at_ = end + 1;
  return true;
}

std::string_view CleanPltCommand(std::string_view command, std::string& cleaned) {
  auto is_break_or_blank = [](char c) { return c == '\r' || c == '\n' || c == ' '; };
  // Most commands have line breaks and blanks only around them.
  std::string_view core = command;
  while (!core.empty() && is_break_or_blank(core.front())) core.remove_prefix(1);
  while (!core.empty() && is_break_or_blank(core.back())) core.remove_suffix(1);
  if (std::none_of(core.begin(), core.end(), is_break_or_blank)) return core;

  // CR LF pairs, then CRs go; files written with bare line feeds break their
  // lines the same way, so every line break goes.
  cleaned.clear();
  for (char c : core) {
    if (c != '\r' && c != '\n') cleaned += c;
  }
  const std::string_view trimmed = TrimBlanks(cleaned);
  if (trimmed.find(' ') == std::string_view::npos) return trimmed;
  std::string text(trimmed);
  if (text.rfind("PA ", 0) == 0) text = ReplaceAll("PA ", "PA", text);
  text = ReplaceAll(", ", ",", text);
  std::replace(text.begin(), text.end(), ' ', ',');
  cleaned = std::move(text);
  return cleaned;
}

std::string CleanPltCommand(std::string_view command) {
  std::string cleaned;
  return std::string(CleanPltCommand(command, cleaned));
}

bool ReadPltContent(PatternModel& pattern, PatternFile& file) {
  pattern.LoadedFormatVariant = kPltVariant;
  pattern.IsEmbroideryPattern = true;
  pattern.FileVersionReal = 1;
  if (file.ScanOnly() || file.SizeOnly()) return true;
  return PltReader(pattern, file).Read();
}

bool ReadPLTFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadPltContent); }
