#include "formats/pattern_file.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <limits>

#include "base/file_bytes.h"
#include "base/memory_policy.h"
#include "base/path_helpers.h"
#include "formats/pattern_file_limit.h"
#include "model/format_family.h"
#include "model/main_state.h"
#include "services/busy_cursor.h"
#include "services/status_line.h"

namespace {

// Member starts and lengths are 32-bit fields; what is read whole fits them.
constexpr std::int64_t kMaxMemberLength = std::numeric_limits<std::int32_t>::max();
static_assert(kMaxPatternFileBytes <= kMaxMemberLength);

std::string ReadPatternFileBytes(const std::string& path) {
  std::string bytes;
  if (ReadFileBytes(path, kMaxPatternFileBytes, bytes)) return bytes;
  if (IsTooLargeToRead(path)) throw FieldError("pattern file larger than any pattern file: not read");
  throw FieldError("cannot read the pattern file");
}

std::string ReadPatternFilePrefix(const std::string& path, std::int64_t prefix, std::int64_t& file_length) {
  std::string bytes;
  if (!ReadFilePrefix(path, prefix, bytes, file_length)) throw FieldError("cannot read the pattern file");
  return bytes;
}

ProgressClock::TimeSource ReadClock(ProgressClock::TimeSource now) {
  if (now != nullptr) return now;
  if (PatternReadTestSeams().Clock != nullptr) return PatternReadTestSeams().Clock;
  return &std::chrono::steady_clock::now;
}

// A scan-only or size-only read of a whole file (not a member) may take a
// prefix.
bool TakesPrefix(const PatternModel& pattern) {
  const MainWindowState& main = MainState();
  const bool probe = pattern.SizeOnlyRead || main.SizeOnlyMode || pattern.ScanOnlyRead || main.ScanOnlyMode;
  return pattern.SizeOnlyPrefix > 0 && probe && pattern.LibraryMemberIndex < 1;
}

}  // namespace

bool IsTooLargeToRead(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return !error && size > static_cast<std::uintmax_t>(kMaxPatternFileBytes);
}

PatternFile::PatternFile(PatternModel& pattern, ProgressClock::TimeSource now)
    : owned_(ReadPatternFileBytes(MainState().CurrentPatternPath)), data_(owned_), clock_(ReadClock(now)) {
  file_length_ = static_cast<std::int64_t>(data_.size());
  Open(pattern);
}

PatternFile::PatternFile(PatternModel& pattern, std::int64_t prefix, ProgressClock::TimeSource now)
    : clock_(ReadClock(now)) {
  const std::string& path = MainState().CurrentPatternPath;
  const FilePrefix* read = pattern.SizeOnlyPrefixRead;
  if (read != nullptr && read->Path == path && read->Limit == prefix) {
    data_ = read->Bytes;
    file_length_ = read->FileLength;
  } else {
    owned_ = ReadPatternFilePrefix(path, prefix, file_length_);
    data_ = owned_;
  }
  Open(pattern);
}

PatternFile::PatternFile(PatternModel& pattern, std::string_view bytes, ProgressClock::TimeSource now)
    : data_(bytes), clock_(ReadClock(now)) {
  file_length_ = static_cast<std::int64_t>(data_.size());
  Open(pattern);
}

void PatternFile::Open(PatternModel& pattern) {
  NotePatternRead();
  if (data_.empty()) throw FieldError("empty pattern file");
  scan_only_ = MainState().ScanOnlyMode || pattern.ScanOnlyRead;
  size_only_ = MainState().SizeOnlyMode || pattern.SizeOnlyRead;

  std::int64_t start = 1;
  std::int64_t end = FileLength();  // last byte, 1-based
  if (pattern.LibraryMemberIndex >= 1) {
    const LibraryMember& member = pattern.LibraryMembers.at(pattern.LibraryMemberIndex - 1);
    if (member.Start < 1 || member.Start > FileLength() || member.Length < 0)
      throw FieldError("library member outside the file");
    pattern.LibraryMemberName = member.Name;
    pattern.LibraryMemberStart = member.Start;
    pattern.LibraryMemberLength = member.Length;
    start = member.Start;
    end = std::min<std::int64_t>(end, start - 1 + member.Length);
    length_ = member.Length;
  } else {
    pattern.LibraryMemberStart = 0;
    // A probe's file may pass 32 bits: its length field saturates.
    pattern.LibraryMemberLength = LengthToEnd(FileLength(), 1);
    length_ = FileLength();
  }
  reader_ = ByteReader(data_.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(end, data_.size()))));
  reader_.Seek(start);
  first_position_ = start;

  // Probes never flicker the pointer.
  if (!scan_only_ && !size_only_) {
    SetBusyCursor(true);
    busy_ = true;
  }
  clock_.Restart();
}

