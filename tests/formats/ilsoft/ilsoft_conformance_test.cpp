// Reads every I.L.SOFT and X-Stitch Designer Gold file of the shared data
// folder, and lists what in them the reader's tables do not describe: cell
// codes missing from the cell-code table, item values of the "other" kind
// and colours beyond the colour records.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "base/ascii_case.h"
#include "formats/ilsoft/ilsoft_format.h"
#include "formats/ilsoft/ilsoft_grid.h"
#include "formats/ilsoft/ilsoft_objects.h"
#include "formats/ilsoft/ilsoft_reader.h"
#include "formats/pattern_file.h"
#include "kit/test_files.h"
#include "model/main_state.h"

namespace {

using namespace ilsoft;

std::vector<std::filesystem::path> ILSoftFiles() {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path folder = SharedDataFolder() / "crossstitch";
  // An empty shared folder would turn the path into a relative "crossstitch", and the iterator
  // below throws on a folder that does not exist. Both cases return an empty list, which makes the
  // test skip instead of fail.
  if (SharedDataFolder().empty() || !std::filesystem::is_directory(folder)) return files;
  const std::set<std::string> extensions = {".PT7", ".JGG", ".PT6", ".PT5", ".RXT"};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && extensions.contains(ToUpperAscii(entry.path().extension().string())))
      files.push_back(entry.path());
  }
  // Directory iteration has no fixed order; sorting keeps the printed list comparable between
  // runs.
  std::sort(files.begin(), files.end());
  return files;
}

template <class Set>
std::string Listed(const Set& values) {
  std::string text;
  for (const auto v : values) text += (text.empty() ? "" : " ") + std::to_string(v);
  return text.empty() ? "none" : text;
}

// Decodes the grid and reads the objects again with a census, and returns
// the colours used beyond the colour records.
std::set<int> Census(const std::string& bytes, std::int16_t variant, StreamCensus& census) {
  // The sections are read in file order from one stream: grid, colour and name records, objects.
  // Each step leaves the position where the next begins, and the object readers need the extents
  // that the grid decoding left in the canvas.
  PatternModel scratch;
  ResetPattern(scratch);
  PatternFile file(scratch, bytes);
  ByteReader& in = file.Reader();
  const Layout& layout = LayoutOf(variant);
  in.Seek(kGridOffset + 1);
  Canvas canvas(layout.CanvasSide);
  // Must be attached before decoding, which is when the unlisted codes and other items are
  // collected.
  canvas.Census = &census;
  if (variant == kVariantGold3) {
    DecodeRunWords(in, canvas, {});
  } else if (variant == kVariantGold2) {
    DecodeCountedRunWords(in, canvas, {});
  } else {
    DecodeItemStream(in, canvas, {});
  }
  std::set<int> beyond;
  // Colours with an index below this sum have a record; the loops start at the sum itself, the
  // first index without one.
  const int records = layout.ColourRecords + layout.ExtraRecords;
  for (int c = records; c < 256; ++c)
    if (canvas.ColourUsed[static_cast<std::size_t>(c)] != 0) beyond.insert(c);
  in.Skip(static_cast<std::int64_t>(records) * layout.ColourRecordSize + layout.PaletteSkip +
          static_cast<std::int64_t>(layout.NameRecords + layout.ExtraRecords) * kNameLength + layout.ObjectSkip);
  if (variant == kVariantGold2) {
    ReadGold2BackStitches(file, scratch, canvas.Extents);
  } else {
    ReadObjectRecords(file, scratch, canvas.Extents);
  }
  // The grid decoders were given the canvas and not scratch, so these flags add the colours used
  // by the objects. A colour found in both places is listed once.
  for (int c = records; c < 256; ++c)
    if (scratch.Palette[static_cast<std::size_t>(c)].UsageFlags != 0) beyond.insert(c);
  return beyond;
}

TEST(ILSoftConformance, EveryRealFileReads) {
  const std::vector<std::filesystem::path> files = ILSoftFiles();
  if (files.empty())
    GTEST_SKIP() << "no .pt7, .jgg, .pt6, .pt5 or .rxt file under ../shared/data/crossstitch: nothing to read";
  MainState() = MainWindowState{};
  for (const std::filesystem::path& path : files) {
    SCOPED_TRACE(path.string());
    const std::string bytes = ReadWholeFile(path);

    MainState().ScanOnlyMode = true;
    PatternModel scanned;
    ResetPattern(scanned);
    EXPECT_TRUE(ReadPatternBytes(scanned, bytes, ReadILSoftContent));
    // Must be off before the next ResetPattern, which does nothing in scan-only mode.
    MainState().ScanOnlyMode = false;

    // ReadILSoftFile gets only the model, so the file to open has to be named here first.
    MainState().CurrentPatternPath = path.string();
    PatternModel m;
    ResetPattern(m);
    ASSERT_TRUE(ReadILSoftFile(m));
    const int side = LayoutOf(m.LoadedFormatVariant).CanvasSide;
    EXPECT_LE(m.PatternWidth, side);
    EXPECT_LE(m.PatternHeight, side);
    for (int y = 1; y <= m.PatternHeight; ++y) {
      for (int x = 1; x <= m.PatternWidth; ++x) {
        const StitchCell& c = m.Grid(x, y);
        // Each quarter of a cell holds a colour number, and one above ColorCount would point past
        // the palette in use. ASSERT stops at the first bad cell instead of reporting thousands.
        for (int q : {c.TopLeft, c.TopRight, c.BottomLeft, c.BottomRight}) ASSERT_LE(q, m.ColorCount);
      }
    }

    StreamCensus census;
    // Needs the variant found by the full read, since the layout and the choice of decoder depend
    // on it.
    const std::set<int> beyond = Census(bytes, m.LoadedFormatVariant, census);
    // The census is only printed: unlisted codes, other items or colours beyond the records do not
    // fail the test.
    std::cout << path.filename().string() << ": sub-format " << m.LoadedFormatVariant << ", version "
              << m.FileVersionReal << ", " << m.PatternWidth << " x " << m.PatternHeight << ", "
              << m.ColorCount << " colours; unlisted cell codes: " << Listed(census.UnlistedCodes)
              << "; other items: " << Listed(census.OtherItems) << "; colours beyond the records: "
              << Listed(beyond) << '\n';
  }
  MainState() = MainWindowState{};
}

}  // namespace
