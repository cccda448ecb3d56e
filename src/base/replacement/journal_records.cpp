#include "base/replacement/journal_records.h"

#include <zlib.h>

#include <algorithm>
#include <map>

namespace {

// "TvJr" as it lies on disk.
constexpr std::uint32_t kJournalMagic = 0x724A7654;
constexpr std::size_t kJournalRecordHead = 16;
constexpr std::uint8_t kJournalFormat = 1;
// The layout of a set's record, in its head's format byte: since 2 each
// proof has a checksum (or says it has none) and the set its flags; the
// records of 1 (no checksums, no flags) are still read.
constexpr std::uint8_t kJournalSetLayoutFirst = 1;
constexpr std::uint8_t kJournalSetLayout = 2;
constexpr std::uint8_t kJournalSetAwayNamed = 1;
// No path the system takes is longer; a longer text is damage.
constexpr std::uint32_t kMaxJournalText = 4096;

enum JournalRecordKind : std::uint8_t {
  kHeadRecord = 1,
  kTemporaryRecord = 2,
  kSetBeginsRecord = 3,
  kSetEndsRecord = 4,
  kNamedRecord = 5,
  kCopyRecord = 6,  // earlier versions skip it
  kWrittenRecord = 7,  // so too
  kUsersFileCopyRecord = 8,  // so too
};

// The smallest a file of a set can be written in any layout: three empty
// texts, a proof without a checksum and no old version.
constexpr std::size_t kSmallestJournalSetFile = 3 * 4 + 37 + 1;

void PutU8(std::string& out, std::uint8_t value) { out.push_back(static_cast<char>(value)); }

void PutU32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

void PutU64(std::string& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

void PutText(std::string& out, std::string_view text) {
  PutU32(out, static_cast<std::uint32_t>(text.size()));
  out.append(text);
}

void PutFileSystem(std::string& out, const FileSystemId& id) {
  PutU64(out, id.Value);
  PutU8(out, id.FromDevice ? 1 : 0);
}

void PutProof(std::string& out, const FileProof& proof) {
  PutFileSystem(out, proof.FileSystem);
  PutU64(out, proof.Inode);
  PutU64(out, static_cast<std::uint64_t>(proof.Size));
  PutU64(out, static_cast<std::uint64_t>(proof.ModifiedSeconds));
  PutU32(out, proof.ModifiedNanoseconds);
  PutU8(out, proof.Checksum ? 1 : 0);
  PutU32(out, proof.Checksum.value_or(0));
}

// A file a record notes: its file system, inode and owner, and whether it
// was made yet (named just before, its inode unknown).
void PutNotedFile(std::string& out, const FileSystemId& system, std::uint64_t inode, std::uint32_t owner, bool made) {
  PutFileSystem(out, system);
  PutU64(out, inode);
  PutU32(out, owner);
  PutU8(out, made ? 1 : 0);
}

std::uint32_t JournalChecksum(std::string_view head_fields, std::string_view payload) {
  uLong crc = ::crc32(0L, Z_NULL, 0);
  crc = ::crc32(crc, reinterpret_cast<const Bytef*>(head_fields.data()), static_cast<uInt>(head_fields.size()));
  crc = ::crc32(crc, reinterpret_cast<const Bytef*>(payload.data()), static_cast<uInt>(payload.size()));
  return static_cast<std::uint32_t>(crc);
}

std::string MakeJournalRecord(JournalRecordKind kind, const std::string& payload,
                              std::uint8_t format = kJournalFormat) {
  std::string fields;
  PutU8(fields, kind);
  PutU8(fields, format);
  PutU8(fields, 0);
  PutU8(fields, 0);
  PutU32(fields, static_cast<std::uint32_t>(payload.size()));
  std::string record;
  record.reserve(kJournalRecordHead + payload.size());
  PutU32(record, kJournalMagic);
  record += fields;
  PutU32(record, JournalChecksum(fields, payload));
  record += payload;
  return record;
}

// Reads fields from a payload; every read checks what is left first.
class JournalFieldCursor {
 public:
  explicit JournalFieldCursor(std::string_view bytes) : bytes_(bytes) {}
  bool Good() const { return good_; }
  bool AtEnd() const { return good_ && next_ == bytes_.size(); }
  std::size_t Left() const { return bytes_.size() - next_; }

  std::uint64_t Number(int width) {
    if (!good_ || Left() < static_cast<std::size_t>(width)) return Fail();
    std::uint64_t value = 0;
    for (int i = 0; i < width; ++i)
      value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[next_ + static_cast<std::size_t>(i)])) << (8 * i);
    next_ += static_cast<std::size_t>(width);
    return value;
  }
  std::string Text() {
    const std::uint64_t length = Number(4);
    if (!good_ || length > kMaxJournalText || length > Left()) return Fail(), std::string();
    std::string text(bytes_.substr(next_, static_cast<std::size_t>(length)));
    next_ += static_cast<std::size_t>(length);
    return text;
  }
  FileSystemId FileSystem() {
    FileSystemId id;
    id.Value = Number(8);
    const std::uint64_t from_device = Number(1);
    if (from_device > 1) Fail();
    id.FromDevice = from_device == 1;
    return id;
  }
  void NotedFile(FileSystemId& system, std::uint64_t& inode, std::uint32_t& owner, bool& made) {
    system = FileSystem();
    inode = Number(8);
    owner = static_cast<std::uint32_t>(Number(4));
    const std::uint64_t flag = Number(1);
    if (flag > 1) Fail();
    made = flag == 1;
  }
  FileProof Proof(std::uint8_t layout) {
    FileProof proof;
    proof.FileSystem = FileSystem();
    proof.Inode = Number(8);
    proof.Size = static_cast<std::int64_t>(Number(8));
    proof.ModifiedSeconds = static_cast<std::int64_t>(Number(8));
    proof.ModifiedNanoseconds = static_cast<std::uint32_t>(Number(4));
    if (layout == kJournalSetLayoutFirst) return proof;
    const std::uint64_t has_checksum = Number(1);
    const auto checksum = static_cast<std::uint32_t>(Number(4));
    if (has_checksum > 1) Fail();
    if (has_checksum == 1) proof.Checksum = checksum;
    return proof;
  }

