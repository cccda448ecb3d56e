/*
 * Converts between stored floss codes and palette entries in both directions. Reading takes a
 * record or a bare code and fills one entry, with entry 0 supplying the fabric colour and default
 * strands. Writing walks the palette once in index order, choosing a code for each entry and
 * pointing repeats at the first entry that has the same code.
 */
#include "formats/velmorin/velmorin_colour_records.h"

#include <algorithm>
#include <stdexcept>

#include "formats/velmorin/velmorin_floss.h"
#include "model/color_arithmetic.h"

namespace {

constexpr int kMostStrands = 6;
// Symbol numbers of the written records stop here.
constexpr int kLastSymbolNumber = 205;
// Record 1 is "Default", so entry 254 is written colour 255, the last.
constexpr int kMostWrittenColours = 254;

bool TakesItsOwnCode(const std::string& brand) { return brand == "DMC" || brand == "DCV" || brand == "DLE"; }

// The first entry before `index` written with `code`; 0 when none.
int FindEarlierCode(const std::vector<std::int16_t>& codes, int index, std::int16_t code) {
  // Entries already merged hold kVelmorinErased, which the caller doesn't search for, so a match
  // is an entry written under its own code.
  for (int j = 1; j < index; ++j)
    if (codes[static_cast<std::size_t>(j)] == code) return j;
  return 0;
}

// The search compares Y, Cb and Cr, so the colour is split into channels and converted first.
std::int16_t NearestVelmorinCode(Color rgb) {
  const auto r = static_cast<std::int16_t>(RedOf(rgb));
  const auto g = static_cast<std::int16_t>(GreenOf(rgb));
  const auto b = static_cast<std::int16_t>(BlueOf(rgb));
  const int record = NearestDmcRecord(ColorChannel(kChannelY, r, g, b), ColorChannel(kChannelCb, r, g, b),
                                      ColorChannel(kChannelCr, r, g, b));
  // Without DMC records (no table loaded) the thread has no code to go by.
  if (record == 0) throw std::out_of_range("no DMC thread to stand for another brand's colour");
  return DmcRecordVelmorinCode(FlossTables().DmcFlossTable[record]);
}

// Clamping keeps each count minus 1 within its nibble: 2 full and 1 back strands give (1 * 16 + 0)
// * 256 = 0x1000, and a count of 0 is written as 1 strand.
std::uint16_t StrandsWord(const PaletteEntry& entry) {
  const int full = std::clamp<int>(entry.StrandsByKind[kStrandsFull], 1, kMostStrands);
  const int back = std::clamp<int>(entry.StrandsByKind[kStrandsBackStitch], 1, kMostStrands);
  return static_cast<std::uint16_t>(((full - 1) * 16 + (back - 1)) * 256);
}

}  // namespace

VelmorinColourRecord ReadVelmorinColourRecord(ByteReader& in) {
  VelmorinColourRecord record;
  record.Code = in.I16();
  record.Strands = in.U16();
  record.Symbol = in.U8();
  return record;
}

void WriteVelmorinColourRecord(ByteWriter& out, const VelmorinColourRecord& record) {
  out.I16(record.Code).U16(record.Strands).U8(record.Symbol);
}

int VelmorinColourColumn(int selector) {
  if (selector < 0 || selector > 8) throw std::out_of_range("no such colour-value selector");
  return selector <= 5 ? 2 : selector - 3;
}

// The index must be 1 or more, since entry 0 is read here as the fabric; one past the palette
// throws from at().
void FillVelmorinChartEntry(PatternModel& pattern, int index, const VelmorinColourRecord& record, int column) {
  PaletteEntry& entry = pattern.Palette.at(static_cast<std::size_t>(index));
  const PaletteEntry& fabric = pattern.Palette[0];
  entry.FlossNumber[0] = VelmorinFlossNumber(record.Code);
  entry.Rgb[0] = VelmorinFlossColor(record.Code, column, fabric.Rgb[0]);
  entry.FlossName[0] = VelmorinFlossName(record.Code);
  // 0x1000 becomes 0x10: high nibble 1 gives 2 full strands, low nibble 0 gives 1 back-stitch
  // strand.
  const int strands = record.Strands >> 8;  // only the high byte counts
  // Copied first, so the kinds the record does not give keep the fabric's counts; the lines below
  // then overwrite theirs.
  entry.StrandsByKind = fabric.StrandsByKind;
  entry.StrandsByKind[kStrandsFull] = static_cast<std::uint8_t>((strands >> 4) + 1);
  entry.StrandsByKind[kStrandsBackStitch] = static_cast<std::uint8_t>((strands & 0x0F) + 1);
  entry.StrandsByKind[kStrandsKnot] = entry.StrandsByKind[kStrandsBackStitch];
  entry.SymbolCode = record.Symbol;
  CompleteVelmorinEntry(entry);
}

// A bare code has no strands or symbol, so strands come from the fabric and SymbolCode is left as
// it was.
void FillVelmorinMotifEntry(PatternModel& pattern, int index, std::int16_t code) {
  PaletteEntry& entry = pattern.Palette.at(static_cast<std::size_t>(index));
  const PaletteEntry& fabric = pattern.Palette[0];
  entry.FlossNumber[0] = VelmorinFlossNumber(code);
  entry.Rgb[0] = VelmorinFlossColor(code, 2, fabric.Rgb[0]);
  entry.FlossName[0] = VelmorinFlossName(code);
  entry.StrandsByKind = fabric.StrandsByKind;
  CompleteVelmorinEntry(entry);
}

VelmorinColourTable BuildVelmorinColourTable(const PatternModel& pattern) {
  const int count = pattern.ColorCount;
  // Checked before any numbering: entry 254 becomes 255, the most a byte holds.
  if (count > kMostWrittenColours) throw std::out_of_range("more colours than a chart can number");
  VelmorinColourTable table;
  const auto size = static_cast<std::size_t>(std::max(count, 0) + 1);
  // One slot more than the colours lets palette indices be used directly; a negative count is
  // treated as 0.
  table.Records.resize(size);
  table.CodeList.assign(size, 0);
  table.ColorMap.assign(size, 0);
  for (int i = 1; i <= count; ++i) {
    const PaletteEntry& entry = pattern.Palette[static_cast<std::size_t>(i)];
    int mapped = i;
    std::int16_t code = 0;
    // A thread of these brands whose number fails the test is matched by colour like any other
    // brand.
    if (TakesItsOwnCode(entry.BrandCode[0]) && IsUnsignedDmcNumber(entry.FlossNumber[0])) {
      code = VelmorinFlossCode(entry.FlossNumber[0]);
    } else {
      code = NearestVelmorinCode(entry.Rgb[0]);
    }
    // A thread written before stands for this one too.
    if (code != kVelmorinErased) {
      if (const int j = FindEarlierCode(table.CodeList, i, code); j != 0) {
        // If entries 3 and 7 share a code, entry 7 maps to 3, its cells are written as colour 4,
        // and its own record stays in place as Erased so later records keep their numbers.
        mapped = j;
        code = kVelmorinErased;
      }
    }
    const auto at = static_cast<std::size_t>(i);
    // Stored before the next pass, because FindEarlierCode searches this list for later entries.
    table.CodeList[at] = code;
    table.ColorMap[at] = static_cast<std::int16_t>(mapped);
    table.Numbers[at] = static_cast<std::uint8_t>(mapped + 1);
    // A merged entry still keeps its own strands and symbol number; from entry 206 the symbol is
    // 0.
    table.Records[at] = {code, StrandsWord(entry), static_cast<std::uint8_t>(i <= kLastSymbolNumber ? i : 0)};
  }
  return table;
}
