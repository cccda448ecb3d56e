/*
 * Builds the inputs of the Stitch text tests and resets the program-wide state around each one.
 * SetUp clears MainState and registers a small code table written to the fixture's own folder;
 * Read and ReadIn then run ReadStitchTextContent over bytes held in memory, with the mode flags
 * set for that one call.
 */
#include "stitch_text_support.h"

#include "formats/stitchtext/stitch_text_reader.h"
#include "kit/byte_builder.h"
#include "model/floss_tables.h"
#include "model/main_state.h"

Color TestCodeColour(int code) { return MakeColor(code % 256, (2 * code) % 256, (3 * code) % 256); }
std::string TestCodeNumber(int code) { return "c" + std::to_string(code); }
std::string TestCodeName(int code) { return "Name " + std::to_string(code); }

namespace {
std::string BlankPadded(const std::string& text, std::size_t width) {
  // Appends more blanks than needed, then cuts: the result has exactly width characters, and a
  // longer text loses its end.
  return (text + std::string(width, ' ')).substr(0, width);
}
}  // namespace

std::string DmcCodeTableBytes(int highest_code, int records) {
  // Code 0 has a record too, so a highest code of 20 makes 21 records.
  if (records < 0) records = highest_code + 1;
  ByteBuilder b;
  b.I16(static_cast<std::int16_t>(highest_code));
  for (int code = 0; code < records; ++code) {
    b.I32(TestCodeColour(code)).Text(BlankPadded(TestCodeNumber(code), 5)).Text(BlankPadded(TestCodeName(code), 31));
  }
  return b.Data();
}

std::string StitchText(std::initializer_list<std::string_view> lines) {
  return "# This is a pattern file for the Stitch program\r\n" + TextLines(lines);
}

void StitchTextTest::SetUp() {
  MainState() = MainWindowState{};
  InstallCodeTable(20);
}

void StitchTextTest::TearDown() {
  MainState() = MainWindowState{};
  // The table size lives outside MainState, so the reset above does not reach it.
  FlossTables().DmcCodeTableSize = 0;
}

void StitchTextTest::InstallCodeTable(int highest_code, int records) {
  const std::string path = folder_.File("DmcFls3.tbl");
  ByteBuilder().Bytes(DmcCodeTableBytes(highest_code, records)).WriteTo(path);
  MainState().DmcCodesPath = path;
  MainState().DmcCodesFound = true;
  FlossTables().DmcCodeTableSize = static_cast<std::int16_t>(highest_code);
}

bool StitchTextTest::Read(const std::string& bytes) { return ReadIn(false, false, bytes); }

bool StitchTextTest::ReadIn(bool scan_only, bool size_only, const std::string& bytes) {
  // The scan flag is off while ResetPattern runs and takes the caller's value only for the read.
  MainState().ScanOnlyMode = false;
  ResetPattern(pattern_);
  MainState().ScanOnlyMode = scan_only;
  MainState().SizeOnlyMode = size_only;
  const bool read = ReadPatternBytes(pattern_, bytes, ReadStitchTextContent);
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  return read;
}
