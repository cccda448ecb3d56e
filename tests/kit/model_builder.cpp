/*
 * Puts together one PatternModel by chained calls, each of which changes model_ and returns the
 * builder. The constructor resets the model, then Chart, Embroidery or Quilt gives the grid its
 * size and kind, and the other calls fill in palette, stitches, marks, blocks and texts. Calls
 * that place coloured stitches end in Use, which records in the palette entry what kind of stitch
 * needs that colour. Where two calls set the same field the later one wins, so their order
 * matters.
 */
#include "kit/model_builder.h"

#include <algorithm>
#include <stdexcept>

#include "model/main_state.h"

ModelBuilder::ModelBuilder() {
  // The flag is global and belongs to the test, so its value is kept, ResetPattern runs with it
  // off, and the value is put back afterwards.
  const bool scan = MainState().ScanOnlyMode;
  MainState().ScanOnlyMode = false;
  ResetPattern(model_);
  MainState().ScanOnlyMode = scan;
}

ModelBuilder& ModelBuilder::Chart(int width, int height) {
  // A size the grid refuses throws before width and height are stored, so no test goes on with a
  // size that its grid does not have.
  if (!model_.Grid.Allocate(width, height)) throw std::invalid_argument("chart size");
  model_.PatternWidth = static_cast<std::int16_t>(width);
  model_.PatternHeight = static_cast<std::int16_t>(height);
  return *this;
}
// The grid is virtual, so DumpPattern prints its size but no cells. Both fabric counts become 254
// here; a FabricCount call lasts only when it comes after this one.
ModelBuilder& ModelBuilder::Embroidery(int width, int height) {
  model_.IsEmbroideryPattern = true;
  model_.Grid.AllocateVirtual(width, height);
  model_.PatternWidth = static_cast<std::int16_t>(width);
  model_.PatternHeight = static_cast<std::int16_t>(height);
  model_.FabricCountX = model_.FabricCountY = 254;
  return *this;
}
// Sets the same fields as Embroidery apart from the kind flag. Neither clears the other's flag,
// and with both set DumpPattern names the pattern an embroidery.
ModelBuilder& ModelBuilder::Quilt(int width, int height) {
  model_.IsQuiltPattern = true;
  model_.Grid.AllocateVirtual(width, height);
  model_.PatternWidth = static_cast<std::int16_t>(width);
  model_.PatternHeight = static_cast<std::int16_t>(height);
  model_.FabricCountX = model_.FabricCountY = 254;
  return *this;
}
// Palette entry 0 stands for the fabric, which is why stitch colours start at 1.
ModelBuilder& ModelBuilder::Fabric(Color rgb) {
  model_.Palette[0].Rgb[0] = rgb;
  return *this;
}
ModelBuilder& ModelBuilder::FabricCount(int x, int y) {
  model_.FabricCountX = static_cast<std::int16_t>(x);
  model_.FabricCountY = static_cast<std::int16_t>(y);
  return *this;
}
ModelBuilder& ModelBuilder::AddColor(int index, const std::string& brand, const std::string& number, Color rgb,
                                     const std::string& name) {
  // at() throws for an index beyond the palette instead of writing past it.
  PaletteEntry& e = model_.Palette.at(static_cast<std::size_t>(index));
  e.BrandCode[0] = brand;
  e.BrandName[0] = brand;
  e.FlossNumber[0] = number;
  e.FlossName[0] = name;
  e.Rgb[0] = rgb;
  // The strand numbers by stitch kind are copied from entry 0 as they stand at this moment.
  e.StrandsByKind = model_.Palette[0].StrandsByKind;
  // The count only rises: adding entry 5 and then entry 2 leaves it at 5, with 1, 3 and 4 as they
  // were. UsageFlags is not touched, so a colour may be added after the stitches that use it.
  model_.ColorCount = static_cast<std::int16_t>(std::max<int>(model_.ColorCount, index));
  return *this;
}
// Fills the second half of an entry, slot 1 of each pair. ColorCount stays as it is, so the entry
// needs its AddColor as well to be within the count.
ModelBuilder& ModelBuilder::Blend(int index, const std::string& brand, const std::string& number, Color rgb) {
  PaletteEntry& e = model_.Palette.at(static_cast<std::size_t>(index));
  e.BrandCode[1] = brand;
  e.BrandName[1] = brand;
  e.FlossNumber[1] = number;
  e.Rgb[1] = rgb;
  return *this;
}
ModelBuilder& ModelBuilder::Symbol(int index, int code, const std::string& font) {
  PaletteEntry& e = model_.Palette.at(static_cast<std::size_t>(index));
  e.SymbolCode = static_cast<std::int16_t>(code);
  e.DisplaySymbolCode = static_cast<std::int16_t>(code);
  e.SymbolFont = font;
  return *this;
}
// Colour 0 means no colour and marks nothing, which lets callers pass empty quarters unchecked.
// Flags are joined by OR, so one entry can carry several kinds of use.
void ModelBuilder::Use(int color, std::uint8_t flag) {
  if (color > 0) model_.Palette.at(static_cast<std::size_t>(color)).UsageFlags |= flag;
}
ModelBuilder& ModelBuilder::Full(int x, int y, int color) {
  const auto c = static_cast<std::uint8_t>(color);
  return Cell(x, y, StitchCell{c, c, c, c, 0});
}
ModelBuilder& ModelBuilder::Cell(int x, int y, const StitchCell& cell) {
  model_.Grid.At(x, y) = cell;
  // Each quarter counts by itself: a cell of 3, 0, 3, 5 marks entries 3 and 5.
  for (int c : {cell.TopLeft, cell.TopRight, cell.BottomLeft, cell.BottomRight}) Use(c, kUsedByCells);
  return *this;
}
// The record takes both x values before the y values, unlike the parameters: Back(1, 2, 3, 4, ...)
// stores 1, 3, 2, 4.
ModelBuilder& ModelBuilder::Back(int x1, int y1, int x2, int y2, int color, int style) {
  model_.BackStitches.Add(BackStitch{static_cast<std::int16_t>(x1), static_cast<std::int16_t>(x2),
                                     static_cast<std::int16_t>(y1), static_cast<std::int16_t>(y2),
                                     static_cast<std::uint8_t>(color), static_cast<std::uint8_t>(style)});
  Use(color, kUsedByBackStitches);
  return *this;
}
ModelBuilder& ModelBuilder::Knot(int x, int y, int color, int style) {
  model_.FrenchKnots.Add(PointStitch{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                     static_cast<std::uint8_t>(color), static_cast<std::uint8_t>(style)});
  Use(color, kUsedByKnots);
  return *this;
}
ModelBuilder& ModelBuilder::Bead(int x, int y, int color) {
  model_.Beads.Add(PointStitch{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                               static_cast<std::uint8_t>(color), 0});
  Use(color, kUsedByBeads);
  return *this;
}
// Coordinates keep their full int here, with no narrowing to 16 bits as in Knot and Bead. The kind
// lands in the field that DumpPattern prints as the style.
ModelBuilder& ModelBuilder::Stitch(int x, int y, int color, int kind) {
  model_.EmbroideryStitches.Add(
      PointStitch{x, y, static_cast<std::uint8_t>(color), static_cast<std::uint8_t>(kind)});
  Use(color, kUsedByMachineStitches);
  return *this;
}
ModelBuilder& ModelBuilder::QuiltAt(int x, int y, bool jump) {
  model_.QuiltPoints.Add(QuiltPoint{x, y, static_cast<std::uint8_t>(jump ? 1 : 0)});
  // Keeps the separate jump count equal to the number of points added with the jump flag.
  if (jump) ++model_.QuiltJumpCount;
  return *this;
}
// The ends are stored x values first, as in Back. A mark has no colour, so the field before the
// kind gets 0 and no palette entry is marked as used.
ModelBuilder& ModelBuilder::Mark(int x1, int y1, int x2, int y2, int kind) {
  model_.ShapeMarks.Add(ShapeMark{static_cast<std::int16_t>(x1), static_cast<std::int16_t>(x2),
                                  static_cast<std::int16_t>(y1), static_cast<std::int16_t>(y2), 0,
                                  static_cast<std::uint8_t>(kind)});
  return *this;
}
// The colour is an RGB value and not a palette index, so no usage flag is set.
ModelBuilder& ModelBuilder::Block(const std::string& name, Color color, int x1, int y1, int x2, int y2) {
  ColorBlock block;
  block.Name = name;
  block.BlockColor = color;
  block.X1 = static_cast<std::int16_t>(x1);
  block.X2 = static_cast<std::int16_t>(x2);
  block.Y1 = static_cast<std::int16_t>(y1);
  block.Y2 = static_cast<std::int16_t>(y2);
  model_.ColorBlocks.Add(block);
  return *this;
}
ModelBuilder& ModelBuilder::Texts(const std::string& title, const std::string& author, const std::string& notes) {
  model_.PatternTitle = title;
  model_.PatternAuthor = author;
  model_.PatternNotes = notes;
  return *this;
}
ModelBuilder& ModelBuilder::Identity(int family, int variant, float version_real, int version_number,
                                     const std::string& version_text) {
  model_.LoadedFormatFamily = static_cast<std::int16_t>(family);
  model_.LoadedFormatVariant = static_cast<std::int16_t>(variant);
  model_.FileVersionReal = version_real;
  model_.FileVersionNumber = version_number;
  model_.FileVersionText = version_text;
  return *this;
}
