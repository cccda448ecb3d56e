/*
 * Turns the search settings into tests that a probed file either passes or fails.
 * PrepareSearchCriteria reads the settings once and builds the area limits and the name pattern;
 * MatchesSearchCriteria then applies them to a file's model, name and day. Names are compared as
 * code points after both sides are upper-cased, so WildcardPattern itself knows nothing of case.
 * The chosen file types are kept apart from this, as bits in two words that the selection
 * functions share, and the last functions derive version labels and archive kinds from text.
 */
#include "mainwindow/search_criteria.h"

#include <algorithm>

#include "base/ascii_case.h"
#include "base/day_and_version.h"
#include "base/path_helpers.h"
#include "base/text_fields.h"
#include "base/utf8_characters.h"
#include "model/pattern_model.h"
#include "services/settings.h"

namespace {

constexpr int kTypeCount = static_cast<int>(kSearchTypes.size());

// The code point of one character as SplitCharacters gives it; a byte that
// stands alone outside ASCII keeps its own value in a private range, so it
// matches only itself.
char32_t CodePoint(std::string_view c) {
  const auto b0 = static_cast<std::uint8_t>(c[0]);
  if (c.size() == 1) return b0 < 0x80 ? char32_t{b0} : char32_t{0xF700u + b0};
  char32_t value = c.size() == 2 ? (b0 & 0x1Fu) : c.size() == 3 ? (b0 & 0x0Fu) : (b0 & 0x07u);
  // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 41 = 233, the
  // code point of é.
  for (std::size_t i = 1; i < c.size(); ++i) value = (value << 6) | (static_cast<std::uint8_t>(c[i]) & 0x3Fu);
  return value;
}

// Types 0 to 30 sit in the first word and 31 to 48 in the second, as bits 0 to 17. Bit 31 of
// either word stays unused, so a word with a type chosen is above zero, which CanStartSearch
// relies on.
bool BitOf(const std::array<std::int32_t, 2>& bits, int n) {
  const int word = n <= 30 ? 0 : 1;
  const int bit = n <= 30 ? n : n - 31;
  return (static_cast<std::uint32_t>(bits[word]) >> bit & 1u) != 0;
}

// Near square: 0.95 <= W / H <= 1; a height of 0 is not near square.
bool IsNearSquare(std::int64_t w, std::int64_t h) {
  if (h <= 0) return false;
  // Whole numbers avoid rounding at the limit: 95 by 100 passes as 9500 >= 9500, 94 by 100 fails,
  // and so does 101 by 100.
  return w * 100 >= h * 95 && w <= h;
}

bool OrientationMatches(int orientation, std::int64_t w, std::int64_t h) {
  switch (orientation) {
    case 1: return w < h;
    case 2: return h < w;
    case 3: return w == h;
    case 4: return IsNearSquare(w, h);
    default: return true;
  }
}

// Months are whole: mode 1 means before the first day of the chosen month, mode 2 from the first
// day of the month after it. December rolls over, so mode 2 with 12 and 2015 starts on 1 January
// 2016. Modes 5 and 6 are the first and second half of the year.
bool DateMatches(const SearchCriteria& c, FileDay f) {
  const int y = c.DateYear;
  const int m = c.DateMonth;
  switch (c.DateMode) {
    case 1: return DateToDayNumber(f.Year, f.Month, f.Day) < DateToDayNumber(y, m, 1);
    case 2: {
      const int next_year = m >= 12 ? y + 1 : y;
      const int next_month = m >= 12 ? 1 : m + 1;
      return DateToDayNumber(f.Year, f.Month, f.Day) >= DateToDayNumber(next_year, next_month, 1);
    }
    case 3: return f.Year == y && f.Month == m;
    case 4: return f.Year == y;
    case 5: return f.Year == y && f.Month >= 1 && f.Month <= 6;
    case 6: return f.Year == y && f.Month >= 7 && f.Month <= 12;
    default: return true;
  }
}

}  // namespace

