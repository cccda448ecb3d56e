/*
 * Decodes a binary file of fixed-size point records into a quilting path. After the magic is
 * matched, the header gives the record count, and each record goes through Micrometres into
 * AppendQuiltPoint. NormalizeQuiltDesign then moves and sizes the path, and throws if there was no
 * record.
 */
#include "formats/quilting/mqr_reader.h"

#include <string_view>

#include "base/binary_fields.h"
#include "formats/quilting/quilt_normalisation.h"

namespace {

constexpr std::int16_t kMqrVariant = 9;
constexpr std::int64_t kMqrRecordBytes = 8;
// 25400 / 4096 micrometres per unit, exact in single precision.
constexpr float kMqrMicrometresPerUnit = 6.201172f;

std::int64_t Micrometres(std::int32_t units) {
  return RoundToMicrometres(kMqrMicrometresPerUnit * static_cast<double>(units) + 0.5);
}

}  // namespace

bool ReadMqrContent(PatternModel& pattern, PatternFile& file) {
  StartQuiltRead(pattern, kMqrVariant);
  pattern.FileVersionReal = 1;
  pattern.FileVersionText.clear();
  QuiltExtents extents;
  ByteReader& in = file.Reader();
  in.Skip(4);
  const bool recognised = in.Bytes(4) == ".PUQ";
  if (file.ScanOnly() || file.SizeOnly() || !recognised) return recognised;

  const std::int32_t extra = in.I32();
  in.Skip(4);
  const std::int32_t records = in.I32();
  in.Skip(28);
  SkipInFile(extra, in);
  if (records > 0) {
    // Dividing the bytes left avoids an overflowing product, and a damaged count fails before
    // Reserve.
    if (records > in.Remaining() / kMqrRecordBytes) throw FieldError("more point records than bytes");
    CheckQuiltPointRoom(pattern, records);
    pattern.QuiltPoints.Reserve(records);
  }
  // A non-zero high byte of x makes the robot move to the next point
  // without sewing.
  bool next_is_jump = false;
  for (std::int32_t i = 0; i < records; ++i) {
    const std::uint32_t x = in.U32();
    const std::uint32_t y = in.U32();
    // An x word of 0x01001000 puts this point at 4096 units, 25400 micrometres, and makes the
    // following point the jump.
    AppendQuiltPoint(pattern, extents, Micrometres(SignExtend24(x)), Micrometres(-SignExtend24(y)), next_is_jump);
    next_is_jump = (x >> 24) != 0;
  }
  NormalizeQuiltDesign(pattern, extents);
  return IsPatternSizeValid(pattern);
}

bool ReadMQRFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadMqrContent); }
