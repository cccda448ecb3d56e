#pragma once
// The data files the build installs beside the program, as the resource
// tests check them.
#include <array>
#include <ostream>
#include <string>

// The symbol fonts of the Floss folder with the face each registers.
struct SymbolFontFile {
  const char* File;
  const char* Face;
};
inline constexpr std::array<SymbolFontFile, 10> kSymbolFonts{{
    {"PcsSmb1.tbl", "Tolvarenne Symbols 1"},
    {"PcsSmb2.tbl", "Tolvarenne Symbols 2"},
    {"PcsSmb3.tbl", "Tolvarenne Symbols 3"},
    {"PmkSmb1.tbl", "CrossStitch2"},
    {"PmkSmb2.tbl", "Tolvarenne Symbols 4"},
    {"XspSmb1.tbl", "Cross Stitch 2"},
    {"XssSmb1.tbl", "Ursa Software"},
    {"PcsSmb4.tbl", "Tolvarenne Symbols 5"},
    {"SysSmb1.tbl", "Tolvarenne Symbols 6"},
    {"IlsSmb1.tbl", "Tolvarenne Symbols 7"},
}};
inline void PrintTo(const SymbolFontFile& font, std::ostream* out) { *out << font.File; }

// Codes that hold no symbol, like 32: DEL, the five bytes Windows-1252
// leaves undefined and the soft hyphen, none of which text layout shows.
inline constexpr std::array<int, 7> kBlankSymbolCodes{0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D, 0xAD};

inline bool IsBlankSymbolCode(int code) {
  for (const int blank : kBlankSymbolCodes)
    if (blank == code) return true;
  return code == 32;
}

// The help contexts the program opens its help page at.
inline constexpr std::array<int, 9> kHelpContexts{3, 4, 5, 6, 7, 9, 10, 11, 13};
