// Every Kreuz file of the shared samples: recognised, read, sized, and no
// colour beyond the file's own list. The test also reports what the files
// say about two readings left open: how the 2.0/2.1 streams end (skips over
// several row ends take W + 1 cells per row here), and the 2.2 line flag
// bytes, taken as palette indices.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <vector>

#include "base/byte_reader.h"
#include "formats/kreuz/kreuz_cells.h"
#include "formats/kreuz/kreuz_chunks.h"
#include "formats/kreuz/kreuz_reader.h"
#include "kit/test_files.h"
#include "model/floss_tables.h"
#include "model/main_state.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> KreuzSamples() {
  std::vector<fs::path> files;
  const fs::path folder = SharedDataFolder() / "crossstitch";
  // The test for an empty shared folder matters because the joined path would then be a relative
  // "crossstitch", looked up in the working directory.
  if (SharedDataFolder().empty() || !fs::is_directory(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string extension = entry.path().extension().string();
    // Lower-casing lets ".KRZ" match too; the cast is needed because tolower is undefined for
    // negative char values.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (entry.is_regular_file() && extension == ".krz") files.push_back(entry.path());
  }
  return files;
}

// What the file itself stores, read apart from the reader.
struct StoredFacts {
  int Minor = -1;
  int Width = 0;
  int Height = 0;
  int Colours = 0;
  // 2.0/2.1: where the stream ends under both readings of a skip.
  KreuzStreamPosition EndPerRow;   // W + 1 cells per row end
  KreuzStreamPosition EndOnceOff;  // W per row end and 1 once
  int SkipsOverSeveralRowEnds = 0;
  // 2.2: the largest line flag byte.
  int LargestLineFlag = 0;
};

// Moves by W for each row end and takes the one extra cell off a single time. With W = 10, a skip
// of 20 from X = 4 goes 24, 14, 4 and ends at X = 3 two rows down, where W + 1 cells per row would
// give 2. Over a single row end both readings agree.
KreuzStreamPosition OnceOffSkip(KreuzStreamPosition at, int cells, int width) {
  at.X += cells;
  bool crossed = false;
  while (at.X > width) {
    at.X -= width;
    ++at.Y;
    crossed = true;
  }
  if (crossed) --at.X;
  return at;
}

StoredFacts ReadStoredFacts(const std::string& bytes) {
  StoredFacts facts;
  ByteReader in(bytes);
  in.Skip(8);
  facts.Minor = in.I16();
  in.Skip(4);
  if (facts.Minor == 0 || facts.Minor == 1) {
    facts.Width = in.I32();
    facts.Height = in.I32();
    // Passes over the cell size, the two strand codes and five more bytes.
    in.Skip(12 + 5);
    int count = in.I32();
    // Either tag stands where the colour count would be, so the count is read again after each
    // optional part. The order is fixed: the 8-byte part comes before the block with its own
    // length.
    if (count == 0xB1B0) {
      in.Skip(8);
      count = in.I32();
    }
    if (count == 0xBAC1) {
      in.Skip(in.I32());
      count = in.I32();
    }
    facts.Colours = count;
    in.Skip(8 * count + 4);
    const bool wraps = facts.Minor == 0;
    KreuzStreamPosition mended;
    KreuzStreamPosition original;
    // Both positions are fed the same items, but the W + 1 reading alone decides when the stream
    // is over. The rows run from 0 to Height, the extra row included.
    while (mended.Y <= facts.Height) {
      const int w = in.I16();
      if (w < 0) {
        // Since w is negative, this counts the row ends passed. With W = 12 and X = 5, a skip of
        // 20 gives 25 / 13 = 1 and is not counted, while 21 gives 26 / 13 = 2 and is.
        if ((mended.X - w) / (facts.Width + 1) > 1) ++facts.SkipsOverSeveralRowEnds;
        mended = AfterKreuzSkip(mended, -w, facts.Width);
        original = OnceOffSkip(original, -w, facts.Width);
      } else {
        // The rest of a record after its count: two flag bytes, four part colours and four line
        // colours.
        in.Skip(10);
        mended = AfterKreuzRun(mended, w, facts.Width, wraps);
        original = AfterKreuzRun(original, w, facts.Width, wraps);
      }
    }
    facts.EndPerRow = mended;
    facts.EndOnceOff = original;
  } else if (facts.Minor == 2) {
    if (in.Bytes(4) == "colS") {
      const std::string colours = InflateKreuzChunk(in.Bytes(in.I32()));
      facts.Colours = ByteReader(colours).I32();
    }
    if (in.Bytes(4) == "data") {
      const std::string data = InflateKreuzChunk(in.Bytes(in.I32()));
      ByteReader grid(data);
      facts.Width = grid.I32();
      facts.Height = grid.I32();
      // Widened to 64 bits before the multiplication, so the product of two large sides does not
      // overflow an int.
      const std::int64_t records = std::int64_t{facts.Width + 1} * (facts.Height + 1);
      for (std::int64_t i = 0; i < records; ++i) {
        const std::string_view record = grid.Bytes(9);
        for (int k = 4; k < 8; ++k)
          facts.LargestLineFlag = std::max(facts.LargestLineFlag, static_cast<int>(static_cast<unsigned char>(record[k])));
      }
    }
  }
  return facts;
}

