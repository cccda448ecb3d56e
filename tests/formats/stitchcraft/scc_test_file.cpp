/*
 * Builds the bytes of a small chart file from plain fields and alters single values in the result.
 * Build writes header, colours, grid and remaining records into separate buffers, joins them, and
 * only then fills in the three offsets. The patch functions work on the finished bytes, so they
 * can store values that disagree with the content.
 */
#include "scc_test_file.h"

#include <utility>

#include "kit/byte_builder.h"

// Width and Height must be set first, since they size the grid and fix the index. With Height 2,
// cell (2, 1) goes to index (2 - 1) * 2 + 0 = 2. New cells are 0, and an index beyond the grid
// throws.
SccTestFile& SccTestFile::Cell(int x, int y, std::uint16_t value) {
  Grid.resize(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height));
  Grid.at(static_cast<std::size_t>((x - 1) * Height + (y - 1))) = value;
  return *this;
}

SccTestBlock Block(std::string name, std::uint8_t color_code, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                   std::int16_t y2, std::string text) {
  SccTestBlock b;
  b.Name = std::move(name);
  b.ColorCode = color_code;
  b.X1 = x1;
  b.Y1 = y1;
  b.X2 = x2;
  b.Y2 = y2;
  b.Text = std::move(text);
  return b;
}

std::string SccTestFile::Build() const {
  // The header: every byte the reader does not look at stays 0.
  ByteBuilder h;
  h.FixedText(Mark, 16).FixedText(VersionField, 16).FixedText(Kind, 16).Zeros(4);
  // A count given by the test replaces only the stored number; the records written still follow
  // the list.
  h.I16(Width).I16(Height).I16(BackStitchCount.value_or(static_cast<std::int16_t>(BackStitches.size())));
  h.Zeros(22).I16(ColorCount.value_or(static_cast<std::int16_t>(Colors.size()))).Zeros(8);
  h.I16(ExtraRecords).I16(ShapeMarkCount.value_or(static_cast<std::int16_t>(ShapeMarks.size())));
  h.I16(BlockCount.value_or(static_cast<std::int16_t>(Blocks.size())));
  h.Zeros(168 - h.Size()).I32(FabricRgb).Zeros(278 - 172);
  h.F32(FabricAcross).F32(FabricDown).U8(FabricKind).U8(FabricMaker).FixedText(FabricColorName, 10);
  h.Zeros(322 - h.Size());

  ByteBuilder colors;
  for (const SccTestColor& c : Colors) {
    colors.U8(c.Product).U8(c.Brand).FixedText(c.Number, 8).I32(c.Rgb).U16(c.Symbol).Zeros(16);
  }
  ByteBuilder grid;
  // A zero or negative side gives no cells instead of a huge unsigned product.
  const std::size_t cells = static_cast<std::size_t>(Width > 0 ? Width : 0) * (Height > 0 ? Height : 0);
  for (std::size_t i = 0; i < cells; ++i) grid.U16(i < Grid.size() ? Grid[i] : 0);
  ByteBuilder lines;
  for (const SccTestLine& b : BackStitches) lines.I16(b.Word).I16(b.X1).I16(b.Y1).I16(b.X2).I16(b.Y2).Zeros(6);
  for (const SccTestLine& m : ShapeMarks) lines.I16(m.Word).I16(m.X1).I16(m.Y1).I16(m.X2).I16(m.Y2).Zeros(6);
  lines.Zeros(static_cast<std::size_t>(ExtraRecords > 0 ? ExtraRecords : 0) * 16);
  for (const SccTestBlock& b : Blocks) {
    // Each block record takes 64 bytes; the texts come after the last record, in the same order.
    lines.Zeros(18).FixedText(b.Name, 32).U8(0).U8(b.ColorCode);
    lines.I16(b.TextLength.value_or(static_cast<std::int16_t>(b.Text.size())));
    lines.I16(b.X1).I16(b.Y1).I16(b.X2).I16(b.Y2).Zeros(2);
  }
  for (const SccTestBlock& b : Blocks) lines.Text(b.Text);
  lines.Bytes(Tail);

  // Colours first, then the grid, then the rest.
  ByteBuilder file;
  file.Bytes(h.Data());
  const auto color_at = static_cast<std::uint32_t>(file.Size());
  file.Bytes(colors.Data());
  const auto grid_at = static_cast<std::uint32_t>(file.Size());
  file.Bytes(grid.Data());
  const auto lines_at = static_cast<std::uint32_t>(file.Size());
  file.Bytes(lines.Data());
  // The offsets depend on the section sizes, so the header holds zeros there until this point.
  file.PatchU32(172, grid_at).PatchU32(180, color_at).PatchU32(188, lines_at);
  return file.Data();
}

void PatchShort(std::string& bytes, std::size_t offset, std::int16_t value) {
  const auto v = static_cast<std::uint16_t>(value);
  bytes.at(offset) = static_cast<char>(v & 0xFF);
  bytes.at(offset + 1) = static_cast<char>(v >> 8);
}

void PatchLong(std::string& bytes, std::size_t offset, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes.at(offset + static_cast<std::size_t>(i)) = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::int16_t ShortAt(const std::string& bytes, std::size_t offset) {
  // Without the unsigned casts a byte above 0x7F would be sign-extended and spoil the high byte.
  return static_cast<std::int16_t>(static_cast<unsigned char>(bytes.at(offset)) |
                                   (static_cast<unsigned char>(bytes.at(offset + 1)) << 8));
}
