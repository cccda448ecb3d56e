// Feeds arbitrary bytes to the language file parser, then expands every key
// it found with parameters that hold numbers, choices, references and
// ampersands of their own.
#include <algorithm>
#include <string>

#include "fuzz_files.h"
#include "services/language_texts.h"
#include "services/settings.h"

namespace {
// Keys expanded per input: each may grow to the expansion's bound.
constexpr int kMostKeys = 64;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LanguageTextState& state = Languages();
  state.LanguageTexts = ParseLanguageFile(FuzzBytes(data, size));
  const int keys = std::min(state.LanguageTextCount(), kMostKeys);
  for (int i = 1; i <= keys; ++i) {
    const std::uint16_t key = state.LanguageTexts[i].key;
    Setting().ShwHKeys = (i & 1) != 0;
    GetText(key, "2", "1.5", "@0001 %1 @1(a,b)", " & && ", (i & 2) != 0, (i & 4) != 0);
    GetText(key);
  }
  GetText(0xFFFF, "x");
  return 0;
}
