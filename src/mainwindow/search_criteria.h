#pragma once
// What the search asks of a candidate file: whether its type is one of the
// chosen search types, and whether its name, orientation, size and date meet
// the criteria of the search panel. The criteria are settings; the search
// prepares them once per run (PrepareSearchCriteria) and tests each probed
// file against the prepared form.
#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

struct PatternModel;
struct Settings;

// One of the 49 search types: its extension, the kind text's key and the
// product the kind text names (%1). The panel's type list shows them.
struct SearchType {
  std::string_view Extension;  // upper case, without the dot
  std::uint16_t KindKey = 0;
  std::string_view Product;
};

inline constexpr std::uint16_t kKindPattern = 0x6001;
inline constexpr std::uint16_t kKindMotif = 0x6006;
inline constexpr std::uint16_t kKindChart = 0x6008;
inline constexpr std::uint16_t kKindEmbroidery = 0x6112;
inline constexpr std::uint16_t kKindViewer = 0x6113;
inline constexpr std::uint16_t kKindDrawing = 0x6114;
inline constexpr std::uint16_t kKindQuilting = 0x6115;

// The product of the JGG pattern kind, the same text the caption shows.
inline constexpr std::string_view kJggProductName = "JGG Designer";

// Type t is row t - 1; the order is the order of the search masks.
inline constexpr std::array<SearchType, 49> kSearchTypes = {{
    {"PAT", kKindPattern, "PCStitch®/Pattern Maker®"},
    {"XSD", kKindChart, "Pattern Maker®"},
    {"XSM", kKindMotif, "Cross Stitch Pro®"},
    {"XSP", kKindPattern, "Cross Stitch Pro®"},
    {"CHART", kKindChart, "Stitch® 2008 | X-Stitch®"},
    {"MOTIF", kKindMotif, "Stitch® 2008 | X-Stitch®"},
    {"SPF", kKindPattern, "Stitch"},
    {"CRX", kKindPattern, "Velmorin"},
    {"MCX", kKindMotif, "Velmorin"},
    {"UXS", kKindPattern, "Tolvarenne"},
    {"DST", kKindEmbroidery, ""},
    {"EXP", kKindEmbroidery, ""},
    {"KSM", kKindEmbroidery, ""},
    {"PCS", kKindEmbroidery, ""},
    {"PES", kKindEmbroidery, ""},
    {"10O", kKindEmbroidery, ""},
    {"JEF", kKindEmbroidery, ""},
    {"SEW", kKindEmbroidery, ""},
    {"JEF+", kKindEmbroidery, ""},
    {"STX", kKindEmbroidery, ""},
    {"VP3", kKindEmbroidery, ""},
    {"XXX", kKindEmbroidery, ""},
    {"PCD", kKindEmbroidery, ""},
    {"PCQ", kKindEmbroidery, ""},
    {"PCM", kKindEmbroidery, ""},
    {"PLT", kKindEmbroidery, ""},
    {"BPT", kKindPattern, "PCStitch®"},
    {"PVF", kKindViewer, "PCStitch®"},
    {"PT7", kKindPattern, "Stitch R-XP®"},
    {"JGG", kKindPattern, kJggProductName},
    {"SMM", kKindPattern, "Stitch and Motif Maker"},
    {"PT6", kKindPattern, "XS Designer Gold®"},
    {"THR", kKindEmbroidery, ""},
    {"DXF", kKindDrawing, "AutoCAD®"},
    {"KRZ", kKindPattern, "Kreuz"},
    {"PTN", kKindPattern, "DigiStitch"},
    {"HQF", kKindQuilting, "HQ Pro-Stitcher®"},
    {"CQP", kKindQuilting, "Compuquilter®"},
    {"CMD", kKindQuilting, "Compuquilter®"},
    {"TXT", kKindQuilting, "PC Quilter®"},
    {"IQP", kKindQuilting, "Intelliquilter®"},
    {"QLI", kKindQuilting, "Statler Stitcher®"},
    {"EMD", kKindEmbroidery, ""},
    {"SSD", kKindQuilting, "Side Saddle®"},
    {"SHV", kKindEmbroidery, ""},
    {"PT5", kKindPattern, "XS Designer Gold®"},
    {"PSF", kKindEmbroidery, ""},
    {"PHD", kKindPattern, "PixelHobby®"},
    {"MQR", kKindQuilting, "Machine Quilting Robot®"},
}};

