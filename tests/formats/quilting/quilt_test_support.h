#pragma once
// What the quilting reader tests share: a fresh model per read, the lines of
// a text file, the binary files built field by field, and the points of a
// path in a form that compares and prints well.
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/pattern_file.h"
#include "kit/byte_fields.h"
#include "model/pattern_model.h"

// A point of the path in micrometres, with its jump flag.
struct PathPoint {
  int x;
  int y;
  bool jump = false;
  bool operator==(const PathPoint&) const = default;
};
std::ostream& operator<<(std::ostream& out, const PathPoint& point);

std::vector<PathPoint> PathPoints(const PatternModel& pattern);

// An IntelliQuilter file: version 1 with the count at byte 96, or version 2
// with a named block before the points and the notes after them.
using FloatPairs = std::vector<std::pair<float, float>>;
std::string IqpVersion1(const FloatPairs& records);
std::string IqpVersion2(const FloatPairs& records, std::string_view notes);

// A Machine Quilting Robot file with an extra block of `extra` zero bytes
// and the given x and y words.
using WordPairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
std::string MqrFile(const WordPairs& words, std::int32_t extra = 0);

// Each test starts and ends outside the scan-only and size-only modes.
class QuiltReaderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Reads the bytes into a reset model.
  bool Read(PatternReadContent content, const std::string& bytes);
  // The same in the scan-only or size-only mode.
  bool ReadScanOnly(PatternReadContent content, const std::string& bytes);
  bool ReadSizeOnly(PatternReadContent content, const std::string& bytes);

  PatternModel pattern_;
};
