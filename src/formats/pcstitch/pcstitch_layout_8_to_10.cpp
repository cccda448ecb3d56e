/*
 * Reads the body of a PCStitch pattern of version 8, 9 or 10 field by field in file order, so each
 * skip has to fit the file exactly or what follows is misread. The version's reader takes the
 * header and size, then the texts and the fabric (palette entry 0), whose strand counts must be in
 * place before the colour records fall back on them. The colour records may hand a ColourTail to
 * the parts after them. The pattern's block then allocates the grid, into which the objects and
 * trailing blocks put their own cells before FinishPCStitchRead gives the result.
 */
#include "formats/pcstitch/pcstitch_layout_8_to_10.h"

#include <array>
#include <stdexcept>

#include "base/binary_fields.h"
#include "base/day_and_version.h"
#include "base/value_helpers.h"
#include "formats/pcstitch/pcstitch_fields.h"
#include "formats/pcstitch/pcstitch_finish.h"
#include "formats/pcstitch/pcstitch_floss.h"
#include "formats/pcstitch/pcstitch_notes.h"
#include "formats/pcstitch/pcstitch_stitch_block.h"

using pcstitch::CheckCount;
using pcstitch::Narrow16;
using pcstitch::NarrowByte;
using pcstitch::ReadPackedColour;
using pcstitch::ReadRgbTriple;
using pcstitch::ReadString32;
using pcstitch::ReadString32Untrimmed;
using pcstitch::SkipBlocks32;
using pcstitch::SkipForward;

