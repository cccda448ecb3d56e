#include "formats/embroidery/dst_reader.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "base/numbers.h"
#include "formats/embroidery/dst_records.h"
#include "formats/embroidery/stitch_reader_helpers.h"
#include "model/main_state.h"

namespace {

constexpr std::int16_t kDstVariant = 1;
// Extents start from these so that a design without a move stays empty.
constexpr std::int32_t kDstExtentsMinimumStart = 1 << 24;

std::int16_t SizeField(double value) {
  // Checked before rounding: a header may hold any number of digits.
  if (!(value > -32769.0 && value < 32768.0)) throw std::out_of_range("design size beyond 16 bits");
  const std::int64_t rounded = RoundHalfEven(value);
  if (rounded < std::numeric_limits<std::int16_t>::min() || rounded > std::numeric_limits<std::int16_t>::max())
    throw std::out_of_range("design size beyond 16 bits");
  return static_cast<std::int16_t>(rounded);
}

}  // namespace

bool ReadDstContent(PatternModel& pattern, PatternFile& file) {
  pattern.LoadedFormatVariant = kDstVariant;
  pattern.IsEmbroideryPattern = true;

  ByteReader& in = file.Reader();
  const std::int64_t start = in.Position();
  const DstHeader header = ParseDstHeader(in.Bytes(std::min(kDstHeaderTextBytes, in.Remaining())));
  pattern.FileVersionReal = 1;
  if (file.ScanOnly()) return header.Recognised;

  if (file.SizeOnly()) {
    pattern.PatternWidth = SizeField(header.PlusX + header.MinusX);
    pattern.PatternHeight = SizeField(header.PlusY + header.MinusY);
    return header.Recognised;
  }
  // A file that ends inside its header is truncated.
  in.Seek(start + kDstHeaderBytes);
  if (!header.Recognised) return false;

  // The records run to the end of the file: the header's count is often
  // wrong and never lets the read go past the data.
  StitchReadState& state = StitchRead();
  state.Start(kDstExtentsMinimumStart, kExtentsMaximumStart);
  pattern.ColorCount = 1;
  DecodeDstStitches(in.Bytes(in.Remaining()), pattern, state, file);
  DropUnusedLastColor(pattern);
  return CompleteStitchDesign(pattern, state, MainState().CurrentPatternPath, false);
}

bool ReadDSTFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadDstContent); }
