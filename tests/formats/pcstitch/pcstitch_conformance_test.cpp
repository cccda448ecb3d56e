// The shared sample files of other products with the PAT extension are no
// PCStitch patterns: the reader declines them in every mode.
#include <gtest/gtest.h>

#include <filesystem>

#include "formats/pcstitch/pcstitch_reader.h"
#include "kit/test_files.h"
#include "model/main_state.h"

namespace {

TEST(PCStitchConformance, OtherPatFilesAreDeclined) {
  const std::filesystem::path folder = SharedDataFolder() / "embroidery";
  if (SharedDataFolder().empty() || !std::filesystem::exists(folder))
    GTEST_SKIP() << "shared data folder absent: no PAT files of other products to try";
  for (const char* name : {"Star-binary.PAT", "shamrockin.pat"}) {
    const std::filesystem::path path = folder / name;
    if (!std::filesystem::exists(path)) {
      // Once the folder is there, a missing sample is a failure and not a skip, so that the test
      // cannot pass without trying both files.
      ADD_FAILURE() << name << " missing from the shared data";
      continue;
    }
    MainState().CurrentPatternPath = path.string();
    for (int mode = 0; mode < 3; ++mode) {
      PatternModel pattern;
      // The mode flags are global. They are cleared before the reset and set after it, so that
      // each mode starts from a pattern reset in the same way.
      MainState().ScanOnlyMode = false;
      MainState().SizeOnlyMode = false;
      ResetPattern(pattern);
      MainState().ScanOnlyMode = mode == 1;
      MainState().SizeOnlyMode = mode == 2;
      EXPECT_FALSE(ReadPCStitchPattern(pattern)) << name << " mode " << mode;
      // A declined file must not leave a version or a size behind in the model.
      EXPECT_EQ(pattern.FileVersionReal, 0) << name;
      EXPECT_EQ(pattern.PatternWidth, 0) << name;
    }
  }
  // Puts the global flags and the path back for the tests that run after this one.
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  MainState().CurrentPatternPath.clear();
}

}  // namespace
