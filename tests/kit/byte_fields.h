#pragma once
// Fields read back from the bytes of a written file, and text fixtures.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// The little-endian 32-bit value at `at`.
std::int32_t LongAt(const std::string& bytes, std::size_t at);

// The lines, each ended by CR LF.
std::string TextLines(std::initializer_list<std::string_view> lines);
