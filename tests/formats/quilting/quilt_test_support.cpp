/*
 * Builds the inputs for the quilting reader tests and runs the reads. Binary files are assembled
 * in memory field by field, and a finished path is flattened into points that compare and print.
 * The scan-only and size-only modes are global state, so a helper raises one for a single read and
 * lowers it again.
 */
#include "quilt_test_support.h"

#include "kit/byte_builder.h"
#include "model/main_state.h"

std::ostream& operator<<(std::ostream& out, const PathPoint& point) {
  return out << '(' << point.x << ", " << point.y << (point.jump ? " jump" : "") << ')';
}

std::vector<PathPoint> PathPoints(const PatternModel& pattern) {
  std::vector<PathPoint> points;
  for (const QuiltPoint& p : pattern.QuiltPoints) points.push_back({p.X, p.Y, p.Jump != 0});
  return points;
}


namespace {
void AppendRecords(ByteBuilder& b, const FloatPairs& records) {
  for (const auto& [x, y] : records) b.F32(x).F32(y);
}
}  // namespace

std::string IqpVersion1(const FloatPairs& records) {
  ByteBuilder b;
  // The records start at byte 104: 8 + 88 + 4 + 4.
  b.Bytes("StitchV1").Zeros(88).I32(static_cast<std::int32_t>(records.size())).Zeros(4);
  AppendRecords(b, records);
  return b.Data();
}

std::string IqpVersion2(const FloatPairs& records, std::string_view notes) {
  ByteBuilder b;
  b.Bytes("StitchV2").Bytes("        ");
  b.I32(0).I32(0);                  // an empty block
  b.I32(4).Text32("Pattern name");  // a named one
  // The second number is four per record, though a record fills eight bytes: three points give 12.
  b.I32(7).I32(static_cast<std::int32_t>(records.size() * 4));
  AppendRecords(b, records);
  b.Zeros(4).Text32(notes);
  return b.Data();
}

std::string MqrFile(const WordPairs& words, std::int32_t extra) {
  ByteBuilder b;
  b.U32(0x12345678).Bytes(".PUQ").I32(extra).Zeros(4).I32(static_cast<std::int32_t>(words.size())).Zeros(28);
  // A negative extra would turn into a huge count in this cast.
  b.Zeros(static_cast<std::size_t>(extra));
  for (const auto& [x, y] : words) b.U32(x).U32(y);
  return b.Data();
}

void QuiltReaderTest::SetUp() {
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  MainState().CurrentPatternPath.clear();
}

// Clears the global modes even when a test changed them itself.
void QuiltReaderTest::TearDown() { SetUp(); }

bool QuiltReaderTest::Read(PatternReadContent content, const std::string& bytes) {
  // One test may read several times, so nothing may carry over from the previous read.
  ResetPattern(pattern_);
  return ReadPatternBytes(pattern_, bytes, content);
}

bool QuiltReaderTest::ReadScanOnly(PatternReadContent content, const std::string& bytes) {
  ResetPattern(pattern_);
  MainState().ScanOnlyMode = true;
  const bool read = ReadPatternBytes(pattern_, bytes, content);
  MainState().ScanOnlyMode = false;
  return read;
}

bool QuiltReaderTest::ReadSizeOnly(PatternReadContent content, const std::string& bytes) {
  ResetPattern(pattern_);
  MainState().SizeOnlyMode = true;
  const bool read = ReadPatternBytes(pattern_, bytes, content);
  MainState().SizeOnlyMode = false;
  return read;
}
