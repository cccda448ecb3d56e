#pragma once
// Texts are UTF-8 in memory; pattern files, tables and language files hold
// them in Windows-1252. These are the only conversions between the two.
#include <string>
#include <string_view>

// Every byte maps to a character; the five bytes 1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value.
std::string DecodeWindows1252(std::string_view bytes);

// A character that 1252 lacks becomes '?'; malformed UTF-8 bytes do too.
std::string EncodeWindows1252(std::string_view utf8);

inline constexpr char kUnmappableReplacement = '?';

// Bytes that are well-formed UTF-8 unchanged; older Windows-1252 bytes
// decoded. For texts the program once wrote in 1252 and now writes in UTF-8.
std::string DecodeUtf8OrWindows1252(std::string_view bytes);
