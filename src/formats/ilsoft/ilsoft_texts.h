#pragma once
// The texts after the objects: the text boxes (each copied into the notes
// under a numbered heading), the symbol words, the notes and the name of
// the symbol font.
#include <string>
#include <string_view>

#include "base/byte_reader.h"
#include "model/pattern_model.h"

namespace ilsoft {

// A fixed field cut at its first NUL and trimmed, as UTF-8.
std::string FixedText(ByteReader& in, int length);

// Reads the text boxes up to and including the first whose four values are
// not all in 1..1000, and returns what they add to the notes: for each
// other box whose text is not "»", CR LF CR LF, the numbered heading, CR LF
// and the text.
std::string ReadTextBoxes(ByteReader& in);

// Reads the symbol words of palette entries 0..249: value + 32, limited to
// 32..255.
void ReadSymbolWords(ByteReader& in, PatternModel& pattern);

// Reads the font records and returns the name of the second, "Arial" when
// it is empty.
std::string ReadSymbolFontName(ByteReader& in);

}  // namespace ilsoft