bool IsSearchTypeSelected(const std::array<std::int32_t, 2>& bits, int n) {
  if (n >= 0) return n < kTypeCount && BitOf(bits, n);
  // A negative n asks about the types 0 to -n - 1, so -49 is true only when every type is chosen.
  for (int i = 0; i < -n; ++i) {
    if (!IsSearchTypeSelected(bits, i)) return false;
  }
  return true;
}

bool IsSearchTypeSelected(int n) { return IsSearchTypeSelected(Setting().SearchTypeBits, n); }

void SelectSearchType(std::array<std::int32_t, 2>& bits, int n) {
  if (n >= 0) {
    if (n >= kTypeCount) return;
    const int word = n <= 30 ? 0 : 1;
    const int bit = n <= 30 ? n : n - 31;
    bits[word] = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits[word]) | (1u << bit));
  } else if (n == -1) {
    bits = {0, 0};
  } else if (n == -2) {
    // 31 bits in the first word and 18 in the second make the 49 types; the masks must grow with
    // kSearchTypes.
    bits = {0x7FFFFFFF, 0x3FFFF};
  }
}

void SelectSearchType(int n) { SelectSearchType(Setting().SearchTypeBits, n); }

std::u32string UpperCodePoints(std::string_view utf8) {
  std::u32string out;
  for (std::string_view c : SplitCharacters(utf8)) out.push_back(CodePoint(UpperCharacter(c)));
  return out;
}

bool WildcardPattern::Token::Accepts(char32_t c) const {
  switch (What) {
    case Kind::kLiteral: return c == Character;
    case Kind::kAnyOne: return true;
    case Kind::kDigit: return c >= U'0' && c <= U'9';
    case Kind::kList: {
      bool in = false;
      // An empty list accepts no character, and negated it accepts every one, so "[!]" acts like
      // "?".
      for (auto [low, high] : Ranges) in = in || (c >= low && c <= high);
      return in != Negated;
    }
    // Matches handles a star before it asks Accepts, so a star takes no character here.
    case Kind::kStar: return false;
  }
  return false;
}

WildcardPattern::WildcardPattern(std::string_view pattern) {
  std::u32string p;
  for (std::string_view c : SplitCharacters(pattern)) p.push_back(CodePoint(c));
  for (std::size_t i = 0; i < p.size(); ++i) {
    Token token;
    switch (p[i]) {
      case U'*':
        // A run of stars is one star.
        if (!tokens_.empty() && tokens_.back().What == Kind::kStar) continue;
        token.What = Kind::kStar;
        break;
      case U'?': token.What = Kind::kAnyOne; break;
      case U'#': token.What = Kind::kDigit; break;
      case U'[': {
        std::size_t j = i + 1;
        token.What = Kind::kList;
        if (j < p.size() && p[j] == U'!') {
          token.Negated = true;
          ++j;
        }
        const std::size_t first = j;
        while (j < p.size() && p[j] != U']') ++j;
        // Without a closing bracket the whole pattern becomes invalid, and the tokens read so far
        // go too.
        if (j >= p.size()) {
          valid_ = false;
          tokens_.clear();
          return;
        }
        for (std::size_t k = first; k < j; ++k) {
          // A dash makes a range only with a character on both sides inside the list: "[A-F]" is
          // one range, while in "[A-]" and "[-A]" the dash stands for itself.
          if (k + 2 < j && p[k + 1] == U'-') {
            token.Ranges.emplace_back(p[k], p[k + 2]);
            k += 2;
          } else {
            token.Ranges.emplace_back(p[k], p[k]);
          }
        }
        i = j;
        // "[]" stands for nothing at all.
        if (first == j && !token.Negated) continue;
        break;
      }
      default:
        token.What = Kind::kLiteral;
        token.Character = p[i];
    }
    tokens_.push_back(std::move(token));
  }
}

