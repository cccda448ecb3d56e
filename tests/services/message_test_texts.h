#pragma once
// A language whose texts echo their key and parameters: key K reads
// "K %1 %2 %3 %4", so a composed message shows which text it used and what
// went into each parameter (an empty parameter leaves its mark). The texts
// that messages put into other texts' parameters read "#K".
#include <cstdio>
#include <initializer_list>
#include <string>

#include "services/language_texts.h"
#include "services/text_keys.h"

inline std::string KeyDigits(std::uint16_t key) {
  char digits[5];
  std::snprintf(digits, sizeof digits, "%04X", key);
  return digits;
}

inline bool IsPlainTestText(std::uint16_t key) {
  namespace tk = text_key;
  for (std::uint16_t plain :
       {tk::kOptionsPanelName, tk::kScreenSetName, tk::kSymbolRenderingName, tk::kContactAddress,
        tk::kStitchReaderAuthor, tk::kVelmorinReaderAuthor, tk::kCreditsName, tk::kCreditNameFirst,
        tk::kCreditNameSecond, tk::kCreditNameThird, tk::kCreditNameFourth, tk::kCreditNameFifth, tk::kWebAddress,
        tk::kLanguageCode})
    if (key == plain) return true;
  return false;
}

// The echo text of a key with the parameters given (the rest keep their marks).
inline std::string Echo(std::uint16_t key, std::initializer_list<std::string> parameters = {}) {
  std::string text = KeyDigits(key);
  if (IsPlainTestText(key)) return "#" + text;
  auto it = parameters.begin();
  for (int n = 1; n <= 4; ++n) {
    text += ' ';
    text += it != parameters.end() ? *it++ : "%" + std::to_string(n);
  }
  return text;
}

// Loads the echo language with `language` as its language code.
inline void UseEchoTexts(const std::string& language = "en") {
  std::string file = "0FFF\n" + language + "\n";
  for (std::uint16_t key : text_key::kAllTextKeys)
    if (key != text_key::kLanguageCode) file += KeyDigits(key) + "\n" + Echo(key) + "\n";
  Languages().LanguageTexts = ParseLanguageFile(file);
  Languages().LanguageFileMissing = false;
}