// The archive extensions the search always adds to its masks, by kind 1..4.
inline constexpr std::array<std::string_view, 4> kSearchArchiveExtensions = {"ZIP", "7Z", "RAR", "BZ2"};

// n >= 0: type n + 1 is chosen; n < 0: all of types 1..-n are chosen.
bool IsSearchTypeSelected(const std::array<std::int32_t, 2>& bits, int n);
bool IsSearchTypeSelected(int n);  // over Setting().SearchTypeBits
// n >= 0 chooses type n + 1; -1 clears every type; -2 chooses all 49.
void SelectSearchType(std::array<std::int32_t, 2>& bits, int n);
void SelectSearchType(int n);

// A name pattern: "*" any run of characters, "?" any one, "#" one digit,
// "[list]" one of the list (ranges as A-F), "[!list]" one not in it. It
// works on characters, not bytes, and takes at most name x pattern steps.
// A "[" never closed makes a pattern that matches nothing.
class WildcardPattern {
 public:
  WildcardPattern() = default;
  // The pattern as given; the caller upper-cases both sides.
  explicit WildcardPattern(std::string_view pattern);
  // The pattern of name modes 1..10 around the filter text, whose
  // characters ("[", "*", "#", "-"... among them) all stand for themselves:
  // 1, 2 text then any run; 3, 4 one of its characters then any run; 5, 6
  // any run then text; 7, 8 any run then one of its characters; 9, 10 text
  // anywhere. An empty text gives the empty pattern.
  static WildcardPattern ForNameMode(int mode, std::string_view text);
  bool Matches(std::string_view text) const;
  bool Valid() const { return valid_; }

 private:
  enum class Kind : std::uint8_t { kLiteral, kAnyOne, kDigit, kStar, kList };
  struct Token {
    Kind What = Kind::kLiteral;
    char32_t Character = 0;
    bool Negated = false;
    std::vector<std::pair<char32_t, char32_t>> Ranges;
    bool Accepts(char32_t c) const;
  };
  std::vector<Token> tokens_;
  bool valid_ = true;
};

// The characters of a UTF-8 text as code points, upper-cased as Windows-1252
// letters are; a malformed byte stands alone.
std::u32string UpperCodePoints(std::string_view utf8);

// The least (which 1) or largest (any other) side of the chosen size class.
int GetSearchSizeBound(const Settings& settings, int which);

// The settings of the criteria and what the search prepares from them.
struct SearchCriteria {
  bool Quick = true;
  int Orientation = 0;  // 0 any, 1 portrait, 2 landscape, 3 square, 4 near square
  int SizeClass = 0;    // 0 any, 1..4 fixed, 5 custom
  int NameMode = 0;     // 0 none, 1..11
  int DateMode = 0;     // 0 any, 1..6
  int DateMonth = 1;
  int DateYear = 1990;
  bool HasNamePattern = false;
  std::string NamePatternText;  // upper case
  WildcardPattern NamePattern;
  std::int64_t MinArea = 1;
  std::int64_t MaxArea = 0;
};

SearchCriteria PrepareSearchCriteria(const Settings& settings);

// A calendar day of a file's last-modified time, in local time.
struct FileDay {
  int Year = 0;
  int Month = 0;
  int Day = 0;
};
FileDay LocalFileDay(std::time_t when);

// The probed file (its model fields) and the file's name and day against the
// criteria.
bool MatchesSearchCriteria(const SearchCriteria& criteria, const PatternModel& probed, std::string_view path,
                           FileDay modified);

// "v" and the version of the file just read: FileVersionText, else
// FileVersionReal in decimal ("1", "4.07", "0"), cut before a blank.
std::string GetVersionLabel(const PatternModel& probed);

// The sort key of a version label: ".00" appended until it has two dots.
std::string CompleteDecimals(std::string_view text);

// The text after the last "." of the path's file name, ASCII upper case;
// "" when the name has no ".".
std::string UpperExtension(std::string_view path);

// The archive kind of a path by its extension: ZIP 1, 7Z 2, RAR 3, BZ2 4,
// else 0.
int GetArchiveKind(std::string_view path);
