/*
 * Turns a File description into the bytes of a DigiStitch file. Build works on its own copy, fills
 * in the missing palette records and cells, then writes header, records, grid, back stitches and
 * knots in that order. The size fields are written as given, so tests can make them disagree with
 * the data.
 */
#include "digistitch_file_builder.h"

#include "kit/byte_builder.h"

namespace ptn {

// Set Width and Height before the first call, since the row-by-row index depends on Width: at
// width 9, (2, 2) is index 10. A later call that grows the grid invalidates earlier references.
Cell& File::At(int x, int y) {
  const std::size_t cells = static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height);
  if (Cells.size() < cells) Cells.resize(cells);
  return Cells.at(static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x - 1));
}

std::string Build(File file) {
  // Other versions get no records, even when the caller supplied some.
  const std::size_t records = file.Version == 3 ? 108 : file.Version == 4 ? 236 : 0;
  if (file.Records.size() < records) file.Records.resize(records, UnusedRecord());
  if (file.Width > 0 && file.Height > 0) file.At(1, 1);  // fills the cells up to their count

  ByteBuilder out;
  out.I16(file.Version).Text(file.Signature).Zeros(42);
  out.I32(file.Height).I32(file.Width).I32(file.ColourCount).Zeros(2500);
  out.FixedText(file.Font, 50).FixedText(file.Author, 50).FixedText(file.Notes, 256).Zeros(4);
  out.FixedText(file.FabricA, 31).FixedText(file.FabricB, 31).I32(file.FabricCount).Zeros(496);
  for (std::size_t r = 0; r < records; ++r) {
    const PaletteRecord& p = file.Records[r];
    out.I32(p.Used).I32(p.Rgb).I16(p.Symbol).Zeros(4);
    out.FixedText(p.Name, 31).FixedText(p.Number, 6).FixedText(p.Brand, 16);
    if (file.Version == 4) out.I32(p.CrossStrands).I32(p.LineStrands).Zeros(4);
  }
  out.Zeros(file.Cells.size());  // one unread byte per cell
  for (const Cell& cell : file.Cells) {
    out.U8(cell.Kind);
    for (std::uint8_t slot : cell.Slots) out.U8(slot);
  }
  out.I32(static_cast<std::int32_t>(file.BackStitches.size()));
  for (const BackStitchEntry& s : file.BackStitches) out.I16(s.Colour).I16(s.Y1).I16(s.X1).I16(s.Y2).I16(s.X2);
  out.I32(static_cast<std::int32_t>(file.Knots.size()));
  for (const KnotEntry& k : file.Knots) out.I16(k.Row).I16(k.Column).I16(k.Position).I16(k.Colour);
  return out.Data();
}

}  // namespace ptn
