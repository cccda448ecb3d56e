/*
 * Fills a PatternModel from three related layouts: a single motif, an alphabet chart and a library
 * directory. The content readers check the identity first, stop there for scan-only reads and old
 * versions, then take header fields in file order before moving to the list at offset 128. Motif
 * and alphabet go on through ReadColourCodes and ReadStitches, which work from wherever the step
 * before left the reader, so these steps cannot be swapped. The library reader decodes no
 * stitches: it lists where its members start and derives their lengths once the list is in the
 * model.
 */
#include "formats/velmorin/velmorin_motif_readers.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "base/binary_fields.h"
#include "formats/velmorin/velmorin_back_stitches.h"
#include "formats/velmorin/velmorin_colour_records.h"
#include "formats/velmorin/velmorin_floss.h"
#include "formats/velmorin/velmorin_grid.h"
#include "formats/velmorin/velmorin_text_field.h"
#include "formats/velmorin/velmorin_version.h"

namespace {

constexpr std::int16_t kMotifVariant = 1;
constexpr int kMotifKindAt = 4;
// The three kind texts are exactly this long ("QUIBEX MCX" is 6 + 1 + 3); a text of another length
// could never equal the bytes read.
constexpr std::size_t kKindBytes = 10;
// Motifs, alphabets and libraries list their colours or members from here.
constexpr int kListAt = 128;
constexpr int kLetterSide = 8;
constexpr int kTallLetterHeight = 12;
constexpr int kDirectoryEntryBytes = 32;
constexpr int kMemberNameBytes = 8;
constexpr int kLibraryTitleBytes = 32;

// The offsets of a motif, alphabet or library count from its first byte
// (a library member's start).
class Header {
 public:
  // Takes the current position as the origin, so a Header has to be made before anything of the
  // motif is read.
  explicit Header(ByteReader& in) : in_(in), start_(in.Position()) {}
  void Seek(int offset) { in_.Seek(start_ + offset); }
  ByteReader& In() { return in_; }

 private:
  ByteReader& in_;
  std::int64_t start_;
};

// Sets the version fields and the variant; true when the kind text matches.
bool ReadIdentity(PatternModel& pattern, Header& header, std::string_view kind, VelmorinVersion& version) {
  header.Seek(0);
  version = ParseVelmorinVersion(header.In().Bytes(4));
  // Version and variant are set before the kind is compared, so the pattern carries them even when
  // the result is false.
  pattern.FileVersionReal = version.Real;
  pattern.FileVersionText = version.Text;
  pattern.LoadedFormatVariant = kMotifVariant;
  header.Seek(kMotifKindAt);
  return header.In().Bytes(kKindBytes) == kind;
}

int CheckedMotifCount(int count, std::int64_t bytes_each, const ByteReader& in) {
  // The product is formed in 64 bits, so a large count cannot wrap past the test. With 100 bytes
  // left, 3 entries of 32 bytes pass (96) and 4 fail (128).
  if (count < 0 || count * bytes_each > in.Remaining()) throw FieldError("count beyond the bytes left");
  return count;
}

std::int16_t Side(std::int64_t cells) {
  // A plain cast would wrap: 5000 letter columns of 8 cells are 40000, which turns into -25536 in
  // 16 bits.
  if (cells < std::numeric_limits<std::int16_t>::min() || cells > std::numeric_limits<std::int16_t>::max())
    throw std::out_of_range("size beyond 16 bits");
  return static_cast<std::int16_t>(cells);
}

// The colour codes from offset 128, entries 1..colours.
void ReadColourCodes(PatternModel& pattern, PatternFile& file, int colours) {
  ByteReader& in = file.Reader();
  if (colours > kVelmorinMostColourRecords) throw std::out_of_range("more than 255 colours");
  CheckedMotifCount(colours, 2, in);
  // Starts at 1 because entry 0 is the fabric, whose colour does not come from this list.
  for (int i = 1; i <= colours; ++i) {
    FillVelmorinMotifEntry(pattern, i, in.I16());
    file.UpdateReadProgress();
  }
  pattern.ColorCount = static_cast<std::int16_t>(colours);
}

// The grid and the back stitches from the read position, then the palette's
// usage flags.
void ReadStitches(PatternModel& pattern, PatternFile& file, const VelmorinGridCoding& coding,
                  std::int32_t coded_bytes, int back_stitch_records, VelmorinGridKind kind) {
  ByteReader& in = file.Reader();
  // The fit test comes first, and || keeps Allocate from running when it refuses, so a size the
  // remaining bytes cannot back costs no memory.
  if (!VelmorinGridFits(coding, std::int64_t{pattern.PatternWidth} * pattern.PatternHeight, in.Remaining()) ||
      !pattern.Grid.Allocate(pattern.PatternWidth, pattern.PatternHeight))
    throw std::out_of_range("no such grid");
  // Shared by the grid decoder, the back-stitch decoder and the palette step. The palette step
  // comes last because it needs the marks of both decoders.
  VelmorinUsage usage{};
  const VelmorinProgress progress = [&file](int items) { file.UpdateReadProgress(items); };
  DecodeVelmorinGrid(in, coding, coded_bytes, kind, pattern.Grid, usage, progress);
  // A record takes two bytes at least.
  CheckedMotifCount(back_stitch_records, 2, in);
  // Nothing seeks between the grid and these records, so they begin wherever the grid decoder
  // stopped.
  DecodeVelmorinBackStitches(in, back_stitch_records, pattern.FileVersionReal, kind == VelmorinGridKind::kMotif,
                             pattern.BackStitches, pattern.FrenchKnots, usage, progress);
  FinishVelmorinPalette(pattern, usage, [&](int index) { FillVelmorinMotifEntry(pattern, index, 0); });
}

}  // namespace

