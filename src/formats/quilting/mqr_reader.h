#pragma once
// Reader of Machine Quilting Robot files (.mqr): ".PUQ" at byte 4, a header
// of 48 bytes and an extra block, then points of two 32-bit words whose low
// 24 bits are the coordinate in 1/4096 inch.
#include <cstdint>

#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads MainState().CurrentPatternPath as a quilting path; true when it was
// recognised and read (in the scan-only and size-only modes: recognised).
bool ReadMQRFile(PatternModel& pattern);

// The content reader behind ReadMQRFile, for ReadPatternBytes.
bool ReadMqrContent(PatternModel& pattern, PatternFile& file);

// The low 24 bits of a word as a signed number.
inline std::int32_t SignExtend24(std::uint32_t word) {
  const std::int32_t low = static_cast<std::int32_t>(word & 0xFFFFFFu);
  return (low & 0x800000) != 0 ? low - 0x1000000 : low;
}
