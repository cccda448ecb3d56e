/*
 * Serialises a set into one complete record. The payload is built first, because the head holds
 * its length and the CRC-32 covers it; the helpers write wide numbers and file proofs in the fixed
 * order the layout has.
 */
#include "kit/first_layout_journal.h"

#include <zlib.h>

#include "kit/byte_builder.h"

namespace {

// The low half goes first: 0x0000000100000002 is written as 2, then 1.
void PutFirstLayoutU64(ByteBuilder& out, std::uint64_t value) {
  out.U32(static_cast<std::uint32_t>(value)).U32(static_cast<std::uint32_t>(value >> 32));
}

void PutFirstLayoutProof(ByteBuilder& out, const FileProof& proof) {
  PutFirstLayoutU64(out, proof.FileSystem.Value);
  out.U8(proof.FileSystem.FromDevice ? 1 : 0);
  PutFirstLayoutU64(out, proof.Inode);
  PutFirstLayoutU64(out, static_cast<std::uint64_t>(proof.Size));
  PutFirstLayoutU64(out, static_cast<std::uint64_t>(proof.ModifiedSeconds));
  out.U32(proof.ModifiedNanoseconds);
}

}  // namespace

std::string FirstLayoutSetRecord(const JournalSet& set) {
  ByteBuilder payload;
  PutFirstLayoutU64(payload, set.Id);
  payload.U32(static_cast<std::uint32_t>(set.Files.size()));
  for (const JournalSetFile& file : set.Files) {
    for (const std::string* text : {&file.Target, &file.Temporary, &file.Kept})
      payload.U32(static_cast<std::uint32_t>(text->size())).Bytes(*text);
    PutFirstLayoutProof(payload, file.New);
    // Tells a reader whether an old proof follows, since nothing else in the payload does.
    payload.U8(file.Old ? 1 : 0);
    if (file.Old) PutFirstLayoutProof(payload, *file.Old);
  }
  // The record's head: magic "TvJr", kind 3 (a set begins), layout 1, its
  // length, and the CRC-32 of kind, layout, length and payload.
  ByteBuilder fields;
  fields.U8(3).U8(1).U8(0).U8(0).U32(static_cast<std::uint32_t>(payload.Size()));
  // Feeding the fields and then the payload into one running value gives the CRC of both joined.
  uLong crc = ::crc32(0L, Z_NULL, 0);
  crc = ::crc32(crc, reinterpret_cast<const Bytef*>(fields.Data().data()), static_cast<uInt>(fields.Size()));
  crc = ::crc32(crc, reinterpret_cast<const Bytef*>(payload.Data().data()), static_cast<uInt>(payload.Size()));
  ByteBuilder record;
  // Low byte first, the number gives 54 76 4A 72, the letters "TvJr".
  record.U32(0x724A7654).Bytes(fields.Data()).U32(static_cast<std::uint32_t>(crc)).Bytes(payload.Data());
  return record.Data();
}
