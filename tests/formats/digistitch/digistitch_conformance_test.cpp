// Every DigiStitch file of the shared samples: its version seen in
// scan-only mode, read, sized, and no colour beyond the file's own list.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <vector>

#include "base/byte_reader.h"
#include "formats/digistitch/digistitch_reader.h"
#include "kit/test_files.h"
#include "model/floss_tables.h"
#include "model/main_state.h"
#include "model/palette_usage.h"
#include "services/language_texts.h"

namespace {

namespace fs = std::filesystem;

// Extensions are lowercased before the comparison, so CHART.PTN counts too; the cast to unsigned
// char is needed because std::tolower is undefined for negative values. A missing shared folder
// gives an empty list, which makes the test skip instead of fail.
std::vector<fs::path> DigiStitchSamples() {
  std::vector<fs::path> files;
  const fs::path folder = SharedDataFolder() / "crossstitch";
  if (SharedDataFolder().empty() || !fs::is_directory(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string extension = entry.path().extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (entry.is_regular_file() && extension == ".ptn") files.push_back(entry.path());
  }
  return files;
}

// The modes live in the global state, so both are cleared before the pattern is reset, set for
// this one read, and cleared again so that nothing leaks into the next read.
bool Read(PatternModel& pattern, bool scan_only, bool size_only) {
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  ResetPattern(pattern);
  MainState().ScanOnlyMode = scan_only;
  MainState().SizeOnlyMode = size_only;
  const bool result = ReadDigiStitchFile(pattern);
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  return result;
}

TEST(DigiStitchConformance, EverySampleReads) {
  const std::vector<fs::path> files = DigiStitchSamples();
  if (files.empty()) GTEST_SKIP() << "no .ptn files under the shared data's crossstitch folder";
  MainState().FlossFolder = (ProgramFolder() / "Floss").string();
  LoadAllFlossTables();
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    const std::string bytes = ReadWholeFile(path);
    ByteReader stored(bytes);
    const int version = stored.I16();
    // Seek counts from 1: height and width follow the first 102 bytes, height first. They are
    // taken straight from the bytes as a check independent of the reader.
    stored.Seek(103);
    const int height = stored.I32();
    const int width = stored.I32();
    MainState().CurrentPatternPath = path.string();
    PatternModel pattern;

    // Scan-only reports failure even for a good file; its result is the version left in the
    // pattern.
    EXPECT_FALSE(Read(pattern, true, false));
    EXPECT_EQ(pattern.FileVersionReal, version);
    EXPECT_TRUE(version == 3 || version == 4) << version;

    // Size-only gives the stored size. The full read below may cut the design smaller, so the
    // printed line shows both sizes.
    EXPECT_TRUE(Read(pattern, false, true));
    EXPECT_EQ(pattern.PatternWidth, width);
    EXPECT_EQ(pattern.PatternHeight, height);

    ASSERT_TRUE(Read(pattern, false, false));
    EXPECT_LE(HighestUsedEntry(pattern), pattern.ColorCount);
    std::cout << path.filename().string() << ": version " << version << ", stored " << width << " x " << height
              << ", read " << pattern.PatternWidth << " x " << pattern.PatternHeight << ", " << pattern.ColorCount
              << " colours, highest used " << HighestUsedEntry(pattern) << "\n";
  }
  MainState().CurrentPatternPath.clear();
}

}  // namespace