// The mode flags are global. Both are off while the pattern is reset and are cleared again after
// the read, so one call's mode does not reach the next.
bool Read(PatternModel& pattern, bool scan_only, bool size_only) {
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  ResetPattern(pattern);
  MainState().ScanOnlyMode = scan_only;
  MainState().SizeOnlyMode = size_only;
  const bool result = ReadKreuzFile(pattern);
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  return result;
}

TEST(KreuzConformance, EverySampleReads) {
  const std::vector<fs::path> files = KreuzSamples();
  if (files.empty()) GTEST_SKIP() << "no .krz files under the shared data's crossstitch folder";
  MainState().FlossFolder = (ProgramFolder() / "Floss").string();
  LoadAllFlossTables();
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    const StoredFacts facts = ReadStoredFacts(ReadWholeFile(path));
    // ReadKreuzFile is handed only the pattern; the file to read is named through this global
    // state.
    MainState().CurrentPatternPath = path.string();
    PatternModel pattern;

    EXPECT_TRUE(Read(pattern, true, false));
    EXPECT_EQ(pattern.LoadedFormatVariant, 1);
    EXPECT_EQ(pattern.FileVersionReal, static_cast<float>(2 + facts.Minor / 10.0));

    ASSERT_TRUE(Read(pattern, false, false));
    // A stitch that names a higher entry raises ColorCount above the stored number, so equality
    // shows that no stitch does.
    EXPECT_EQ(pattern.ColorCount, facts.Colours) << "a stitch names a colour beyond the file's list";
    if (facts.Minor < 2) {
      EXPECT_TRUE(Read(pattern, false, true));
      EXPECT_EQ(pattern.PatternWidth, facts.Width);
      EXPECT_EQ(pattern.PatternHeight, facts.Height);
      // A stream that ends exactly where the row after the last begins
      // supports the reading that gives that end.
      const auto at_row_end = [&](const KreuzStreamPosition& end) {
        // This is only printed, not asserted, so a sample that supports neither reading does not
        // fail the test.
        return end.X == 0 && end.Y == facts.Height + 1 ? "yes" : "no";
      };
      std::cout << path.filename().string() << ": version 2." << facts.Minor << ", " << facts.Width << " x "
                << facts.Height << ", skips over several row ends " << facts.SkipsOverSeveralRowEnds
                << "; ends at a row end with W + 1 cells per row end: " << at_row_end(facts.EndPerRow)
                << ", with W per row end and 1 once: " << at_row_end(facts.EndOnceOff) << "\n";
    } else {
      EXPECT_LE(facts.LargestLineFlag, facts.Colours) << "a line flag byte beyond the colour count";
      std::cout << path.filename().string() << ": version 2.2, " << facts.Width << " x " << facts.Height
                << ", " << facts.Colours << " colours, largest line flag byte " << facts.LargestLineFlag << "\n";
    }
  }
  MainState().CurrentPatternPath.clear();
}

}  // namespace
