/*
 * Builds a Pattern Maker file as one forward pass of appends, so the order of the statements is
 * the file format and a field's place follows from all that is written before it. LayoutOf sorts
 * the version into one of three families, on which Head() and Tail() branch, with exact version
 * checks where files of one family differ. Tail() passes the grids of 4.12 and 5.x through
 * ScrambledGridBlocks and copies the field bytes that the object factories prepared. The two
 * offset functions repeat the opening sums of Head() by hand and have to change with it.
 */
#include "kit/pattern_maker_file.h"

#include <string>

#include "kit/byte_builder.h"

namespace {

enum class Layout { kV3, kV4, kV5 };

Layout LayoutOf(std::uint16_t version) {
  if (version == 0x0306 || version == 0x0308) return Layout::kV3;
  if (version == 0x050F || version == 0x0510) return Layout::kV5;
  return Layout::kV4;
}

void ReservedBytes(ByteBuilder& b, std::size_t count) {
  b.Bytes(std::string(count, static_cast<char>(PatternMakerFile::kReservedFill)));
}

void Record(ByteBuilder& b, const PatternMakerColour& c, Layout layout) {
  if (layout == Layout::kV5) ReservedBytes(b, 2);
  if (layout == Layout::kV3) {
    // std::stoi throws when Number is empty or does not start with a number, so a 3.0x colour
    // needs decimal text.
    b.U8(c.Brand).I16(static_cast<std::int16_t>(std::stoi(c.Number))).FixedText(c.Name, 21).U32(c.Rgb);
    return;
  }
  b.U8(c.Blended ? 252 : c.Brand).FixedText(c.Number, 11).FixedText(c.Name, 41).U32(c.Rgb);
  // Plain and blended records of a layout have one size: the blended tail takes 2 + 24 + 24 + 2 +
  // 2 = 54 bytes in version 4 and 2 + 24 + 24 + 2 + 12 = 64 in 5.x.
  if (!c.Blended) {
    ReservedBytes(b, layout == Layout::kV5 ? 64 : 54);
    return;
  }
  ReservedBytes(b, 2);
  b.U8(c.Brand1).FixedText(c.Number1, 11).U8(c.Brand2).FixedText(c.Number2, 11);
  ReservedBytes(b, 24);
  b.U8(c.Strands1).U8(c.Strands2);
  ReservedBytes(b, layout == Layout::kV5 ? 12 : 2);
}

}  // namespace

// Three 16-bit words come first, then the reserved runs before the width: 6 for 0x0407, 6 + 727 =
// 733 for 0x040B, 6 + 8 + 727 = 741 for 0x0510.
int PatternMakerWidthOffset(std::uint16_t version) {
  return 6 + (LayoutOf(version) == Layout::kV5 ? 8 : 0) + (version > 0x0407 ? 727 : 0);
}

// Holds for widths up to 999 only, as a wider file repeats its width and moves all that follows by
// 727 bytes. For 0x0407 the sum is 6 + 4 + 2 + 2 + 4 + 2 = 20, for 0x0510 it is 741 + 4 + 4 + 2 +
// 4 + 6 = 761.
int PatternMakerColourCountOffset(std::uint16_t version) {
  // Width and height, the two counts, the fabric counts and reserved bytes.
  const Layout layout = LayoutOf(version);
  return PatternMakerWidthOffset(version) + 4 + (version == 0x0510 ? 4 : 2) + 2 + 4 +
         (layout == Layout::kV5 ? 6 : 2);
}

