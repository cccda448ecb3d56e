// Reads the real Velmorin files of the shared data with the readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ascii_case.h"
#include "base/byte_reader.h"
#include "formats/velmorin/velmorin_chart_reader.h"
#include "formats/velmorin/velmorin_motif_readers.h"
#include "kit/test_files.h"
#include "model/floss_tables.h"
#include "model/main_state.h"
#include "velmorin_reader_support.h"

namespace {

namespace fs = std::filesystem;

// Whether the last read through AtEnd<> stopped at the end of its data.
bool g_read_to_end = false;

// Runs a reader and notes where it stopped. The reader is a template argument so that the wrapper
// keeps the PatternReadContent signature and fits into kKinds; with no parameter left for a second
// result, the answer goes into g_read_to_end and holds until the next wrapped read.
template <PatternReadContent Content>
bool AtEnd(PatternModel& pattern, PatternFile& file) {
  const bool read = Content(pattern, file);
  g_read_to_end = file.Reader().AtEnd();
  return read;
}

struct Kind {
  const char* extension;
  PatternReadContent content;
  PatternReadContent content_at_end;
  int colour_count_at;  // offset of the header's colour count
};

// Extensions are in capitals because the file's own is upper-cased before the comparison. The
// library row names the plain reader twice, so its directory read leaves g_read_to_end alone, and
// its -1 sends the test to the members instead.
const Kind kKinds[] = {
    {".CRX", ReadVelmorinChartContent, AtEnd<ReadVelmorinChartContent>, 24},
    {".MCX", ReadVelmorinMotifContent, AtEnd<ReadVelmorinMotifContent>, 18},
    {".ACX", ReadVelmorinAlphabetContent, AtEnd<ReadVelmorinAlphabetContent>, 20},
    {".MLX", ReadVelmorinLibraryContent, ReadVelmorinLibraryContent, -1},
};

// The result is empty for a missing folder too, which makes the test skip. The Kind pointers lead
// into kKinds, which outlives them.
std::vector<std::pair<fs::path, const Kind*>> SampleFiles() {
  std::vector<std::pair<fs::path, const Kind*>> files;
  const fs::path folder = SharedDataFolder() / "crossstitch";
  std::error_code ec;
  if (SharedDataFolder().empty() || !fs::is_directory(folder, ec)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
    const std::string extension = ToUpperAscii(entry.path().extension().string());
    for (const Kind& kind : kKinds)
      if (entry.is_regular_file() && extension == kind.extension) files.emplace_back(entry.path(), &kind);
  }
  // Directory iteration has no specified order; sorting by path fixes the order of the reads.
  std::sort(files.begin(), files.end());
  return files;
}

// Positions count from 1: start is 1 for a whole file, so a motif's count is read at 1 + 18 = 19.
int HeaderColourCount(const std::string& bytes, std::int64_t start, int offset) {
  ByteReader in(bytes);
  in.Seek(start + offset);
  return in.I16();
}

TEST(VelmorinReaderConformance, SampleFilesRead) {
  const auto files = SampleFiles();
  if (files.empty()) GTEST_SKIP() << "no Velmorin file under the shared data folder";
  FlossTables() = FlossTableState{};
  MainState().FlossFolder = (ProgramFolder() / "Floss").string();
  LoadAllFlossTables();

  for (const auto& [path, kind] : files) {
    SCOPED_TRACE(path.string());
    const std::string bytes = ReadWholeFile(path);
    PatternModel pattern;
    ASSERT_TRUE(ReadBytes(kind->content, bytes, pattern, ReadMode::kScanOnly));
    EXPECT_GE(pattern.FileVersionReal, 1.09f);
    EXPECT_LE(pattern.FileVersionReal, 1.11f);
    ASSERT_TRUE(ReadBytes(kind->content_at_end, bytes, pattern));
    if (kind->colour_count_at < 0) {
      // Every member of a library reads to its end.
      PatternModel library = pattern;
      for (int i = 1; i <= library.LibraryMembers.Count(); ++i) {
        SCOPED_TRACE(library.LibraryMembers[i].Name);
        PatternModel member;
        // A new model has no directory, and the member read needs one to find entry i, passed as
        // member i + 1.
        member.LibraryMembers = library.LibraryMembers;
        ASSERT_TRUE(ReadBytes(AtEnd<ReadVelmorinMotifContent>, bytes, member, ReadMode::kWhole, i + 1));
        EXPECT_TRUE(g_read_to_end);
        EXPECT_EQ(member.ColorCount, HeaderColourCount(bytes, library.LibraryMembers[i].Start, 18));
      }
      // The checks below rely on a wrapped read of the file itself, which a library does not get.
      continue;
    }
    EXPECT_TRUE(g_read_to_end);
    // No grid code, back stitch or knot names a colour beyond the records.
    EXPECT_EQ(pattern.ColorCount, HeaderColourCount(bytes, 1, kind->colour_count_at));
    PatternModel sized;
    ASSERT_TRUE(ReadBytes(kind->content, bytes, sized, ReadMode::kSizeOnly));
    EXPECT_EQ(sized.PatternWidth, pattern.PatternWidth);
    EXPECT_EQ(sized.PatternHeight, pattern.PatternHeight);
  }
  // The tables are shared by the whole process, so later tests must not find the ones loaded here.
  FlossTables() = FlossTableState{};
  MainState().DmcTableFound = false;
}

}  // namespace
