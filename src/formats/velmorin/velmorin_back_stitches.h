#pragma once
// The back-stitch records that follow the grid in the Velmorin chart, motif
// and alphabet files. A record runs from a start corner by a delta of at most
// 63 cells each way; its first word's top two bits say whether it gives its
// start and colour or takes them from the record before. A record whose end
// is its start is a French knot.
#include <cstdint>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/numbers.h"
#include "base/one_based_list.h"
#include "formats/velmorin/velmorin_grid.h"
#include "model/pattern_model.h"

// The delta words, on unsigned 16-bit values. P: high byte dx + bias, low
// byte dy + bias, the bias 63 (16 in files below version 1.1). c: the 14-bit
// compact form, dx + 63 in bits 7..13 and dy + 63 in bits 0..6.
inline constexpr int kVelmorinDeltaBias = 63;
inline constexpr int kVelmorinOldDeltaBias = 16;
constexpr std::uint16_t VelmorinDeltaWord(int dx, int dy) {
  return static_cast<std::uint16_t>(((dx + kVelmorinDeltaBias) << 8) + (dy + kVelmorinDeltaBias));
}
constexpr int VelmorinDeltaX(std::uint16_t p, int bias = kVelmorinDeltaBias) { return (p >> 8) - bias; }
constexpr int VelmorinDeltaY(std::uint16_t p, int bias = kVelmorinDeltaBias) { return (p & 0xFF) - bias; }
// A delta word of the old bias in the bias of the later files, each byte on
// its own (a byte above 208 wraps; the decoder takes the deltas directly).
constexpr std::uint16_t VelmorinDeltaFromOldBias(std::uint16_t p) {
  const int dx = VelmorinDeltaX(p, kVelmorinOldDeltaBias);
  const int dy = VelmorinDeltaY(p, kVelmorinOldDeltaBias);
  return static_cast<std::uint16_t>((((dx + kVelmorinDeltaBias) & 0xFF) << 8) | ((dy + kVelmorinDeltaBias) & 0xFF));
}
// The compact form of P under the two top bits (0x4000, 0x8000 or 0xC000).
constexpr std::uint16_t VelmorinCompactDelta(std::uint16_t p, std::uint16_t top_bits) {
  return static_cast<std::uint16_t>((((p & 0xFF) + (p >> 8) * 128) & 0x3FFF) | top_bits);
}
// P of a record's first word in one of the compact forms.
constexpr std::uint16_t VelmorinExpandDelta(std::uint16_t d) {
  return static_cast<std::uint16_t>((((d >> 7) << 8) & 0x7FFF) | (d & 0x7F));
}

// Top bits of a record's first word.
enum VelmorinRecordForm : std::uint16_t {
  kVelmorinFullRecord = 0x0000,       // x (the word itself), y, P, colour
  kVelmorinSameColorRecord = 0x4000,  // c, x, y
  kVelmorinSameStartRecord = 0x8000,  // c, colour
  kVelmorinContinuedRecord = 0xC000,  // c
};

// The grid line (counted from 1) nearest to a point in half cells, halves to
// the even line: where a knot or a bead is written, a point in the middle of
// a cell thus on a corner.
inline std::int64_t VelmorinNearestLine(std::int32_t half_cells) { return RoundHalfEven(half_cells * 0.5 + 1); }

// A list of at most this many records is written; the rest is dropped.
inline constexpr int kVelmorinMostRecords = 15000;
// Nor more bytes of records than this, the largest count the chart header's
// 16-bit field holds.
inline constexpr int kVelmorinMostRecordBytes = 32767;

// Decodes `count` records from the read position: back stitches and knots in
// half cells, appended to the lists, and their usage bits. Coordinates are
// grid lines counted from 1, from 0 in motifs (`motif` set) below version
// 1.11; deltas use the old bias below version 1.1. Throws FieldError past the
// data and std::out_of_range for a colour outside 0..255 or a coordinate
// beyond 16 bits.
void DecodeVelmorinBackStitches(ByteReader& in, std::int32_t count, float version, bool motif,
                                OneBasedList<BackStitch>& back_stitches, OneBasedList<PointStitch>& knots,
                                VelmorinUsage& usage, const VelmorinProgress& progress);

struct VelmorinEncodedRecords {
  std::int64_t Bytes = 0;
  std::int32_t Records = 0;
};

// Writes the back stitches that run between cell corners within 63 cells,
// then the knots and the beads as knots at their nearest corner (halves to
// even), each in the shortest form the record before allows, stopping at
// 15000 records in all or before the record that would take the records
// past 32767 bytes. Colours are written as their written numbers.
VelmorinEncodedRecords EncodeVelmorinBackStitches(const PatternModel& pattern, const VelmorinColorNumbers& numbers,
                                                  ByteWriter& out);
