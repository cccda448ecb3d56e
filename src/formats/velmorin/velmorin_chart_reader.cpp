/*
 * Fills a pattern from a chart in two stages: header values picked out by fixed offset, then a
 * sequential pass over colour records, grid, back-stitch records and notes. The second stage has
 * no offsets past the colour records, so each decoder must stop exactly where the next part
 * begins. Palette entry 0, the fabric, is set before the colour records because their entries
 * borrow from it. Grid and back-stitch decoding mark colours in one shared usage table, which
 * settles the palette at the end.
 */
#include "formats/velmorin/velmorin_chart_reader.h"

#include <limits>
#include <stdexcept>

#include "base/binary_fields.h"
#include "base/value_helpers.h"
#include "formats/velmorin/velmorin_back_stitches.h"
#include "formats/velmorin/velmorin_colour_records.h"
#include "formats/velmorin/velmorin_count_code.h"
#include "formats/velmorin/velmorin_floss.h"
#include "formats/velmorin/velmorin_grid.h"
#include "formats/velmorin/velmorin_notes.h"
#include "formats/velmorin/velmorin_text_field.h"
#include "formats/velmorin/velmorin_version.h"

namespace {

constexpr std::int16_t kChartVariant = 1;
constexpr std::string_view kChartKind = "QUIBEX CRX";

// Offsets of the header.
constexpr int kVersionAt = 0;
constexpr int kBlocksAcrossAt = 4;
constexpr int kBlocksDownAt = 6;
constexpr int kCountCodeAt = 12;
constexpr int kColourCountAt = 24;
constexpr int kChartKindAt = 26;
constexpr int kFabricAt = 36;
constexpr int kSelectorAt = 42;
constexpr int kBackStitchCountAt = 56;
constexpr int kNotesLengthAt = 58;
constexpr int kGridFlagsAt = 61;
constexpr int kBackStitchFlagsAt = 75;
constexpr int kAuthorAt = 76;
constexpr int kAuthorBytes = 20;
constexpr int kCodedBytesAt = 121;

// Multiplies in 64 bits so that an oversized product is refused instead of wrapping: 40 blocks at
// code 5 give 200 cells, 5000 blocks at code 9 give 45000 and throw. A negative product within 16
// bits passes.
std::int16_t CellCount(int blocks, int count_code) {
  const std::int64_t cells = std::int64_t{blocks} * count_code;
  if (cells < std::numeric_limits<std::int16_t>::min() || cells > std::numeric_limits<std::int16_t>::max())
    throw std::out_of_range("chart size beyond 16 bits");
  return static_cast<std::int16_t>(cells);
}

// A count from the header that must be 0 or more and fit the bytes left at
// `bytes_each` a unit.
int CheckedCount(int count, std::int64_t bytes_each, const ByteReader& in) {
  // The 64-bit unit size widens the product, so a large count can't overflow before the
  // comparison.
  if (count < 0 || count * bytes_each > in.Remaining()) throw FieldError("count beyond the bytes left");
  return count;
}

}  // namespace