bool ReadVelmorinMotifContent(PatternModel& pattern, PatternFile& file) {
  Header header(file.Reader());
  ByteReader& in = header.In();
  VelmorinVersion version;
  const bool recognised = ReadIdentity(pattern, header, "QUIBEX MCX", version);
  if (file.ScanOnly()) return recognised;
  // Gives back `recognised`, not false: a motif of version 1.08 reports true with only its version
  // fields and variant set, while a foreign file reports false.
  if (!recognised || version.Real < kOldestReadVelmorinVersion) return recognised;

  // 14 is just past the 4 version bytes and the 10 bytes of the kind.
  header.Seek(14);
  pattern.PatternWidth = in.I16();
  pattern.PatternHeight = in.I16();
  if (file.SizeOnly()) return recognised;

  const int colours = in.I16();
  const int back_stitch_records = in.I16();
  const VelmorinGridCoding coding = ParseVelmorinGridFlags(in.U8());
  in.Skip(1);
  const std::int32_t coded_bytes = in.I32();
  in.Skip(2);
  // Kept until later, since the text itself follows the colour codes and not this header.
  const int copyright_length = in.U8();
  // The fabric colour stays as the reset left it.
  pattern.FabricColorName = "White";
  pattern.FabricName = "Aida";

  header.Seek(kListAt);
  ReadColourCodes(pattern, file, colours);
  // Has to stay between the colour codes and the stitches: reading the text is what brings the
  // reader to the grid.
  pattern.PatternCopyright = VelmorinFieldText(ReadPrefixedString(copyright_length, in), true);
  ReadStitches(pattern, file, coding, coded_bytes, back_stitch_records, VelmorinGridKind::kMotif);
  return IsPatternSizeValid(pattern);
}

bool ReadVelmorinAlphabetContent(PatternModel& pattern, PatternFile& file) {
  Header header(file.Reader());
  ByteReader& in = header.In();
  VelmorinVersion version;
  const bool recognised = ReadIdentity(pattern, header, "QUIBEX ACX", version);
  if (file.ScanOnly()) return recognised;
  if (!recognised || version.Real < kOldestReadVelmorinVersion) return recognised;

  // Read whole also in size-only mode: the size comes last in the header.
  header.Seek(14);
  // The file stores one less than the number of letter columns and rows, so 0 stands for one.
  const int letter_columns = in.I16() + 1;
  const int letter_rows = in.I16() + 1;
  in.Skip(2);
  const int colours = in.I16();
  const int back_stitch_records = in.I16();
  in.Skip(4);
  const VelmorinGridCoding coding = ParseVelmorinGridFlags(in.U8());
  const VelmorinFabric& fabric = VelmorinFabricOfByte(in.U8());
  pattern.FabricColorName = fabric.Name;
  pattern.Palette[0].Rgb[0] = fabric.Rgb;
  pattern.FabricName = "Aida";
  in.Skip(1);
  const bool tall = (in.U8() & 1) != 0;
  // Stored values 12 and 1 give 13 by 2 letters: 104 by 24 cells when tall, 104 by 16 otherwise.
  pattern.PatternWidth = Side(std::int64_t{letter_columns} * kLetterSide);
  pattern.PatternHeight = Side(std::int64_t{letter_rows} * (tall ? kTallLetterHeight : kLetterSide));
  const std::int32_t coded_bytes = in.I32();

  header.Seek(kListAt);
  ReadColourCodes(pattern, file, colours);
  ReadStitches(pattern, file, coding, coded_bytes, back_stitch_records, VelmorinGridKind::kChart);
  return IsPatternSizeValid(pattern);
}

