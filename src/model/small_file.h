#pragma once
// Whole small data files (tables, language files) read into memory, with a
// bound on their size so that a wrong file cannot exhaust memory.
#include <cstdint>
#include <string>

inline constexpr std::int64_t kMaxSmallFileBytes = 16 * 1024 * 1024;

// The bytes of a regular file of at most kMaxSmallFileBytes; false when the
// file is missing, unreadable, a folder or larger.
bool ReadSmallFile(const std::string& path, std::string& bytes);