// Builds the tokens straight from the text so that no character of it is read as pattern syntax:
// mode 9 with "A*" looks for those two characters anywhere. The two modes of a pair share one
// pattern; MatchesSearchCriteria turns the answer round for the even ones.
WildcardPattern WildcardPattern::ForNameMode(int mode, std::string_view text) {
  WildcardPattern pattern;
  std::u32string characters;
  for (std::string_view c : SplitCharacters(text)) characters.push_back(CodePoint(c));
  if (characters.empty()) return pattern;
  const auto star = [&pattern] {
    Token token;
    token.What = Kind::kStar;
    pattern.tokens_.push_back(std::move(token));
  };
  const auto literal = [&pattern, &characters] {
    for (char32_t c : characters) {
      Token token;
      token.Character = c;
      pattern.tokens_.push_back(std::move(token));
    }
  };
  const auto one_of = [&pattern, &characters] {
    Token token;
    token.What = Kind::kList;
    for (char32_t c : characters) token.Ranges.emplace_back(c, c);
    pattern.tokens_.push_back(std::move(token));
  };
  switch (mode) {
    case 1: case 2: literal(); star(); break;
    case 3: case 4: one_of(); star(); break;
    case 5: case 6: star(); literal(); break;
    case 7: case 8: star(); one_of(); break;
    case 9: case 10: star(); literal(); star(); break;
    default: break;
  }
  return pattern;
}

bool WildcardPattern::Matches(std::string_view text) const {
  if (!valid_) return false;
  std::u32string name;
  for (std::string_view c : SplitCharacters(text)) name.push_back(CodePoint(c));
  // Greedy with a return to the last star: each star restarts at most once
  // per name position, so the work is bounded by name x pattern steps.
  const std::size_t n = name.size();
  const std::size_t m = tokens_.size();
  std::size_t i = 0;
  std::size_t t = 0;
  // m is no token's index and so means that no star has been met yet.
  std::size_t star = m;
  std::size_t resume = 0;
  while (i < n) {
    if (t < m && tokens_[t].What == Kind::kStar) {
      star = t++;
      resume = i;
    } else if (t < m && tokens_[t].Accepts(name[i])) {
      ++i;
      ++t;
    } else if (star != m) {
      // The last star takes one more character and the rest is tried again behind it. With "*AB"
      // on "AAB", B fails at position 1, resume moves from 0 to 1, and A and B then match to the
      // end.
      t = star + 1;
      i = ++resume;
    } else {
      return false;
    }
  }
  while (t < m && tokens_[t].What == Kind::kStar) ++t;
  // The name is used up, so the pattern matches only if nothing but stars was left.
  return t == m;
}

int GetSearchSizeBound(const Settings& settings, int which) {
  static constexpr int kLeast[] = {1, 1, 50, 100, 200};
  static constexpr int kLargest[] = {4000, 50, 100, 200, 4000};
  const int size_class = settings.SearchSizeCriterion[0];
  if (size_class == 5) return which == 1 ? settings.SearchSizeCriterion[1] : settings.SearchSizeCriterion[2];
  const int index = size_class >= 0 && size_class <= 4 ? size_class : 0;
  return which == 1 ? kLeast[index] : kLargest[index];
}

