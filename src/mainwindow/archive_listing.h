#pragma once
// Reading the archive tool's technical listing and writing its include list:
// pure functions over texts, so that any output the tool gives, damaged or
// hostile, can be tested without the tool.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An entry of the listing: its name in the bytes the tool printed (UTF-8, or
// the archive's own bytes for an old ZIP), and its size (-1 when unknown).
struct ListedEntry {
  std::string Name;
  std::int64_t Size = -1;
};

struct ArchiveListing {
  std::vector<ListedEntry> Members;   // the entries of the wanted class, in listing order
  std::vector<ListedEntry> Extracts;  // what to extract: members and companions, each once
  // Members and companions never extracted, each once: names that lead
  // outside the extraction folder ("../", absolute, a drive letter) and
  // links, which the extraction would not bring as the files listed.
  std::vector<ListedEntry> Refused;
  // The tool opened the archive and listed its entries (its "----------"
  // line came). A damaged archive, or one whose names need another password,
  // lists nothing.
  bool Opened = false;
};

// Upper-case extensions of the colour and companion files that are always
// extracted beside the patterns.
bool IsCompanionName(std::string_view name);

// Reads a listing of an archive of kind 1 (ZIP), 2 (7Z) or 3 (RAR). Only
// entries after the "----------" line count (the block before it describes
// the archive itself); folders are skipped. A 7Z entry is taken at its name,
// a ZIP or RAR entry once its "Encrypted =" line has come. Members are the
// entries whose names ClassifyFileName accepts in the class.
ArchiveListing ParseArchiveListing(std::string_view output, int kind, int member_class);

// True when the name climbs above the folder it is extracted into: it
// starts at a root ("/", "\\", a drive letter and colon) or its ".." parts
// lead above where it started.
bool NameLeadsOutside(std::string_view name);

// The member of a BZ2 archive: the archive's file name less its extension.
ArchiveListing Bzip2Listing(std::string_view archive_path);

// The text converted from code page 850 byte by byte: 1..127 unchanged,
// the letters and signs of 128..253 as code page 850 has them (its box
// drawing, block, florin, dotless i and double low line characters become
// NUL), 254 and 255 as in Windows-1252. The result is UTF-8.
std::string OemToAnsiText(std::string_view text);

// How a listed name is shown and stored: unchanged when it is valid UTF-8,
// else converted from code page 850.
std::string MemberDisplayName(std::string_view listed_name);

// The include list the tool reads: one name a line (LF). A name that is not
// valid UTF-8 has each byte above 127 as '?', since the tool refuses the
// whole list otherwise; names holding a line break are left out.
std::string IncludeListText(const std::vector<ListedEntry>& entries);

class ExtractionProgress {
 public:
  // Takes the next piece of output; true when the percentage changed.
  bool Take(std::string_view piece);
  // The last percentage reported, 0..100; -1 before the first.
  int Percent() const { return percent_; }

 private:
  std::string unfinished_;  // the start of the last line of the pieces so far
  int percent_ = -1;
};
