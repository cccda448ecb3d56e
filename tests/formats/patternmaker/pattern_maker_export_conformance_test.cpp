// Writes the shared real Pattern Maker file as a 4.07 file and reads it
// back: what the format holds comes back alike, its beads as knots.
#include <gtest/gtest.h>

#include <filesystem>

#include "formats/pattern_file.h"
#include "formats/patternmaker/pattern_maker_reader.h"
#include "formats/patternmaker/pattern_maker_writer.h"
#include "kit/model_builder.h"
#include "kit/pattern_dump.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "pattern_maker_projection.h"
#include "services/language_texts.h"

namespace {

TEST(PatternMakerExportConformance, PiggiesWrittenAs407ReadsBackAlike) {
  const std::filesystem::path path = SharedDataFolder() / "crossstitch" / "piggies.xsd";
  if (SharedDataFolder().empty() || !std::filesystem::exists(path))
    GTEST_SKIP() << "shared data folder absent: no real Pattern Maker file to write again";
  // Global settings are set to defaults first, because the reader consults them while it works.
  MainState() = MainWindowState{};
  // Three texts suffice here, each a key line followed by its text line; they must be in place
  // before the file is read and written.
  Languages().LanguageTexts = ParseLanguageFile("6110\nUnknown\n7328\nExported by %1\n732A\nSource: %1\n");
  PatternModel original = ModelBuilder().Build();
  ASSERT_TRUE(ReadPatternBytes(original, ReadWholeFile(path), ReadPatternMakerContent));
  original.SourceFormatText = "Pattern Maker v5.16";

  // The second read starts from its own model, so nothing of the original can pass for data read
  // back.
  PatternModel read = ModelBuilder().Build();
  ASSERT_TRUE(ReadPatternBytes(read, EncodePatternMakerV4(original), ReadPatternMakerContent));
  EXPECT_EQ(read.FileVersionText, "4.07");
  // The comparison is with the projection, not the original, since the file was changed to what
  // 4.07 can hold.
  EXPECT_EQ(DumpPattern(read), DumpPattern(ProjectToPatternMaker407(original)));
  // Beads add to the knot count: 3 knots and 4 beads would come back as 7 knots and no beads.
  EXPECT_EQ(read.KnotCount(), original.KnotCount() + original.BeadCount());
  EXPECT_EQ(read.BeadCount(), 0);
  Languages() = LanguageTextState{};
}

}  // namespace