namespace {

constexpr std::int16_t kVariant8 = 2;
constexpr std::int16_t kVariant9And10 = 3;

// Smallest sizes of the records behind a count, for checking counts
// against the bytes left.
constexpr int kHeaderTableEntryBytes = 16;  // skip 12, string32
// The shortest record has no second colour and no strand counts, as in version 8, sub-versions 1
// and 2.
constexpr int kColourRecordBytes = 534;
constexpr int kNoteRecordBytes = 4;
constexpr int kObjectBytes = 32;
// 16 bytes of place and size, 12 skipped and 4 for the kind; what follows depends on the kind.
constexpr int kGroupMemberBytes = 32;
// The member without stitches is the shortest: 4 + 4 + 10 = 18.
constexpr int kVersion8MemberBytes = 18;
// 16 bytes of place and size, 16 skipped and three stitch counts of 4 bytes: a block with no cells
// and no stitches.
constexpr int kExtraBlockBytes = 44;
constexpr int kColourListEntryBytes = 9;

// The file's order of strand counts and the model's kinds.
constexpr std::array<StrandKind, 5> kCrossStrandKinds = {kStrandsFull, kStrandsHalf, kStrandsQuarter,
                                                         kStrandsPetite, kStrandsThreeQuarter};

// What a colour record leaves for the reading after the colours.
struct ColourTail {
  std::int16_t list_flag = 0;    // versions 9 and 10: f of the last record
  std::int16_t list_count = 0;   // m of the last record
  std::int16_t note_count = 0;   // version 8, sub-version 5
};

// Number and text are set together so that they agree. Both readers call this before the scan-only
// stop, so a scan has them too.
void SetLayoutVersionNumber(PatternModel& pattern, std::int32_t number) {
  pattern.FileVersionNumber = number;
  pattern.FileVersionText = FormatVersionNumber(number);
}

// Height, then width.
void ReadSize(PCStitchRead& read) {
  read.pattern.PatternHeight = Narrow16(read.in.I32());
  read.pattern.PatternWidth = Narrow16(read.in.I32());
}

// The fabric counts and the eight texts.
void ReadFabricAndTexts(PCStitchRead& read) {
  PatternModel& p = read.pattern;
  p.FabricCountX = Narrow16(read.in.I32());
  p.FabricCountY = Narrow16(read.in.I32());
  for (std::string* text : {&p.FabricName, &p.PatternNotes, &p.PatternKeywords, &p.PatternWebPage,
                            &p.PatternCopyright, &p.PatternAuthor, &p.PatternTitle, &p.PatternCompany})
    *text = ReadString32(read.in);
}

// Strand count of a colour: a value below 1 takes the fabric entry's.
std::uint8_t ColourStrands(const PatternModel& pattern, std::int32_t value, StrandKind kind) {
  // A stored 0 takes the fabric's count, a stored 3 stays 3. Palette[0] must therefore be filled
  // before the first colour record is read.
  return value < 1 ? pattern.Palette[0].StrandsByKind[kind] : NarrowByte(value);
}

// Reads five Integers in the order of kCrossStrandKinds. That array mirrors the file, so
// reordering it would give the counts to the wrong kinds.
void ReadCrossStrands(PCStitchRead& read, PaletteEntry& entry) {
  for (StrandKind kind : kCrossStrandKinds) entry.StrandsByKind[kind] = ColourStrands(read.pattern, read.in.I32(), kind);
}

// One colour record of versions 8 to 10 into palette entry i.
void ReadColourRecord(PCStitchRead& read, int i, int version, int sub_version, bool last, ColourTail& tail) {
  ByteReader& in = read.in;
  PatternModel& pattern = read.pattern;
  PaletteEntry& e = pattern.Palette[static_cast<std::size_t>(i)];
  SkipBlocks32(in, 2);
  SkipForward(in, 4);
  // Kept until the first colour is done: the second colour's fields are in the record only when
  // this is set.
  const bool blend = in.I16() != 0;
  e.BrandCode[0] = ReadString32(in);
  e.FlossNumber[0] = ReadString32(in);
  e.BrandName[0] = ReadString32(in);
  e.SourceFlag = in.I32() > 0 ? 1 : 0;
  e.FlossName[0] = ReadString32(in);
  e.Rgb[0] = ReadRgbTriple(in);
  SkipForward(in, 10);
  if (blend) {
    SkipForward(in, 4);
    e.BrandCode[1] = ReadString32(in);
    e.FlossNumber[1] = ReadString32(in);
    SkipBlocks32(in);
    SkipForward(in, 4);
    e.FlossName[1] = ReadString32(in);
    e.Rgb[1] = ReadRgbTriple(in);
    SkipForward(in, 10);
  }
  SkipForward(in, 8);
  e.DefaultBackStitchStyle = MapPCStitchLineStyle(in.I32());
  SkipForward(in, 4);
  e.DefaultKnotStyle = MapPCStitchKnotStyle(in.I32());
  SkipForward(in, 6);
  e.SymbolFont = ReadString32(in);
  e.SymbolCode = Narrow16(in.I32());
  for (int k = 0; k < 8; ++k) {
    SkipForward(in, 42);
    SkipBlocks32(in);
    SkipForward(in, 4);
  }
  SkipForward(in, 50);

  const PaletteEntry& fabric = pattern.Palette[0];
  if (version >= 9) {
    ReadCrossStrands(read, e);
    SkipForward(in, 4);
    e.StrandsByKind[kStrandsBackStitch] = ColourStrands(pattern, in.I32(), kStrandsBackStitch);
    // The knot count is not in the record: it stays as the reset left it.
    if (last) {
      // The last record ends in 4 + 2 + 4 = 10 bytes where the others have 8. If the wrong record
      // were taken for the last, everything after the colours would be read out of place.
      SkipForward(in, 4);
      tail.list_flag = in.I16();
      tail.list_count = Narrow16(in.I32());
    } else {
      SkipForward(in, 8);
    }
  } else if (sub_version >= 3) {
    ReadCrossStrands(read, e);
    SkipForward(in, 8);
    e.StrandsByKind[kStrandsBackStitch] = ColourStrands(pattern, in.I32(), kStrandsBackStitch);
    e.StrandsByKind[kStrandsKnot] = fabric.StrandsByKind[kStrandsKnot];
    SkipForward(in, 2);
    // Read in sub-versions 3 and 4 too, to keep the position, but used only in 5. Each record
    // overwrites the one before, so the last record's number counts.
    const std::int16_t notes = in.I16();
    if (sub_version == 5) tail.note_count = notes;
  } else {
    // Sub-versions 1 and 2 store no counts per colour, so the entry takes the fabric's whole set.
    e.StrandsByKind = fabric.StrandsByKind;
  }

  if (blend) NormalizePCStitchFloss(pattern, i, 2);
  NormalizePCStitchFloss(pattern, i, 1);
  read.file.UpdateReadProgress();
}

// The colour count and records; entry 0 then takes entry 1's StitchCraft
// numbers.
ColourTail ReadColours(PCStitchRead& read, int version, int sub_version, int skip_after_count) {
  PatternModel& pattern = read.pattern;
  const std::int32_t count = read.in.I32();
  // Checked before any record is read, because the loop uses the number as a palette index.
  // Colours start at 1, since entry 0 is the fabric.
  if (count < 0 || count > PatternModel::kMaxColors) throw std::out_of_range("colour count outside 0..255");
  pattern.ColorCount = static_cast<std::int16_t>(count);
  SkipForward(read.in, skip_after_count);
  CheckCount(read.in, count, kColourRecordBytes);
  // With a colour count of 0 this stays all zero, and then neither the colour list nor the notes
  // of sub-version 5 are read.
  ColourTail tail;
  for (int i = 1; i <= count; ++i) ReadColourRecord(read, i, version, sub_version, i == count, tail);
  pattern.Palette[0].CraftProductId = pattern.Palette[1].CraftProductId;
  pattern.Palette[0].CraftBrandId = pattern.Palette[1].CraftBrandId;
  return tail;
}

// The pattern's own block covers the whole grid from its first cell.
void ReadPatternBlock(PCStitchRead& read) {
  PatternModel& pattern = read.pattern;
  // The grid has to exist before any cells are put into it, those of the objects and trailing
  // blocks included, so this block is read before them.
  if (!pattern.Grid.Allocate(pattern.PatternWidth, pattern.PatternHeight))
    throw std::out_of_range("pattern size outside 1..4000");
  ReadPCStitchPatternBlock(read);
}

// x0 and y0 of a block, as 16-bit numbers, then its width and height.
struct BlockPlace {
  std::int16_t x0 = 0;
  std::int16_t y0 = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
};

BlockPlace ReadBlockPlace(ByteReader& in) {
  BlockPlace place;
  place.x0 = Narrow16(in.I32());
  place.y0 = Narrow16(in.I32());
  place.w = in.I32();
  place.h = in.I32();
  return place;
}

// Objects of type 4 are groups with a list of members; the others hold one stitch block each. The
// blocks go into the same grid and stitch lists as the pattern's own block.
void ReadObjects9And10(PCStitchRead& read) {
  ByteReader& in = read.in;
  PatternModel& pattern = read.pattern;
  pattern.NameTally[0].Name = "6104";
  const std::int32_t objects = in.I32();
  CheckCount(in, objects, kObjectBytes);
  for (std::int32_t i = 0; i < objects; ++i) {
    SkipForward(in, 4);
    const std::int32_t type = in.I32();
    SkipBlocks32(in);
    const std::string font = ReadString32Untrimmed(in);
    if (type == 1) TallyName(pattern, font, false);
    // Read for a group as well, although only a single object uses it: the 16 bytes have to be
    // passed either way.
    const BlockPlace place = ReadBlockPlace(in);
    if (type == 4) {
      // A group: its members carry blocks of their own.
      SkipBlocks32(in);
      SkipForward(in, 16);
      SkipBlocks32(in);
      SkipForward(in, 20);
      const std::int32_t members = in.I32();
      CheckCount(in, members, kGroupMemberBytes);
      for (std::int32_t m = 0; m < members; ++m) {
        const std::int32_t first = in.I32();
        const std::int32_t second = in.I32();
        const std::int32_t w = in.I32();
        const std::int32_t h = in.I32();
        SkipForward(in, 12);
        const std::int32_t kind = in.I32();
        // Starts below 1 become 1, and of the second number only the low 16 bits count: 0 gives 1,
        // and 65546 (0x1000A) gives 10.
        const std::int16_t x0 = Narrow16(MaxOf(first, 1));
        const auto y0 = static_cast<std::int16_t>(MaxOf(second, 1) & 0xFFFF);
        // Kind 13 has 20 bytes in place of a stitch block. Reading a block here would take those
        // bytes for run lengths.
        if (kind == 13) {
          SkipForward(in, 20);
        } else {
          ReadPCStitchStitchBlock(read, x0, y0, w, h);
        }
      }
    } else {
      SkipForward(in, 80);
      ReadPCStitchStitchBlock(read, place.x0, place.y0, place.w, place.h);
    }
  }
}

// Unlike in versions 9 and 10, each object has a member list, whatever its type, and no block of
// its own.
void ReadObjects8(PCStitchRead& read) {
  ByteReader& in = read.in;
  PatternModel& pattern = read.pattern;
  pattern.NameTally[0].Name = "6104";
  const std::int32_t objects = in.I32();
  CheckCount(in, objects, kObjectBytes);
  for (std::int32_t i = 0; i < objects; ++i) {
    const std::int32_t type = in.I32();
    SkipBlocks32(in);
    const std::string font = ReadString32Untrimmed(in);
    if (type == 1) TallyName(pattern, font, false);
    SkipForward(in, 16);
    const std::int32_t members = in.I32();
    CheckCount(in, members, kVersion8MemberBytes);
    for (std::int32_t m = 0; m < members; ++m) {
      const std::int16_t x0 = Narrow16(in.I32());
      const std::int32_t v = in.I32();
      const auto y0 = static_cast<std::int16_t>(v & 0xFFFF);
      // A non-zero upper half marks the short member: 65541 (0x10005) does, 5 does not. A negative
      // number has upper bits set and so is short too.
      if ((static_cast<std::uint32_t>(v) >> 16) != 0) {
        SkipForward(in, 10);  // a member without stitches
        continue;
      }
      const std::int32_t w = in.I32();
      const std::int32_t h = in.I32();
      SkipForward(in, 12);
      ReadPCStitchStitchBlock(read, x0, y0, w, h);
    }
  }
}

// The note records of versions 9 and 10.
void ReadNotes9And10(PCStitchRead& read) {
  ByteReader& in = read.in;
  const std::int16_t count = Narrow16(in.I32());
  CheckCount(in, count, kNoteRecordBytes);
  for (int k = 0; k < count; ++k) {
    // After an empty text the record ends, so the skips below must not run. The empty text has
    // still been kept and has used up a number.
    if (ReadPCStitchNoteText(read) == 0) continue;
    SkipBlocks32(in);
    SkipForward(in, 4 + 2 + 2 + 6);
    SkipBlocks32(in, 2);
  }
}

// Note records of version 8 sub-versions 1 to 4.
void ReadNotes8(PCStitchRead& read, std::int32_t count) {
  ByteReader& in = read.in;
  CheckCount(in, count, kNoteRecordBytes);
  // Here the rest of the record follows an empty text as well, so the returned length is not
  // looked at.
  for (std::int32_t k = 0; k < count; ++k) {
    ReadPCStitchNoteText(read);
    SkipBlocks32(in);
    SkipForward(in, 1096);
    SkipBlocks32(in);
  }
}

// Reads the notes and the bytes up to the pattern's block. Sub-versions 1 to 3 store a plain
// count, 4 may put a block of bytes before it, and 5 has the count in its colour records.
void ReadNoteSection8(PCStitchRead& read, int sub_version, std::int16_t sub5_notes) {
  ByteReader& in = read.in;
  PatternModel& pattern = read.pattern;
  if (sub_version <= 3) {
    ReadNotes8(read, in.I32());
    SkipForward(in, 32);
  } else if (sub_version == 4) {
    const std::int32_t length = in.I32();
    std::int32_t count = 0;  // a length of 0 is itself the count
    if (length != 0) {
      // A length other than 0 is that of a block to pass; the real count comes after it and two
      // further skips.
      SkipForward(in, length);
      SkipBlocks32(in);
      SkipForward(in, 1);
      count = in.I32();
    }
    ReadNotes8(read, count);
    // Within sub-version 4 only number 80206 has the shorter tail; 80204 and 80205 skip 32 bytes.
    SkipForward(in, pattern.FileVersionNumber == 80206 ? 28 : 32);
  } else {
    CheckCount(in, sub5_notes, kNoteRecordBytes);
    for (int k = 0; k < sub5_notes; ++k) {
      ReadPCStitchNoteText(read);
      SkipBlocks32(in);
      SkipForward(in, 14);
      SkipBlocks32(in, 2);
    }
    SkipForward(in, 12);
    // This value decides how much is left before the pattern's block: 16 bytes when it equals the
    // pattern's width, otherwise 20.
    const std::int32_t v = in.I32();
    SkipForward(in, v == pattern.PatternWidth ? 16 : 20);
  }
}

// Reads a whole version 8 file after its head. The sub-version, worked out from the stored number,
// decides which fields are there, so nothing past that number can be read before it is known.
bool ReadVersion8(PCStitchRead& read) {
  ByteReader& in = read.in;
  PatternModel& pattern = read.pattern;
  pattern.LoadedFormatVariant = kVariant8;
  SkipForward(in, 4);
  ReadString32(in);
  SkipForward(in, 4);
  in.I16();
  in.I16();
  SkipForward(in, 2);
  const std::int32_t n = in.I32();
  CheckCount(in, n, kHeaderTableEntryBytes);
  for (std::int32_t k = 0; k < n; ++k) {
    SkipForward(in, 12);
    ReadString32(in);
  }
  SetLayoutVersionNumber(pattern, in.I32());
  if (read.file.ScanOnly()) return true;

  const int s = PCStitch8SubVersion(pattern.FileVersionNumber);
  if (s == 0) return true;  // a number this reader does not know: the version is all
  if (s >= 3) SkipForward(in, 4);
  ReadSize(read);
  if (read.file.SizeOnly()) return true;
  ReadFabricAndTexts(read);
  SkipBlocks32(in);
  SkipForward(in, 18);
  pattern.Palette[0].Rgb[0] = ReadPackedColour(in);
  SkipForward(in, 34);
  SkipBlocks32(in, 2);
  SkipForward(in, 2);
  SkipForward(in, s == 1 ? 45 : 49);

  auto& fabric_strands = pattern.Palette[0].StrandsByKind;
  fabric_strands[kStrandsFull] = NarrowByte(in.I32());
  fabric_strands[kStrandsHalf] = NarrowByte(in.I32());
  // Sub-version 1 stores only the full and half counts. The fabric's other counts then stay as
  // they were before this read.
  if (s >= 2) {
    fabric_strands[kStrandsQuarter] = NarrowByte(in.I32());
    fabric_strands[kStrandsPetite] = NarrowByte(in.I32());
    fabric_strands[kStrandsThreeQuarter] = NarrowByte(in.I32());
    SkipForward(in, 4);
  }
  if (s >= 3) fabric_strands[kStrandsBackStitch] = NarrowByte(in.I32());

  // The colours come after the fabric's strand counts because their records fall back on them. The
  // tail carries the note count that sub-version 5 needs below.
  const ColourTail tail = ReadColours(read, 8, s, 4);
  SkipForward(in, 2);
  ReadNoteSection8(read, s, tail.note_count);
  ReadPatternBlock(read);
  ReadObjects8(read);
  ReadPCStitchExtraBlocks(read);
  return FinishPCStitchRead(read);
}

// Versions 9 and 10 differ in the header table, in one more block after the texts and in the skip
// after the notes. The rest is read by the same code.
bool ReadVersion9Or10(PCStitchRead& read, int version) {
  ByteReader& in = read.in;
  PatternModel& pattern = read.pattern;
  pattern.LoadedFormatVariant = kVariant9And10;
  if (version == 10) {
    SkipForward(in, 8);
    SkipBlocks32(in);
    ReadString32(in);
    in.I16();
    in.I16();
    const std::int32_t n = in.I32();
    if (n < 0) throw std::out_of_range("negative table size");
    // The product is taken in 64 bits: 300,000,000 entries of 8 bytes are 2.4 billion, more than
    // 32 bits with a sign can hold. A negative size is refused first, as it would give a negative
    // skip.
    SkipForward(in, 8 * std::int64_t{n});
    SkipBlocks32(in);
    SkipForward(in, 16 * std::int64_t{n});
  } else {
    SkipForward(in, 4);
    ReadString32(in);
    SkipForward(in, 4);
    in.I16();
    in.I16();
    SkipForward(in, 2);
    const std::int32_t n = in.I32();
    CheckCount(in, n, kHeaderTableEntryBytes);
    for (std::int32_t k = 0; k < n; ++k) {
      SkipForward(in, 12);
      ReadString32(in);
    }
  }
  SetLayoutVersionNumber(pattern, in.I32());
  if (read.file.ScanOnly()) return true;
  SkipForward(in, 4);
  ReadSize(read);
  if (read.file.SizeOnly()) return true;
  ReadFabricAndTexts(read);
  if (version == 10) SkipBlocks32(in);

  // The part both versions share.
  SkipBlocks32(in);
  SkipForward(in, 18);
  pattern.Palette[0].Rgb[0] = ReadPackedColour(in);
  SkipForward(in, 34);
  SkipBlocks32(in, 2);
  const std::int16_t g = in.I16();
  if (g != 0 && g != -1) throw std::out_of_range("flag neither 0 nor -1");
  SkipBlocks32(in);
  // The flag is 0 or -1, so the skip is 28 bytes or 28 + 1324 = 1352. Another value would give a
  // meaningless length, hence the check above.
  SkipForward(in, 28 - 1324 * g);
  SkipBlocks32(in);
  SkipForward(in, 2);
  SkipBlocks32(in);
  SkipForward(in, 70 + 49);

  // Default strand counts: the five crosses, the knot, the back stitch.
  auto& fabric_strands = pattern.Palette[0].StrandsByKind;
  for (StrandKind kind : kCrossStrandKinds) fabric_strands[kind] = NarrowByte(in.I32());
  fabric_strands[kStrandsKnot] = NarrowByte(in.I32());
  fabric_strands[kStrandsBackStitch] = NarrowByte(in.I32());

  const ColourTail tail = ReadColours(read, version, 0, 4);
  // The list and the 4 bytes after it are in the file only when the last colour record's flag is
  // set. With the flag at 0 the notes follow at once.
  if (tail.list_flag != 0) {
    CheckCount(in, tail.list_count, kColourListEntryBytes);
    for (int k = 0; k < tail.list_count; ++k) {
      SkipBlocks32(in, 2);
      SkipForward(in, 1);
    }
    SkipForward(in, 4);
  }
  ReadNotes9And10(read);
  SkipForward(in, version == 10 ? 40 : 36);
  ReadPatternBlock(read);
  ReadObjects9And10(read);
  ReadPCStitchExtraBlocks(read);
  return FinishPCStitchRead(read);
}

}  // namespace

