/*
 * Encodes a pattern model as a StitchCraft file in memory and then replaces the target file with
 * it. The header goes first with zeros in its offset table; the grid, colours, back stitches and
 * shape marks follow, and each block's start is patched into the header as it is reached. Values
 * the format cannot hold raise FieldError, which abandons the export before anything is written.
 * ExportRun().ExportStage records how far a failed run came.
 */
#include "formats/stitchcraft/stitchcraft_writer.h"

#include <algorithm>
#include <exception>

#include "base/binary_fields.h"
#include "base/replacing_file_writer.h"
#include "base/text_fields.h"
#include "formats/stitchcraft/stitchcraft_format.h"
#include "model/cell_classification.h"
#include "model/export_state.h"

namespace {

using namespace scc;

void Field(ByteWriter& out, std::string_view text, int size) { out.Text(PadField(text, size, 1)); }

// Overwrites a Long already in the buffer: the offset table and the file
// length are known only once the blocks behind them are written.
void PatchLong(std::string& bytes, std::int64_t offset, std::int64_t value) {
  // Stored low byte first: 300 becomes 2C 01 00 00. The four bytes must already exist, as nothing
  // is appended here.
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(offset + i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Only the upper end is tested, since the callers pass container counts. The test comes before the
// cast, which could otherwise wrap a large count.
std::int16_t Count16(std::int64_t count, const char* what) {
  if (count > kMaxCount) throw FieldError(what);
  return static_cast<std::int16_t>(count);
}

// The fabric count in stitches per 10 cm; its tenfold is a 16-bit number.
float PerTenCentimetres(std::int16_t per_inch) {
  // 14 per inch becomes 140 / 2.54, about 55.12, which the reader's FabricCount turns back into
  // 14. The largest count accepted is 3276, as 3277 gives 32770.
  const int tenfold = per_inch * 10;
  if (tenfold < INT16_MIN || tenfold > INT16_MAX) throw FieldError("fabric count too large");
  return static_cast<float>(tenfold / kCentimetresPerInch);
}

// The palette index a cell is written with: its main colour when it is a
// full cross or a three-quarter stitch, else 0.
std::int16_t GridValue(const StitchCell& cell) {
  // Kind 123 takes its colour from TopRight because its digits leave out 0, the corner the other
  // kinds share. A three-quarter stitch comes back as a full cross, since ReadGrid puts the index
  // into all four corners.
  switch (ClassifyCellStitches(cell, kIgnorePetites)) {
    case kCellFull:
    case kCellThreeQuarter012:
    case kCellThreeQuarter013:
    case kCellThreeQuarter023: return cell.TopLeft;
    case kCellThreeQuarter123: return cell.TopRight;
    default: return 0;
  }
}

std::int16_t ShapeCode(const ShapeMark& m) {
  if (m.ShapeKind == 1) return kRectangleCode;
  if (m.ShapeKind == 2) return kEllipseCode;
  throw FieldError("shape kind the format cannot hold");
}

// The numbers at the line ends are the offsets where those lines start: seven 16-bit values at 48
// take 14 bytes, so the next line starts at 62. Any change in size here shifts the fields behind
// it away from the fixed offsets the reader and PatchLong use.
void PutHeader(ByteWriter& out, const PatternModel& p, std::int16_t back_stitches, std::int16_t marks) {
  const PaletteEntry& fabric = p.Palette[0];
  // Relies on UsageFlags being up to date; the cells and back stitches are not searched here.
  std::int16_t used = 0;
  for (int i = 1; i <= p.ColorCount; ++i)
    if (p.Palette.at(static_cast<std::size_t>(i)).UsageFlags & (kUsedByCells | kUsedByBackStitches)) ++used;
  const float count_x = PerTenCentimetres(p.FabricCountX);
  const float count_y = PerTenCentimetres(p.FabricCountY);

  Field(out, kProductMark, kTextFieldSize);
  Field(out, kWrittenVersion, kTextFieldSize);
  Field(out, kWrittenKind, kTextFieldSize);
  out.I16(300).I16(200).I16(p.PatternWidth).I16(p.PatternHeight).I16(back_stitches).I16(0).I16(3);  // 48
  PutInt16Repeated(out, 6, 1);                                                                     // 62
  PutInt16Repeated(out, 2, 0);
  out.I16(10).I16(p.ColorCount).I16(0).I16(16672).I16(1).I16(0);  // 78
  out.I16(0).I16(marks).I16(0).I16(0).I16(used).I16(1);           // 90: no extra records, no colour blocks
  PutInt16Repeated(out, 7, 0);                                    // 102
  out.U8(64).U8(1);
  PutFillBytes(out, 10, 0);
  out.I16(0);  // 128
  PutInt16Repeated(out, 2, 1);
  PutFillBytes(out, 6, 0);
  out.U8(fabric.CraftProductId).U8(fabric.CraftBrandId).U8(50).U8(17);  // 140
  PutFillBytes(out, 6, 100);
  out.U8(5).U8(10);
  PutFillBytes(out, 2, 20);
  PutFillBytes(out, 2, 25);
  PutFillBytes(out, 2, 1);
  PutInt16Repeated(out, 2, 0);  // 158
  out.I16(1);
  out.U8(0).U8(10).U8(0).U8(10);
  out.I32(fabric.Rgb[0]);                        // 168
  PutInt32Repeated(out, kOffsetTableLongs, 0);  // 172: filled in at the end
  PutFillBytes(out, 30, 0);                      // 232
  out.U8(10).U8(50);
  PutFillBytes(out, 14, 0);
  out.F32(count_x).F32(count_y);  // 278
  // Kind and maker are constants and the colour name is zeros, so the model's FabricName and
  // FabricColorName do not reach the file.
  out.U8(kWrittenFabricKind).U8(kWrittenFabricMaker);
  PutFillBytes(out, kFabricColorNameSize, 0);
  out.I16(2);  // 298
  PutFillBytes(out, 2, 0);
  out.I16(1);
  PutFillBytes(out, 4, 0);
  PutFillBytes(out, 2, 64);  // 308
  PutFillBytes(out, 6, 0);
  PutFillBytes(out, 6, 0);  // 316: the file length goes into the first four
}

}  // namespace

std::string EncodeStitchCraft(const PatternModel& p) {
  const std::int16_t back_stitches = Count16(p.BackStitchCount(), "too many back stitches");
  const std::int16_t marks = Count16(p.ShapeMarks.Count(), "too many shape marks");
  std::string bytes;
  // Negative sizes count as 0, because a negative total would become a huge unsigned request. Back
  // stitches and shape marks share one record size: each is five 16-bit values and six zero bytes.
  bytes.reserve(static_cast<std::size_t>(kHeaderSize + std::int64_t{std::max<int>(p.PatternWidth, 0)} *
                                                          std::max<int>(p.PatternHeight, 0) * kGridValueSize +
                                         std::int64_t{std::max<int>(p.ColorCount, 0)} * kColorRecordSize +
                                         (std::int64_t{back_stitches} + marks) * kBackStitchRecordSize));
  ByteWriter out(bytes);
  PutHeader(out, p, back_stitches, marks);
  // The buffer begins with the file's first byte, so its current size is the file offset of
  // whatever is written next.
  auto here = [&bytes] { return static_cast<std::int64_t>(bytes.size()); };

  PatchLong(bytes, kGridOffsetAt, here());
  // Rows are the inner loop because the format stores columns: a chart 2 high starts with (1,1),
  // (1,2), (2,1).
  for (int x = 1; x <= p.PatternWidth; ++x)
    for (int y = 1; y <= p.PatternHeight; ++y) out.I16(GridValue(p.Grid.Get(x, y)));

  PatchLong(bytes, kColorOffsetAt, here());
  PatchLong(bytes, kColorBlockOffsetAt, here());
  for (int i = 1; i <= p.ColorCount; ++i) {
    const PaletteEntry& e = p.Palette.at(static_cast<std::size_t>(i));
    out.U8(e.CraftProductId).U8(e.CraftBrandId);
    Field(out, e.FlossNumber[0], kFlossNumberSize);
    // Symbols are numbered by palette position, colour 1 getting the base plus 1; the entry's own
    // SymbolCode is not written.
    out.I32(e.Rgb[0]).I16(static_cast<std::int16_t>(kWrittenSymbolBase + i)).U8(1).U8(1);
    PutFillBytes(out, 14, 0);
  }

  PatchLong(bytes, kBackStitchOffsetAt, here());
  for (const BackStitch& b : p.BackStitches) {
    out.I16(b.ColorIndex).I16(b.X1).I16(b.Y1).I16(b.X2).I16(b.Y2);
    PutFillBytes(out, 6, 0);
  }

  // This block must stay directly behind the back stitches: ReadShapeMarks reads on from there
  // without using the offset.
  PatchLong(bytes, kShapeMarkOffsetAt, here());
  for (const ShapeMark& m : p.ShapeMarks) {
    out.I16(ShapeCode(m)).I16(m.X1).I16(m.Y1).I16(m.X2).I16(m.Y2);
    PutFillBytes(out, 6, 0);
  }

  // Must come last, when the buffer size is both the end of the data and the file length.
  for (std::int64_t at : kEndOfDataAt) PatchLong(bytes, at, here());
  for (std::int64_t at : kFileLengthAt) PatchLong(bytes, at, here());
  return bytes;
}

void WriteStitchCraftFile(const PatternModel& pattern, const std::string& path) {
  ExportRunState& run = ExportRun();
  // The stage is set before each step, so an early return leaves it naming the step that failed.
  run.ExportStage = kStageDeleting;
  ReplacingFileWriter file(path);
  if (file.TargetProtected()) return;
  run.ExportStage = kStageOpening;
  if (!file.IsOpen()) return;
  run.ExportStage = kStageWriting;
  try {
    // The encoding is complete before Write is called, so an exception from it leaves nothing half
    // written.
    if (!file.Write(EncodeStitchCraft(pattern))) return;
    if (!file.Commit()) {
      // A target found protected only at this point is reported with the same stage as in the
      // first check.
      if (file.TargetProtected()) run.ExportStage = kStageDeleting;
      return;
    }
  } catch (const std::exception&) {
    return;  // the temporary file goes with the writer
  }
  // Reached only after a successful commit, so the idle stage means the export succeeded.
  run.ExportStage = kStageIdle;
}
