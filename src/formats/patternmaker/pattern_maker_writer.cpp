/*
 * Encodes a model as a version 4.07 chart in one string in memory and hands it to the export
 * writer. EncodePatternMakerV4 checks the limits first and then appends header, palette, colour
 * tables, fixed blocks, texts, grid, extra cell records and objects in that order. The sections
 * carry no offsets, so one byte too many or too few in a helper shifts everything behind it.
 * PutGrid collects the extra cell records while it writes the cell codes, which is why their count
 * is put into the header afterwards.
 */
#include "formats/patternmaker/pattern_maker_writer.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "base/binary_fields.h"
#include "base/byte_writer.h"
#include "base/numbers.h"
#include "base/text_fields.h"
#include "base/utf8_characters.h"
#include "base/value_helpers.h"
#include "formats/export_file_writer.h"
#include "formats/notes_preamble.h"
#include "formats/patternmaker/pattern_maker_format.h"
#include "model/cell_classification.h"
#include "model/color_arithmetic.h"

namespace {

using namespace patternmaker;

constexpr double kMeasureDivisor = 4.828427;
constexpr std::int16_t kHeaderReserved = 2560;
constexpr std::int16_t kBlendTailMark = 2;
constexpr std::int16_t kEmptyNoteLength = 1;
constexpr int kStrandRecordValues = 5;  // the back-stitch value fills the record's tail
constexpr std::int16_t kNoSymbol = -1;
constexpr int kSymbolTailValues = kSymbolTailV4 / 2;
constexpr std::int16_t kLineStyleWidth = 20;
constexpr std::string_view kWrittenSymbolFont = "CrossStitch2";
constexpr std::int16_t kStandardCounts[] = {10, 14, 18, 22};
constexpr std::int32_t kMeasureMark = 0x633E5F00;
constexpr int kMeasureTextLength = 6;

// File line style codes of the model's line styles 0..6.
constexpr std::int16_t kPatternMakerLineStyles[] = {0, 3, 1, 4, 2, 2, 2};

void PutText(ByteWriter& out, std::string_view text, int length) { out.Text(PadField(text, length, 1)); }

// Unset strands, stored as 0, go out as 1, and 6 goes out as 4.
std::int16_t ClampedStrands(std::uint8_t strands) {
  return static_cast<std::int16_t>(ClampValue<int>(strands, 1, 4));
}

std::int16_t LineStyleCode(std::uint8_t style) {
  // Model styles 4, 5 and 6 share code 2; a style beyond the table gets code 0.
  return style < std::size(kPatternMakerLineStyles) ? kPatternMakerLineStyles[style] : 0;
}

// Both layouts have to come to the same length, because nothing in the record states it. A blend
// leaves the name field zero and uses the tail bytes for both threads, so the pieces of its tail
// must add up to kRecordTailV4.
void PutPaletteRecord(ByteWriter& out, const PaletteEntry& e) {
  if (!e.HasBlend()) {
    out.U8(e.MakerBrandId);
    PutText(out, e.FlossNumber[0], kFlossNumberLength);
    PutText(out, e.FlossName[0], kFlossNameLength);
    out.I32(e.Rgb[0]);
    PutFillBytes(out, kRecordTailV4, 0);
    return;
  }
  const auto [strands1, strands2] = MakerBlendStrands(e);
  out.U8(kBlendBrand);
  PutText(out, e.FlossNumber[0], kFlossNumberLength);
  PutFillBytes(out, kFlossNameLength, 0);
  out.I32(e.Rgb[0]);
  out.I16(kBlendTailMark).U8(e.MakerBrandId);
  PutText(out, e.FlossNumber[0], kFlossNumberLength);
  out.U8(e.BlendMakerBrandId());
  PutText(out, e.FlossNumber[1], kFlossNumberLength);
  PutFillBytes(out, kBlendTailMiddle, 0);
  out.U8(strands1).U8(strands2);
  PutFillBytes(out, kBlendTailEndV4, 0);
}

void PutColourTables(ByteWriter& out, const PatternModel& p) {
  for (int i = 1; i <= p.ColorCount; ++i) out.I16(static_cast<std::int16_t>(i - 1));
  // An empty note is a length of 1 followed by a single zero byte, 3 bytes for each slot of each
  // colour.
  for (int i = 1; i <= p.ColorCount * kNoteSlotsV4; ++i) out.I16(kEmptyNoteLength).U8(0);
  for (int i = 1; i <= p.ColorCount; ++i) {
    const auto& strands = p.Palette[static_cast<std::size_t>(i)].StrandsByKind;
    for (StrandKind kind : {kStrandsFull, kStrandsThreeQuarter, kStrandsQuarter, kStrandsBackStitch})
      out.I16(ClampedStrands(strands[kind]));
    // The values written for a colour have to fill its record exactly; changing one of the
    // constants alone fails to compile.
    static_assert(kStrandRecordValues * 2 == kStrandValues * 2 + kStrandTailV4);
    out.I16(ClampedStrands(strands[kStrandsBackStitch]));
  }
  // This table and the line style table have a fixed number of slots whatever the colour count, so
  // unused slots are written too. A used slot is 2 + 4 + 4 bytes, which kColourSlotSize must
  // equal.
  for (int i = 1; i <= kColourSlotsV4; ++i) {
    if (i > p.ColorCount) {
      PutFillBytes(out, kColourSlotSize, 0);
      continue;
    }
    const Color rgb = p.Palette[static_cast<std::size_t>(i)].Rgb[0];
    PutFillBytes(out, 2, 0);
    out.I32(rgb).I32(ContrastBlackOrWhite(rgb));
  }
  for (int i = 1; i <= kColourSlotsV4; ++i) {
    PutFillBytes(out, kLineStyleLead, 0);
    out.I16(i <= p.ColorCount ? LineStyleCode(p.Palette[static_cast<std::size_t>(i)].DefaultBackStitchStyle) : 0);
    out.I16(kLineStyleWidth);
  }
  for (int i = 1; i <= p.ColorCount; ++i) {
    out.I16(p.Palette[static_cast<std::size_t>(i)].SymbolCode);
    PutInt16Repeated(out, kSymbolTailValues, kNoSymbol);
  }
  PutText(out, kWrittenSymbolFont, kSymbolFontLength);
}

// The reserved blocks between the symbol font and the fabric colour name,
// as the product writes them.
void PutBlocksBeforeTexts(ByteWriter& out) {
  // The length is given because the bytes contain zeros; a plain literal would end at the first
  // one, after 4 of the 16 bytes.
  out.Bytes({"\xF3\xFF\x90\x01\x00\x00\xFF\xFF\xFF\x60\xF8\x75\x00\x7E\x13\x80", 16});
  PutText(out, "Arial", kSymbolFontLength);
  out.I16(10);
  PutFillBytes(out, 14, 0);
  for (std::int16_t v : {1, 6, 1, 1}) out.I16(v);
  PutFillBytes(out, 4, 0);
  out.I16(1).I16(1);
  PutFillBytes(out, 240, 0);
  for (std::int16_t v : {50, 50, 50, 50, 0, 1, 0, 1}) out.I16(v);

  out.I16(10);
  PutFillBytes(out, 2, 0);
  out.I16(1);
  PutFillBytes(out, 2, 0);
  out.I32(0xA0A0A0);
  PutFillBytes(out, 2, 0);
  out.I16(1);
  PutFillBytes(out, 2, 0);
  out.I32(0x323232);
  PutFillBytes(out, 2, 0);
  out.I16(1);
  PutFillBytes(out, 8, 0);
  out.I16(3);
  PutFillBytes(out, 6, 0);

  PutFillBytes(out, 12, 0);
}

void PutTexts(ByteWriter& out, const PatternModel& p) {
  const std::array<std::int16_t, 4> counts = MakerFabricCounts(p.FabricCountX);
  PutText(out, p.FabricColorName, kTextLength);
  out.I32(p.Palette[0].Rgb[0]);
  PutFillBytes(out, kFabricColourTailV4, 0);
  PutText(out, p.PatternTitle, kTextLength);
  PutText(out, p.PatternAuthor, kTextLength);
  PutText(out, MakerNotesText(p), kNotesLength);
  for (std::size_t k = 1; k <= 3; ++k) out.I16(counts[k]);
  PutText(out, p.FabricName, kFabricNameLength);

  for (std::int16_t v : {1, 0, 1, 1, 0, 1, 0, 1, 1, 0}) out.I16(v);
  out.Text("314.96").I32(kMeasureMark).I16(6);
  PutFillBytes(out, 4, 0);
  // The fabric's own count comes first, then the three others. Count 14 is followed by the texts
  // for 14, 28 and 56: 2.899, 5.798 and 11.597.
  for (std::int16_t count : counts) {
    out.I16(count);
    for (int factor : {1, 2, 4}) {
      PutText(out, RescaleMakerText(std::int32_t{count} * factor), kMeasureTextLength);
      out.I32(kMeasureMark);
    }
  }

  const auto& fabric = p.Palette[0].StrandsByKind;
  for (StrandKind kind : {kStrandsFull, kStrandsThreeQuarter, kStrandsQuarter, kStrandsBackStitch})
    out.I16(ClampedStrands(fabric[kind]));
  for (std::int16_t v : {10, 15, 25, 30, 40}) out.I16(v);
  out.Bytes({"Arial\0", 6}).I16(40);
  PutFillBytes(out, 10, 0);
  out.I16(1).I16(60).I16(1);
  PutFillBytes(out, 8, 0);

  PutFillBytes(out, 4, 0);
  PutFillBytes(out, 4, 255);
  // The two fills of 4 bytes above belong to this block, hence the 8 taken off.
  PutFillBytes(out, kVersionBlock407 - 8, 0);
  PutFillBytes(out, kBeforeGrid, 0);
}

// An extra cell record in memory: the stitch flags and the colours c1..c6.
struct ExtraCell {
  // The colour slots are: 0 falling half, 1 rising half, 2 top left, 3 bottom left, 4 top right, 5
  // bottom right. A slot not in use stays 0, which is also the stored form of palette index 1, so
  // only the flags tell whether a slot counts.
  std::uint16_t Flags = 0;
  std::array<std::uint8_t, 6> Colours{};
};

// Colours are stored as the palette index minus 1.
std::uint8_t Stored(std::uint8_t index) { return static_cast<std::uint8_t>(index - 1); }

// Flags are added to those already set, so several calls can build up one record. The slots do not
// follow the order of the quarters: top right takes slot 4 and bottom left slot 3.
void ApplyQuarter(ExtraCell& record, std::int16_t kind, const StitchCell& c) {
  switch (kind) {
    case kCellQuarter0:
      record.Flags |= kQuarterTopLeftFlag;
      record.Colours[2] = Stored(c.TopLeft);
      break;
    case kCellQuarter0 + 1:
      record.Flags |= kQuarterTopRightFlag;
      record.Colours[4] = Stored(c.TopRight);
      break;
    case kCellQuarter0 + 2:
      record.Flags |= kQuarterBottomLeftFlag;
      record.Colours[3] = Stored(c.BottomLeft);
      break;
    case kCellQuarter0 + 3:
      record.Flags |= kQuarterBottomRightFlag;
      record.Colours[5] = Stored(c.BottomRight);
      break;
    default:
      break;  // other parts are not written
  }
}

// A three-quarter stitch is stored as a half stitch plus one quarter: kCellThreeQuarter012 becomes
// a rising half in the top right colour and a top left quarter in its own colour.
ExtraCell EncodeExtraCell(std::int16_t kind, const StitchCell& c) {
  ExtraCell r;
  switch (kind) {
    case kCellThreeQuarter012:
      r.Flags = kHalfRisingFlag | kQuarterTopLeftFlag;
      r.Colours[1] = Stored(c.TopRight);
      r.Colours[2] = Stored(c.TopLeft);
      break;
    case kCellThreeQuarter013:
      r.Flags = kHalfFallingFlag | kQuarterTopRightFlag;
      r.Colours[0] = Stored(c.TopLeft);
      r.Colours[4] = Stored(c.TopRight);
      break;
    case kCellThreeQuarter023:
      r.Flags = kHalfFallingFlag | kQuarterBottomLeftFlag;
      r.Colours[0] = Stored(c.TopLeft);
      r.Colours[3] = Stored(c.BottomLeft);
      break;
    case kCellThreeQuarter123:
      r.Flags = kHalfRisingFlag | kQuarterBottomRightFlag;
      r.Colours[1] = Stored(c.TopRight);
      r.Colours[5] = Stored(c.BottomRight);
      break;
    case kCellHalfFalling:
      r.Flags = kHalfFallingFlag;
      r.Colours[0] = Stored(c.TopLeft);
      break;
    case kCellHalfRising:
      r.Flags = kHalfRisingFlag;
      r.Colours[1] = Stored(c.TopRight);
      break;
    default:
      ApplyQuarter(r, kind, c);
  }
  // The further parts: the quarters beside a half or three-quarter stitch,
  // or every quarter of a mixed cell.
  const CellParts& parts = CellPartList();
  // The element at -1 holds the number of parts, and part 0 is the kind encoded above, so the loop
  // starts at 1. The list takes no cell as argument: it has to be the one left by the
  // classification in CellCode, with no other cell classified in between.
  for (int n = 1; n < parts[-1]; ++n) ApplyQuarter(r, parts[n], c);
  return r;
}

// The code of a cell; a cell that needs an extra cell record gets one.
std::uint16_t CellCode(const StitchCell& c, std::vector<ExtraCell>& records) {
  const bool same = c.TopLeft == c.TopRight && c.TopLeft == c.BottomLeft && c.TopLeft == c.BottomRight;
  // Four equal quarters need no classification: all 0 is an empty cell, all 5 is a full stitch
  // with code 4.
  if (same) return c.TopLeft == 0 ? kEmptyCellCode : Stored(c.TopLeft);
  // Petite stitches count as quarters.
  const std::int16_t kind = ClassifyCellStitches(c, kIgnorePetites);
  if (kind == kCellFull) return Stored(c.TopLeft);
  if (kind == kCellEmpty) return kEmptyCellCode;
  if (records.size() >= kMaxCellRecords) throw FieldError("more cells than the cell records can hold");
  // The code carries the index the record is about to get, so it is taken before the push; the
  // first record gets kCellRecordReference itself. The cap above bounds the codes.
  const auto code = static_cast<std::uint16_t>(kCellRecordReference + records.size());
  records.push_back(EncodeExtraCell(kind, c));
  return code;
}

// The grid's cell codes, row by row, and the extra cell records they refer
// to. The codes are stored straight into the block, which a million cells
// make worth it.
void PutGrid(ByteWriter& out, const PatternModel& p, std::vector<ExtraCell>& records) {
  const std::size_t width = static_cast<std::size_t>(std::max<int>(p.PatternWidth, 0));
  std::string row(width * 2, '\0');
  // Direct cell access is used only when the grid has real storage that covers the whole pattern;
  // a virtual or smaller grid goes through Get.
  const bool stored = !p.Grid.IsVirtual() && p.Grid.Width() >= p.PatternWidth && p.Grid.Height() >= p.PatternHeight;
  for (int y = 1; y <= p.PatternHeight; ++y) {
    char* code = row.data();
    for (int x = 1; x <= p.PatternWidth; ++x, code += 2) {
      const std::uint16_t value = CellCode(stored ? p.Grid(x, y) : p.Grid.Get(x, y), records);
      code[0] = static_cast<char>(value & 0xFF);
      code[1] = static_cast<char>(value >> 8);
    }
    out.Bytes(row);
  }
}

void PutObjects(ByteWriter& out, const PatternModel& p) {
  // The record has no field for the stitch's style; ReadObjectList takes the default style of the
  // colour instead.
  for (const BackStitch& b : p.BackStitches)
    out.I16(kObjectLine).I16(b.X1).I16(b.Y1).I16(b.X2).I16(b.Y2).I16(static_cast<std::int16_t>(b.ColorIndex - 1));
  // Beads go out as French knots: the bead record is not written.
  for (const OneBasedList<PointStitch>* list : {&p.FrenchKnots, &p.Beads}) {
    for (const PointStitch& k : *list) {
      out.I16(kObjectKnot).I16(k.X).I16(k.Y);
      PutFillBytes(out, kKnotReserved, 0);
      // Colour index 0 goes out as -1, which the reader's PaletteIndex turns back into 0.
      out.I16(static_cast<std::int16_t>(k.ColorIndex - 1));
    }
  }
}

}  // namespace