bool ReadVelmorinLibraryContent(PatternModel& pattern, PatternFile& file) {
  Header header(file.Reader());
  ByteReader& in = header.In();
  VelmorinVersion version;
  const bool recognised = ReadIdentity(pattern, header, "QUIBEX MLX", version);
  if (file.ScanOnly()) return recognised;
  // An older library is recognised and lists no members.
  if (!recognised || version.Real < kOldestReadVelmorinVersion) return recognised;

  header.Seek(14);
  const int members = in.I16();
  // With false, NULs in front are trimmed off instead of making the whole title empty.
  pattern.PatternTitle = VelmorinFieldText(in.Text(kLibraryTitleBytes), false);
  header.Seek(kListAt);
  CheckedMotifCount(members, kDirectoryEntryBytes, in);
  OneBasedList<LibraryMember> list;
  list.Reserve(members);
  // A pass must consume exactly kDirectoryEntryBytes, the size the count was checked with: 4 for
  // the start, 4 skipped, 8 for the name, 16 skipped.
  for (int i = 0; i < members; ++i) {
    LibraryMember member;
    // A start outside the file is listed; reading that member fails.
    const std::int64_t start = std::int64_t{in.I32()} + 1;
    // Start is one more than the stored number. The sum is made in 64 bits, so a stored 2147483647
    // is clamped back to that value instead of overflowing, and anything below -1 becomes 0.
    member.Start = static_cast<std::int32_t>(std::clamp<std::int64_t>(start, 0, std::numeric_limits<std::int32_t>::max()));
    in.Skip(4);
    member.Name = VelmorinFieldText(in.Text(kMemberNameBytes), false);
    in.Skip(16);
    list.Add(member);
  }
  pattern.LibraryMembers = std::move(list);
  pattern.LibraryMemberCount = static_cast<std::int16_t>(members);
  // Works on the starts in the model, so LibraryMembers must be assigned first.
  ComputeVelmorinMemberLengths(pattern, file.FileLength());
  return recognised;
}

void ComputeVelmorinMemberLengths(PatternModel& pattern, std::int64_t file_length) {
  OneBasedList<LibraryMember>& members = pattern.LibraryMembers;
  const int count = members.Count();
  bool in_file_order = true;
  // Equal neighbouring starts still count as in order.
  for (int i = 2; i <= count; ++i) in_file_order = in_file_order && members[i].Start >= members[i - 1].Start;
  if (in_file_order) return ComputeMemberLengths(pattern, file_length);
  // Out of order, the next entry's start may lie before this one's.
  for (LibraryMember& member : members) {
    // -1 means no higher start found yet. Starts 500, 100, 300 give 100 and 300 a length of 200
    // each, and 500 runs to the end of the file. Members sharing a start get the same length, as
    // only strictly higher starts count.
    std::int64_t next = -1;
    for (const LibraryMember& other : members)
      if (other.Start > member.Start && (next < 0 || other.Start < next)) next = other.Start;
    member.Length = next < 0 ? LengthToEnd(file_length, member.Start) : static_cast<std::int32_t>(next - member.Start);
  }
}

bool ReadVelmorinMotif(PatternModel& pattern) { return ReadPatternFile(pattern, ReadVelmorinMotifContent); }
bool ReadVelmorinAlphabet(PatternModel& pattern) { return ReadPatternFile(pattern, ReadVelmorinAlphabetContent); }
bool ReadVelmorinLibrary(PatternModel& pattern) { return ReadPatternFile(pattern, ReadVelmorinLibraryContent); }
