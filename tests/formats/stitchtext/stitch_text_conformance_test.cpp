// Reads every Stitch text pattern of the shared samples through the code
// table the program ships, and prints each code with the thread and colour
// that table gives it, so that a wrong numbering of the table shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "formats/stitchtext/stitch_text_lines.h"
#include "formats/stitchtext/stitch_text_reader.h"
#include "kit/test_files.h"
#include "model/floss_tables.h"
#include "model/main_state.h"

namespace {

namespace fs = std::filesystem;

// The extension is compared with a lower-cased one, so it must be passed in lower case with its
// dot. A missing folder gives an empty list, which the test turns into a skip, and sorting keeps
// the printed order the same on each machine.
std::vector<fs::path> SampleFiles(const std::string& extension) {
  std::vector<fs::path> files;
  const fs::path folder = SharedDataFolder() / "crossstitch";
  std::error_code ec;
  if (SharedDataFolder().empty() || !fs::is_directory(folder, ec)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
    std::string ext = entry.path().extension().string();
    // std::tolower is undefined for negative values, which a plain char above 127 may have, hence
    // the unsigned parameter.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (entry.is_regular_file() && ext == extension) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The colour and thread codes of a file's rows in order of first use, as
// the reader numbers its palette.
std::vector<int> CodesInOrder(const std::string& text) {
  std::vector<int> codes;
  const auto use = [&](std::string_view code) {
    // A row may start with a comma or colon and leave edges blank; such gaps name no colour and
    // must not take a palette index.
    if (code.empty()) return;
    const int value = RoundToInt16(NumberAtStart(code));
    if (std::find(codes.begin(), codes.end(), value) == codes.end()) codes.push_back(value);
  };
  StitchRow row;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a line break still counts; start then moves past the end and stops the
    // loop.
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view value;
    if (MatchStitchTextLine(line, value) == StitchTextLine::kStitchRow) {
      SplitStitchRow(value, row);
      // The colour must come before the edges, because the position in this list is later matched
      // with the palette index.
      use(row.Colour);
      for (std::string_view edge : row.Edges) use(edge);
    }
    start = end + 1;
  }
  return codes;
}

TEST(StitchTextConformance, EverySampleReadsThroughTheShippedCodeTable) {
  const std::vector<fs::path> files = SampleFiles(".spf");
  if (files.empty()) GTEST_SKIP() << "no .spf files under the shared data's crossstitch folder";

  const std::string table = (ProgramFolder() / "Floss" / "DmcFls3.tbl").string();
  const std::string table_bytes = ReadWholeFile(table);
  ASSERT_GE(table_bytes.size(), 2u) << table;
  // The table opens with its highest code, low byte first: bytes 44 and 1 give 44 + 256 = 300. The
  // unsigned casts stop a byte above 127 from spreading its sign into the result.
  const auto highest = static_cast<std::int16_t>(static_cast<unsigned char>(table_bytes[0]) |
                                                 (static_cast<unsigned char>(table_bytes[1]) << 8));
  MainState() = MainWindowState{};
  MainState().DmcCodesFound = true;
  MainState().DmcCodesPath = table;
  FlossTables().DmcCodeTableSize = highest;

  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    MainState().CurrentPatternPath = file.string();
    PatternModel pattern;
    ResetPattern(pattern);
    ASSERT_TRUE(ReadStitchTextPattern(pattern));
    const std::vector<int> codes = CodesInOrder(ReadWholeFile(file));
    // Stops the test on a mismatch, since the loop below pairs codes[i] with Palette[i + 1] and
    // would otherwise print the wrong threads.
    ASSERT_EQ(static_cast<int>(codes.size()), pattern.ColorCount);
    std::printf("%s: %d x %d, version %g, %d colours\n", file.filename().c_str(), pattern.PatternWidth,
                pattern.PatternHeight, static_cast<double>(pattern.FileVersionReal), pattern.ColorCount);
    for (std::size_t i = 0; i < codes.size(); ++i) {
      EXPECT_GE(codes[i], 0);
      EXPECT_LE(codes[i], highest);
      const PaletteEntry& e = pattern.Palette[i + 1];
      // Red is in the lowest byte, so the bytes are printed in reverse to give the usual #RRGGBB.
      const unsigned rgb = static_cast<unsigned>(e.Rgb[0]);
      std::printf("  code %4d -> DMC %-6s #%02X%02X%02X %s\n", codes[i], e.FlossNumber[0].c_str(), rgb & 0xFFu,
                  (rgb >> 8) & 0xFFu, (rgb >> 16) & 0xFFu, e.FlossName[0].c_str());
    }
  }
  // Both are shared by the process, so later tests would otherwise see the shipped table.
  MainState() = MainWindowState{};
  FlossTables().DmcCodeTableSize = 0;
}

}  // namespace
