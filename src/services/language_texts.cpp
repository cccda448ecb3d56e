#include "services/language_texts.h"

#include <algorithm>
#include <cctype>

#include "base/ascii_case.h"
#include "base/binary_fields.h"
#include "base/file_bytes.h"
#include "base/file_helpers.h"
#include "base/numbers.h"
#include "base/path_helpers.h"
#include "base/sorted_search.h"
#include "base/text_fields.h"
#include "base/value_helpers.h"
#include "model/main_state.h"
#include "services/settings.h"

namespace {

// Stands in for "@" and "&" while the rules below run; a language file or a
// parameter never holds it.
constexpr char kPlaceholder = '\0';

// How deep references may nest. A text that refers to itself, directly or
// through others, stops expanding here instead of recursing without end.
constexpr int kMaxReferenceDepth = 8;
// How many references one lookup expands in all, and how long its text may
// grow through them: a file whose texts each name another many times would
// otherwise multiply its work and size at every level.
constexpr int kMaxReferences = 256;
constexpr std::size_t kMaxExpandedBytes = 64 * 1024;
// How many different choices one parameter resolves: each round rewrites the
// whole text, so a text of many distinct choices would cost its length
// squared.
constexpr int kMaxChoiceRounds = 256;

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool IsUpperHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

std::uint16_t HexKey(std::string_view digits) {
  int value = 0;
  for (char c : digits.substr(0, 4)) value = value * 16 + HexValue(c);
  return static_cast<std::uint16_t>(value);
}

bool IsKeyLine(std::string_view line) {
  return line.size() == 4 && std::all_of(line.begin(), line.end(), IsHexDigit);
}

std::string HexDigits(std::uint16_t key) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(4, '0');
  for (int i = 3; i >= 0; --i) {
    text[static_cast<std::size_t>(i)] = kDigits[key & 0xF];
    key = static_cast<std::uint16_t>(key >> 4);
  }
  return text;
}

// Replaces the first choice "@n(one,many)" of the text and every copy of it;
// false when the text holds no choice for n.
bool ReplaceFirstChoice(std::string& text, char digit, double value) {
  const std::string opening{'@', digit, '('};
  std::size_t from = 0;
  while (true) {
    const std::size_t start = text.find(opening, from);
    if (start == std::string::npos) return false;
    const std::size_t body = start + opening.size();
    const std::size_t close = text.find(')', body);
    if (close == std::string::npos) return false;
    // Only up to the close: a search to the end for every opening is
    // quadratic in a text of many openings without a comma.
    const std::size_t comma_offset = std::string_view(text).substr(body, close - body).find(',');
    if (comma_offset == std::string_view::npos) {
      from = start + 1;  // no choice: look behind it
      continue;
    }
    const std::size_t comma = body + comma_offset;
    const std::string choice = text.substr(start, close + 1 - start);
    const std::string chosen = value <= 1 ? text.substr(body, comma - body)
                                          : text.substr(comma + 1, close - comma - 1);
    text = ReplaceAll(choice, chosen, text);
    return true;
  }
}

void ApplyParameter(std::string& text, int n, std::string_view parameter) {
  std::string value{TrimBlanks(parameter)};
  if (value.empty()) return;
  const double number = NumberAtStart(value);
  std::replace(value.begin(), value.end(), '@', kPlaceholder);
  const char digit = static_cast<char>('0' + n);
  text = ReplaceAll(std::string{'%', digit}, value, text);
  for (int round = 0; round < kMaxChoiceRounds && ReplaceFirstChoice(text, digit, number); ++round) {
  }
}

void ApplyAmpersands(std::string& text, bool literal) {
  if (literal) text = ReplaceAll("&", "&&", text);
  text = ReplaceAll("&&", std::string(1, kPlaceholder), text);
  if (!Setting().ShwHKeys) text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
  std::replace(text.begin(), text.end(), kPlaceholder, '&');
  if (literal) text = ReplaceAll("&", "&&", text);
}

