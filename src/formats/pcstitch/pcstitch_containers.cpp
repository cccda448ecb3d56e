/*
 * Reads the heads of three kinds of container and lists the patterns inside them as library
 * members with a name, start and length. Each content reader matches the head, notes the version,
 * stops there in scan-only mode, and otherwise walks the fields in file order, because every skip
 * decides where the next field is read. Libraries store a start for each member, and the lengths
 * are worked out once the list is complete. Fonts and custom stitches hold one pattern, which
 * begins where their header ends. The public file readers at the end pass these content readers to
 * ReadPatternFile.
 */
#include "formats/pcstitch/pcstitch_containers.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/binary_fields.h"
#include "base/day_and_version.h"
#include "base/path_helpers.h"
#include "base/text_fields.h"
#include "formats/pcstitch/pcstitch_fields.h"
#include "formats/pcstitch/pcstitch_head.h"
#include "model/main_state.h"

using pcstitch::CheckCount;
using pcstitch::Narrow16;
using pcstitch::SkipBlocks32;
using pcstitch::SkipForward;

namespace {

// The question mark stands at index 9, the character that HeadDigit and the layout choices below
// look at.
constexpr std::string_view kLibraryHead = "PCStitch ? Library File";
constexpr std::string_view kFontHead = "PCStitch ? Stitched Font File";
constexpr std::string_view kPatternHead = "PCStitch ? Pattern File";
constexpr std::string_view kCustomStitchHead = "PCStitch ? CustomStitch";
constexpr std::int32_t kMaxMembers = 32767;
constexpr std::int32_t kVersion9Number = 90000;
// Smallest member entries, to check a count against the bytes left.
constexpr int kLibrary8MemberBytes = 36;
// A member entry outside version 8 has a fixed size: 30 bytes of name, 8 skipped and 4 of start
// make 42.
constexpr int kLibraryMemberBytes = 42;

// The head's tenth character as a decimal digit, 0 when it is none.
float HeadDigit(std::string_view head) {
  const char c = head.size() > 9 ? head[9] : '\0';
  return c >= '0' && c <= '9' ? static_cast<float>(c - '0') : 0.0f;
}

std::string Name(std::string_view text) { return std::string(TrimBlanks(text)); }
// A fixed-width name ends at its first NUL, whatever fills the field.
std::string FixedName(std::string_view text) { return Name(TrimNuls(text, false)); }
std::string Text16(ByteReader& in) { return ReadPrefixedString(kLength16, in); }
std::string Text32(ByteReader& in) {
  const std::int32_t length = in.I32();
  // The length is a signed 32-bit field, so a negative value is rejected before it is used as a
  // byte count.
  if (length < 0) throw FieldError("negative text length");
  return ReadPrefixedString(length, in);
}
void SkipText16(ByteReader& in) { SkipInFile(kLength16, in); }

// Cut at the first NUL, NULs and blanks trimmed.
std::string OwnerText(std::string_view text) { return std::string(TrimBlanks(TrimNuls(text, true))); }

void StartList(PatternModel& pattern) {
  pattern.LibraryMembers.Clear();
  pattern.LibraryMemberCount = 0;
}

// The one member of a font or custom stitch: from the next byte to the end.
void AddTailMember(PatternModel& pattern, PatternFile& file, std::string name) {
  // Start is taken from the reader's current position, so this must be called only after the last
  // header field has been read or skipped.
  LibraryMember member;
  member.Name = std::move(name);
  member.Start = static_cast<std::int32_t>(file.Reader().Position());
  member.Length = LengthToEnd(file.FileLength(), member.Start);
  pattern.LibraryMembers.Add(member);
  pattern.LibraryMemberCount = 1;
}

// Numbers from 90000 give variant 3 and lower ones variant 2; 80308, for example, gives 2.
void SetVersionNumber(PatternModel& pattern, std::int32_t number) {
  pattern.FileVersionNumber = number;
  pattern.FileVersionText = FormatVersionNumber(number);
  pattern.LoadedFormatVariant = number >= kVersion9Number ? 3 : 2;
}

}  // namespace

// The starts are sorted in a copy, so the members keep their listed order. Starts 500, 100 and 300
// give 100 and 300 a length of 200 each, while 500 runs to the end of the file. Searching for a
// strictly higher start gives members that share a start the same length instead of 0.
void ComputePCStitchMemberLengths(PatternModel& pattern, std::int64_t file_length) {
  OneBasedList<LibraryMember>& members = pattern.LibraryMembers;
  std::vector<std::int32_t> starts;
  starts.reserve(static_cast<std::size_t>(members.Count()));
  for (const LibraryMember& member : members) starts.push_back(member.Start);
  std::sort(starts.begin(), starts.end());
  for (LibraryMember& member : members) {
    const auto next = std::upper_bound(starts.begin(), starts.end(), member.Start);
    member.Length = next == starts.end() ? LengthToEnd(file_length, member.Start)
                                         : static_cast<std::int32_t>(std::int64_t{*next} - member.Start);
  }
}