SearchCriteria PrepareSearchCriteria(const Settings& settings) {
  SearchCriteria c;
  c.Quick = settings.SrcQuick;
  c.Orientation = settings.SrcPtOri;
  c.SizeClass = settings.SearchSizeCriterion[0];
  c.NameMode = settings.SrcFiNam;
  c.DateMode = settings.SearchDateCriterion[0];
  c.DateMonth = settings.SearchDateCriterion[1];
  c.DateYear = settings.SearchDateCriterion[2];

  std::string t;
  for (std::string_view ch : SplitCharacters(settings.SrcFiFlt)) t += UpperCharacter(ch);
  const std::string upper = t;
  // An empty filter leaves HasNamePattern false, so the name is not tested whatever the mode.
  if (!t.empty() && c.NameMode >= 1 && c.NameMode <= 11) {
    switch (c.NameMode) {
      case 1: case 2: t = t + "*"; break;
      case 3: case 4: t = "[" + t + "]*"; break;
      case 5: case 6: t = "*" + t; break;
      case 7: case 8: t = "*[" + t + "]"; break;
      case 9: case 10: t = "*" + t + "*"; break;
      default: break;
    }
    c.HasNamePattern = true;
    c.NamePatternText = t;
    // Typed text is looked for as it is; only mode 11 is a pattern.
    c.NamePattern = c.NameMode == 11 ? WildcardPattern(t) : WildcardPattern::ForNameMode(c.NameMode, upper);
  }
  const std::int64_t least = GetSearchSizeBound(settings, 1);
  const std::int64_t largest = GetSearchSizeBound(settings, 2);
  // The lower limit starts one above the square of the smaller side so that neighbouring fixed
  // classes do not overlap: class 1 covers areas 1 to 2500 and class 2 covers 2501 to 10000.
  c.MinArea = least > 1 ? least * least + 1 : 1;
  c.MaxArea = largest * largest;
  return c;
}

FileDay LocalFileDay(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool MatchesSearchCriteria(const SearchCriteria& criteria, const PatternModel& probed, std::string_view path,
                           FileDay modified) {
  // With PictureViewMode above 0 the file passes here without a look at its name or date.
  if (probed.PictureViewMode > 0) return true;
  bool result = true;
  if (!criteria.Quick && !probed.IsEmbroideryPattern) {
    const std::int64_t w = probed.PatternWidth;
    const std::int64_t h = probed.PatternHeight;
    result = OrientationMatches(criteria.Orientation, w, h);
    // The area decides, not the single sides: 40 by 60 is 2400 and falls in class 1 although one
    // side is over 50.
    if (criteria.SizeClass != 0) result = result && criteria.MinArea <= w * h && w * h <= criteria.MaxArea;
  }
  if (criteria.HasNamePattern) {
    std::string name;
    const std::string bare = SplitPath(kSplitFileName | kSplitNoExtension, path);
    for (std::string_view ch : SplitCharacters(bare)) name += UpperCharacter(ch);
    const bool matches = criteria.NamePattern.Matches(name);
    // Odd modes keep the names that match and even modes the others: with ROSE, mode 9 keeps "My
    // Rose.pat" and mode 10 drops it.
    result = result && (criteria.NameMode % 2 == 1 ? matches : !matches);
  }
  if (criteria.DateMode != 0) result = result && DateMatches(criteria, modified);
  return result;
}

std::string GetVersionLabel(const PatternModel& probed) {
  std::string text = probed.FileVersionText;
  if (text.empty()) text = FormatSignificant(probed.FileVersionReal, 7);
  if (const std::size_t blank = text.find(' '); blank != std::string::npos) text.resize(blank);
  return "v" + text;
}

std::string CompleteDecimals(std::string_view text) {
  std::string out(text);
  const auto dots = std::count(out.begin(), out.end(), '.');
  if (dots == 0) out += ".00.00";
  if (dots == 1) out += ".00";
  return out;
}

std::string UpperExtension(std::string_view path) {
  const std::string name = SplitPath(kSplitFileName, path);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : ToUpperAscii(std::string_view(name).substr(dot + 1));
}

int GetArchiveKind(std::string_view path) {
  const std::string extension = UpperExtension(path);
  for (std::size_t i = 0; i < kSearchArchiveExtensions.size(); ++i) {
    // The kind is the place in the array plus one, so "a.tar.bz2", whose extension is BZ2, gives
    // 4.
    if (kSearchArchiveExtensions[i] == extension) return static_cast<int>(i) + 1;
  }
  return 0;
}
