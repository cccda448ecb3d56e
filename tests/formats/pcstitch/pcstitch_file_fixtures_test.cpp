// The checked-in files around our own PCStitch output, and damaged copies
// of them failing cleanly.
#include "pcstitch_file_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "formats/pcstitch/pattern_viewer_reader.h"
#include "formats/pcstitch/pcstitch_containers.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "pcstitch_writer_support.h"

namespace {

// Points the global state's temp folder at a folder owned by the test. The path is cleared in
// TearDown, before temp_ is destroyed, so the global state does not keep the path of a folder that
// is gone.
class PCStitchFileFixtureFiles : public PCStitchWriterTest {
 protected:
  void SetUp() override {
    PCStitchWriterTest::SetUp();
    MainState().InstanceTempFolder = temp_.Path().string();
  }
  void TearDown() override {
    MainState().InstanceTempFolder.clear();
    PCStitchWriterTest::TearDown();
  }
  TempFolder temp_;
};

// The choice rests on the extension alone, and any other name, such as "written_7.pat", gets the
// plain pattern reader.
PatternReadContent ContentOf(const std::string& name) {
  if (name.ends_with(".plb")) return ReadPCStitchLibraryContent;
  if (name.ends_with(".stf")) return ReadPCStitchFontContent;
  if (name.ends_with(".cxs")) return ReadPCStitchCustomStitchContent;
  if (name.ends_with(".pvf")) return ReadPatternViewerContent;
  return ReadPCStitchContent;
}

// With TOLVARENNE_WRITE_FIXTURES set the test writes the files afresh.
TEST_F(PCStitchFileFixtureFiles, CheckedInFilesMatchTheBuilders) {
  const std::filesystem::path folder = SourceFolder() / "tests" / "formats" / "pcstitch" / "file_fixtures";
  // Only the variable's presence counts, so even the value "0" turns writing on. The comparison
  // below then reads back what was just written.
  const bool write = std::getenv("TOLVARENNE_WRITE_FIXTURES") != nullptr;
  for (const auto& [name, bytes] : PCStitchFileFixtures()) {
    if (write) ByteBuilder().Bytes(bytes).WriteTo((folder / name).string());
    EXPECT_EQ(ReadWholeFile(folder / name), bytes) << name;
    // One model serves every file, so the pattern and the member list are emptied before each
    // read; otherwise a library's members could still be there for the next file.
    ResetPattern(pattern_);
    pattern_.LibraryMembers.Clear();
    EXPECT_TRUE(ReadPatternBytes(pattern_, bytes, ContentOf(name))) << name;
  }
}

// Results of the reads are ignored, since a damaged file may still be readable; the test fails
// only if a read crashes or throws.
TEST_F(PCStitchFileFixtureFiles, DamagedBytesNeverCrash) {
  for (const auto& [name, bytes] : PCStitchFileFixtures()) {
    const PatternReadContent content = ContentOf(name);
    // Every byte of the small files, a spread of them in the larger ones.
    const std::size_t step = std::max<std::size_t>(1, bytes.size() / 100);
    // Files under 200 bytes are hit at every offset, while one of 2500 bytes is hit at every 25th.
    for (std::size_t at = 0; at < bytes.size(); at += step) {
      // In the top byte of a signed length or count these give a negative number, a huge positive
      // one and one near the minimum.
      for (char value : {'\xFF', '\x7F', '\x80'}) {
        std::string damaged = bytes;
        damaged[at] = value;
        // Mode 0 reads in full, 1 sets the scan-only flag and 2 the size-only flag.
        for (int mode = 0; mode < 3; ++mode) {
          MainState().ScanOnlyMode = mode == 1;
          MainState().SizeOnlyMode = mode == 2;
          PatternModel model;
          ReadPatternBytes(model, damaged, content);
        }
      }
    }
    // The last pass leaves the size-only flag set; without this reset the truncated files below,
    // and later tests, would run in that mode.
    MainState().ScanOnlyMode = false;
    MainState().SizeOnlyMode = false;
    // Cuts the file short at the same spacing, starting with an empty one and stopping before the
    // full length.
    for (std::size_t length = 0; length < bytes.size(); length += step) {
      PatternModel model;
      ReadPatternBytes(model, bytes.substr(0, length), content);
    }
  }
}

}  // namespace
