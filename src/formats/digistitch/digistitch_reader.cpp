/*
 * Loads a design in the order its bytes lie: version word, signature, size, texts, palette, then
 * the cells and stitches. Dropped fields must still be skipped by their exact width, or every
 * field after them shifts. Palette entry 0 supplies the font and the default strand count of the
 * thread entries, so its font is read before the palette records. Once the design is in, used
 * entries past the records are completed and the colour count is raised to cover them.
 */
#include "formats/digistitch/digistitch_reader.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "base/text_fields.h"
#include "formats/digistitch/digistitch_design.h"
#include "formats/digistitch/digistitch_floss.h"
#include "formats/digistitch/digistitch_format.h"
#include "model/palette_usage.h"

namespace {

using namespace digistitch;

void SkipForward(ByteReader& in, std::int64_t count) {
  if (count < 0) throw FieldError("backward skip");
  in.Skip(count);
}

// The file stores 32-bit numbers where the model holds 16 bits. A plain cast would wrap, turning a
// width of 65546 into a believable 10.
std::int16_t Fit16(std::int32_t value) {
  if (value < -32768 || value > 32767) throw std::out_of_range("value beyond 16 bits");
  return static_cast<std::int16_t>(value);
}

// A fixed-width text field, cleaned of blanks and NULs.
std::string Field(ByteReader& in, int bytes) { return TrimNuls(in.Text(bytes), true); }

// The match is exact, so "dmc" in small letters gives "CUS", as an empty field does.
std::string BrandCodeOf(const std::string& brand) {
  if (brand == "Anchor") return "ANC";
  if (brand == "DMC") return "DMC";
  if (brand == "J&P Coats") return "JPC";
  return "CUS";
}

// A strand count of a version 4 record; 0 or less means the default.
std::uint8_t Strands(std::int32_t value, std::uint8_t fallback) {
  if (value <= 0) return fallback;
  if (value > 255) throw std::out_of_range("strand count beyond a byte");
  return static_cast<std::uint8_t>(value);
}

// The threads a record-less entry gets when a stitch names it: the font and
// strand counts of entry 0, completed like the others.
void CompleteBareEntry(PatternModel& pattern, int index) {
  const PaletteEntry& fabric = pattern.Palette[0];
  PaletteEntry& e = pattern.Palette[static_cast<std::size_t>(index)];
  e.SymbolFont = fabric.SymbolFont;
  e.StrandsByKind.fill(fabric.StrandsByKind[kStrandsFull]);
  FixDigiStitchFloss(pattern, index);
}

void ReadPalette(PatternModel& pattern, ByteReader& in, const PaletteLayout& layout) {
  const std::uint8_t fallback = pattern.Palette[0].StrandsByKind[kStrandsFull];
  // Records fill the entries from 1 up. A version without a known layout has 0 records, and
  // nothing is read here.
  for (int r = 1; r <= layout.Records; ++r) {
    PaletteEntry& e = pattern.Palette[static_cast<std::size_t>(r)];
    const std::int32_t used = in.I32();
    e.Rgb[0] = in.I32();
    e.SymbolCode = in.I16();
    SkipForward(in, 4);
    e.FlossName[0] = Field(in, kColourNameBytes);
    e.FlossNumber[0] = Field(in, kThreadNumberBytes);
    e.BrandCode[0] = BrandCodeOf(Field(in, kBrandBytes));
    e.SymbolFont = pattern.Palette[0].SymbolFont;
    std::uint8_t cross = fallback;
    std::uint8_t line = fallback;
    if (layout.HasStrands) {
      cross = Strands(in.I32(), fallback);
      line = Strands(in.I32(), fallback);
      SkipForward(in, 4);
    }
    for (int kind = kStrandsFull; kind <= kStrandsPetite; ++kind) e.StrandsByKind[kind] = cross;
    e.StrandsByKind[kStrandsBackStitch] = line;
    e.StrandsByKind[kStrandsKnot] = line;
    // The last record in use sets the count: with records 1, 2 and 5 in use it ends at 5, whatever
    // the header said. With none in use the header's count stays.
    if (used > 0) {
      pattern.ColorCount = static_cast<std::int16_t>(r);
    } else {
      // Replaced before the completion below, which therefore works with "Unused" and not with the
      // stored number.
      e.FlossNumber[0] = "Unused";
    }
    FixDigiStitchFloss(pattern, r);
  }
}

}  // namespace

bool ReadDigiStitchFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadDigiStitchContent); }

bool ReadDigiStitchContent(PatternModel& pattern, PatternFile& file) {
  ByteReader& in = file.Reader();
  const std::int16_t version = in.I16();
  pattern.FileVersionReal = version;
  // The versions column shows the version word alone.
  if (file.ScanOnly()) return false;
  if (in.Bytes(static_cast<std::int64_t>(kSignature.size())) != kSignature) return false;
  pattern.LoadedFormatVariant = 1;
  const PaletteLayout layout = PaletteLayoutOf(version);
  SkipForward(in, kDigiStitchBeforeSize);
  pattern.PatternHeight = Fit16(in.I32());
  pattern.PatternWidth = Fit16(in.I32());
  const std::int16_t colours = Fit16(in.I32());
  // A caller that wants the size alone leaves before the colour count is checked against the
  // palette.
  if (file.SizeOnly()) return true;

  if (colours < 0 || colours > PatternModel::kMaxColors) throw std::out_of_range("colour count outside 0..255");
  pattern.ColorCount = colours;
  SkipForward(in, kBeforeTexts);
  pattern.Palette[0].SymbolFont = Field(in, kFontBytes);
  pattern.PatternAuthor = Field(in, kAuthorBytes);
  pattern.PatternNotes = Field(in, kNotesBytes);
  SkipForward(in, kBeforeFabric);
  const std::string fabric_a = Field(in, kFabricTextBytes);
  const std::string fabric_b = Field(in, kFabricTextBytes);
  // The second text comes first: "White" and then "Aida" in the file give "Aida White".
  pattern.FabricColorName = fabric_b + " " + fabric_a;
  const std::int16_t fabric_count = Fit16(in.I32());
  pattern.FabricCountX = fabric_count;
  pattern.FabricCountY = fabric_count;
  SkipForward(in, kBeforePalette);

  ReadPalette(pattern, in, layout);
  ReadDigiStitchDesign(pattern, in, pattern.PatternWidth, pattern.PatternHeight);

  // A stitch naming an entry past the colour count raises the count; entries
  // without a record of their own are completed as the others.
  const int highest = HighestUsedEntry(pattern);
  // Starts past both the records and the present count: with 108 records, a count of 20 and 110 as
  // the highest entry, it completes 109 and 110. The count is raised afterwards, since raising it
  // first would leave this loop nothing to do.
  for (int i = std::max(layout.Records + 1, pattern.ColorCount + 1); i <= highest; ++i) CompleteBareEntry(pattern, i);
  pattern.ColorCount = static_cast<std::int16_t>(std::max<int>(pattern.ColorCount, highest));
  return IsPatternSizeValid(pattern);
}
