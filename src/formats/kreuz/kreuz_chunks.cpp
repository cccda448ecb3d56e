// The body of Kreuz version 2.2: four chunks in a fixed order, the colours
// and the grid compressed, each inflated in memory and read through a
// ByteReader of its own.
#include "formats/kreuz/kreuz_chunks.h"

#include <stdexcept>

#include "base/bounded_inflate.h"
#include "base/numbers.h"
#include "formats/kreuz/kreuz_body.h"
#include "formats/kreuz/kreuz_cells.h"
#include "model/record_limits.h"

namespace {

constexpr std::int64_t kColourRecordBytes = 182;
constexpr std::int64_t kCellRecordBytes = 9;
constexpr std::int64_t kBackStitchRecordBytes = 10;
constexpr std::int64_t kKnotRecordBytes = 6;
// A list count of four blanks: the list is absent.
constexpr std::int32_t kBlankCount = 0x20202020;
// The bytes of "DesI" the reader takes: a, b, one passed over, the cell size.
constexpr std::int32_t kDesignInfoBytes = 5;

// The next four-character tag, or an empty view when the file ends first
// (the chunk is then absent).
std::string_view ReadTag(ByteReader& in) {
  if (in.Remaining() < 4) {
    in.Skip(in.Remaining());
    return {};
  }
  return in.Bytes(4);
}

std::string ReadChunk(ByteReader& in) {
  const std::int32_t length = in.I32();
  return InflateKreuzChunk(in.Bytes(length));  // Bytes throws for a negative length
}

void ReadColourChunk(PatternModel& pattern, ByteReader& in) {
  const std::string inflated = ReadChunk(in);
  ByteReader chunk(inflated);
  const std::int32_t count = chunk.I32();
  if (count < 0 || count > PatternModel::kMaxColors) throw std::out_of_range("colour count outside 0..255");
  SkipKreuzBytes(chunk, 4);
  if (count * kColourRecordBytes > chunk.Remaining()) throw FieldError("colours beyond the chunk");
  pattern.ColorCount = static_cast<std::int16_t>(count);
  for (int i = 1; i <= count; ++i) {
    SkipKreuzBytes(chunk, 8);
    pattern.Palette[static_cast<std::size_t>(i)].Rgb[0] = chunk.I32();
    SkipKreuzBytes(chunk, kColourRecordBytes - 12);
  }
}

// A list count: -1 when the list is absent (the chunk ends before it, or
// it holds four blanks); otherwise checked against the bytes left.
std::int32_t ListCount(ByteReader& chunk, std::int64_t record_bytes) {
  if (chunk.AtEnd()) return -1;
  const std::int32_t count = chunk.I32();
  if (count == kBlankCount) return -1;
  if (count < 0 || count * record_bytes > chunk.Remaining()) throw FieldError("list beyond the chunk");
  return count;
}

// Half-cell units from the file's quarter-cell coordinates, halves to even.
std::int16_t Halved(std::int16_t value) { return static_cast<std::int16_t>(RoundHalfEven(value / 2.0)); }

void ReadGrid(PatternModel& pattern, PatternFile& file, ByteReader& chunk) {
  const std::int32_t width = chunk.I32();
  const std::int32_t height = chunk.I32();
  if (width < 1 || width > StitchGrid::kMaxChartSide || height < 1 || height > StitchGrid::kMaxChartSide)
    throw std::out_of_range("grid side outside 1..4000");
  // The records run one column and one row past the pattern: the lines of
  // its right and bottom borders.
  const std::int64_t columns = width + 1;
  const std::int64_t rows = height + 1;
  if (columns * rows * kCellRecordBytes > chunk.Remaining()) throw FieldError("grid beyond the chunk");
  if (!pattern.Grid.Allocate(width, height)) throw std::out_of_range("grid not allocated");
  pattern.PatternWidth = static_cast<std::int16_t>(width);
  pattern.PatternHeight = static_cast<std::int16_t>(height);

  const auto* record = reinterpret_cast<const unsigned char*>(chunk.Bytes(columns * rows * kCellRecordBytes).data());
  KreuzQuarterUsage usage;
  for (int y = 1; y <= rows; ++y) {
    StitchCell* row = y <= height ? pattern.Grid.Row(y).data() : nullptr;
    for (int x = 1; x <= columns; ++x, record += kCellRecordBytes) {
      const KreuzCellParts parts = DecodeKreuzRecord22(record);
      if (!parts.SetsAnything()) continue;
      if (parts.SetsLines()) AddKreuzCellLines(pattern, parts, 2 * (x - 1), 2 * (y - 1));
      // The extra column and row hold only lines within the pattern; their
      // quarters lie outside it (their colours still count as used).
      usage.Mark(parts.Quarters);
      if (row == nullptr || x > width) continue;
      StitchCell& cell = row[x - 1];
      cell.TopLeft = parts.Quarters[0];
      cell.TopRight = parts.Quarters[1];
      cell.BottomLeft = parts.Quarters[2];
      cell.BottomRight = parts.Quarters[3];
    }
    file.UpdateReadProgress();
  }
  usage.ApplyTo(pattern);

  const std::int32_t back_stitches = ListCount(chunk, kBackStitchRecordBytes);
  CheckRecordCount(back_stitches, pattern.BackStitchCount());
  if (back_stitches > 0) pattern.BackStitches.Reserve(pattern.BackStitchCount() + back_stitches);
  for (int i = 0; i < back_stitches; ++i) {
    BackStitch stitch;
    stitch.X1 = Halved(chunk.I16());
    stitch.Y1 = Halved(chunk.I16());
    stitch.X2 = Halved(chunk.I16());
    stitch.Y2 = Halved(chunk.I16());
    stitch.ColorIndex = chunk.U8();
    SkipKreuzBytes(chunk, 1);
    pattern.BackStitches.Add(stitch);
    pattern.Palette[stitch.ColorIndex].UsageFlags |= kUsedByBackStitches;
  }
  const std::int32_t knots = ListCount(chunk, kKnotRecordBytes);
  CheckRecordCount(knots);
  if (knots > 0) pattern.FrenchKnots.Reserve(knots);
  for (int i = 0; i < knots; ++i) {
    PointStitch knot;
    knot.X = Halved(chunk.I16());
    knot.Y = Halved(chunk.I16());
    knot.ColorIndex = chunk.U8();
    SkipKreuzBytes(chunk, 1);
    pattern.FrenchKnots.Add(knot);
    pattern.Palette[knot.ColorIndex].UsageFlags |= kUsedByKnots;
  }
}

void ReadDesignInfo(PatternModel& pattern, ByteReader& in, KreuzBody& body) {
  const std::int32_t length = in.I32();
  body.CrossStrandCode = in.U8();
  body.LineStrandCode = in.U8();
  SkipKreuzBytes(in, 1);
  SetKreuzFabricCount(pattern, in.I16());
  if (length > kDesignInfoBytes) SkipKreuzBytes(in, length - kDesignInfoBytes);
}

}  // namespace

std::string InflateKreuzChunk(std::string_view compressed, std::size_t bound) {
  std::string inflated;
  if (!InflateBounded(compressed, bound, inflated)) throw FieldError("chunk does not inflate");
  return inflated;
}

void ReadKreuzChunks(PatternModel& pattern, PatternFile& file, KreuzBody& body) {
  ByteReader& in = file.Reader();
  // Each tag is read once where its chunk is expected; another tag is
  // passed over (its four bytes only) and that chunk taken as absent.
  if (ReadTag(in) == "colS") ReadColourChunk(pattern, in);
  if (ReadTag(in) == "data") {
    const std::string inflated = ReadChunk(in);
    ByteReader chunk(inflated);
    ReadGrid(pattern, file, chunk);
  }
  if (ReadTag(in) == "DesI") ReadDesignInfo(pattern, in, body);
  if (ReadTag(in) == "Note") pattern.PatternNotes = in.Text(in.I32());
}