bool ReadPCStitchLibraryContent(PatternModel& pattern, PatternFile& file) {
  ByteReader& in = file.Reader();
  const std::string_view head = in.Bytes(static_cast<std::int64_t>(kLibraryHead.size()));
  if (!MatchesPCStitchHead(head, kLibraryHead)) return false;
  pattern.FileVersionReal = HeadDigit(head);
  if (file.ScanOnly()) return true;
  StartList(pattern);
  SkipForward(in, 255);
  std::int32_t count = 0;
  // Only the digit 8 selects the layout with 32-bit counts and text lengths; any other head that
  // matched is read with the 16-bit layout.
  if (head[9] == '8') {
    pattern.LoadedFormatVariant = 2;
    SkipBlocks32(in, 2);
    count = in.I32();
    // The upper limit keeps the count within 16 bits, as LibraryMemberCount is assigned through an
    // int16 cast below. The other layout reads a 16-bit count, so it needs only the test for
    // negative values.
    if (count < 0 || count > kMaxMembers) throw FieldError("member count outside 0..32767");
    // Checked before the loop, so a count the remaining bytes cannot hold is caught before any
    // member is added: 1000 members need at least 36000 bytes.
    CheckCount(in, count, kLibrary8MemberBytes);
    for (std::int32_t k = 0; k < count; ++k) {
      LibraryMember member;
      member.Name = Name(Text32(in));
      SkipBlocks32(in);
      SkipForward(in, 16);
      member.Start = in.I32();
      SkipForward(in, 4);
      SkipBlocks32(in);
      pattern.LibraryMembers.Add(member);
    }
  } else {
    pattern.LoadedFormatVariant = 1;
    count = in.I16();
    if (count < 0) throw FieldError("negative member count");
    SkipText16(in);
    SkipText16(in);
    // Digit 7 has two more bytes before the member entries; without this skip every name and start
    // would be read two bytes early.
    if (head[9] == '7') SkipForward(in, 2);
    CheckCount(in, count, kLibraryMemberBytes);
    for (std::int32_t k = 0; k < count; ++k) {
      LibraryMember member;
      member.Name = FixedName(in.Text(30));
      SkipForward(in, 8);
      member.Start = in.I32();
      pattern.LibraryMembers.Add(member);
    }
  }
  pattern.LibraryMemberCount = static_cast<std::int16_t>(count);
  // Lengths depend on the starts of all members, so they can be computed only after the loop has
  // filled the list.
  ComputePCStitchMemberLengths(pattern, file.FileLength());
  return true;
}

bool ReadPCStitchFontContent(PatternModel& pattern, PatternFile& file) {
  ByteReader& in = file.Reader();
  const std::string_view head = in.Bytes(static_cast<std::int64_t>(kFontHead.size()));
  if (!MatchesPCStitchHead(head, kFontHead)) return false;
  pattern.FileVersionReal = HeadDigit(head);
  // Set before the scan-only returns, so a scan reports one member although the list itself is
  // left as it was.
  pattern.LibraryMemberCount = 1;
  SkipForward(in, 26);
  std::string name, author, copyright;
  if (head[9] == '8') {
    SetVersionNumber(pattern, in.I32());
    if (file.ScanOnly()) return true;
    // Height comes before width in this layout, the reverse of the older one below.
    pattern.PatternHeight = Narrow16(in.I32());
    pattern.PatternWidth = Narrow16(in.I32());
    SkipForward(in, 14);
    SkipBlocks32(in);
    SkipForward(in, 12);
    name = Text32(in);
    SkipBlocks32(in);
    author = Text32(in);
    copyright = Text32(in);
  } else {
    if (file.ScanOnly()) return true;
    pattern.LoadedFormatVariant = 1;
    pattern.PatternWidth = in.I16();
    pattern.PatternHeight = in.I16();
    SkipForward(in, 2);
    name = Text16(in);
    SkipForward(in, 8);
    SkipText16(in);
    SkipForward(in, 4);
    SkipText16(in);
    author = Text16(in);
    copyright = Text16(in);
  }
  pattern.LibraryAuthor = OwnerText(author);
  pattern.LibraryCopyright = OwnerText(copyright);
  // The old list is dropped only now, after the texts have been read, so a FieldError from a
  // negative text length leaves it in place.
  StartList(pattern);
  AddTailMember(pattern, file, Name(name));
  return true;
}

bool ReadPCStitchCustomStitchContent(PatternModel& pattern, PatternFile& file) {
  ByteReader& in = file.Reader();
  // Both heads tested here are 23 characters long, so the bytes read once serve for either
  // comparison.
  const std::string_view head = in.Bytes(static_cast<std::int64_t>(kPatternHead.size()));
  if (MatchesPCStitchHead(head, kPatternHead)) {
    pattern.LoadedFormatVariant = 1;
    pattern.FileVersionReal = HeadDigit(head);
    if (file.ScanOnly()) return true;
    StartList(pattern);
    LibraryMember member;
    // A plain pattern file is accepted as a custom stitch too. It has no container header, so the
    // member is the whole file from position 1 and takes its name from the file name without
    // folder or extension.
    member.Name = SplitPath(kSplitFileName | kSplitNoExtension, MainState().CurrentPatternPath);
    member.Start = 1;
    member.Length = LengthToEnd(file.FileLength(), 1);
    pattern.LibraryMembers.Add(member);
    pattern.LibraryMemberCount = 1;
    return true;
  }
  if (!MatchesPCStitchHead(head, kCustomStitchHead)) return false;
  pattern.FileVersionReal = HeadDigit(head);
  // Read before the scan-only return, so a scan also learns the full version number and the
  // variant.
  SetVersionNumber(pattern, in.I32());
  if (file.ScanOnly()) return true;
  const std::string name = Name(Text32(in));
  SkipBlocks32(in, 2);
  SkipForward(in, 2);
  StartList(pattern);
  AddTailMember(pattern, file, name);
  return true;
}

bool ReadPCStitchLibraryFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadPCStitchLibraryContent); }
bool ReadPCStitchFontFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadPCStitchFontContent); }
bool ReadPCStitchCustomStitchFile(PatternModel& pattern) {
  return ReadPatternFile(pattern, ReadPCStitchCustomStitchContent);
}
