#pragma once
// What the two Kreuz layouts read for the steps all versions share, and the
// field helpers both use.
#include <cstdint>
#include <optional>

#include "base/byte_reader.h"
#include "formats/pattern_file.h"

struct KreuzBody {
  // Strand codes: a for the five cross kinds, b for back stitches and knots.
  // A 2.2 file without its "DesI" chunk has neither.
  std::optional<std::int64_t> CrossStrandCode;
  std::optional<std::int64_t> LineStrandCode;
};

// Moves forward by count bytes; a negative count or one beyond the data
// throws, so a length from the file never moves the read backwards.
inline void SkipKreuzBytes(ByteReader& in, std::int64_t count) {
  if (count < 0) throw FieldError("backward skip");
  in.Skip(count);
}

// The value as a 16-bit size; throws std::out_of_range when it does not fit.
std::int16_t KreuzSide(std::int64_t value);

// Sets both fabric counts from a cell size in tenths of a millimetre;
// throws std::out_of_range for a size of 0.
void SetKreuzFabricCount(PatternModel& pattern, std::int64_t cell_size);

// Versions 2.0 and 2.1 from offset 14: the size, the colours and the
// run-length cell stream, then the notes. False when size-only mode stops
// the read after the size.
bool ReadKreuzStream(PatternModel& pattern, PatternFile& file, bool wraps_runs, KreuzBody& body);

// Version 2.2 from offset 14: the "colS", "data", "DesI" and "Note" chunks.
void ReadKreuzChunks(PatternModel& pattern, PatternFile& file, KreuzBody& body);
