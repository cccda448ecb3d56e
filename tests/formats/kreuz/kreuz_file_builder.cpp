/*
 * Turns small descriptions of a chart into the bytes of a Kreuz file. For 2.0 and 2.1, StreamFile
 * joins the header, the head and a caller's ByteBuilder, to which Skip, Record and FullCells
 * append items in stream order. For 2.2, ChunkFile joins four chunks, of which only the colours
 * and the grid are compressed. Counts and sizes are written as given, so files that a reader must
 * refuse can be built too.
 */
#include "kreuz_file_builder.h"

#include <zlib.h>

#include <stdexcept>

namespace krz {

std::string Header(std::int16_t minor) {
  return ByteBuilder().Text("KRZv2").Zeros(3).I16(minor).Zeros(4).Data();
}

std::string StreamStart(const StreamHead& head) {
  ByteBuilder out;
  out.I32(head.Width).I32(head.Height).I32(head.CellSize).I32(head.CrossCode).I32(head.LineCode).Zeros(5);
  if (head.EightByteTag) out.I32(0xB1B0).Zeros(8);
  if (!head.Block.empty()) out.I32(0xBAC1).I32(static_cast<std::int32_t>(head.Block.size())).Bytes(head.Block);
  out.I32(static_cast<std::int32_t>(head.Colours.size()));
  for (Color colour : head.Colours) out.I32(colour).Zeros(4);
  out.Zeros(4);
  return out.Data();
}

// The sign tells a skip from a record: 3 cells are stored as -3. The argument must be above 0, as
// a stored 0 would be taken for a record's count.
void Skip(ByteBuilder& out, std::int16_t cells) { out.I16(static_cast<std::int16_t>(-cells)); }

void Record(ByteBuilder& out, std::int16_t count, std::uint16_t flags, std::array<std::uint8_t, 4> parts,
            std::array<std::uint8_t, 4> lines) {
  out.I16(count).U16(flags);
  for (std::uint8_t c : parts) out.U8(c);
  for (std::uint8_t c : lines) out.U8(c);
}

void FullCells(ByteBuilder& out, std::int16_t count, std::uint8_t colour) {
  Record(out, count, 0x001E, {colour, colour, colour, colour});
}

void Notes(ByteBuilder& out, std::string_view text) {
  out.I32(static_cast<std::int32_t>(text.size())).Text(text);
}

std::string StreamFile(std::int16_t minor, const StreamHead& head, const ByteBuilder& items, std::string_view notes) {
  ByteBuilder out;
  out.Bytes(Header(minor)).Bytes(StreamStart(head)).Bytes(items.Data());
  if (!notes.empty()) Notes(out, notes);
  return out.Data();
}

std::string Compressed(std::string_view bytes) {
  // compressBound gives the worst case; compress then sets size to the length really used, and the
  // string is cut to it.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  if (compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
               static_cast<uLong>(bytes.size())) != Z_OK)
    throw std::runtime_error("compress failed");
  out.resize(size);
  return out;
}

std::string Chunk(std::string_view tag, std::string_view inflated) {
  const std::string compressed = Compressed(inflated);
  return ByteBuilder().Bytes(tag).I32(static_cast<std::int32_t>(compressed.size())).Bytes(compressed).Data();
}

std::string ColourData(const std::vector<Color>& colours) {
  ByteBuilder out;
  out.I32(static_cast<std::int32_t>(colours.size())).Zeros(4);
  for (Color colour : colours) out.Zeros(8).I32(colour).Zeros(170);
  return out.Data();
}

// The row stride is Width + 1, so in the default 4 x 3 grid cell (4, 3) is record 2 x 5 + 3 = 13
// of 20. Set Width and Height before the first call, because a later change of width leaves
// earlier records at other cells. Growing the vector also invalidates references returned before.
CellRecord& Grid::At(int x, int y) {
  const std::size_t columns = static_cast<std::size_t>(Width) + 1;
  const std::size_t rows = static_cast<std::size_t>(Height) + 1;
  if (Cells.size() < columns * rows) Cells.resize(columns * rows);
  return Cells.at(static_cast<std::size_t>(y - 1) * columns + static_cast<std::size_t>(x - 1));
}

// Taken by value because At may add records, which must not change the caller's grid.
std::string GridData(Grid grid) {
  grid.At(1, 1);  // fills the records up to their count
  ByteBuilder out;
  out.I32(grid.Width).I32(grid.Height);
  for (const CellRecord& record : grid.Cells) {
    for (std::uint8_t b : record) out.U8(b);
  }
  if (!grid.Lists) return out.Data();
  out.I32(static_cast<std::int32_t>(grid.BackStitches.size()));
  for (const BackStitchEntry& s : grid.BackStitches) out.I16(s.X1).I16(s.Y1).I16(s.X2).I16(s.Y2).U8(s.Colour).U8(0);
  out.I32(static_cast<std::int32_t>(grid.Knots.size()));
  for (const KnotEntry& k : grid.Knots) out.I16(k.X).I16(k.Y).U8(k.Colour).U8(0);
  return out.Data();
}

std::string DesignInfo(std::uint8_t cross, std::uint8_t line, std::int16_t cell_size, int extra) {
  return ByteBuilder().Text("DesI").I32(5 + extra).U8(cross).U8(line).U8(0).I16(cell_size)
      .Zeros(static_cast<std::size_t>(extra)).Data();
}

std::string NoteChunk(std::string_view text) {
  return ByteBuilder().Text("Note").I32(static_cast<std::int32_t>(text.size())).Text(text).Data();
}

std::string ChunkFile(const std::vector<Color>& colours, const Grid& grid, std::string_view notes) {
  // Tests rely on these fixed codes and cell size for their expected strands and fabric count.
  return Header(2) + Chunk("colS", ColourData(colours)) + Chunk("data", GridData(grid)) + DesignInfo(1, 0, 10) +
         NoteChunk(notes);
}

}  // namespace krz