std::string PatternMakerFile::Head() const {
  const Layout layout = LayoutOf(Version);
  const bool v5 = layout == Layout::kV5;
  ByteBuilder b;
  b.U16(Version).I16(Kind).I16(Magic);
  if (v5) ReservedBytes(b, 8);
  if (Version > 0x0407) ReservedBytes(b, 727);
  b.I16(Width);
  if (Width > 999) {
    ReservedBytes(b, 725);
    b.I16(Width);
  }
  b.I16(Height);
  // A count set by the test adds no records, so the header can disagree with what Tail() writes.
  const std::int32_t records = ExtraRecordCount.value_or(static_cast<std::int32_t>(CellRecords.size()));
  if (Version == 0x0510) {
    b.I32(records);
  } else {
    b.I16(static_cast<std::int16_t>(records));
  }
  b.I16(ObjectCount.value_or(static_cast<std::int16_t>(Objects.size()))).I16(FabricCountX).I16(FabricCountY);
  ReservedBytes(b, v5 ? 6 : 2);
  b.I16(ColourCount());
  for (const PatternMakerColour& c : Colours) Record(b, c, layout);
  // The colour order.
  for (std::size_t i = 0; i < Colours.size(); ++i) b.I16(static_cast<std::int16_t>(Colours.size() - i));

  if (layout != Layout::kV3) {
    // The tables run by column, the notes of all colours before the strands of all colours, so the
    // two loops cannot be merged.
    for (const PatternMakerColour& c : Colours)
      for (int m = 0; m < (v5 ? 9 : 5); ++m) b.Text16(c.Notes[static_cast<std::size_t>(m)]);
    for (const PatternMakerColour& c : Colours) {
      for (std::int16_t s : c.Strands) b.I16(s);
      ReservedBytes(b, v5 ? 8 : 2);
    }
    const int slots = v5 ? 240 : 150;
    ReservedBytes(b, static_cast<std::size_t>(slots) * 10);
    // A style record takes 6 + 2 + 2 = 10 bytes. Keys outside 1..slots are not looked up: a style
    // at 200 is left out of a version 4 file.
    for (int j = 1; j <= slots; ++j) {
      ReservedBytes(b, 6);
      const auto style = LineStyles.find(j);
      b.I16(style == LineStyles.end() ? 0 : style->second);
      ReservedBytes(b, 2);
    }
    if (v5) ReservedBytes(b, 240 * 4 + 4 * 240 * 10 + 240 * 53);
  }
  for (const PatternMakerColour& c : Colours) {
    b.I16(c.Symbol);
    if (layout != Layout::kV3) ReservedBytes(b, v5 ? 10 : 8);
  }
  b.FixedText(SymbolFont, layout == Layout::kV3 ? 21 : 33);

  // A version 3 head ends here, so the fabric colour, title and other texts below have no effect
  // on it.
  if (layout == Layout::kV3) {
    ReservedBytes(b, Version == 0x0308 ? 3155 : 3151);
    return b.Data();
  }
  ReservedBytes(b, v5 ? 347 + 42 + 14 : 337 + 42 + 12);
  b.FixedText(FabricColourName, 41).U32(FabricRgb);
  ReservedBytes(b, v5 ? 64 : 54);
  b.FixedText(Title, 41).FixedText(Author, 41);
  if (v5) b.FixedText(Company, 41).FixedText(Copyright, 201);
  b.FixedText(Notes, 2049);
  ReservedBytes(b, 6);
  b.FixedText(FabricName, 31);
  ReservedBytes(b, v5 ? 32 + 184 : 20 + 144);
  for (std::int16_t s : FabricStrands) b.I16(s);
  if (v5) ReservedBytes(b, 6);
  ReservedBytes(b, v5 ? 24 + 38 : 10 + 32);
  switch (Version) {
    case 0x0407:
      ReservedBytes(b, 2400 + 8);
      break;
    case 0x040B:
      ReservedBytes(b, 2400 + 14);
      break;
    case 0x040C:
      ReservedBytes(b, 5900 + 14);
      break;
    default: {
      // A negative k is written for the reader to refuse, with no entries.
      const std::size_t k = BlockEntries > 0 ? static_cast<std::size_t>(BlockEntries) : 0;
      // With k = 2 the block takes 2 + 130 + 216 = 348 bytes, with k at 0 or below 2 + 12 + 6 =
      // 20.
      b.I16(BlockEntries);
      ReservedBytes(b, k * 59 + 12);
      ReservedBytes(b, k * 105 + 6);
    }
  }
  ReservedBytes(b, 512);
  return b.Data();
}

