#include "formats/patternmaker/pattern_maker_head.h"

#include <stdexcept>

#include "base/binary_fields.h"
#include "base/text_fields.h"
#include "formats/patternmaker/pattern_maker_brands.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

namespace {

using namespace patternmaker;

// Colour words carry flags in their top byte, which a Color keeps 0.
constexpr std::uint32_t kRgbBits = 0xFFFFFF;

// Line style codes of the file to the model's line styles.
constexpr std::uint8_t kLineStyles[] = {0, 2, 4, 1, 3};

std::string FixedText(ByteReader& in, int length) { return TrimNuls(in.Text(length), true); }

Color ReadRgb(ByteReader& in) { return static_cast<Color>(in.U32() & kRgbBits); }

// A strand count of the file fills a byte of the model.
std::uint8_t ReadStrands(ByteReader& in) {
  const std::int16_t strands = in.I16();
  if (strands < 0 || strands > 255) throw FieldError("strand count outside 0..255");
  return static_cast<std::uint8_t>(strands);
}

// Fails before a list of count records of record_size bytes is read when
// the bytes left cannot hold it.
void CheckCount(std::int64_t count, std::int64_t record_size, const ByteReader& in) {
  if (count < 0 || count * record_size > in.Remaining()) throw FieldError("count beyond the data");
}

// The identity of the version word; false for a version this reader does
// not know.
bool Identify(std::int16_t word, PatternModel& p, PatternMakerRead& read) {
  read.VersionWord = static_cast<std::uint16_t>(word);
  switch (read.VersionWord) {
    case kVersion306:
    case kVersion308:
      read.Class = VersionClass::kV3;
      break;
    case kVersion407:
    case kVersion411:
    case kVersion412:
      read.Class = VersionClass::kV4;
      break;
    case kVersion515:
    case kVersion516:
      read.Class = VersionClass::kV5;
      break;
    default:
      p.FileVersionReal = 0;
      p.FileVersionText.assign(1, '0');  // not = "0": GCC 12 misreports that copy as overlapping
      return false;
  }
  const int major = word / 256;
  const int minor = word & 0xFF;
  p.FileVersionReal = static_cast<float>(major + minor * 0.01);
  p.FileVersionText = FormatSignificant(p.FileVersionReal, 7);
  p.LoadedFormatVariant = read.VersionWord >= kVersion412 ? 2 : 1;
  return true;
}

void ReadPaletteRecord(ByteReader& in, PaletteEntry& e, VersionClass version) {
  const bool v3 = version == VersionClass::kV3;
  const bool v5 = version == VersionClass::kV5;
  if (v5) in.Skip(kPaletteReservedV5);
  e.MakerBrandId = in.U8();
  e.FlossNumber[0] = v3 ? std::to_string(in.I16()) : FixedText(in, kFlossNumberLength);
  e.FlossName[0] = FixedText(in, v3 ? kFlossNameLengthV3 : kFlossNameLength);
  e.Rgb[0] = ReadRgb(in);
  if (v3) return;
  if (e.MakerBrandId != kBlendBrand) {
    in.Skip(v5 ? kRecordTailV5 : kRecordTailV4);
    return;
  }
  // A blended colour: both threads' brands and numbers in the tail; their
  // names come from the colours of the same threads once all are read.
  in.Skip(kBlendTailLead);
  e.MakerBrandId = in.U8();
  e.FlossNumber[0] = FixedText(in, kFlossNumberLength);
  e.BlendMakerBrandId() = in.U8();
  e.FlossNumber[1] = FixedText(in, kFlossNumberLength);
  in.Skip(kBlendTailMiddle);
  e.StrandCount[0] = in.U8();
  e.StrandCount[1] = in.U8();
  in.Skip(v5 ? kBlendTailEndV5 : kBlendTailEndV4);
  e.FlossName[0].clear();
  e.FlossName[1].clear();
  e.Rgb[1] = e.Rgb[0];
}

// Colour notes, strands by stitch kind, the slot tables and the default
// line styles (versions 4 and 5).
void ReadColourTables(PatternModel& p, PatternFile& file, PatternMakerRead& read) {
  ByteReader& in = file.Reader();
  const bool v5 = read.Class == VersionClass::kV5;
  read.Notes.Reset(v5 ? kNoteSlotsV5 : kNoteSlotsV4, p.ColorCount);
  for (int i = 1; i <= p.ColorCount; ++i) {
    for (int m = 1; m <= read.Notes.Slots(); ++m)
      read.Notes.Text(m, i) = TrimNuls(ReadPrefixedString(kLength16, in), true);
    file.UpdateReadProgress();
  }
  for (int i = 1; i <= p.ColorCount; ++i) {
    auto& strands = p.Palette[static_cast<std::size_t>(i)].StrandsByKind;
    strands[kStrandsFull] = strands[kStrandsHalf] = ReadStrands(in);
    strands[kStrandsThreeQuarter] = ReadStrands(in);
    strands[kStrandsQuarter] = strands[kStrandsPetite] = ReadStrands(in);
    strands[kStrandsBackStitch] = strands[kStrandsKnot] = ReadStrands(in);
    in.Skip(v5 ? kStrandTailV5 : kStrandTailV4);
  }
  const int slots = v5 ? kColourSlotsV5 : kColourSlotsV4;
  in.Skip(std::int64_t{slots} * kColourSlotSize);
  // Entries beyond the colour count take their styles too.
  for (int j = 1; j <= slots; ++j) {
    in.Skip(kLineStyleLead);
    const std::int16_t code = in.I16();
    in.Skip(kLineStyleTail);
    if (code >= 0 && code <= 4) p.Palette[static_cast<std::size_t>(j)].DefaultBackStitchStyle = kLineStyles[code];
  }
  if (v5) in.Skip(kFurtherSlotTablesV5);
}

void ReadSymbols(PatternModel& p, ByteReader& in, VersionClass version) {
  for (int i = 1; i <= p.ColorCount; ++i) {
    p.Palette[static_cast<std::size_t>(i)].SymbolCode = in.I16();
    if (version == VersionClass::kV4) in.Skip(kSymbolTailV4);
    if (version == VersionClass::kV5) in.Skip(kSymbolTailV5);
  }
  const std::string font = FixedText(in, version == VersionClass::kV3 ? kSymbolFontLengthV3 : kSymbolFontLength);
  for (int i = 0; i <= p.ColorCount; ++i) p.Palette[static_cast<std::size_t>(i)].SymbolFont = font;
}

// A strand count of 0 takes the fabric's count of the same kind.
void CompleteStrands(PatternModel& p) {
  const auto& defaults = p.Palette[0].StrandsByKind;
  for (int i = 1; i <= p.ColorCount; ++i) {
    auto& strands = p.Palette[static_cast<std::size_t>(i)].StrandsByKind;
    for (std::size_t k = 0; k < strands.size(); ++k)
      if (strands[k] == 0) strands[k] = defaults[k];
  }
}

// Fabric colour and name, the pattern's texts and the fabric's strand
// counts (versions 4 and 5).
void ReadTexts(PatternModel& p, ByteReader& in, VersionClass version) {
  const bool v5 = version == VersionClass::kV5;
  in.Skip(v5 ? kTextsLeadV5 : kTextsLeadV4);
  p.FabricColorName = FixedText(in, kTextLength);
  p.Palette[0].Rgb[0] = ReadRgb(in);
  in.Skip(v5 ? kFabricColourTailV5 : kFabricColourTailV4);
  p.PatternTitle = FixedText(in, kTextLength);
  p.PatternAuthor = FixedText(in, kTextLength);
  if (v5) {
    p.PatternCompany = FixedText(in, kTextLength);
    p.PatternCopyright = FixedText(in, kCopyrightLength);
  }
  p.PatternNotes = FixedText(in, kNotesLength);
  in.Skip(kNotesTail);
  p.FabricName = FixedText(in, kFabricNameLength);
  in.Skip(v5 ? kFabricNameTailV5 : kFabricNameTailV4);
  // Petite stitches and French knots keep the fabric's defaults.
  auto& strands = p.Palette[0].StrandsByKind;
  strands[kStrandsFull] = strands[kStrandsHalf] = ReadStrands(in);
  strands[kStrandsThreeQuarter] = ReadStrands(in);
  strands[kStrandsQuarter] = ReadStrands(in);
  strands[kStrandsBackStitch] = ReadStrands(in);
  if (v5) in.Skip(kFabricStrandsTailV5);
}

// Both threads' brands, then the colour notes under a heading per slot.
// A colour without a blend thread has thread 2 mapped as well (brand byte
// 0), but keeps thread 1's StitchCraft numbers, which that call would
// replace with DMC's.
void MapBrandsAndNotes(PatternModel& p, const PatternMakerRead& read) {
  for (int i = 1; i <= p.ColorCount; ++i) {
    PaletteEntry& e = p.Palette[static_cast<std::size_t>(i)];
    MapPatternMakerBrand(e, 1);
    const std::uint8_t product = e.CraftProductId;
    const std::uint8_t brand = e.CraftBrandId;
    MapPatternMakerBrand(e, 2);
    if (!e.HasBlend()) {
      e.CraftProductId = product;
      e.CraftBrandId = brand;
    }
    for (int m = 1; m <= read.Notes.Slots(); ++m) {
      const std::string& note = read.Notes.Text(m, i);
      if (note.empty()) continue;
      p.PatternNotes += "\r\n\r\n";
      const auto heading = static_cast<std::uint16_t>(text_key::kColourNoteSlot1 + m - 1);
      p.PatternNotes += GetText(heading, e.FlossNumber[0] + " - " + e.FlossName[0]);
      p.PatternNotes += "\r\n";
      p.PatternNotes += note;
    }
  }
}

// A blend thread takes its name (and thread 2 its colour) from the first
// other colour of the same brand code and number.
void NameBlendedThreads(PatternModel& p) {
  for (int i = 1; i <= p.ColorCount; ++i) {
    PaletteEntry& e = p.Palette[static_cast<std::size_t>(i)];
    if (!e.HasBlend()) continue;
    for (std::size_t t = 0; t < 2; ++t) {
      for (int k = 1; k <= p.ColorCount; ++k) {
        const PaletteEntry& other = p.Palette[static_cast<std::size_t>(k)];
        if (k == i || other.BrandCode[0] != e.BrandCode[t] || other.FlossNumber[0] != e.FlossNumber[t]) continue;
        e.FlossName[t] = other.FlossName[0];
        if (t == 1) e.Rgb[1] = other.Rgb[0];
        break;
      }
    }
  }
}

// The fabric takes the StitchCraft numbers of colour 1 once its brand is
// mapped; without colours it keeps DMC's.
void NumberFabric(PatternModel& p) {
  if (p.ColorCount < 1) return;
  p.Palette[0].CraftProductId = p.Palette[1].CraftProductId;
  p.Palette[0].CraftBrandId = p.Palette[1].CraftBrandId;
}

// The reserved blocks between the strand defaults and the grid.
void SkipToGrid(ByteReader& in, const PatternMakerRead& read) {
  in.Skip(read.Class == VersionClass::kV5 ? kStrandsTrailV5 : kStrandsTrailV4);
  switch (read.VersionWord) {
    case kVersion407:
      in.Skip(kVersionBlock407);
      break;
    case kVersion411:
      in.Skip(kVersionBlock411);
      break;
    case kVersion412:
      in.Skip(kVersionBlock412);
      break;
    default: {
      const std::int16_t k = in.I16();
      if (k < 0) throw FieldError("negative block count");
      in.Skip(std::int64_t{k} * kV5BlockPerEntry + kV5BlockBase - 2);
      in.Skip(std::int64_t{k} * kV5SecondPerEntry + kV5SecondBase);
    }
  }
  in.Skip(kBeforeGrid);
}

}  // namespace

