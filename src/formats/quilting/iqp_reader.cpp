#include "formats/quilting/iqp_reader.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/binary_fields.h"
#include "base/numbers.h"
#include "formats/quilting/quilt_normalisation.h"

namespace {

constexpr std::int16_t kIqpVariant = 5;
constexpr std::int64_t kRecordBytes = 8;
constexpr std::int32_t kPointsTag = 7;
constexpr char kUnknownVersion = '?';
// Beyond 200 mm a side, the numbers are taken as tenths of a millimetre.
constexpr double kLargestInchDesign = 2000;  // tenths of a millimetre
constexpr double kMicrometresPerInch = 254;  // per tenth of a millimetre read as an inch

std::int32_t RecordCount(ByteReader& in, int version) {
  if (version == 1) {
    in.Skip(88);
    const std::int32_t count = in.I32();
    in.Skip(4);
    return count;
  }
  in.Skip(8);
  // Tagged blocks up to the points; a negative length fails rather than
  // going back.
  while (in.I32() != kPointsTag) SkipInFile(kLength32, in);
  return in.I32() / 4;
}

std::int32_t Shrunk(std::int32_t value) { return static_cast<std::int32_t>(RoundHalfEven(value / kMicrometresPerInch)); }

void ShrinkWhenTooLarge(PatternModel& pattern, QuiltExtents& extents) {
  const double width = (static_cast<double>(extents.MaxX) - extents.MinX) / 100;
  const double height = (static_cast<double>(extents.MaxY) - extents.MinY) / 100;
  if (!(width > kLargestInchDesign || height > kLargestInchDesign)) return;
  for (QuiltPoint& point : pattern.QuiltPoints) {
    point.X = Shrunk(point.X);
    point.Y = Shrunk(point.Y);
  }
  extents.MinX = Shrunk(extents.MinX);
  extents.MaxX = Shrunk(extents.MaxX);
  extents.MinY = Shrunk(extents.MinY);
  extents.MaxY = Shrunk(extents.MaxY);
}

std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

bool ReadIqpContent(PatternModel& pattern, PatternFile& file) {
  StartQuiltRead(pattern, kIqpVariant);
  QuiltExtents extents;
  ByteReader& in = file.Reader();
  const std::string_view magic = in.Bytes(std::min<std::int64_t>(8, in.Remaining()));
  int version = 0;
  if (magic == "StitchV1") version = 1;
  if (magic == "StitchV2") version = 2;
  if (version == 0) {
    pattern.FileVersionText = std::string(1, kUnknownVersion);
    return false;
  }
  pattern.FileVersionReal = static_cast<float>(version);
  if (file.ScanOnly() || file.SizeOnly()) return true;

  const std::int32_t records = RecordCount(in, version);
  if (records > 0) {
    if (records > in.Remaining() / kRecordBytes) throw FieldError("more point records than bytes");
    CheckQuiltPointRoom(pattern, records);
    pattern.QuiltPoints.Reserve(records);
  }
  for (std::int32_t i = 0; i < records; ++i) {
    const float x = in.F32();
    const float y = in.F32();
    if (x != kIqpSentinelA && x != kIqpSentinelB)
      AppendQuiltPoint(pattern, extents, InchesToMicrometresX(x), InchesToMicrometresY(y));
    file.UpdateReadProgress();
  }
  ShrinkWhenTooLarge(pattern, extents);
  if (version == 2) {
    in.Skip(4);
    pattern.PatternNotes = WithCrLf(ReadPrefixedString(kLength32, in));
  }
  NormalizeQuiltDesign(pattern, extents);
  return IsPatternSizeValid(pattern);
}

bool ReadIQPFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadIqpContent); }