 private:
  std::uint64_t Fail() {
    good_ = false;
    return 0;
  }
  std::string_view bytes_;
  std::size_t next_ = 0;
  bool good_ = true;
};

std::optional<JournalHead> DecodeJournalHead(std::string_view payload) {
  JournalFieldCursor in(payload);
  JournalHead head;
  head.Writer.Host = in.Text();
  head.Writer.BootId = in.Text();
  head.Writer.Process = in.Number(8);
  head.Writer.StartTicks = in.Number(8);
  head.User = static_cast<std::uint32_t>(in.Number(4));
  if (in.Good() && !in.AtEnd()) {
    head.Writer.Machine = in.Text();
    if (head.Writer.Machine.empty()) return std::nullopt;
  }
  if (!in.AtEnd()) return std::nullopt;
  return head;
}

std::optional<JournalNamed> DecodeJournalNamed(std::string_view payload) {
  JournalFieldCursor in(payload);
  JournalNamed named;
  named.Path = in.Text();
  named.Size = static_cast<std::int64_t>(in.Number(8));
  named.ModifiedSeconds = static_cast<std::int64_t>(in.Number(8));
  named.ModifiedNanoseconds = static_cast<std::uint32_t>(in.Number(4));
  if (!in.AtEnd() || named.Path.empty()) return std::nullopt;
  return named;
}

std::optional<JournalTemporary> DecodeJournalTemporary(std::string_view payload) {
  JournalFieldCursor in(payload);
  JournalTemporary temporary;
  temporary.Path = in.Text();
  in.NotedFile(temporary.FileSystem, temporary.Inode, temporary.Owner, temporary.Made);
  if (!in.AtEnd() || temporary.Path.empty()) return std::nullopt;
  return temporary;
}

