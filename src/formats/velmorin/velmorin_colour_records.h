#pragma once
// The colours of the Velmorin files: a chart's 5-byte colour records (floss
// code, strands word, symbol number) and the bare floss codes of motifs and
// alphabets, to palette entries and back.
#include <cstdint>
#include <vector>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "formats/velmorin/velmorin_grid.h"
#include "model/pattern_model.h"

// Int16 floss code; strands word whose high byte holds the full-cross strands
// minus 1 (high nibble) and the back-stitch strands minus 1 (low nibble);
// symbol number, 0 for none.
struct VelmorinColourRecord {
  std::int16_t Code = 0;
  std::uint16_t Strands = 0;
  std::uint8_t Symbol = 0;
  friend bool operator==(const VelmorinColourRecord&, const VelmorinColourRecord&) = default;
};
inline constexpr int kVelmorinColourRecordBytes = 5;
// A chart's colour records start here (a writer's empty record lies before).
inline constexpr int kVelmorinColourRecordsOffset = 261;
// The most colour records a chart may hold: palette indices are one byte.
inline constexpr int kVelmorinMostColourRecords = 255;

VelmorinColourRecord ReadVelmorinColourRecord(ByteReader& in);
void WriteVelmorinColourRecord(ByteWriter& out, const VelmorinColourRecord& record);

// The DMC colour value a chart header's selector byte chooses: 2 for 0..5,
// then 3, 4, 5 for 6, 7, 8; above 8 throws std::out_of_range.
int VelmorinColourColumn(int selector);

// A chart entry from its record: number, colour (value `column` of the DMC
// record, or from the fabric of entry 0), name, the full-cross and
// back-stitch strands (knots as back stitches, the other kinds from entry
// 0), the symbol, then the brand fields.
void FillVelmorinChartEntry(PatternModel& pattern, int index, const VelmorinColourRecord& record, int column);
// A motif or alphabet entry from its code: number, colour value 2, name,
// every strand count from entry 0, then the brand fields.
void FillVelmorinMotifEntry(PatternModel& pattern, int index, std::int16_t code);

// Gives the palette the usage flags the decoders found. A grid code, back
// stitch or knot naming a colour above ColorCount raises ColorCount to it,
// the entries between filled by `fill_empty(index)` as an all-zero record
// would fill them.
template <class FillEmpty>
void FinishVelmorinPalette(PatternModel& pattern, const VelmorinUsage& usage, FillEmpty fill_empty) {
  int highest = 0;
  for (int i = 1; i < static_cast<int>(usage.size()); ++i)
    if (usage[static_cast<std::size_t>(i)] != 0) highest = i;
  for (int i = pattern.ColorCount + 1; i <= highest; ++i) fill_empty(i);
  if (highest > pattern.ColorCount) pattern.ColorCount = static_cast<std::int16_t>(highest);
  for (std::size_t i = 0; i < usage.size(); ++i) pattern.Palette[i].UsageFlags |= usage[i];
}

// The colour table the chart writer needs, built from the palette: the
// record of each entry 1..ColorCount (its code, strands limited to 1..6 and
// its index as symbol number up to 205), the code list, the colour map that
// merges an entry into the first earlier one of the same floss code (written
// then as "Erased") and the written colour number of each palette index (its
// mapped entry + 1: record 1 is "Default"). Entries of DMC, DCV and DLE
// threads take the code of their number; others the nearest DMC thread by
// Y, Cb, Cr. More than 254 colours cannot be numbered, nor another brand's
// colour matched without DMC records to search: both throw
// std::out_of_range.
struct VelmorinColourTable {
  std::vector<VelmorinColourRecord> Records;  // [0] unused, 1..ColorCount
  std::vector<std::int16_t> CodeList;         // [0] unused
  std::vector<std::int16_t> ColorMap;         // [0] unused
  VelmorinColorNumbers Numbers{};
};
VelmorinColourTable BuildVelmorinColourTable(const PatternModel& pattern);
// The record written before the palette's: "Default", 2 strands, no symbol.
inline constexpr VelmorinColourRecord kVelmorinDefaultRecord{1, 0x1000, 0};
