#pragma once
// The compressed chunks of Kreuz version 2.2.
#include <cstddef>
#include <string>
#include <string_view>

// The most bytes one chunk may inflate to: room for a 4,000 x 4,000 grid
// of 9-byte records with its lists.
inline constexpr std::size_t kKreuzChunkBound = std::size_t{256} << 20;

// The inflated bytes of one chunk; throws FieldError when the data do not
// inflate (bad or cut-off data, or more than `bound` bytes).
std::string InflateKreuzChunk(std::string_view compressed, std::size_t bound = kKreuzChunkBound);
