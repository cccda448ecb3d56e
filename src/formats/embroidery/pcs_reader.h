#pragma once
// Reader of the PCS family of stitch files: .pcs, .pcd and .pcq (little-
// endian, 24-bit coordinates) and .pcm (big-endian, 32-bit coordinates in
// 1/256 units); a colour table and absolute points in steps of 1/6 mm, Y up.
#include <cstdint>

#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// The variant argument of the family's reader.
enum class PcsVariant { kPcs = 1, kPcd = 2, kPcq = 3, kPcm = 4 };

// Reads MainState().CurrentPatternPath (or the model's member of it) as a
// machine-embroidery design of the variant; true when it was recognised and
// read (in the scan-only and size-only modes: when it was recognised).
bool ReadPCSFile(PatternModel& pattern, PcsVariant variant);

// The content reader of each variant, for ReadPatternBytes.
PatternReadContent PcsContent(PcsVariant variant);

// A 24-bit two's-complement value from its three bytes, least significant
// first.
std::int32_t PcsCoordinate(std::uint8_t low, std::uint8_t middle, std::uint8_t high);
// A coordinate in 0.1 mm: floor(v x 1.666 + 0.5), 1.666 held in single
// precision.
std::int64_t ScalePcsCoordinate(std::int32_t value);