PatternMakerScrambler::PatternMakerScrambler(const std::array<std::int32_t, 4>& key) {
  std::array<std::uint32_t, 4> k{};
  // Unsigned words make the right shifts below fill with zeros, also for negative key words, and
  // let the sum wrap.
  for (std::size_t i = 0; i < 4; ++i) k[i] = static_cast<std::uint32_t>(key[i]);
  auto byte = [](std::uint32_t word, int n) { return (word >> (8 * n)) & 0xFFu; };
  mask_ = byte(k[0], 0) << 24 | byte(k[1], 1) << 16 | byte(k[2], 2) << 8 | byte(k[3], 0);
  // A key word gives four counts of 0 to 31, its low five bits after a shift by 0 to 3: K0 = 12
  // gives 12, 6, 3 and 1.
  for (int b = 0; b < 16; ++b) rotations_[static_cast<std::size_t>(b)] = static_cast<int>((k[b / 4] >> (b % 4)) % 32);
  sum_ = k[0];
  step_ = k[1];
}

// The state moves on in the same way whatever the word is, so a second pass undoes the first if it
// starts from a new scrambler with the same key and keeps the order of the words.
std::uint32_t PatternMakerScrambler::Next(std::uint32_t word) {
  const std::uint32_t out = word ^ sum_ ^ mask_;
  const int r = rotations_[static_cast<std::size_t>(next_)];
  // A count of 0 is passed over because shifting a 32-bit word by 32 is undefined.
  if (r != 0) mask_ = (mask_ << r) | (mask_ >> (32 - r));
  next_ = (next_ + 1) % 16;
  sum_ += step_;
  return out;
}

std::string ScrambledGridBlocks(std::uint16_t version, const std::array<std::int32_t, 4>& key,
                                const std::vector<std::vector<std::uint32_t>>& blocks) {
  // One scrambler runs through all the blocks, so a block starts with the state the one before it
  // left. The sizes are written plain and use up no step.
  PatternMakerScrambler scrambler(key);
  ByteBuilder b;
  for (const std::vector<std::uint32_t>& block : blocks) {
    b.I32(static_cast<std::int32_t>(block.size()));  // 4.12: 16-bit units; 5.x: words
    if (version != 0x040C) {
      for (std::uint32_t word : block) b.U32(scrambler.Next(word));
      continue;
    }
    std::size_t i = 0;
    // The first code of a pair goes into the low half: codes 1 and 2 make 0x00020001.
    for (; i + 1 < block.size(); i += 2) b.U32(scrambler.Next((block[i] & 0xFFFF) | (block[i + 1] << 16)));
    // A last odd code takes a whole step too, but only its low 16 bits are written: five codes
    // make 4 + 4 + 2 = 10 bytes.
    if (i < block.size()) b.U16(static_cast<std::uint16_t>(scrambler.Next(block[i] & 0xFFFF)));
  }
  return b.Data();
}

std::uint32_t CodeWord(std::uint16_t code, std::uint16_t low) { return std::uint32_t{code} << 16 | low; }
// The top bit tells a reference from a code, so codes and record numbers have to stay below
// 0x8000. Record 3 gives 0x80030000.
std::uint32_t ReferenceWord(std::uint16_t record, std::uint16_t low) {
  return 0x80000000u | std::uint32_t{record} << 16 | low;
}

PatternMakerObject PatternMakerObject::Knot(std::int16_t x, std::int16_t y, std::int16_t colour) {
  ByteBuilder b;
  b.I16(x).I16(y);
  ReservedBytes(b, 4);
  return {1, b.I16(colour).Data()};
}

