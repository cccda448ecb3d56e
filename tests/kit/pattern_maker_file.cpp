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

void Reserved(ByteBuilder& b, std::size_t count) {
  b.Bytes(std::string(count, static_cast<char>(PatternMakerFile::kReservedFill)));
}

void Record(ByteBuilder& b, const PatternMakerColour& c, Layout layout) {
  if (layout == Layout::kV5) Reserved(b, 2);
  if (layout == Layout::kV3) {
    b.U8(c.Brand).I16(static_cast<std::int16_t>(std::stoi(c.Number))).FixedText(c.Name, 21).U32(c.Rgb);
    return;
  }
  b.U8(c.Blended ? 252 : c.Brand).FixedText(c.Number, 11).FixedText(c.Name, 41).U32(c.Rgb);
  if (!c.Blended) {
    Reserved(b, layout == Layout::kV5 ? 64 : 54);
    return;
  }
  Reserved(b, 2);
  b.U8(c.Brand1).FixedText(c.Number1, 11).U8(c.Brand2).FixedText(c.Number2, 11);
  Reserved(b, 24);
  b.U8(c.Strands1).U8(c.Strands2);
  Reserved(b, layout == Layout::kV5 ? 12 : 2);
}

}  // namespace

int PatternMakerWidthOffset(std::uint16_t version) {
  return 6 + (LayoutOf(version) == Layout::kV5 ? 8 : 0) + (version > 0x0407 ? 727 : 0);
}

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
  if (v5) Reserved(b, 8);
  if (Version > 0x0407) Reserved(b, 727);
  b.I16(Width);
  if (Width > 999) {
    Reserved(b, 725);
    b.I16(Width);
  }
  b.I16(Height);
  if (Version == 0x0510) {
    b.I32(ExtraRecordCount);
  } else {
    b.I16(static_cast<std::int16_t>(ExtraRecordCount));
  }
  b.I16(ObjectCount).I16(FabricCountX).I16(FabricCountY);
  Reserved(b, v5 ? 6 : 2);
  b.I16(ColourCount());
  for (const PatternMakerColour& c : Colours) Record(b, c, layout);
  // The colour order.
  for (std::size_t i = 0; i < Colours.size(); ++i) b.I16(static_cast<std::int16_t>(Colours.size() - i));

  if (layout != Layout::kV3) {
    for (const PatternMakerColour& c : Colours)
      for (int m = 0; m < (v5 ? 9 : 5); ++m) b.Text16(c.Notes[static_cast<std::size_t>(m)]);
    for (const PatternMakerColour& c : Colours) {
      for (std::int16_t s : c.Strands) b.I16(s);
      Reserved(b, v5 ? 8 : 2);
    }
    const int slots = v5 ? 240 : 150;
    Reserved(b, static_cast<std::size_t>(slots) * 10);
    for (int j = 1; j <= slots; ++j) {
      Reserved(b, 6);
      const auto style = LineStyles.find(j);
      b.I16(style == LineStyles.end() ? 0 : style->second);
      Reserved(b, 2);
    }
    if (v5) Reserved(b, 240 * 4 + 4 * 240 * 10 + 240 * 53);
  }
  for (const PatternMakerColour& c : Colours) {
    b.I16(c.Symbol);
    if (layout != Layout::kV3) Reserved(b, v5 ? 10 : 8);
  }
  b.FixedText(SymbolFont, layout == Layout::kV3 ? 21 : 33);

  if (layout == Layout::kV3) {
    Reserved(b, Version == 0x0308 ? 3155 : 3151);
    return b.Data();
  }
  Reserved(b, v5 ? 347 + 42 + 14 : 337 + 42 + 12);
  b.FixedText(FabricColourName, 41).U32(FabricRgb);
  Reserved(b, v5 ? 64 : 54);
  b.FixedText(Title, 41).FixedText(Author, 41);
  if (v5) b.FixedText(Company, 41).FixedText(Copyright, 201);
  b.FixedText(Notes, 2049);
  Reserved(b, 6);
  b.FixedText(FabricName, 31);
  Reserved(b, v5 ? 32 + 184 : 20 + 144);
  for (std::int16_t s : FabricStrands) b.I16(s);
  if (v5) Reserved(b, 6);
  Reserved(b, v5 ? 24 + 38 : 10 + 32);
  switch (Version) {
    case 0x0407:
      Reserved(b, 2400 + 8);
      break;
    case 0x040B:
      Reserved(b, 2400 + 14);
      break;
    case 0x040C:
      Reserved(b, 5900 + 14);
      break;
    default: {
      // A negative k is written for the reader to refuse, with no entries.
      const std::size_t k = BlockEntries > 0 ? static_cast<std::size_t>(BlockEntries) : 0;
      b.I16(BlockEntries);
      Reserved(b, k * 59 + 12);
      Reserved(b, k * 105 + 6);
    }
  }
  Reserved(b, 512);
  return b.Data();
}
