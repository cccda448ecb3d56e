// The loader on a real PAT file of a product whose readers we do not have:
// every PAT reader declines it and the load ends as family 0.
#include <gtest/gtest.h>

#include "formats/pattern_loader.h"
#include "formats/unshown_file_reason.h"
#include "kit/test_files.h"
#include "mainwindow/pattern_info.h"
#include "model/main_state.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/text_keys.h"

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

// A converter's PES file whose stitch blocks this reader does not know the
// layout of: its page and caption say it is damaged or of a version not
// read, not that it is larger than the program reads.
TEST(LoaderConformance, AConvertersPesIsCalledDamagedNotTooLarge) {
  const std::filesystem::path data = SharedDataFolder();
  if (data.empty()) GTEST_SKIP() << "the shared sample folder is absent";
  const std::filesystem::path file = data / "embroidery/shamrockin.pes";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << file << " is absent";
  MainState() = MainWindowState{};
  MainState().LanguagesFolder = (SourceFolder() / "resources/Languages").string();
  MainState().FlossFolder = (ProgramFolder() / "Floss").string();
  Setting().Language = "English";
  LoadLanguage();
  MainState().CurrentPatternPath = file.string();
  ResetPattern();
  LoadPatternFile(Pattern());
  EXPECT_EQ(Pattern().LoadedFormatFamily, 0);
  EXPECT_EQ(MainState().ReadLimitMet, ReadLimit::kNone);
  EXPECT_EQ(UnshownFileReason(Pattern()), GetText(text_key::kPageDamagedFile));
  BuildPatternInfo(Pattern());
  EXPECT_EQ(MainState().PatternCaption, GetText(text_key::kCaptionDamaged));
  ResetPattern();
  MainState() = MainWindowState{};
}

}  // namespace
