#pragma once
// The DMC code table of the Stitch text patterns (DmcFls3.tbl): the highest
// code as a 16-bit number, then a 40-byte record per code 0..that from byte
// 2 on: the colour (32 bits, as Rgb), the thread number in 5 characters and
// the colour name in 31, blank-padded.
#include <cstdint>
#include <string>

#include "model/color.h"

struct DmcCodeRecord {
  Color Rgb = 0;
  std::string Number;  // without trailing blanks
  std::string Name;    // without trailing blanks
};

class DmcCodeTable {
 public:
  static constexpr std::int64_t kRecordBytes = 40;

  // Reads the whole table; throws FieldError when it cannot be read.
  explicit DmcCodeTable(const std::string& path);

  // Whether the table names the code: within 0..highest_code and its record
  // wholly inside the file. Positions are 64-bit, so every 16-bit code is
  // placed where it belongs.
  bool HasRecord(std::int32_t code, std::int32_t highest_code) const;
  // The code's record; an empty record (colour 0, no texts) when the file
  // ends before it.
  DmcCodeRecord Record(std::int32_t code) const;

 private:
  std::string bytes_;
};