float RescaleMakerValue(std::int32_t value) {
  // Cuts down to thousandths instead of rounding: 14 gives 2.899495 and so 2.899. The added 0.0005
  // keeps a quotient a hair below a whole thousandth from losing that thousandth.
  return static_cast<float>(std::floor(value / kMeasureDivisor * 1000 + 0.0005) * 0.001);
}

std::string RescaleMakerText(std::int32_t value) {
  // Thousandths as a whole number, so that no locale chooses the separator.
  const auto thousandths = static_cast<std::int64_t>(std::floor(value / kMeasureDivisor * 1000 + 0.0005));
  const std::int64_t magnitude = thousandths < 0 ? -thousandths : thousandths;
  // The sign is written separately because the whole part of a value such as -0.5 is 0 and would
  // lose it.
  std::string text = (thousandths < 0 ? "-" : "") + std::to_string(magnitude / 1000);
  // Adding 1000 keeps leading zeros: 10 gives 2071 thousandths, 71 becomes 1071 and then 071, so
  // the text is 2.071. Trailing zeros are dropped afterwards: 24 gives 4.97.
  std::string decimals = std::to_string(1000 + magnitude % 1000).substr(1);
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  if (!decimals.empty()) text += "." + decimals;
  return text;
}

// The own count leads, followed by the first three standard counts that differ from it: 16 gives
// 16, 10, 14, 18 and 14 gives 14, 10, 18, 22. With four standard counts, three are left even when
// one is the fabric's own.
std::array<std::int16_t, 4> MakerFabricCounts(std::int16_t fabric_count_x) {
  std::array<std::int16_t, 4> counts{fabric_count_x, 0, 0, 0};
  std::size_t taken = 1;
  for (std::int16_t standard : kStandardCounts) {
    if (taken == counts.size()) break;
    if (standard != fabric_count_x) counts[taken++] = standard;
  }
  return counts;
}

