#pragma once
// The Tajima DST layout: a 512-byte text header of labelled fields, then
// three-byte stitch records whose set bits sum to a move in 0.1 mm, Y up.
#include <cstdint>
#include <string_view>

#include "formats/embroidery/stitch_reader_helpers.h"
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

inline constexpr std::int64_t kDstHeaderBytes = 512;
// The part of the header the reader looks at.
inline constexpr std::int64_t kDstHeaderTextBytes = 128;
inline constexpr std::int64_t kDstRecordBytes = 3;

enum class DstRecordKind { kStitch, kJump, kColorChange, kMove };

struct DstRecord {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  DstRecordKind kind = DstRecordKind::kMove;
};

DstRecord DecodeDstRecord(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);

struct DstHeader {
  bool Recognised = false;  // the text begins with "LA:"
  double StitchCount = 0;   // "ST:"
  double PlusX = 0;         // "+X:" .. "-Y:", extents from the start in 0.1 mm
  double MinusX = 0;
  double PlusY = 0;
  double MinusY = 0;
};

// Reads the labelled values of the header's first bytes; a missing label
// reads as 0.
DstHeader ParseDstHeader(std::string_view text);

// Decodes the complete records of `records` into the pattern's stitches:
// the pen moves, jumps and stitches follow the record rule, a colour change
// starts the next colour; an incomplete last record is ignored. Reports the
// progress of the file in batches of records. Throws on a position beyond 16
// bits or more than 255 colours. Leaves ColorCount at the colours begun.
void DecodeDstStitches(std::string_view records, PatternModel& pattern, StitchReadState& state, PatternFile& file);
