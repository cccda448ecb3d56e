#pragma once
// Shared by the Stitch text tests: small DMC code tables built byte by byte,
// texts as the format writes them, and a test base that installs a table.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "formats/pattern_file.h"
#include "kit/byte_fields.h"
#include "kit/test_files.h"
#include "model/color.h"
#include "model/pattern_model.h"

// The record a test table holds for a code: colour (code, 2 code, 3 code)
// modulo 256, number "c<code>", name "Name <code>".
Color TestCodeColour(int code);
std::string TestCodeNumber(int code);  // as the table holds it, before title-casing
std::string TestCodeName(int code);

// A code table of codes 0..highest_code; with records < highest_code + 1
// the file ends early.
std::string DmcCodeTableBytes(int highest_code, int records = -1);

// The header line and the given lines.
std::string StitchText(std::initializer_list<std::string_view> lines);

class StitchTextTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes a table of codes 0..highest_code and makes it the program's.
  void InstallCodeTable(int highest_code, int records = -1);
  bool Read(const std::string& bytes);
  bool ReadIn(bool scan_only, bool size_only, const std::string& bytes);

  TempFolder folder_;
  PatternModel pattern_;
};
