/*
 * Loads a PSF design into the pattern model, jumping between sections by fixed header offsets and
 * by two table offsets stored in the header. ReadPsfContent checks the signature, then reads the
 * colour list and the colour-change table before the stitches, because the stitch decoder takes
 * new colours from that table and checks them against ColorCount. The extents left in the shared
 * StitchRead() state then drive the normalisation.
 */
#include "formats/embroidery/psf_reader.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/binary_fields.h"
#include "base/field_error.h"
#include "base/text_fields.h"
#include "formats/embroidery/move_reader_steps.h"
#include "formats/embroidery/stitch_normalisation.h"
#include "formats/embroidery/stitch_reader_helpers.h"
#include "model/color.h"

namespace {

constexpr std::int16_t kPsfVariant = 21;
constexpr std::int64_t kRecordCountOffset = 9;
constexpr std::int64_t kChangeTableOffset = 28;
constexpr std::int64_t kColorListOffset = 42;
constexpr std::int64_t kStitchOffset = 260;
constexpr std::int64_t kPsfRecordBytes = 3;
constexpr std::int64_t kChangeEntryBytes = 16;

// Sign bits share the flag byte with the record code and are masked off before the code is
// compared: 0xE0 is a stitch with both moves negative, 0xA1 a jump with negative X.
constexpr std::uint8_t kPsfNegativeX = 0x20;
constexpr std::uint8_t kPsfNegativeY = 0x40;
constexpr std::uint8_t kStitchCode = 0x80;
constexpr std::uint8_t kJumpCode = 0x81;
constexpr std::uint8_t kColorChangeCode = 0x88;

// The colour list: a count, then per colour its thread name and RGB bytes
// among fields the reader passes over.
void ReadPsfColors(ByteReader& in, PatternModel& pattern) {
  const std::int16_t count = in.I16();
  // Keeps the palette index below in range. A count of 0 passes, but then the first stored stitch
  // throws, as colour 1 exceeds it.
  if (count < 0 || count > PatternModel::kMaxColors) throw FieldError("colour count out of range");
  pattern.ColorCount = count;
  for (int i = 1; i <= count; ++i) {
    in.Skip(5);
    SkipInFile(kLength16, in);
    std::string name(TrimBlanks(TrimNuls(ReadPrefixedString(kLength16, in), false)));
    SkipInFile(kLength16, in);
    in.Skip(12);
    const std::uint8_t red = in.U8();
    const std::uint8_t green = in.U8();
    const std::uint8_t blue = in.U8();
    SetCustomThread(pattern, i, text_key::kColourFileThread);
    PaletteEntry& entry = pattern.Palette[static_cast<std::size_t>(i)];
    // Written after SetCustomThread so that the file's own name and RGB are what the entry ends up
    // with.
    entry.FlossName[0] = name == "Unknown" ? std::string() : name;
    entry.Rgb[0] = MakeColor(red, green, blue);
  }
}

// The colour number of each colour-change entry (0: keep the colour).
std::vector<std::uint8_t> ReadPsfColorChanges(ByteReader& in) {
  const std::int32_t count = in.I32();
  // Bounds the allocation by the bytes left, dividing so that nothing can overflow: with 40 bytes
  // left, at most 2 entries are accepted.
  if (count < 0 || count > in.Remaining() / kChangeEntryBytes) throw FieldError("colour-change table beyond the file");
  std::vector<std::uint8_t> colors(static_cast<std::size_t>(count));
  for (std::uint8_t& color : colors) {
    in.Skip(4);
    // Only the low byte of the 32-bit number counts, so 0x0102 gives colour 2.
    color = static_cast<std::uint8_t>(in.U32() & 0xFF);
    in.Skip(8);
  }
  return colors;
}

void DecodePsfStitches(ByteReader& in, std::int32_t records, const std::vector<std::uint8_t>& changes,
                       PatternModel& pattern, StitchReadState& state, PatternFile& file) {
  const std::string_view data = in.Rest();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
  // The records end with the file too; an incomplete last one is ignored.
  const std::int64_t available = static_cast<std::int64_t>(data.size()) / kPsfRecordBytes;
  // A negative count reads nothing. A count of 100 with 50 bytes left reads 16 records.
  const std::int64_t count = records < 0 ? 0 : std::min<std::int64_t>(records, available);
  ReserveStitches(pattern, static_cast<std::size_t>(count));
  // The walk runs on a copy, which must be assigned back after the last record for the caller to
  // see the extents.
  StitchReadState pen = state;
  int color = 1;
  std::size_t next_change = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    const std::uint8_t* record = bytes + i * kPsfRecordBytes;
    const std::uint8_t flags = record[0];
    const std::uint8_t code = flags & static_cast<std::uint8_t>(~(kPsfNegativeX | kPsfNegativeY));
    if (code == kStitchCode || code == kJumpCode) {
      // Y comes before X in the record: A0 05 0A moves X by -10 and Y by +5.
      const std::int32_t dy = (flags & kPsfNegativeY) != 0 ? -record[1] : record[1];
      const std::int32_t dx = (flags & kPsfNegativeX) != 0 ? -record[2] : record[2];
      MoveStitchPosition(pen, dx, dy);
      // A colour that the colour list lacks would leave stitches outside
      // the palette.
      if (StoreMovePoint(pattern, pen, color, code == kJumpCode) && color > pattern.ColorCount)
        throw std::out_of_range("stitch of a colour the file does not list");
    } else if (code == kColorChangeCode) {
      if (next_change >= changes.size()) throw std::out_of_range("more colour changes than table entries");
      // A 0 entry keeps the colour but is still used up: the table 2, 0, 3 gives colours 2, 2, 3.
      // An unlisted colour throws only once a point is stored in it.
      if (changes[next_change] != 0) color = changes[next_change];
      ++next_change;
    }
    file.UpdateReadProgress();
  }
  state = pen;
}

}  // namespace

bool ReadPsfContent(PatternModel& pattern, PatternFile& file) {
  // Set before the signature test, so these fields change even when the file is not recognised.
  pattern.LoadedFormatVariant = kPsfVariant;
  pattern.IsEmbroideryPattern = true;
  pattern.FileVersionReal = 1;

  ByteReader& in = file.Reader();
  const std::int64_t start = in.Position();
  const bool recognised = in.Bytes(5) == "V9.99";
  if (file.ScanOnly() || file.SizeOnly() || !recognised) return recognised;

  SeekOffset(in, start, kRecordCountOffset);
  const std::int32_t records = in.I32();
  SeekOffset(in, start, kChangeTableOffset);
  // Held in 64 bits, so adding the small header size below cannot overflow.
  const std::int64_t change_table = in.I32();
  SeekOffset(in, start, kColorListOffset);
  const std::int64_t color_list = in.I32();

  SeekOffset(in, start, color_list + 5);
  ReadPsfColors(in, pattern);
  SeekOffset(in, start, change_table + 2);
  const std::vector<std::uint8_t> changes = ReadPsfColorChanges(in);

  StitchReadState& state = StitchRead();
  state.Start(kExtentsMinimumStart, kExtentsMaximumStart);
  SeekOffset(in, start, kStitchOffset);
  DecodePsfStitches(in, records, changes, pattern, state, file);
  NormalizeStitchDesign(pattern, state.DesignExtents, false);
  return IsPatternSizeValid(pattern);
}

bool ReadPSFFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadPsfContent); }