std::string MakerNotesText(const PatternModel& p) {
  std::string text = NotesPreambleMakerProductLine() + "\r\n" + NotesPreambleSourceLine(p) + "\r\n";
  if (!p.PatternNotes.empty()) text += "\r\n" + p.PatternNotes;
  const std::vector<std::string_view> characters = SplitCharacters(text);
  if (characters.size() <= kNotesLength) return text;
  // The limit counts characters, not bytes, so the cut never falls inside a UTF-8 sequence. The
  // views point into text, which therefore must not change between the split and this line.
  return text.substr(0, static_cast<std::size_t>(characters[kNotesLength].data() - text.data()));
}

// Counts that are set are used as they are; missing ones are derived from the full-stitch strands.
// With both missing, 3 strands split into 2 and 1, 5 into 2 and 3 because 2.5 rounds to even, and
// 0 into 1 and 0.
std::pair<std::uint8_t, std::uint8_t> MakerBlendStrands(const PaletteEntry& e) {
  const int full = e.StrandsByKind[kStrandsFull];
  const int first = e.StrandCount[0] != 0 ? e.StrandCount[0]
                                           : static_cast<int>(RoundHalfEven(std::max(full / 2.0, 1.0)));
  const int second = e.StrandCount[1] != 0 ? e.StrandCount[1] : std::max(full - first, 0);
  return {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)};
}

