#pragma once
// The pattern file of one read: the whole file named by
// MainState().CurrentPatternPath, or the member of it that the model's
// LibraryMemberIndex names. Every reader follows one contract, kept here so
// that no reader repeats it:
//
//   bool ReadXxxFile(PatternModel& pattern) {
//     return ReadPatternFile(pattern, ReadXxxContent);
//   }
//
// ReadXxxContent(pattern, file) checks the signature, sets the identity
// fields, stops early in scan-only or size-only mode, calls
// UpdateReadProgress() in every loop over a variable number of items and ends
// with IsPatternSizeValid(pattern). Any exception it lets out (a FieldError
// from a read past the end, an out_of_range from a checked index, a failed
// allocation) makes the read false, and the file is closed on every path.
//
// The bytes are held in memory and read through one ByteReader whose end is
// the end of the file or member, so a read past the end fails at once.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/byte_reader.h"
#include "base/progress_clock.h"
#include "model/pattern_model.h"

class PatternFile {
 public:
  // UpdateReadProgress looks at the clock only once in this many calls.
  static constexpr int kCallsPerClockLook = 256;

  // Opens MainState().CurrentPatternPath. Throws FieldError when the file is
  // missing, unreadable or empty (before the busy cursor is switched on),
  // or when the member lies outside it. Takes the scan-only and size-only
  // modes from MainState(); with LibraryMemberIndex n >= 1 copies member
  // n - 1 of LibraryMembers into the model's LibraryMemberName, -Start and
  // -Length; otherwise sets Start 0 and Length the file length.
  // The clock `now` paces its progress; without one, the reads' clock
  // (PatternReadTestSeams).
  explicit PatternFile(PatternModel& pattern, ProgressClock::TimeSource now = nullptr);
  // Opens the first `prefix` bytes of the current file (all of a shorter one),
  // or the model's SizeOnlyPrefixRead when it holds them.
  PatternFile(PatternModel& pattern, std::int64_t prefix, ProgressClock::TimeSource now = nullptr);
  // The same over bytes already in memory, as if they were the file's; the
  // bytes are not copied and must outlive the object.
  PatternFile(PatternModel& pattern, std::string_view bytes, ProgressClock::TimeSource now = nullptr);
  // Switches the busy cursor off; a read that let the event loop turn no
  // longer holds the window.
  ~PatternFile();
  PatternFile(const PatternFile&) = delete;
  PatternFile& operator=(const PatternFile&) = delete;

  // The read position starts at the member's first byte (1-based positions
  // of the whole file) and the data end at the member's last.
  ByteReader& Reader() { return reader_; }
  bool ScanOnly() const { return scan_only_; }
  bool SizeOnly() const { return size_only_; }
  // Bytes of the whole file, whatever member is read.
  std::int64_t FileLength() const { return file_length_; }
  // True when only the first bytes of the file were read (a size-only read
  // with the model's SizeOnlyPrefix); the reader's data end there.
  bool IsPrefix() const { return file_length_ > BytesInMemory(); }
  std::int64_t BytesInMemory() const { return static_cast<std::int64_t>(data_.size()); }

  // Shows the percentage of the file or member read, at most twice a second.
  // The read of the shown file lets the event loop turn meanwhile; a probe
  // (scan-only, size-only) turns none, as it reads another file under
  // CurrentPatternPath while nothing holds the window.
  void UpdateReadProgress() {
    if (++calls_ >= kCallsPerClockLook) LookAtClock();
  }
  // The same for `items` items at once, for readers that decode records in
  // batches and keep the counter out of their inner loop.
  void UpdateReadProgress(int items) {
    calls_ += items;
    if (calls_ >= kCallsPerClockLook) LookAtClock();
  }
  // ShowStatus with this read's clock, at most twice a second; a probe's
  // turns no event loop.
  void ShowStatusThrottled(int code, std::string_view text = "");

 private:
  void Open(PatternModel& pattern);
  void LookAtClock();
  void ShowReadStatus(int code, std::string_view text);
  // The read of the shown file holds the window from its first progress
  // text on, as that lets the event loop turn.
  void HoldTheWindow();

  std::int64_t file_length_ = 0;
  std::string owned_;
  std::string_view data_;
  ByteReader reader_;
  ProgressClock clock_;
  std::int64_t first_position_ = 1;
  std::int64_t length_ = 0;
  int calls_ = 0;
  bool scan_only_ = false;
  bool holds_window_ = false;
  bool held_before_ = false;
  bool size_only_ = false;
  bool busy_ = false;
};

// For tests of a read that takes long: the clock that paces the progress of
// every read made without a clock of its own (the monotonic clock when
// null).
struct PatternReadSeams {
  ProgressClock::TimeSource Clock = nullptr;
};
PatternReadSeams& PatternReadTestSeams();

// What a reader does with its open file: true when it recognised the file
// and read it.
using PatternReadContent = bool (*)(PatternModel& pattern, PatternFile& file);

// The reader contract: opens the current file or member, runs the content
// reader, turns every failure into false and closes the file. A failure at
// one of the program's own limits is noted in the model's ReadLimitMet.
bool ReadPatternFile(PatternModel& pattern, PatternReadContent content);

// True when the file is larger than any pattern file, so no reader reads it
// whole.
bool IsTooLargeToRead(const std::string& path);
// The same over bytes in memory (tests and fuzzing).
bool ReadPatternBytes(PatternModel& pattern, std::string_view bytes, PatternReadContent content);

// Bytes from a 1-based start to the end of a file of file_length bytes: the
// length of a container's last member.
std::int32_t LengthToEnd(std::int64_t file_length, std::int32_t start);

// Sets each member's Length from the next member's Start, the last member's
// to the end of the container.
void ComputeMemberLengths(PatternModel& pattern, std::int64_t file_length);

// Bits of GetPatternDisplayName's flags.
enum DisplayNameFlags : int {
  kDisplayNameWithFile = 1,    // a member as "file.ext:member"
  kDisplayNameNoExtension = 2, // a whole file without its extension
};

// The name of the file or member read: the member's name (or, with
// kDisplayNameWithFile, the file name, ':' and the member name, except the
// file name alone for a custom-stitch file); else the file name of
// CurrentPatternPath, without its extension under kDisplayNameNoExtension.
std::string GetPatternDisplayName(const PatternModel& pattern, int flags);