std::optional<JournalCopy> DecodeJournalCopy(std::string_view payload) {
  JournalFieldCursor in(payload);
  JournalCopy copy;
  copy.Source = in.Text();
  copy.Target = in.Text();
  in.NotedFile(copy.FileSystem, copy.Inode, copy.Owner, copy.Made);
  if (!in.AtEnd() || copy.Source.empty() || copy.Target.empty()) return std::nullopt;
  return copy;
}

// A temporary's path and the proof of its file as written.
std::optional<std::pair<std::string, FileProof>> DecodeJournalWritten(std::string_view payload) {
  JournalFieldCursor in(payload);
  std::pair<std::string, FileProof> written;
  written.first = in.Text();
  written.second = in.Proof(kJournalSetLayout);
  if (!in.AtEnd() || written.first.empty()) return std::nullopt;
  return written;
}

std::optional<JournalSet> DecodeJournalSetBegins(std::string_view payload, std::uint8_t layout) {
  if (layout != kJournalSetLayoutFirst && layout != kJournalSetLayout) return std::nullopt;
  JournalFieldCursor in(payload);
  JournalSet set;
  set.Id = in.Number(8);
  const std::uint64_t count = in.Number(4);
  if (!in.Good() || count == 0 || count > in.Left() / kSmallestJournalSetFile) return std::nullopt;
  set.Files.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count && in.Good(); ++i) {
    JournalSetFile file;
    file.Target = in.Text();
    file.Temporary = in.Text();
    file.Kept = in.Text();
    file.New = in.Proof(layout);
    const std::uint64_t has_old = in.Number(1);
    if (has_old == 1) file.Old = in.Proof(layout);
    if (has_old > 1 || file.Target.empty() || file.Temporary.empty() || file.Kept.empty() == file.Old.has_value())
      return std::nullopt;
    set.Files.push_back(std::move(file));
  }
  if (layout != kJournalSetLayoutFirst) {
    const std::uint64_t flags = in.Number(1);
    if ((flags & ~std::uint64_t{kJournalSetAwayNamed}) != 0) return std::nullopt;
    set.AwayNamed = (flags & kJournalSetAwayNamed) != 0;
  }
  if (!in.AtEnd()) return std::nullopt;
  return set;
}

// The names of the files a set record holds, read as far as its bytes go
// and without its checksum: what a record damaged or cut short still tells.
void ReadNamesOfUnreadSet(std::string_view payload, std::uint8_t layout, std::vector<JournalSetFile>& files) {
  if (layout != kJournalSetLayoutFirst) layout = kJournalSetLayout;
  JournalFieldCursor in(payload);
  in.Number(8);
  const std::uint64_t count = in.Number(4);
  for (std::uint64_t i = 0; i < count && in.Good(); ++i) {
    JournalSetFile file;
    file.Target = in.Text();
    file.Temporary = in.Text();
    file.Kept = in.Text();
    if (!in.Good() || file.Target.empty()) return;
    files.push_back(std::move(file));
    in.Proof(layout);
    if (in.Number(1) == 1) in.Proof(layout);
  }
}

bool AllZeros(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; });
}

std::uint32_t JournalU32At(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

// The start of a record whose end the bytes do not reach: its head, whole
// or in part, and less of its payload than its length says.
bool IsJournalRecordCutShort(std::string_view rest) {
  std::string magic;
  PutU32(magic, kJournalMagic);
  if (rest.size() < kJournalRecordHead) return magic.starts_with(rest.substr(0, std::min(rest.size(), magic.size())));
  const std::uint32_t length = JournalU32At(rest, 8);
  return rest.starts_with(magic) && length <= kMaxJournalRecordBytes && rest.size() - kJournalRecordHead < length;
}

// The next place at or after `from` where a record's magic stands.
std::size_t NextJournalMagic(std::string_view bytes, std::size_t from) {
  std::string magic;
  PutU32(magic, kJournalMagic);
  return bytes.find(magic, from);
}

}  // namespace