std::string ExpandText(std::uint16_t key, std::string_view p1, std::string_view p2, std::string_view p3,
                       std::string_view p4, bool literal, bool padded, int depth, int& references_left) {
  const LanguageTextState& state = Languages();
  const int found = FindLanguageText(key, 1, state.LanguageTextCount());
  std::string text;
  if (found == 0) {
    text = HexDigits(key) + "?";
  } else {
    text = state.LanguageTexts[found].text;
    const std::string_view parameters[] = {p1, p2, p3, p4};
    for (int n = 1; n <= 4; ++n) ApplyParameter(text, n, parameters[n - 1]);
    // References, first to last. The expansion of one is never searched again,
    // so a reference left unexpanded at a bound stays as it is.
    std::size_t at = 0;
    while ((at = text.find('@', at)) != std::string::npos) {
      if (at + 4 < text.size() &&
          std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                      text.begin() + static_cast<std::ptrdiff_t>(at) + 5, IsUpperHexDigit)) {
        if (depth >= kMaxReferenceDepth || references_left <= 0) {
          at += 5;
          continue;
        }
        --references_left;
        const std::string inserted = ExpandText(HexKey(std::string_view(text).substr(at + 1, 4)), "", "", "", "",
                                                literal, false, depth + 1, references_left);
        if (text.size() - 5 + inserted.size() > kMaxExpandedBytes) {
          at += 5;
          continue;
        }
        text.replace(at, 5, inserted);
        at += inserted.size();
      } else {
        ++at;
      }
    }
    std::replace(text.begin(), text.end(), kPlaceholder, '@');
  }
  ApplyAmpersands(text, literal);
  if (padded) text = " " + text + " ";
  return text;
}

// The setting names a file of the languages folder; anything that could
// reach outside it (a separator, "." or "..") is no language name.
bool IsPlainLanguageName(const std::string& language) {
  return !language.empty() && language != "." && language != ".." &&
         language.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

std::string LanguageFilePath(const std::string& language) {
  return AddBackslash(MainState().LanguagesFolder) + language + ".lng";
}

}  // namespace

int FindLanguageText(std::int32_t key, int low, int high) {
  const auto& texts = Languages().LanguageTexts;
  return Halve(low, high, [&](int at, int& record) {
    record = at;
    const std::int32_t here = texts.at(at).key;
    return key < here ? -1 : (key > here ? 1 : 0);
  });
}

LanguageTextState& Languages() {
  static LanguageTextState state;
  return state;
}

OneBasedList<LanguageText> ParseLanguageFile(std::string_view bytes) {
  std::vector<std::string> items;  // the key's four digits, then the text
  std::string current_key;
  std::string current_text;
  ByteReader file(bytes);
  while (!file.AtEnd()) {
    const std::string line{TrimBlanks(ReadTextLine(file))};
    if (IsKeyLine(line)) {
      if (!current_key.empty()) items.push_back(current_key + current_text);
      current_key = ToUpperAscii(line);
      current_text.clear();
    } else if (line == "\\N" || line == "\\n") {
      current_text += '\n';
    } else if (line.empty() || line.front() == ';') {
      // comment or spacing
    } else {
      if (!current_text.empty()) current_text += '\n';
      current_text += line;
    }
  }
  if (!current_key.empty()) items.push_back(current_key + current_text);

  std::stable_sort(items.begin(), items.end(),
                   [](const std::string& a, const std::string& b) { return LessWithoutCase(a, b); });
  OneBasedList<LanguageText> texts;
  texts.Reserve(static_cast<int>(items.size()));
  for (const std::string& item : items) texts.Add({HexKey(item), item.substr(4)});
  return texts;
}

void LoadLanguage() {
  LanguageTextState& state = Languages();
  std::string bytes;
  if (!IsPlainLanguageName(Setting().Language) || !FileExists(LanguageFilePath(Setting().Language)))
    Setting().Language = "English";
  const bool readable = ReadSmallFile(LanguageFilePath(Setting().Language), bytes);
  state.LanguageFileMissing = !readable;
  if (!readable) {
    state.LanguageTexts.Clear();
    state.LanguageTexts.Add({0, ""});
    return;
  }
  state.LanguageTexts = ParseLanguageFile(bytes);
}

std::string GetText(std::uint16_t key, std::string_view p1, std::string_view p2, std::string_view p3,
                    std::string_view p4, bool literal_ampersands, bool padded) {
  int references_left = kMaxReferences;
  return ExpandText(key, p1, p2, p3, p4, literal_ampersands, padded, 0, references_left);
}

void ListLanguages(ItemList& list, const std::string& prefix) {
  FillListFromFolder(list, MainState().LanguagesFolder, "*.lng", kFillClearFirst | kFillStripExtensions, 0, prefix);
}
