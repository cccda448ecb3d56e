/*
 * Turns the archive tool's text output into lists of entries, and entries back into an include
 * list for the tool. ParseArchiveListing cuts the output into lines and feeds them to a
 * ListingReader, which gathers one entry at a time and sorts it into Members, Extracts or Refused
 * when the next entry or the end arrives. Names stay in the bytes the tool printed throughout;
 * only MemberDisplayName converts them, for showing. ExtractionProgress is separate and keeps
 * state between calls, as its output comes in pieces.
 */
#include "mainwindow/archive_listing.h"

#include <array>
#include <charconv>
#include <set>

#include "base/ascii_case.h"
#include "base/path_helpers.h"
#include "model/extension_classes.h"

namespace {

constexpr int kSevenZip = 2;
constexpr int kBzip2 = 4;

// Code page 850 for 128..255 as Unicode code points; 0 where the program
// keeps no character (box drawing, blocks, florin, dotless i, double low
// line). 254 and 255 take their Windows-1252 meaning.
constexpr std::array<char16_t, 128> kOemHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0,       // 152, 159 florin
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168
    0,      0,      0,      0,      0,      0x00C1, 0x00C2, 0x00C0,  // 176..180 blocks
    0x00A9, 0,      0,      0,      0,      0x00A2, 0x00A5, 0,       // 184, 185..188, 191
    0,      0,      0,      0,      0,      0,      0x00E3, 0x00C3,  // 192..197
    0,      0,      0,      0,      0,      0,      0,      0x00A4,  // 200..206
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0,      0x00CD, 0x00CE,  // 208, 213 dotless i
    0x00CF, 0,      0,      0,      0,      0x00A6, 0x00CC, 0,       // 216, 217..220, 223
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // 224
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // 232
    0x00AD, 0x00B1, 0,      0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // 240, 242 double low line
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x00FE, 0x00FF,  // 248; 254, 255 as 1252
};

