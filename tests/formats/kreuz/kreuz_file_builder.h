#pragma once
// Lays out Kreuz files piece by piece for the tests, the fixtures and the
// benchmark: the header, the 2.0/2.1 body and stream items, and the 2.2
// chunks, compressed with zlib's compress.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/byte_builder.h"
#include "model/color.h"

namespace krz {

// The 14-byte header of minor version m (0 for 2.0, 1 for 2.1, 2 for 2.2).
std::string Header(std::int16_t minor);

// The 2.0/2.1 fields from offset 14 to the cell stream.
struct StreamHead {
  std::int32_t Width = 10;
  std::int32_t Height = 10;
  std::int32_t CellSize = 10;   // tenths of a millimetre
  std::int32_t CrossCode = 1;   // strands (code + 1) x 2
  std::int32_t LineCode = 0;
  std::vector<Color> Colours;
  bool EightByteTag = false;  // 0xB1B0 and 8 bytes before the count
  std::string Block;          // when not empty: 0xBAC1 and this block
};
std::string StreamStart(const StreamHead& head);

// Stream items.
void Skip(ByteBuilder& out, std::int16_t cells);
void Record(ByteBuilder& out, std::int16_t count, std::uint16_t flags, std::array<std::uint8_t, 4> parts = {},
            std::array<std::uint8_t, 4> lines = {});
// A record run of `count` full cells of 0-based colour c.
void FullCells(ByteBuilder& out, std::int16_t count, std::uint8_t colour);
// The trailing notes: a 32-bit length and the text.
void Notes(ByteBuilder& out, std::string_view text);

// A whole 2.0 (minor 0) or 2.1 (minor 1) file: header, head, the items
// and, when not empty, the notes.
std::string StreamFile(std::int16_t minor, const StreamHead& head, const ByteBuilder& items,
                       std::string_view notes = "");

// zlib's compress of the bytes.
std::string Compressed(std::string_view bytes);
// A compressed chunk: tag, 32-bit length and the compressed bytes.
std::string Chunk(std::string_view tag, std::string_view inflated);
// The inflated colour chunk: count, 4 bytes, 182-byte records.
std::string ColourData(const std::vector<Color>& colours);

struct BackStitchEntry {
  std::int16_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  std::uint8_t Colour = 1;
};
struct KnotEntry {
  std::int16_t X = 0, Y = 0;
  std::uint8_t Colour = 1;
};
using CellRecord = std::array<std::uint8_t, 9>;

// The inflated grid chunk: W, H, (W + 1) x (H + 1) cell records, then the
// two lists unless `Lists` is false (the chunk ends after the grid).
struct Grid {
  std::int32_t Width = 4;
  std::int32_t Height = 3;
  std::vector<CellRecord> Cells;  // row by row; filled with empty records when shorter
  std::vector<BackStitchEntry> BackStitches;
  std::vector<KnotEntry> Knots;
  bool Lists = true;

  // The record of cell (x, y), 1-based, the extra column and row included.
  CellRecord& At(int x, int y);
};
std::string GridData(Grid grid);

// "DesI": a length, the strand codes a and b, one byte, the cell size and
// `extra` bytes more.
std::string DesignInfo(std::uint8_t cross, std::uint8_t line, std::int16_t cell_size, int extra = 0);
// "Note": a length and the text, not compressed.
std::string NoteChunk(std::string_view text);

// A whole 2.2 file of the four chunks.
std::string ChunkFile(const std::vector<Color>& colours, const Grid& grid, std::string_view notes = "");

}  // namespace krz