PatternMakerObject PatternMakerObject::Line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                                            std::int16_t colour, std::int16_t type) {
  return {type, ByteBuilder().I16(x1).I16(y1).I16(x2).I16(y2).I16(colour).Data()};
}

// The fields take 2 + 3 + 4 + 8 + 4 = 21 bytes.
PatternMakerObject PatternMakerObject::Lettering(std::int16_t colour, std::int16_t x, std::int16_t y,
                                                 std::array<std::int16_t, 4> transform, std::int16_t repeat,
                                                 std::int16_t font) {
  ByteBuilder b;
  b.I16(colour);
  ReservedBytes(b, 3);
  b.I16(x).I16(y);
  for (std::int16_t t : transform) b.I16(t);
  return {4, b.I16(repeat).I16(font).Data()};
}

PatternMakerObject PatternMakerObject::Bead(std::int16_t x, std::int16_t y, std::uint8_t colour) {
  ByteBuilder b;
  b.I16(x).I16(y).U8(colour);
  ReservedBytes(b, 3);
  return {6, b.Data()};
}

PatternMakerObject PatternMakerObject::End(std::int16_t type) { return {type, ""}; }

std::string PatternMakerFile::Tail() const {
  const Layout layout = LayoutOf(Version);
  const bool v5 = layout == Layout::kV5;
  ByteBuilder b;
  if (Version == 0x040C || v5) {
    if (Version == 0x040C) ReservedBytes(b, 10500);
    for (std::int32_t k : GridKey) b.I32(k);
    b.Bytes(ScrambledGridBlocks(Version, GridKey, GridBlocks));
  } else {
    // The codes are not checked against Width and Height; a well-formed file needs Width * Height
    // of them.
    for (std::uint16_t code : GridCodes) b.U16(code);
  }
  for (const PatternMakerCellRecord& r : CellRecords) {
    b.U16(r.Flags);
    for (std::uint8_t c : r.Colours) b.U8(c);
    ReservedBytes(b, v5 ? 2 : 1);
  }
  if (v5) {
    ReservedBytes(b, 2);
    b.I16(static_cast<std::int16_t>(Fonts.size()));
    for (const PatternMakerFont& font : Fonts) {
      b.I16(1).I16(2);
      ReservedBytes(b, 4);
      b.FixedText(font.Name, 256);
      ReservedBytes(b, 258);
      for (const PatternMakerFontPart& part : font.Parts) {
        b.I16(part.Flag);
        // A part with another flag is its flag word alone, and its anchors and glyphs are dropped.
        if (part.Flag != 1) continue;
        b.I16(part.AnchorX).I16(part.AnchorY).I16(3).I16(4);
        ReservedBytes(b, 2);
        b.I16(part.EntryCount.value_or(static_cast<std::int16_t>(part.Glyphs.size())));
        for (const PatternMakerGlyph& g : part.Glyphs) {
          b.I16(g.Mode);
          if (g.Mode == 2 || g.Mode == 5) {
            ReservedBytes(b, 2);
            for (std::int16_t v : g.Segment) b.I16(v);
            ReservedBytes(b, 2);
          } else if (g.Mode == 3) {
            ReservedBytes(b, 3);
            b.I16(g.PointCount.value_or(static_cast<std::int16_t>(g.Points.size())));
            for (const auto& [x, y] : g.Points) b.I16(x).I16(y);
            // Filling the unused slots gives an outline of up to 7 points one size, 2 + 3 + 2 + 28
            // = 35 bytes. With more points all are written and nothing is filled.
            for (std::size_t slot = g.Points.size(); slot < 7; ++slot) b.I16(0x5555).I16(0x5555);
          }
        }
      }
      b.Zeros(static_cast<std::size_t>(font.Padding));
    }
  }
  for (const PatternMakerObject& object : Objects) {
    b.I16(object.Type);
    // Added here and not by the factories, so that one object's fields serve both older and 5.x
    // files.
    if (v5) ReservedBytes(b, 2);
    b.Bytes(object.Fields);
  }
  return b.Data();
}
