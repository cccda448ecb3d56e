#pragma once
// The stitch grid of the Velmorin chart, motif and alphabet files: 16-bit
// cell codes (low byte the colour, high byte the form that names the
// quarters) that may be packed into 12 or 8 bits, run-length coded and laid
// out in one of four scan orders, as the header's grid flags say. Decoding
// fills a StitchGrid and the usage flags of the colours; encoding writes the
// one coding our writer uses (flags 1: rows, 16-bit codes, runs).
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "model/stitch_grid.h"

// The usage flags (ColorUsage bits) the decoders give each palette index.
using VelmorinUsage = std::array<std::uint8_t, 256>;
// The written colour number of each palette index (index 0 stays 0).
using VelmorinColorNumbers = std::array<std::uint8_t, 256>;
// Told how many items (code groups, rows, records) were decoded since the
// last call; readers show their progress from it.
using VelmorinProgress = std::function<void(int items)>;

// Bits of the grid flags byte.
enum VelmorinGridFlag : std::uint8_t {
  kVelmorinOrderBits = 0x07,
  kVelmorinCompact = 0x10,
  kVelmorinColorOnly = 0x20,
  kVelmorinPacked8 = 0x40,
  kVelmorinPacked12 = 0x80,
};

// The flags of the writer's coding: rows, 16-bit codes, runs.
inline constexpr std::uint8_t kVelmorinWriterFlags = 1;
// A run of the writer's coding holds at most this many cells.
inline constexpr int kVelmorinLongestRun16 = 32767;

// The grid flags, parsed once.
struct VelmorinGridCoding {
  std::uint8_t Flags = 0;
  int Order = 0;         // 1 rows, 2 columns, 3 rising and 4 falling diagonals
  bool Plain = false;    // flags 0: one Int16 per cell, rows, no runs
  int CodeBits = 16;     // 8, 12 or 16 bits a value
  bool Compact = false;  // 0x10: the narrow form and colour fields
  bool ColorOnly = false;
  std::uint16_t RunBit = 0x8000;
  int LongestRun = kVelmorinLongestRun16;
};
VelmorinGridCoding ParseVelmorinGridFlags(std::uint8_t flags);

// The values of a coded grid, one at a time. With a byte count above 0 the
// words come in blocks of at most 2048 bytes, never more than that count in
// all, and every word after them is 0; otherwise (direct) they come from the
// data one by one without limit. A word past the data throws FieldError.
// Finish() leaves the read position after the last word or block taken.
class VelmorinCodeReader {
 public:
  // The count is clamped to 0..2 x cells first.
  VelmorinCodeReader(ByteReader& in, const VelmorinGridCoding& coding, std::int32_t coded_bytes, std::int64_t cells);

  // The next value, a cell code or a run marker. Remapped() tells whether it
  // came out of the narrow fields, which makes it a code, never a marker.
  std::uint16_t Next();
  // The same for a reader whose coding has `Bits`-bit values.
  template <int Bits>
  std::uint16_t NextOf();
  bool Remapped() const { return remapped_; }
  // Counted words are used up (values still packed in the words taken
  // aside): every further value is 0.
  bool Exhausted() const {
    return !direct_ && remaining_bytes_ == 0 && block_at_ + 2 > block_.size() &&
           (coding_.CodeBits == 16 || phase_ == 0);
  }
  void Finish();

 private:
  // Words come from block_: the rest of the data when direct, else the
  // current block.
  std::uint16_t Word() {
    if (block_at_ + 2 > block_.size()) [[unlikely]]
      return WordOfNextBlock();
    const auto lo = static_cast<unsigned char>(block_[block_at_]);
    const auto hi = static_cast<unsigned char>(block_[block_at_ + 1]);
    block_at_ += 2;
    return static_cast<std::uint16_t>(lo | (hi << 8));
  }
  std::uint16_t WordOfNextBlock();

  ByteReader& in_;
  VelmorinGridCoding coding_;
  bool direct_;
  std::int64_t remaining_bytes_;
  std::string_view block_;
  std::size_t block_at_ = 0;
  int phase_ = 0;
  std::array<std::uint16_t, 3> words_{};
  bool remapped_ = false;
};

// False when a plain grid of `cells` cells needs more bytes than are left
// (a coded grid may code any number of cells in a few bytes).
inline bool VelmorinGridFits(const VelmorinGridCoding& coding, std::int64_t cells, std::int64_t bytes_left) {
  return !coding.Plain || cells * 2 <= bytes_left;
}

// Moves (x, y) to the next cell of scan order 1..4 on a width x height grid.
// Orders 1 and 4 start at (0, 1), orders 2 and 3 at (1, 0).
void AdvanceVelmorinScan(int order, int width, int height, int& x, int& y);
// The position before the first cell of an order.
void VelmorinScanStart(int order, int& x, int& y);

// Applies one cell code: nothing for 0; else the colour's usage gains "used
// by cells" and the colour goes into the quarters the form names (forms
// 0x0B and up name none). A cell outside the grid throws std::out_of_range.
void SetVelmorinCell(StitchGrid& grid, VelmorinUsage& usage, int x, int y, std::uint16_t code);

// Which cells a decoder visits: charts and alphabets follow the order bits,
// motifs always go row by row.
enum class VelmorinGridKind { kChart, kMotif };

// Decodes the grid that starts at the read position into `grid` (already
// sized to the pattern). Leaves the position where the grid's bytes end: for
// a counted grid, after the last block read. Throws FieldError past the data
// and std::out_of_range for a position outside the grid, a run marker with
// count 0, a written cell past the last one, or (charts) a coded grid whose
// order is none of 1..4.
void DecodeVelmorinGrid(ByteReader& in, const VelmorinGridCoding& coding, std::int32_t coded_bytes,
                        VelmorinGridKind kind, StitchGrid& grid, VelmorinUsage& usage,
                        const VelmorinProgress& progress);

// The cell code of a cell in the writer's coding: its main stitch (petites
// as quarters), a mixed cell as its first filled quarter; the colour byte is
// the written number of the palette index.
std::uint16_t VelmorinCellCode(const StitchCell& cell, const VelmorinColorNumbers& numbers);

// Writes the grid in the writer's coding (flags 1) over width x height cells
// row by row, cells beyond the grid empty: runs of cells with equal quarters
// as 0x8000 + n and the code (cut at 32767 cells), single cells as the code.
// Returns the number of bytes written.
std::int64_t EncodeVelmorinGrid(const StitchGrid& grid, int width, int height, const VelmorinColorNumbers& numbers,
                                ByteWriter& out);
