#pragma once
// Splitting and building paths. Paths use '/' as separator and have no drive
// letters; there are no short (8.3) names, so asking for one gives the path
// as it is when it exists, and "" when it does not.
#include <cstddef>
#include <string>
#include <string_view>

// Bits of SplitPath's flags, applied in this order: kSplitShortForm; then
// kSplitFileName or else kSplitFolder; then kSplitNoExtension or
// kSplitExtension; kSplitSafeName works together with kSplitFileName and
// kSplitNoExtension.
enum SplitPathFlags : int {
  kSplitFileName = 1,     // the text after the last '/' (all when none)
  kSplitFolder = 2,       // the text before the last '/' (throws when none)
  kSplitNoExtension = 4,  // what stands before the last '.'
  kSplitExtension = 8,    // what stands after the last '.'
  kSplitShortForm = 0x10,  // the path itself, "" when it does not exist
  kSplitSafeName = 0x20,  // lower case, every character outside ()-.0-9[]a-z{} as '_'
};

// Throws std::invalid_argument for kSplitFolder on a text without '/'.
std::string SplitPath(int flags, std::string_view path);

// The path with '/' appended unless it ends with one ("" becomes "/").
std::string AddBackslash(std::string_view path);

// The folder that holds the file `path` names, as a path that opens it: the
// text before the last '/', "/" for a name in the root and "." for a bare
// name.
std::string FolderHolding(std::string_view path);

// Folder ids of GetSpecialFolder.
inline constexpr int kTemporaryFolder = -1;
inline constexpr int kDocumentsFolder = 5;
inline constexpr int kApplicationDataFolder = 0x1A;
inline constexpr int kSystemFolder = 0x24;
inline constexpr int kPicturesFolder = 0x27;

// The temporary folder (without a trailing '/'), the user's documents or
// pictures folder (the home folder when it has none), the per-user data
// folder; "" for any other id or when the home folder is unknown. With
// short_form, as SplitPath kSplitShortForm gives it ("" when missing).
std::string GetSpecialFolder(int folder_id, bool short_form = false);

// True when two paths name the same place: both absolute, links resolved as
// far as they exist, "." and ".." folded and a trailing '/' ignored, then
// compared exactly (two names may differ only in letter case).
bool SamePath(std::string_view a, std::string_view b);

// The most bytes of one file name.
inline constexpr std::size_t kMaxFileNameBytes = 255;

// `base` cut where a character ends, so that it and a tail of `tail_bytes`
// fit in one file name; whole when the tail alone does not fit.
std::string_view FitFileName(std::string_view base, std::size_t tail_bytes);

// The process's current folder as the system gives it (a name that is not
// UTF-8 keeps its bytes); "" when it cannot be had.
std::string CurrentFolder();
