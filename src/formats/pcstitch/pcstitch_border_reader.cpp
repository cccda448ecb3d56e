/*
 * Reads the short header of a border file and records the wrapped pattern as a single library
 * member. The head text and version number are read first, then the version picks one of two
 * header layouts, and the position reached after it becomes the member's start. Both layouts must
 * therefore be consumed exactly.
 */
#include "formats/pcstitch/pcstitch_border_reader.h"

#include <string>
#include <string_view>

#include "base/binary_fields.h"
#include "base/day_and_version.h"
#include "base/text_fields.h"
#include "formats/pcstitch/pcstitch_fields.h"

namespace {

constexpr std::string_view kBorderHead = "PCStitch Border File";

// Versions outside these ranges, 80308 for example, are still recognised, but the reader returns
// before it touches the member list.
bool HasMember(std::int32_t number) {
  return (number >= 70000 && number <= 79999) || number == 80202 || number >= 90000;
}

}  // namespace

bool ReadPCStitchBorderContent(PatternModel& pattern, PatternFile& file) {
  ByteReader& in = file.Reader();
  const bool recognised = in.Bytes(static_cast<std::int64_t>(kBorderHead.size())) == kBorderHead;
  pattern.FileVersionNumber = in.I32();
  pattern.FileVersionText = FormatVersionNumber(pattern.FileVersionNumber);
  if (file.ScanOnly() || !recognised || !HasMember(pattern.FileVersionNumber)) return recognised;

  LibraryMember member;
  if (pattern.FileVersionNumber < 80000) {
    pattern.LoadedFormatVariant = 1;
    pcstitch::SkipForward(in, 128);
    member.Name = std::string(TrimBlanks(ReadPrefixedString(kLength16, in)));
  } else {
    // 80202 is the one number that gives variant 2 here, since HasMember lets nothing else through
    // between 80000 and 89999.
    pattern.LoadedFormatVariant = pattern.FileVersionNumber >= 90000 ? 3 : 2;
    member.Name = pcstitch::ReadString32(in);
    pcstitch::SkipForward(in, 24);
    pcstitch::SkipBlocks32(in);
  }
  // The wrapped pattern runs from here to the end of the file.
  member.Start = static_cast<std::int32_t>(in.Position());
  member.Length = LengthToEnd(file.FileLength(), member.Start);
  pattern.LibraryMembers.Clear();
  pattern.LibraryMembers.Add(member);
  pattern.LibraryMemberCount = 1;
  return true;
}

bool ReadPCStitchBorderFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadPCStitchBorderContent); }
