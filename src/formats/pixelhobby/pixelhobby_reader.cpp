/*
 * Takes a board in file order: version, plate layout, colour records, then pixels. Each count or
 * size is checked before the step that relies on it, so a short or damaged file throws early.
 * Colour record n, counted from 0, becomes palette entry n + 1, and pixels are shifted by the same
 * one. A board from this program's writer, whose record 0 is the fabric, therefore comes back with
 * the fabric as colour 1 and its bare positions as full crosses.
 */
#include "formats/pixelhobby/pixelhobby_reader.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/text_fields.h"
#include "formats/patternmaker/pattern_maker_brands.h"
#include "formats/pixelhobby/pixelhobby_format.h"

namespace {

using namespace pixelhobby;

// "1.7.1.1": the high and low halves of both version Longs.
std::string VersionText(std::uint32_t first, std::uint32_t second) {
  return std::to_string(first >> 16) + '.' + std::to_string(first & 0xFFFF) + '.' + std::to_string(second >> 16) +
         '.' + std::to_string(second & 0xFFFF);
}

// A side of the board in pixels, worked out in 64 bits and refused outside
// what a chart may be before anything is allocated.
std::int16_t BoardSide(std::int32_t plates, std::int32_t plate_side) {
  // Three plates of 50 give 150 pixels, while 81 of them give 4050 and are refused. The limit also
  // makes the narrowing to 16 bits lossless.
  const std::int64_t side = std::int64_t{plates} * plate_side;
  if (side < 1 || side > kMaxBoardSide) throw FieldError("board side outside 1..4000");
  return static_cast<std::int16_t>(side);
}

void ReadColourRecords(PatternModel& p, PatternFile& file) {
  ByteReader& in = file.Reader();
  for (int k = 1; k <= p.ColorCount; ++k) {
    PaletteEntry& e = p.Palette[static_cast<std::size_t>(k)];
    in.Skip(kRecordLead);
    e.MakerBrandId = kPixelHobbyBrand;
    e.FlossNumber[0] = TrimNuls(in.Text(kColourNumberLength), true);
    e.FlossName[0].clear();
    e.Rgb[0] = in.I32();
    e.SymbolFont = "Arial";
    // Symbols start at code 33 for entry 1 and stay at 255 from entry 223 on.
    e.SymbolCode = static_cast<std::int16_t>(std::min(k + 32, 255));
    e.StrandsByKind = {2, 2, 2, 2, 1, 1, 1};
    MapPatternMakerBrand(e, 1);
    file.UpdateReadProgress();
  }
}

void ReadPixels(PatternModel& p, PatternFile& file) {
  ByteReader& in = file.Reader();
  const std::int64_t width = p.PatternWidth;
  // A board of 50 x 40 needs 4000 bytes here. Checking first means a truncated file is refused
  // before the grid is allocated.
  if (width * p.PatternHeight * kPixelSize > in.Remaining()) throw FieldError("pixels beyond the data");
  if (!p.Grid.Allocate(p.PatternWidth, p.PatternHeight)) throw FieldError("board size out of range");
  bool used[256] = {};
  for (int y = 1; y <= p.PatternHeight; ++y) {
    StitchCell* cell = p.Grid.Row(y).data();
    for (std::int64_t x = 0; x < width; ++x, ++cell) {
      const std::uint16_t pixel = in.U16();
      // Without the mark bit the cell stays as the allocation left it.
      if (!(pixel & kPixelBit)) continue;
      // Pixel 0x200 becomes colour 1 and 0x2FE colour 255, since 0 means no colour in a cell.
      const int colour = (pixel & 0xFF) + 1;
      // A colour beyond the records is still the pixel's: the cell keeps the
      // entry (blank until named); only a position past the palette's last
      // entry cannot be held.
      if (colour >= static_cast<int>(std::size(used))) throw FieldError("pixel colour beyond the palette");
      const auto c = static_cast<std::uint8_t>(colour);
      *cell = StitchCell{c, c, c, c, 0};
      used[colour] = true;
    }
    file.UpdateReadProgress(static_cast<int>(width));
  }
  // Entries are flagged once after the pass instead of at every pixel, including those beyond
  // ColorCount that a pixel named.
  for (int colour = 1; colour < static_cast<int>(std::size(used)); ++colour)
    if (used[colour]) p.Palette[static_cast<std::size_t>(colour)].UsageFlags = kUsedByCells;
}

}  // namespace

bool ReadPixelHobbyFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadPixelHobbyContent); }

bool ReadPixelHobbyContent(PatternModel& p, PatternFile& file) {
  ByteReader& in = file.Reader();
  // The result is kept for later, so the version fields are filled in even for a file that is then
  // rejected.
  const bool magic = in.Text(static_cast<std::int64_t>(kMagic.size())) == kMagic;
  in.Skip(kAfterVersionKind);
  p.LoadedFormatVariant = 1;
  const auto first = in.U32();
  const auto second = in.U32();
  p.FileVersionReal = static_cast<float>(first >> 16);
  p.FileVersionText = VersionText(first, second);
  if (!magic) return false;

  p.FabricCountX = p.FabricCountY = kBoardFabricCount;
  std::int32_t plate_width = in.I32();
  std::int32_t plate_height = in.I32();
  in.Skip(kAfterPlateSize);
  // The sides are read as those of a lying plate, and any other orientation swaps them. With 50
  // and 40, two standing plates across make 80 pixels.
  if (in.I32() != kOrientationLying) std::swap(plate_width, plate_height);
  const std::int32_t across = in.I32();
  const std::int32_t down = in.I32();
  p.PatternWidth = BoardSide(across, plate_width);
  p.PatternHeight = BoardSide(down, plate_height);

  in.Skip(kBeforeColourCount);
  const std::int32_t colours = in.I32();
  if (colours < 0 || colours > kMaxColourRecords) throw FieldError("colour count outside 0..255");
  if (std::int64_t{colours} * (kColourRecordSize + kIndexEntrySize) > in.Remaining())
    throw FieldError("colour records beyond the data");
  // Must be set before the records are read, because that loop runs up to ColorCount.
  p.ColorCount = static_cast<std::int16_t>(colours);
  ReadColourRecords(p, file);
  // The index list is passed over: a pixel's low byte picks its record directly.
  in.Skip(std::int64_t{colours} * kIndexEntrySize);
  ReadPixels(p, file);
  return IsPatternSizeValid(p);
}
