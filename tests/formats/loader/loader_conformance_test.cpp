// The loader on a real PAT file of a product whose readers we do not have:
// every PAT reader declines it and the load ends as family 0.
#include <gtest/gtest.h>

#include "formats/pattern_loader.h"
#include "kit/test_files.h"
#include "model/main_state.h"

namespace {

TEST(LoaderConformance, ForeignPatFileEndsAsNothing) {
  const std::filesystem::path data = SharedDataFolder();
  if (data.empty()) GTEST_SKIP() << "the shared sample folder is absent";
  const std::filesystem::path file = data / "embroidery/Star-binary.PAT";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << file << " is absent";
  MainState().FlossFolder = (ProgramFolder() / "Floss").string();
  MainState().CurrentPatternPath = file.string();
  ResetPattern();
  Pattern().PatternTitle = "before";
  LoadPatternFile(Pattern());
  EXPECT_EQ(Pattern().LoadedFormatFamily, 0);
  PatternModel scratch;
  scratch.ScanOnlyRead = true;
  LoadPatternFile(scratch);
  EXPECT_EQ(scratch.LoadedFormatFamily, 0);
  ResetPattern();
}

}  // namespace