std::string EncodeJournalHead(const JournalHead& head) {
  std::string payload;
  PutText(payload, head.Writer.Host);
  PutText(payload, head.Writer.BootId);
  PutU64(payload, head.Writer.Process);
  PutU64(payload, head.Writer.StartTicks);
  PutU32(payload, head.User);
  if (!head.Writer.Machine.empty()) PutText(payload, head.Writer.Machine);
  return MakeJournalRecord(kHeadRecord, payload);
}

std::string EncodeJournalTemporary(const JournalTemporary& temporary) {
  std::string payload;
  PutText(payload, temporary.Path);
  PutNotedFile(payload, temporary.FileSystem, temporary.Inode, temporary.Owner, temporary.Made);
  return MakeJournalRecord(kTemporaryRecord, payload);
}

std::string EncodeJournalSetBegins(const JournalSet& set) {
  std::string payload;
  PutU64(payload, set.Id);
  PutU32(payload, static_cast<std::uint32_t>(set.Files.size()));
  for (const JournalSetFile& file : set.Files) {
    PutText(payload, file.Target);
    PutText(payload, file.Temporary);
    PutText(payload, file.Kept);
    PutProof(payload, file.New);
    PutU8(payload, file.Old ? 1 : 0);
    if (file.Old) PutProof(payload, *file.Old);
  }
  PutU8(payload, set.AwayNamed ? kJournalSetAwayNamed : 0);
  return MakeJournalRecord(kSetBeginsRecord, payload, kJournalSetLayout);
}

std::string EncodeJournalSetEnds(std::uint64_t id) {
  std::string payload;
  PutU64(payload, id);
  return MakeJournalRecord(kSetEndsRecord, payload);
}

std::string EncodeJournalNamed(const JournalNamed& named) {
  std::string payload;
  PutText(payload, named.Path);
  PutU64(payload, static_cast<std::uint64_t>(named.Size));
  PutU64(payload, static_cast<std::uint64_t>(named.ModifiedSeconds));
  PutU32(payload, named.ModifiedNanoseconds);
  return MakeJournalRecord(kNamedRecord, payload);
}

std::string EncodeJournalCopy(const JournalCopy& copy) {
  std::string payload;
  PutText(payload, copy.Source);
  PutText(payload, copy.Target);
  PutNotedFile(payload, copy.FileSystem, copy.Inode, copy.Owner, copy.Made);
  return MakeJournalRecord(copy.OfUsersFile ? kUsersFileCopyRecord : kCopyRecord, payload);
}

std::string EncodeJournalWritten(const std::string& path, const FileProof& written) {
  std::string payload;
  PutText(payload, path);
  PutProof(payload, written);
  return MakeJournalRecord(kWrittenRecord, payload);
}