// Three bytes reach up to 0xFFFF, enough for the 16-bit table above. 0xE9 becomes 0xC3 0xA9: the
// top bits give 3, the low six give 0x29. Code 0 becomes a single NUL byte.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// Strict on purpose of telling UTF-8 from old code page bytes: the lead byte fixes how many bytes
// follow, and each of those must have the form 10xxxxxx. Plain ASCII and an empty text are valid.
bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int more = 0;
    char32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      more = 1;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      more = 2;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      more = 3;
      code = lead & 0x07;
    } else {
      return false;
    }
    // The last byte of the sequence stands at i + more, so a sequence cut off by the end of the
    // text is refused before it is read.
    if (i + static_cast<std::size_t>(more) >= text.size()) return false;
    for (int k = 1; k <= more; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point.
    if ((more == 1 && code < 0x80) || (more == 2 && code < 0x800) || (more == 3 && code < 0x10000) ||
        (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
      return false;
    }
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// One entry while its properties are read.
struct PendingEntry {
  ListedEntry Entry;
  // Set from a "Path = " line until Finish; property lines outside that span are ignored.
  bool Open = false;
  bool IsFolder = false;
  bool Encrypted = false;  // its "Encrypted =" line has come
  bool IsLink = false;
};

// A link by its Unix mode among the attributes ("A lrwxrwxrwx").
bool ModeIsLink(std::string_view attributes) {
  std::size_t start = 0;
  while (start < attributes.size()) {
    std::size_t end = attributes.find(' ', start);
    if (end == std::string_view::npos) end = attributes.size();
    const std::string_view word = attributes.substr(start, end - start);
    // A Unix mode is ten characters, the file type and nine permissions, so the length keeps the
    // Windows attribute letters from being taken for one.
    if (word.size() == 10 && word[0] == 'l') return true;
    start = end + 1;
  }
  return false;
}

// The listing has no line that closes an entry, so an entry is judged only when the next "Path = "
// line comes or Result is called. Call Line for each line in order, then Result once, as it moves
// the listing out.
class ListingReader {
 public:
  ListingReader(int kind, int member_class) : kind_(kind), class_(member_class) {}

  void Line(std::string_view line) {
    if (!StartsWith(line, "Path = ") && !pending_.Open) return;
    if (StartsWith(line, "Path = ")) {
      Finish();
      // Everything is reset here, so that a size or link mark of the previous entry cannot pass to
      // this one.
      pending_ = {};
      pending_.Open = true;
      pending_.Entry.Name = std::string(line.substr(7));
    } else if (StartsWith(line, "Folder = +")) {
      pending_.IsFolder = true;
    } else if (StartsWith(line, "Attributes = ")) {
      // Windows attribute letters, then the Unix mode: D marks a folder.
      const std::string_view value = line.substr(13);
      const std::string_view letters = value.substr(0, value.find(' '));
      if (letters.find('D') != std::string_view::npos) pending_.IsFolder = true;
      if (ModeIsLink(value)) pending_.IsLink = true;
    } else if ((StartsWith(line, "Symbolic Link = ") || StartsWith(line, "Hard Link = ")) &&
               line.find(" = ") + 3 < line.size()) {
      pending_.IsLink = true;
    } else if (StartsWith(line, "Size = ")) {
      const std::string_view value = line.substr(7);
      std::int64_t size = -1;
      const auto result = std::from_chars(value.data(), value.data() + value.size(), size);
      // The number must fill the whole value; an empty, overflowing or partly numeric one leaves
      // the size unknown.
      pending_.Entry.Size = (result.ec == std::errc() && result.ptr == value.data() + value.size()) ? size : -1;
    } else if (StartsWith(line, "Encrypted =")) {
      // Only the presence of the line counts; whether it says yes or no is not looked at.
      pending_.Encrypted = true;
    }
  }

  ArchiveListing Result() {
    Finish();
    return std::move(listing_);
  }

 private:
  // Decides where the pending entry goes. Clearing Open first makes a second call do nothing, so
  // Result can call it even when no entry was found.
  void Finish() {
    if (!pending_.Open) return;
    pending_.Open = false;
    const ListedEntry& entry = pending_.Entry;
    if (pending_.IsFolder || entry.Name.empty()) return;
    // A name with a NUL inside goes into none of the lists.
    if (entry.Name.find('\0') != std::string::npos) return;
    // Companions are judged by name alone, so they need neither the wanted class nor the
    // "Encrypted =" line.
    const bool companion = IsCompanionName(entry.Name);
    // A ZIP or RAR entry counts once its "Encrypted =" line has come, as
    // the tool prints it for every member it can read.
    const bool complete = kind_ == kSevenZip || pending_.Encrypted;
    const bool member = complete && ClassifyFileName(entry.Name, static_cast<std::int16_t>(class_));
    // Tested before the other lists are filled, so a refused entry cannot reach Members or
    // Extracts.
    if ((member || companion) && (pending_.IsLink || NameLeadsOutside(entry.Name))) {
      if (refused_names_.insert(entry.Name).second) listing_.Refused.push_back(entry);
      return;
    }
    // Members keeps repeated names, so it can be longer than the extract list even without
    // companions.
    if (member) listing_.Members.push_back(entry);
    // A name may stand twice in an archive; it is extracted once.
    if ((member || companion) && extract_names_.insert(entry.Name).second) listing_.Extracts.push_back(entry);
  }

  int kind_;
  int class_;
  PendingEntry pending_;
  ArchiveListing listing_;
  std::set<std::string> extract_names_;
  std::set<std::string> refused_names_;
};

}  // namespace

// Only the part after the last dot counts, in either case: "rose.edr" is a companion, "edr"
// without a dot is not.
bool IsCompanionName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string extension = ToUpperAscii(name.substr(dot + 1));
  return extension == "00O" || extension == "EDR" || extension == "RGB" || extension == "TXT" || extension == "COL";
}

// Follows the depth part by part, with both slashes as separators. "a/../b" goes 1, 0, 1 and stays
// inside; "a/../../b" goes 1, 0, -1 and leads out. Empty parts and "." leave the depth as it is.
bool NameLeadsOutside(std::string_view name) {
  if (name.empty()) return false;
  if (name[0] == '/' || name[0] == '\\') return true;
  // Setting bit 0x20 folds the letter to lower case, so "C:" and "c:" both match, with or without
  // a slash after the colon.
  if (name.size() >= 2 && name[1] == ':' && (name[0] | 0x20) >= 'a' && (name[0] | 0x20) <= 'z') return true;
  int depth = 0;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    if (part == "..") {
      // Must end at the first step below 0 and not look at the final depth: "../a" finishes at 0
      // again, yet has left the folder.
      if (--depth < 0) return true;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return false;
}

// Accepts LF and CR LF line ends and a last line without either. Once the dashes have been seen,
// every later line goes to the reader, and their absence leaves Opened false with empty lists.
ArchiveListing ParseArchiveListing(std::string_view output, int kind, int member_class) {
  ListingReader reader(kind, member_class);
  bool in_entries = false;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string_view::npos) end = output.size();
    std::string_view line = output.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    if (!in_entries) {
      // The block before this line describes the archive itself.
      in_entries = line == "----------";
      continue;
    }
    reader.Line(line);
  }
  ArchiveListing listing = reader.Result();
  listing.Opened = in_entries;
  return listing;
}

