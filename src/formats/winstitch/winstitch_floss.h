#pragma once
// Completion of the palette entries that the WinStitch readers fill from a
// file, and the map between the symbol numbers of version 3 WinStitch files
// (3.00 charts, V2 motifs) and the character codes of the program's symbol
// font for them ("Ursa Software").
#include <array>
#include <cstdint>
#include <string_view>

#include "base/field_error.h"
#include "model/pattern_model.h"

inline constexpr std::string_view kUrsaSymbolMapFile = "UrsaSmb.tbl";
inline constexpr std::string_view kUrsaSymbolFont = "Ursa Software";

struct UrsaSymbolMap {
  UrsaSymbolMap() {
    ProgramCode.fill(32);
    FileSymbol.fill(0);
  }
  // By the file's symbol number: the program's character code (32, a
  // blank, when the map gives none).
  std::array<std::uint8_t, 256> ProgramCode;
  // By the program's character code: the number to write (0 when none).
  std::array<std::uint8_t, 256> FileSymbol;
};

// The map of a map file's bytes: a 16-bit count, then that many pairs of
// (program code, file number) bytes, a later pair overriding an earlier
// one. A short file gives the pairs it holds.
UrsaSymbolMap ParseUrsaSymbolMap(std::string_view bytes);

// The map of UrsaSmb.tbl in MainState().FlossFolder; the defaults alone
// when the file is missing. Loaded afresh by each read or write that needs
// it.
UrsaSymbolMap LoadUrsaSymbolMap();

// Completes palette entry `index` after a reader has set its brand code,
// number, name, colour, symbol and strands: brand details from the brand
// list ("CUS" for an unlisted brand), the number title-cased (DMC "0" is
// 310, "1" Blanc named White, "5200" B5200), the symbol font "Ursa
// Software" and the symbol: with `version3_numbering` the map's code for
// the file's number (a number above 255 throws FieldError), otherwise a
// positive code limited to 32..255 and anything else 0. The blend thread is
// left alone.
void NormalizeUrsaFloss(PatternModel& pattern, int index, bool version3_numbering, const UrsaSymbolMap& map);

// Raises ColorCount to the highest entry that stitches use, completing the
// entries above the file's count as empty records.
void RaiseUrsaColorCount(PatternModel& pattern, bool version3_numbering, const UrsaSymbolMap& map);