JournalContent ReadJournalContent(std::string_view bytes) {
  JournalContent content;
  std::vector<JournalSet> begun;
  std::map<std::uint64_t, std::size_t> open;  // a set's id and its place in `begun`
  std::map<std::string, std::size_t> temporaries;  // a path and its place in content.Temporaries
  // Bytes summed over by checksums that failed: a damaged record is looked
  // for again from the next magic, which may stand inside it, so crafted
  // bytes could make the reader sum each megabyte many times over.
  std::size_t summed_in_vain = 0;
  std::size_t named_in_vain = 0;  // the same for the names of sets not read
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::string_view rest = bytes.substr(at);
    if (AllZeros(rest)) {
      content.CutShort = true;
      break;
    }
    const bool whole_head = rest.size() >= kJournalRecordHead && JournalU32At(rest, 0) == kJournalMagic;
    const std::uint32_t length = whole_head ? JournalU32At(rest, 8) : 0;
    const bool plausible = whole_head && length <= kMaxJournalRecordBytes;
    if (plausible && rest.size() - kJournalRecordHead >= length) {
      const std::string_view payload = rest.substr(kJournalRecordHead, length);
      const bool checks = JournalU32At(rest, 12) == JournalChecksum(rest.substr(4, 8), payload);
      if (!checks && (summed_in_vain += length) > 2 * bytes.size()) {
        content.Damaged = true;
        break;
      }
      if (checks) {
        bool decoded = true;
        switch (static_cast<std::uint8_t>(rest[4])) {
          case kHeadRecord:
            if (const auto head = DecodeJournalHead(payload)) {
              if (!content.Head) content.Head = *head;
            } else {
              decoded = false;
            }
            break;
          case kTemporaryRecord:
            if (const auto temporary = DecodeJournalTemporary(payload)) {
              // Made after it was named: the same entry, now with its inode.
              const auto named = temporaries.find(temporary->Path);
              if (named != temporaries.end() && !content.Temporaries[named->second].Made) {
                content.Temporaries[named->second] = *temporary;
              } else {
                temporaries[temporary->Path] = content.Temporaries.size();
                content.Temporaries.push_back(*temporary);
              }
            } else {
              decoded = false;
            }
            break;
          case kSetBeginsRecord:
            if (auto set = DecodeJournalSetBegins(payload, static_cast<std::uint8_t>(rest[5]))) {
              open[set->Id] = begun.size();
              begun.push_back(std::move(*set));
            } else {
              decoded = false;
            }
            break;
          case kSetEndsRecord: {
            JournalFieldCursor in(payload);
            const std::uint64_t id = in.Number(8);
            if (in.AtEnd()) open.erase(id);
            else decoded = false;
            break;
          }
          case kNamedRecord:
            if (const auto named = DecodeJournalNamed(payload)) content.Named.push_back(*named);
            else decoded = false;
            break;
          case kWrittenRecord:
            if (const auto written = DecodeJournalWritten(payload)) {
              // Of a temporary noted before; alone it proves nothing.
              const auto noted = temporaries.find(written->first);
              if (noted != temporaries.end()) content.Temporaries[noted->second].Written = written->second;
            } else {
              decoded = false;
            }
            break;
          case kCopyRecord:
          case kUsersFileCopyRecord:
            if (auto copy = DecodeJournalCopy(payload)) {
              copy->OfUsersFile = static_cast<std::uint8_t>(rest[4]) == kUsersFileCopyRecord;
              // Made after it was named: the same entry, now with its inode.
              if (copy->Made && !content.Copies.empty() && !content.Copies.back().Made &&
                  content.Copies.back().Source == copy->Source && content.Copies.back().Target == copy->Target &&
                  content.Copies.back().OfUsersFile == copy->OfUsersFile)
                content.Copies.back() = *copy;
              else
                content.Copies.push_back(*copy);
            } else {
              decoded = false;
            }
            break;
          default: break;  // a kind of a later version: skipped whole
        }
        if (decoded) {
          at += kJournalRecordHead + length;
          continue;
        }
      }
    }
    // No record here: what follows is read from the next magic on. Where
    // none follows, a record cut short at the end is what an append leaves
    // when the system stops in the middle of it. A set's record that cannot
    // be read still names its files.
    if (whole_head && static_cast<std::uint8_t>(rest[4]) == kSetBeginsRecord && length <= kMaxJournalRecordBytes) {
      const std::string_view payload = rest.substr(kJournalRecordHead, std::min<std::size_t>(length, rest.size() - kJournalRecordHead));
      if ((named_in_vain += payload.size()) <= 2 * bytes.size())
        ReadNamesOfUnreadSet(payload, static_cast<std::uint8_t>(rest[5]), content.UnreadSetFiles);
    }
    const std::size_t next = NextJournalMagic(bytes, at + 1);
    if (next == std::string_view::npos) {
      if (IsJournalRecordCutShort(rest)) content.CutShort = true;
      else content.Damaged = true;
      break;
    }
    content.Damaged = true;
    at = next;
  }
  for (std::size_t place = 0; place < begun.size(); ++place) {
    const auto found = open.find(begun[place].Id);
    if (found != open.end() && found->second == place) content.OpenSets.push_back(std::move(begun[place]));
  }
  return content;
}
