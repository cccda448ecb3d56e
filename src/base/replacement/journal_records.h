#pragma once
// The records of a replacement journal as bytes, both ways, with no file
// call: the journal's reader takes the bytes of a file that may be damaged,
// cut short or not a journal at all, and never reads or allocates past them.
//
// A journal is a sequence of records, each a head of 16 bytes (a magic, its
// kind, the length of its payload and a CRC-32 of kind, length and payload)
// and its payload, so that each record is checked on its own: damage in one
// leaves the others readable, the reader finding the next record by its
// magic. Records are only ever appended.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/replacement/file_identity.h"
#include "base/replacement/instance_identity.h"

// A journal larger than this is none of ours; a record larger than this is
// damage.
inline constexpr std::size_t kMaxJournalBytes = 16 * 1024 * 1024;
inline constexpr std::size_t kMaxJournalRecordBytes = 1024 * 1024;

// Who writes the journal: its first record. Heads without a machine id (of
// earlier versions, or of a system that has none) end at the user.
struct JournalHead {
  InstanceIdentity Writer;
  std::uint32_t User = 0;
};

// A hidden temporary file of ours: first its name, just before it is made,
// then the file as it was made (before any byte of it was written). The
// start removes it after a crash when the same file is still at that name,
// or, killed between the two, an empty file of ours at the name.
struct JournalTemporary {
  std::string Path;
  FileSystemId FileSystem;
  std::uint64_t Inode = 0;
  std::uint32_t Owner = 0;
  bool Made = true;  // false: named, its inode not yet known
  // The file as written, finished and synced, noted just before a single
  // file's commit exchanges it with the file at its target: what proves,
  // by more than its inode, that a name holds it after a kill.
  std::optional<FileProof> Written;
};

// One file of a set replaced together.
struct JournalSetFile {
  std::string Target;     // the name the new version takes
  std::string Temporary;  // the new version until its rename
  std::string Kept;       // the old version's second name; "" when there was no old file
  FileProof New;          // the new version, written, synced and closed, with its checksum
  std::optional<FileProof> Old;  // the file at Target when the set was planned
};

// A hidden file of ours given a name the user sees by a copy created there
// (where the disk can neither rename without replacing nor link): first the
// names, just before the copy is created (empty, with no access for anyone,
// as no other program makes a file), then the copy as made, before any byte
// went in. While the source is still there the copy at the name, whole or
// cut short, is only a copy and goes at the next start; once the source is
// gone, the copy is that version. The file rename command notes its copy,
// or its link, of a file of the user's to a free name beside it the same
// way (`OfUsersFile`, a record of its own kind): the second name goes while
// the first still holds the file, whole.
struct JournalCopy {
  std::string Source;
  std::string Target;
  FileSystemId FileSystem;
  std::uint64_t Inode = 0;
  std::uint32_t Owner = 0;
  bool Made = true;  // false: named, its inode not yet known
  bool OfUsersFile = false;
};

struct JournalSet {
  std::uint64_t Id = 0;
  std::vector<JournalSetFile> Files;
  // The user was told that the set waits for its folder, which was not
  // there: it waits on silently.
  bool AwayNamed = false;
};

// Something a start named to the user that stays where it is (a journal
// another machine or another user must settle, one that could not be set
// aside), as it was then: named again only once it has changed. Carried
// from journal to journal while it stays. No inode: a stick numbers its
// files anew at each mount.
struct JournalNamed {
  std::string Path;
  std::int64_t Size = 0;
  std::int64_t ModifiedSeconds = 0;
  std::uint32_t ModifiedNanoseconds = 0;
  friend bool operator==(const JournalNamed&, const JournalNamed&) = default;
};

std::string EncodeJournalHead(const JournalHead& head);
std::string EncodeJournalTemporary(const JournalTemporary& temporary);
std::string EncodeJournalSetBegins(const JournalSet& set);
std::string EncodeJournalSetEnds(std::uint64_t id);
std::string EncodeJournalNamed(const JournalNamed& named);
std::string EncodeJournalCopy(const JournalCopy& copy);
// The proof of a temporary's file as written (JournalTemporary::Written).
std::string EncodeJournalWritten(const std::string& path, const FileProof& written);

// What a journal's bytes hold.
struct JournalContent {
  std::optional<JournalHead> Head;              // the first head record
  std::vector<JournalTemporary> Temporaries;   // in the order named, each as last recorded
  std::vector<JournalSet> OpenSets;             // begun and not ended, in order
  // Bytes that are no record. A last record cut short or zeros at the end
  // (what a crash of the system leaves of an append) are not damage.
  bool Damaged = false;
  bool CutShort = false;  // such an end: the last record cut short, or zeros
  std::vector<JournalNamed> Named;              // in the order written
  // The files of set records that could not be read whole (damaged, or cut
  // short), as far as their names were read: only ever named, never acted
  // on. Their proofs are left empty.
  std::vector<JournalSetFile> UnreadSetFiles;
  std::vector<JournalCopy> Copies;              // in the order made
};

JournalContent ReadJournalContent(std::string_view bytes);
