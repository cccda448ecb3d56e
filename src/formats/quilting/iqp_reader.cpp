#include "formats/quilting/iqp_reader.h"

#include <algorithm>
#include <cstdlib>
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
constexpr std::int64_t kMicrometresPerInch = 254;  // per tenth of a millimetre read as an inch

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

// value / 254 rounded halves to even, in integers: exact wherever the
// file places the point.
std::int64_t Shrunk(std::int64_t value) {
  std::int64_t quotient = value / kMicrometresPerInch;
  const std::int64_t twice_rest = 2 * std::abs(value % kMicrometresPerInch);
  if (twice_rest > kMicrometresPerInch || (twice_rest == kMicrometresPerInch && quotient % 2 != 0))
    quotient += value < 0 ? -1 : 1;
  return quotient;
}

// The numbers were read as inches; a design too large for that is in
// tenths. The file's places stay 64-bit until here, and each point is
// shrunk where it lies, so the choice never depends on where that is.
void ShrinkWhenTooLarge(PatternModel& pattern, QuiltExtents& extents) {
  const double width = static_cast<double>(extents.MaxX - extents.MinX) / 100;
  const double height = static_cast<double>(extents.MaxY - extents.MinY) / 100;
  if (!(width > kLargestInchDesign || height > kLargestInchDesign)) return;
  const std::int64_t origin_x = Shrunk(extents.OriginX);
  const std::int64_t origin_y = Shrunk(extents.OriginY);
  for (QuiltPoint& point : pattern.QuiltPoints) {
    point.X = HeldOffset(Shrunk(extents.FileX(point)) - origin_x);
    point.Y = HeldOffset(Shrunk(extents.FileY(point)) - origin_y);
  }
  extents.OriginX = origin_x;
  extents.OriginY = origin_y;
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