// Maps number ranges to the layouts that ReadVersion8 tells apart: 80203 gives 3 and 80204 gives
// 4. Numbers in the gaps, such as 80029, give 0, and the read then stops after the version.
int PCStitch8SubVersion(std::int32_t number) {
  if (number >= 80000 && number <= 80028) return 1;
  if (number >= 80100 && number <= 80103) return 2;
  if (number >= 80200 && number <= 80203) return 3;
  if (number >= 80204 && number <= 80206) return 4;
  if (number >= 80300 && number <= 80308) return 5;
  return 0;
}

// The text gets the next number after those already kept, so numbering runs on in file order and
// counts empty texts. The text is formatted at once, and the stored length is returned so that
// callers can tell an empty note.
std::int32_t ReadPCStitchNoteText(PCStitchRead& read) {
  const std::int32_t length = read.in.I32();
  if (length < 0) throw FieldError("negative text length");
  const std::string text = ReadPrefixedString(length, read.in);
  const int k = read.PCStitchNoteCount() + 1;
  read.PCStitchNoteTexts.push_back(FormatPCStitchNoteText(k, text));
  return length;
}

void ReadPCStitchExtraBlocks(PCStitchRead& read) {
  ByteReader& in = read.in;
  // With any other value the section ends here and nothing more is read.
  if (in.I16() != -1) return;
  SkipForward(in, 76);
  const std::int32_t count = in.I32();
  CheckCount(in, count, kExtraBlockBytes);
  for (std::int32_t k = 0; k < count; ++k) {
    const BlockPlace place = ReadBlockPlace(in);
    SkipForward(in, 16);
    ReadPCStitchStitchBlock(read, place.x0, place.y0, place.w, place.h);
  }
}

// Expects version 8, 9 or 10, as ChoosePCStitchLayout ensures: any number but 8 goes to the reader
// for 9 and 10.
bool ReadPCStitchLayout8To10(PCStitchRead& read, int version) {
  return version == 8 ? ReadVersion8(read) : ReadVersion9Or10(read, version);
}