std::string EncodePatternMakerV4(const PatternModel& p) {
  if (p.IsQuiltPattern) throw FieldError("a quilting design has no chart");
  if (p.ColorCount > kColourSlotsV4) throw FieldError("more colours than the format holds");
  if (p.PatternWidth > kWideWidthLimit || p.PatternHeight > kWideWidthLimit)
    throw FieldError("a side beyond 999 cells");
  const std::int64_t objects = std::int64_t{p.BackStitchCount()} + p.KnotCount() + p.BeadCount();
  if (objects > kMaxObjects) throw FieldError("more objects than the header counts");

  std::string bytes;
  // Only an estimate that saves reallocations; the output does not depend on it.
  bytes.reserve(9000 + static_cast<std::size_t>(p.ColorCount) * 148 +
                static_cast<std::size_t>(std::max<int>(p.PatternWidth, 0)) * std::max<int>(p.PatternHeight, 0) * 2 +
                static_cast<std::size_t>(objects) * 12);
  ByteWriter out(bytes);
  out.U16(kVersion407).I16(0).I16(kMagic).I16(p.PatternWidth).I16(p.PatternHeight);
  // Kept as an index, since a pointer into the string would not survive its growth. The 0 written
  // next holds the place until the records are counted.
  const std::size_t record_count_at = bytes.size();
  out.I16(0).I16(static_cast<std::int16_t>(objects)).I16(p.FabricCountX).I16(p.FabricCountY);
  out.I16(kHeaderReserved).I16(p.ColorCount);
  for (int i = 1; i <= p.ColorCount; ++i) PutPaletteRecord(out, p.Palette[static_cast<std::size_t>(i)]);
  PutColourTables(out, p);
  PutBlocksBeforeTexts(out);
  PutTexts(out, p);

  std::vector<ExtraCell> records;
  PutGrid(out, p, records);
  // Records go out in the order they were collected, because the cell codes refer to them by
  // index. Each takes 2 + 6 + 1 = 9 bytes.
  for (const ExtraCell& r : records) {
    out.U16(static_cast<std::uint16_t>(r.Flags | kWrittenRecordFlag));
    for (std::uint8_t c : r.Colours) out.U8(c);
    out.U8(0);
  }
  const auto count = static_cast<std::uint16_t>(records.size());
  // Low byte first, as in the grid: 300 records, 0x012C, are stored as 2C 01.
  bytes[record_count_at] = static_cast<char>(count & 0xFF);
  bytes[record_count_at + 1] = static_cast<char>(count >> 8);

  PutObjects(out, p);
  PutFillBytes(out, kEndBytes, 0);
  return bytes;
}

void WritePatternMakerV4File(const PatternModel& pattern, const std::string& path) {
  // The encoding is passed as a callback, so a FieldError from it is raised inside
  // WriteExportFile.
  WriteExportFile(path, [&] { return EncodePatternMakerV4(pattern); });
}