// No tool output is needed, as BZ2 packs a single stream: "rose.pes.bz2" less its last four
// characters gives "rose.pes", of unknown size. A name of four characters or fewer leaves both
// lists empty, though the listing still counts as opened.
ArchiveListing Bzip2Listing(std::string_view archive_path) {
  ArchiveListing listing;
  listing.Opened = true;
  std::string name = SplitPath(kSplitFileName, archive_path);
  name = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
  if (name.empty()) return listing;
  listing.Members.push_back({name, -1});
  listing.Extracts.push_back({name, -1});
  return listing;
}

std::string OemToAnsiText(std::string_view text) {
  std::string out;
  // Table values stay at 0xFF or below, so a character takes two bytes of UTF-8 at most and the
  // text cannot outgrow this.
  out.reserve(text.size() * 2);
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x80) {
      out.push_back(c);
    } else {
      AppendUtf8(out, kOemHigh[code - 0x80]);
    }
  }
  return out;
}

std::string MemberDisplayName(std::string_view listed_name) {
  return IsValidUtf8(listed_name) ? std::string(listed_name) : OemToAnsiText(listed_name);
}

std::string IncludeListText(const std::vector<ListedEntry>& entries) {
  std::string text;
  for (const ListedEntry& entry : entries) {
    // Such a name would be read back as two names, neither of them the entry's.
    if (entry.Name.find_first_of("\r\n") != std::string::npos) continue;
    if (IsValidUtf8(entry.Name)) {
      text += entry.Name;
    } else {
      // One sign stands for each byte, so the length is kept: "caf" followed by byte 0x82 becomes
      // "caf?".
      for (const char c : entry.Name) text.push_back(static_cast<unsigned char>(c) >= 0x80 ? '?' : c);
    }
    text.push_back('\n');
  }
  return text;
}

namespace {

// A percentage fits in this much of a line's start: spaces, three digits
// and the sign.
constexpr std::size_t kProgressHead = 12;

// A backspace ends a report too, as the tool redraws its figure in place.
bool EndsReport(char c) { return c == '\b' || c == '\n' || c == '\r'; }

// The percentage a line starts with ("  42%"), -1 for any other line (a
// member's name that holds a per cent sign comes after the figures).
int LeadingPercent(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  int value = 0;
  std::size_t digits = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9' && digits < 3) {
    value = value * 10 + (line[i] - '0');
    ++i;
    ++digits;
  }
  // At most three digits are read, so "1000%" fails on its fourth digit standing where the sign
  // should be, and "101%" fails on its value.
  if (digits == 0 || i >= line.size() || line[i] != '%' || value > 100) return -1;
  return value;
}

}  // namespace

// Pieces may break anywhere, so the start of the current line is carried over: " 4" gives no
// figure yet, then "2%" completes " 42%" and gives 42. The result compares the figures before and
// after the whole piece, so changes in between go unreported.
bool ExtractionProgress::Take(std::string_view piece) {
  const int before = percent_;
  std::size_t start = 0;
  // The extra pass at i == piece.size() handles the tail after the last line end. It is read at
  // once but not cleared, as the next piece may continue it.
  for (std::size_t i = 0; i <= piece.size(); ++i) {
    if (i < piece.size() && !EndsReport(piece[i])) continue;
    // Bounded however long a line grows: at most 11 bytes kept plus 12 added, so 23.
    if (unfinished_.size() < kProgressHead) unfinished_.append(piece.substr(start, i - start).substr(0, kProgressHead));
    const int value = LeadingPercent(unfinished_);
    // A line without a figure leaves the last percentage standing.
    if (value >= 0) percent_ = value;
    if (i < piece.size()) unfinished_.clear();
    start = i + 1;
  }
  return percent_ != before;
}
