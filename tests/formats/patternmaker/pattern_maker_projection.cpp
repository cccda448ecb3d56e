#include "pattern_maker_projection.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_fields.h"
#include "base/utf8_characters.h"
#include "formats/patternmaker/pattern_maker_brands.h"
#include "formats/patternmaker/pattern_maker_writer.h"
#include "kit/model_builder.h"

namespace {

// A text in a fixed field of n characters: trimmed of blanks, cut, and
// ending at a NUL.
std::string Field(std::string_view text, std::size_t n) {
  const std::vector<std::string_view> characters = SplitCharacters(TrimBlanks(text));
  std::string out;
  for (std::size_t i = 0; i < characters.size() && i < n; ++i) out += characters[i];
  return TrimNuls(out, true);
}

std::uint8_t Clamped(std::uint8_t strands) { return std::clamp<std::uint8_t>(strands, 1, 4); }

// The strands the file keeps by stitch kind; half crosses take the full
// cross's, petites the quarter's, knots the back stitch's.
void ProjectStrands(const PaletteEntry& from, PaletteEntry& to, bool every_kind) {
  const auto& s = from.StrandsByKind;
  auto& d = to.StrandsByKind;
  d[kStrandsFull] = d[kStrandsHalf] = Clamped(s[kStrandsFull]);
  d[kStrandsThreeQuarter] = Clamped(s[kStrandsThreeQuarter]);
  d[kStrandsQuarter] = Clamped(s[kStrandsQuarter]);
  d[kStrandsBackStitch] = Clamped(s[kStrandsBackStitch]);
  if (every_kind) {
    d[kStrandsPetite] = d[kStrandsQuarter];
    d[kStrandsKnot] = d[kStrandsBackStitch];
  }
}

// Line styles 5 and 6 share a file code with style 4.
std::uint8_t ProjectStyle(std::uint8_t style) { return style <= 4 ? style : style <= 6 ? 4 : 0; }

}  // namespace

PatternModel ProjectToPatternMaker407(const PatternModel& o) {
  PatternModel p = ModelBuilder().Build();
  p.LoadedFormatVariant = 1;
  p.PatternMakerKind = 1;
  p.FileVersionReal = 4.07f;
  p.FileVersionText = "4.07";
  p.PatternWidth = o.PatternWidth;
  p.PatternHeight = o.PatternHeight;
  p.FabricCountX = o.FabricCountX;
  p.FabricCountY = o.FabricCountY;
  p.FabricColorName = Field(o.FabricColorName, 41);
  p.PatternTitle = Field(o.PatternTitle, 41);
  p.PatternAuthor = Field(o.PatternAuthor, 41);
  p.PatternNotes = Field(MakerNotesText(o), 2049);  // behind the preamble
  p.FabricName = Field(o.FabricName, 31);

  p.ColorCount = o.ColorCount;
  p.Palette[0].Rgb[0] = o.Palette[0].Rgb[0] & 0xFFFFFF;
  ProjectStrands(o.Palette[0], p.Palette[0], false);
  for (int i = 1; i <= o.ColorCount; ++i) {
    const PaletteEntry& s = o.Palette[static_cast<std::size_t>(i)];
    PaletteEntry& e = p.Palette[static_cast<std::size_t>(i)];
    e.Rgb[0] = s.Rgb[0] & 0xFFFFFF;
    e.MakerBrandId = s.MakerBrandId;
    e.FlossNumber[0] = Field(s.FlossNumber[0], 11);
    ProjectStrands(s, e, true);
    e.SymbolCode = s.SymbolCode;
    e.DefaultBackStitchStyle = ProjectStyle(s.DefaultBackStitchStyle);
    if (s.HasBlend()) {
      // Blends keep both threads' brands and numbers and their strands;
      // their names come from the colours of the same threads.
      e.BlendMakerBrandId() = s.BlendMakerBrandId();
      e.FlossNumber[1] = Field(s.FlossNumber[1], 11);
      e.Rgb[1] = e.Rgb[0];
      const auto [first, second] = MakerBlendStrands(s);
      e.StrandCount = {first, second};
    } else {
      e.FlossName[0] = Field(s.FlossName[0], 41);
    }
  }
  for (int i = 0; i <= o.ColorCount; ++i) p.Palette[static_cast<std::size_t>(i)].SymbolFont = "CrossStitch2";
  // Brands come from the brand bytes; a plain colour's second thread reads
  // as brand 0 without changing its StitchCraft numbers.
  for (int i = 1; i <= o.ColorCount; ++i) {
    PaletteEntry& e = p.Palette[static_cast<std::size_t>(i)];
    MapPatternMakerBrand(e, 1);
    const std::uint8_t product = e.CraftProductId;
    const std::uint8_t brand = e.CraftBrandId;
    MapPatternMakerBrand(e, 2);
    if (!e.HasBlend()) {
      e.CraftProductId = product;
      e.CraftBrandId = brand;
    }
  }
  for (int i = 1; i <= o.ColorCount; ++i) {
    PaletteEntry& e = p.Palette[static_cast<std::size_t>(i)];
    if (!e.HasBlend()) continue;
    for (std::size_t t = 0; t < 2; ++t) {
      for (int k = 1; k <= o.ColorCount; ++k) {
        const PaletteEntry& other = p.Palette[static_cast<std::size_t>(k)];
        if (k == i || other.BrandCode[0] != e.BrandCode[t] || other.FlossNumber[0] != e.FlossNumber[t]) continue;
        e.FlossName[t] = other.FlossName[0];
        if (t == 1) e.Rgb[1] = other.Rgb[0];
        break;
      }
    }
  }
  if (o.ColorCount >= 1) {
    p.Palette[0].CraftProductId = p.Palette[1].CraftProductId;
    p.Palette[0].CraftBrandId = p.Palette[1].CraftBrandId;
  }

  // Cells keep their quarters; petites become quarters.
  p.Grid.Allocate(o.PatternWidth, o.PatternHeight);
  for (int y = 1; y <= o.PatternHeight; ++y) {
    for (int x = 1; x <= o.PatternWidth; ++x) {
      StitchCell c = o.Grid.Get(x, y);
      c.FormFlags = 0;
      p.Grid.At(x, y) = c;
      for (std::uint8_t q : {c.TopLeft, c.TopRight, c.BottomLeft, c.BottomRight})
        if (q != 0) p.Palette[q].UsageFlags |= kUsedByCells;
    }
  }
  // Lines take their colour's style; beads come back as knots.
  for (BackStitch b : o.BackStitches) {
    b.Style = p.Palette[b.ColorIndex].DefaultBackStitchStyle;
    p.BackStitches.Add(b);
    p.Palette[b.ColorIndex].UsageFlags |= kUsedByBackStitches;
  }
  for (const OneBasedList<PointStitch>* list : {&o.FrenchKnots, &o.Beads}) {
    for (PointStitch k : *list) {
      k.Style = 0;
      p.FrenchKnots.Add(k);
      p.Palette[k.ColorIndex].UsageFlags |= kUsedByKnots;
    }
  }
  p.NameTally[0].Name = "6105";
  return p;
}