PatternFile::~PatternFile() {
  if (busy_) SetBusyCursor(false);
  if (holds_window_) MainState().ShownFileReadRuns = held_before_;
}

void PatternFile::HoldTheWindow() {
  if (holds_window_) return;
  holds_window_ = true;
  held_before_ = MainState().ShownFileReadRuns;
  MainState().ShownFileReadRuns = true;
}

PatternReadSeams& PatternReadTestSeams() {
  static PatternReadSeams seams;
  return seams;
}

void PatternFile::LookAtClock() {
  calls_ = 0;
  if (!clock_.Due()) return;
  ShowReadStatus(status::kReading, StatusPercent(reader_.Position() - first_position_, length_));
}

void PatternFile::ShowStatusThrottled(int code, std::string_view text) {
  if (clock_.Due()) ShowReadStatus(code, text);
}

void PatternFile::ShowReadStatus(int code, std::string_view text) {
  if (!busy_) {
    // A probe: an event taken meanwhile could load a file in its middle,
    // which the probe's caller would then take for the one it looked at.
    ShowStatusNow(code, text);
    return;
  }
  HoldTheWindow();
  ShowStatus(code, text);
}

bool ReadPatternFile(PatternModel& pattern, PatternReadContent content) {
  if (TakesPrefix(pattern)) {
    // A recognition is trusted when the reader stayed within the bytes it
    // was given, a refusal when nothing it read depended on where they end;
    // otherwise the caller reads again with more of the file. A failure
    // thrown is never trusted: the reader may have run into the end by a
    // view of its own.
    bool whole = false;
    try {
      PatternFile file(pattern, pattern.SizeOnlyPrefix);
      whole = !file.IsPrefix();
      const bool result = content(pattern, file);
      const ByteReader& reader = file.Reader();
      if (whole || (result && reader.FurthestReach() <= file.BytesInMemory())) return result;
      if (!result && !reader.EndSeen()) return false;
    } catch (const std::exception&) {
      // A read past the prefix, or a damaged file: the whole file decides.
      if (whole) return false;
    }
    pattern.SizeOnlyPrefixRanOut = true;
    return false;
  }
  try {
    PatternFile file(pattern);
    return content(pattern, file);
  } catch (const ReadLimitMark& limit) {
    pattern.ReadLimitMet = limit.Limit;
    return false;
  } catch (const std::exception&) {
    return false;
  }
}

bool ReadPatternBytes(PatternModel& pattern, std::string_view bytes, PatternReadContent content) {
  try {
    PatternFile file(pattern, bytes);
    return content(pattern, file);
  } catch (const ReadLimitMark& limit) {
    pattern.ReadLimitMet = limit.Limit;
    return false;
  } catch (const std::exception&) {
    return false;
  }
}

std::int32_t LengthToEnd(std::int64_t file_length, std::int32_t start) {
  // A start of S (1-based) leaves bytes S..N: N - S + 1 of them.
  const std::int64_t length = file_length - start + 1;
  return static_cast<std::int32_t>(std::max<std::int64_t>(0, std::min(length, kMaxMemberLength)));
}

void ComputeMemberLengths(PatternModel& pattern, std::int64_t file_length) {
  const int count = std::min<int>(pattern.LibraryMemberCount, pattern.LibraryMembers.Count());
  for (int i = 1; i <= count; ++i) {
    LibraryMember& member = pattern.LibraryMembers[i];
    if (i < count) {
      // Starts come from the container, so the difference may not fit.
      const std::int64_t length = std::int64_t{pattern.LibraryMembers[i + 1].Start} - member.Start;
      member.Length = static_cast<std::int32_t>(std::clamp<std::int64_t>(
          length, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    } else {
      member.Length = LengthToEnd(file_length, member.Start);
    }
  }
}

std::string GetPatternDisplayName(const PatternModel& pattern, int flags) {
  const std::string& path = MainState().CurrentPatternPath;
  if (!pattern.LibraryMemberName.empty()) {
    if (!(flags & kDisplayNameWithFile)) return pattern.LibraryMemberName;
    const std::string file = SplitPath(kSplitFileName, path);
    if (pattern.LoadedFormatFamily == kFamilyCustomStitch) return file;
    return file + ":" + pattern.LibraryMemberName;
  }
  if (flags & kDisplayNameNoExtension) return SplitPath(kSplitFileName | kSplitNoExtension, path);
  return SplitPath(kSplitFileName, path);
}
