/*
 * Holds the whole table in memory and finds a record by arithmetic on its code, so lookups never
 * reopen the file. HasRecord tests the caller's highest code as well as the length of the data,
 * while Record tests only the length.
 */
#include "formats/stitchtext/dmc_code_table.h"

#include <string_view>

#include "base/byte_reader.h"
#include "base/field_error.h"
#include "base/file_bytes.h"

namespace {

constexpr std::int64_t kFirstRecord = 2;
constexpr std::int64_t kNumberLength = 5;
constexpr std::int64_t kNameLength = 31;

// Code 0 starts at byte 2 and code 310 at 2 + 40 * 310 = 12402.
std::int64_t RecordOffset(std::int32_t code) { return kFirstRecord + DmcCodeTable::kRecordBytes * code; }

std::string WithoutTrailingBlanks(std::string text) {
  // For a text of blanks only, npos + 1 wraps to 0 and the whole text goes.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

DmcCodeTable::DmcCodeTable(const std::string& path) {
  if (!ReadSmallFile(path, bytes_)) throw FieldError("cannot read the DMC code table");
}

bool DmcCodeTable::HasRecord(std::int32_t code, std::int32_t highest_code) const {
  return code >= 0 && code <= highest_code &&
         RecordOffset(code) + kRecordBytes <= static_cast<std::int64_t>(bytes_.size());
}

DmcCodeRecord DmcCodeTable::Record(std::int32_t code) const {
  DmcCodeRecord record;
  if (code < 0 || RecordOffset(code) + kRecordBytes > static_cast<std::int64_t>(bytes_.size())) return record;
  ByteReader in(std::string_view(bytes_).substr(static_cast<std::size_t>(RecordOffset(code)),
                                                static_cast<std::size_t>(kRecordBytes)));
  record.Rgb = in.I32();
  record.Number = WithoutTrailingBlanks(in.Text(kNumberLength));
  record.Name = WithoutTrailingBlanks(in.Text(kNameLength));
  return record;
}