bool ReadVelmorinChartContent(PatternModel& pattern, PatternFile& file) {
  ByteReader& in = file.Reader();
  const std::int64_t start = in.Position();
  // Offsets count from where the reader stood on entry, not from position 0.
  const auto seek = [&](int offset) { in.Seek(start + offset); };

  seek(kVersionAt);
  const VelmorinVersion version = ParseVelmorinVersion(in.Bytes(4));
  // Version and variant are stored before the kind is tested, so they are set even when the result
  // is false.
  pattern.FileVersionReal = version.Real;
  pattern.FileVersionText = version.Text;
  pattern.LoadedFormatVariant = kChartVariant;
  seek(kChartKindAt);
  const bool recognised = in.Bytes(kChartKind.size()) == kChartKind;
  if (file.ScanOnly()) return recognised;
  // An older chart is recognised, and the version check deals with it.
  if (!recognised || version.Real < kOldestReadVelmorinVersion) return recognised;

  seek(kBlocksAcrossAt);
  const int blocks_across = in.I16();
  seek(kBlocksDownAt);
  const int blocks_down = in.I16();
  seek(kCountCodeAt);
  const int count_code = in.I16();
  pattern.FabricCountX = pattern.FabricCountY = VelmorinFabricCount(count_code);
  pattern.PatternWidth = CellCount(blocks_across, count_code);
  pattern.PatternHeight = CellCount(blocks_down, count_code);
  // Size-only reading stops here because width and height need both the block counts and the count
  // code.
  if (file.SizeOnly()) return recognised;

  seek(kColourCountAt);
  const int colours = in.I16();
  // Only the upper limit is tested here; a negative count is stopped by CheckedCount before the
  // loop.
  if (colours > kVelmorinMostColourRecords) throw std::out_of_range("more than 255 colour records");
  seek(kFabricAt);
  const VelmorinFabric& fabric = VelmorinFabricOfByte(in.U8());
  pattern.FabricColorName = fabric.Name;
  // Must precede the colour records: FillVelmorinChartEntry hands this colour to the floss lookup.
  pattern.Palette[0].Rgb[0] = fabric.Rgb;
  pattern.FabricName = "Aida";
  seek(kSelectorAt);
  const int column = VelmorinColourColumn(in.U8());
  seek(kBackStitchCountAt);
  const int back_stitch_records = in.I16();
  seek(kNotesLengthAt);
  const int notes_length = in.I16();
  seek(kGridFlagsAt);
  const VelmorinGridCoding coding = ParseVelmorinGridFlags(in.U8());
  seek(kBackStitchFlagsAt);
  in.U8();  // the back-stitch flags: read, never used
  seek(kAuthorAt);
  pattern.PatternAuthor = ToTitleCase(VelmorinFieldText(in.Text(kAuthorBytes), true));
  seek(kCodedBytesAt);
  const std::int32_t coded_bytes = in.I32();

  // The last seek; everything after it is read in file order.
  seek(kVelmorinColourRecordsOffset);
  CheckedCount(colours, kVelmorinColourRecordBytes, in);
  for (int i = 1; i <= colours; ++i) {
    FillVelmorinChartEntry(pattern, i, ReadVelmorinColourRecord(in), column);
    file.UpdateReadProgress();
  }
  // Set before FinishVelmorinPalette, which compares the highest used colour with it.
  pattern.ColorCount = static_cast<std::int16_t>(colours);

  // The fit test comes first, so a header claiming more cells than the remaining bytes can code
  // allocates no grid.
  if (!VelmorinGridFits(coding, std::int64_t{pattern.PatternWidth} * pattern.PatternHeight, in.Remaining()) ||
      !pattern.Grid.Allocate(pattern.PatternWidth, pattern.PatternHeight))
    return false;
  VelmorinUsage usage{};
  const VelmorinProgress progress = [&file](int items) { file.UpdateReadProgress(items); };
  DecodeVelmorinGrid(in, coding, coded_bytes, VelmorinGridKind::kChart, pattern.Grid, usage, progress);
  // A record takes two bytes at least.
  CheckedCount(back_stitch_records, 2, in);
  DecodeVelmorinBackStitches(in, back_stitch_records, pattern.FileVersionReal, false, pattern.BackStitches,
                             pattern.FrenchKnots, usage, progress);

  // The notes start wherever the last back-stitch record ended, so a wrong record count would
  // shift them.
  pattern.PatternNotes = ReadPrefixedString(CheckedCount(notes_length, 1, in), in);
  ApplyVelmorinNoteFields(pattern, TakeVelmorinHeaderLines(pattern.PatternNotes));

  // With 10 records and a stitch in colour 12, entries 11 and 12 are filled from a zero record
  // (one strand each, no symbol) and ColorCount becomes 12.
  FinishVelmorinPalette(pattern, usage,
                        [&](int index) { FillVelmorinChartEntry(pattern, index, VelmorinColourRecord{}, column); });
  return IsPatternSizeValid(pattern);
}

bool ReadVelmorinChart(PatternModel& pattern) { return ReadPatternFile(pattern, ReadVelmorinChartContent); }
