/*
 * Turns palette entries as read from a file into complete ones, with the symbol table that version
 * 3 files need. The readers call NormalizeUrsaFloss for each colour they read, then
 * RaiseUrsaColorCount once all usage flags are set.
 */
#include "formats/winstitch/winstitch_floss.h"

#include <string>

#include "base/byte_reader.h"
#include "base/file_bytes.h"
#include "base/path_helpers.h"
#include "base/value_helpers.h"
#include "model/floss_completion.h"
#include "model/main_state.h"

UrsaSymbolMap ParseUrsaSymbolMap(std::string_view bytes) {
  UrsaSymbolMap map;
  ByteReader in(bytes);
  if (in.Remaining() < 2) return map;
  const int count = in.I16();
  // Stops at the count or at the last whole pair, whichever comes first; a negative count gives
  // the defaults.
  for (int i = 0; i < count && in.Remaining() >= 2; ++i) {
    const std::uint8_t program = in.U8();
    const std::uint8_t file = in.U8();
    map.FileSymbol[program] = file;
    map.ProgramCode[file] = program;
  }
  return map;
}

UrsaSymbolMap LoadUrsaSymbolMap() {
  std::string bytes;
  if (!ReadSmallFile(AddBackslash(MainState().FlossFolder) + std::string(kUrsaSymbolMapFile), bytes)) return {};
  return ParseUrsaSymbolMap(bytes);
}

void NormalizeUrsaFloss(PatternModel& pattern, int index, bool version3_numbering, const UrsaSymbolMap& map) {
  PaletteEntry& e = pattern.Palette.at(static_cast<std::size_t>(index));
  // The brand details of the first thread; these files have no blend
  // thread, and whatever it holds stays as it is.
  const std::string blend_line = e.LineDescription[1];
  CompleteFlossEntry(pattern, index, true);
  // Puts back the blend thread's line, saved above, after CompleteFlossEntry has run.
  e.LineDescription[1] = blend_line;
  std::string& number = e.FlossNumber[0];
  number = ToTitleCase(number);
  if (e.BrandCode[0] == "DMC") {
    if (number == "0") {
      number = "310";
    } else if (number == "1") {
      number = "Blanc";
      e.FlossName[0] = "White";
    } else if (number == "5200") {
      number = "B5200";
    }
  }
  e.SymbolFont = std::string(kUrsaSymbolFont);
  if (version3_numbering) {
    // A negative number is looked up as 0.
    const int symbol = MaxOf<int>(e.SymbolCode, 0);
    if (symbol > 255) throw FieldError("symbol number above 255");
    e.SymbolCode = map.ProgramCode[static_cast<std::size_t>(symbol)];
  } else {
    // 20 becomes 32, 300 becomes 255 and -5 becomes 0.
    e.SymbolCode = e.SymbolCode > 0 ? ClampValue<std::int16_t>(e.SymbolCode, 32, 255) : std::int16_t{0};
  }
}

void RaiseUrsaColorCount(PatternModel& pattern, bool version3_numbering, const UrsaSymbolMap& map) {
  int highest = 0;
  for (int i = PatternModel::kMaxColors; i > 0; --i) {
    if (pattern.Palette[static_cast<std::size_t>(i)].UsageFlags != 0) {
      highest = i;
      break;
    }
  }
  // With a count of 3 and entry 7 in use, entries 4 to 7 are completed. The count is raised only
  // afterwards, as the loop starts from it.
  for (int i = pattern.ColorCount + 1; i <= highest; ++i) NormalizeUrsaFloss(pattern, i, version3_numbering, map);
  if (highest > pattern.ColorCount) pattern.ColorCount = static_cast<std::int16_t>(highest);
}