void ColorNoteTexts::Reset(int slots, int colours) {
  slots_ = slots;
  texts_.assign(static_cast<std::size_t>(colours < 0 ? 0 : colours), {});
}

std::string& ColorNoteTexts::Text(int slot, int colour) {
  if (slot < 1 || slot > slots_) throw std::out_of_range("note slot");
  return texts_.at(static_cast<std::size_t>(colour - 1)).at(static_cast<std::size_t>(slot - 1));
}

const std::string& ColorNoteTexts::Text(int slot, int colour) const {
  if (slot < 1 || slot > slots_) throw std::out_of_range("note slot");
  return texts_.at(static_cast<std::size_t>(colour - 1)).at(static_cast<std::size_t>(slot - 1));
}

PatternMakerRead ReadPatternMakerHead(PatternModel& p, PatternFile& file) {
  ByteReader& in = file.Reader();
  PatternMakerRead read;
  const bool known = Identify(in.I16(), p, read);
  const int kind = in.I16() & 7;
  p.PatternMakerKind = kind == 3 ? 2 : kind == 5 ? 3 : 1;
  const bool magic = in.I16() == kMagic;
  if (file.ScanOnly() || !known || !magic) {
    read.EarlyResult = magic;
    return read;
  }

  const bool v3 = read.Class == VersionClass::kV3;
  const bool v5 = read.Class == VersionClass::kV5;
  if (v5) in.Skip(kV5HeaderReserved);
  if (read.VersionWord > kVersion407) in.Skip(kLaterHeaderReserved);
  p.PatternWidth = in.I16();
  if (p.PatternWidth > kWideWidthLimit) {
    in.Skip(kWideWidthSkip);
    p.PatternWidth = in.I16();
  }
  p.PatternHeight = in.I16();
  if (file.SizeOnly()) {
    read.EarlyResult = true;
    return read;
  }

  read.ExtraCellRecordCount = read.VersionWord == kVersion516 ? in.I32() : in.I16();
  read.ObjectCount = in.I16();
  p.FabricCountX = in.I16();
  p.FabricCountY = in.I16();
  in.Skip(v5 ? kHeaderReservedV5 : kHeaderReservedV3V4);
  const std::int16_t colours = in.I16();
  if (colours < 0 || colours > PatternModel::kMaxColors) throw FieldError("colour count outside 0..255");
  CheckCount(colours, v3 ? kRecordSizeV3 : v5 ? kRecordSizeV5 : kRecordSizeV4, in);
  p.ColorCount = colours;
  for (int i = 1; i <= p.ColorCount; ++i) {
    ReadPaletteRecord(in, p.Palette[static_cast<std::size_t>(i)], read.Class);
    file.UpdateReadProgress();
  }
  in.Skip(std::int64_t{p.ColorCount} * kColourOrderEntry);

  if (!v3) ReadColourTables(p, file, read);
  ReadSymbols(p, in, read.Class);
  if (v3) {
    CompleteStrands(p);
    for (int i = 1; i <= p.ColorCount; ++i) MapPatternMakerBrand(p.Palette[static_cast<std::size_t>(i)], 1);
    NumberFabric(p);
    in.Skip(read.VersionWord == kVersion308 ? kV3Tail308 : kV3TailBefore308);
    return read;
  }
  ReadTexts(p, in, read.Class);
  CompleteStrands(p);
  MapBrandsAndNotes(p, read);
  NameBlendedThreads(p);
  NumberFabric(p);
  SkipToGrid(in, read);
  return read;
}
