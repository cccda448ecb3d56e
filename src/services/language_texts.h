#pragma once
// The language texts: every text the program shows is looked up by a 16-bit
// key in the language file the user chose (Languages/<Language>.lng).
#include <cstdint>
#include <string>
#include <string_view>

#include "base/file_helpers.h"
#include "base/one_based_list.h"

struct LanguageText {
  std::uint16_t key = 0;
  std::string text;  // lines joined by line feeds
};

struct LanguageTextState {
  // Ascending by key; entries with equal keys stand next to each other.
  OneBasedList<LanguageText> LanguageTexts;
  // No language file could be read at the last load.
  bool LanguageFileMissing = false;

  int LanguageTextCount() const { return LanguageTexts.Count(); }
};

LanguageTextState& Languages();

// The record of a key among the loaded texts low..high (sorted by key), 0
// when it is not there.
int FindLanguageText(std::int32_t key, int low, int high);

// Parses the bytes of a language file (Windows-1252) into entries sorted by
// key.
OneBasedList<LanguageText> ParseLanguageFile(std::string_view bytes);

// Loads the file named by the setting Language from the languages folder,
// falling back to English (and setting Language to it) when that file cannot
// be read. Without any file the table holds one empty entry of key 0.
void LoadLanguage();

// The text of a key with its parameters %1..%4, plural choices @n(one,many),
// references @XXXX to other keys and hot-key ampersands applied. An unknown
// key gives its four hex digits and "?".
std::string GetText(std::uint16_t key, std::string_view p1 = "", std::string_view p2 = "",
                    std::string_view p3 = "", std::string_view p4 = "",
                    bool literal_ampersands = false, bool padded = false);

// Empties the list and adds prefix + name (without ".lng") of every language
// file of the languages folder, in the order the file system lists them.
void ListLanguages(ItemList& list, const std::string& prefix);
