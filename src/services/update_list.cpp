/*
 * Decodes the update list in one forward pass, so the order of the reads is the file's layout, and
 * a malformed field discards the entries already read.
 */
#include "services/update_list.h"

#include "base/binary_fields.h"
#include "base/byte_reader.h"
#include "base/text_fields.h"

std::optional<std::vector<UpdateListEntry>> ReadUpdateList(std::string_view bytes) {
  try {
    ByteReader in(bytes);
    const std::int16_t count = in.I16();
    std::vector<UpdateListEntry> entries;
    // A zero or negative count skips the loop and gives an empty list, not a failure.
    for (int i = 0; i < count; ++i) {
      UpdateListEntry entry;
      entry.Channel = in.I16();
      entry.Version = in.I32();
      const std::int16_t extra_length = in.I16();
      if (extra_length < 0) return std::nullopt;
      ByteReader extra(in.Bytes(extra_length));
      // A block of 4 to 35 bytes gives the size alone; the digest needs all 36.
      if (extra.Length() >= 4) entry.SetupSize = extra.I32();
      if (extra.Length() >= 36) entry.SetupMD5 = std::string(extra.Bytes(32));
      entry.NotesEnglish = std::string(TrimBlanks(ReadPrefixedString(kLength16, in)));
      entry.NotesFrench = std::string(TrimBlanks(ReadPrefixedString(kLength16, in)));
      SkipInFile(-20, in);  // two further blocks with a 16-bit length
      entries.push_back(std::move(entry));
    }
    return entries;
  } catch (const FieldError&) {
    return std::nullopt;
  }
}
