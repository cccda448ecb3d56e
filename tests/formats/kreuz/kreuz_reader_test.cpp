// Identification, versions and modes of the Kreuz reader.
#include <gtest/gtest.h>

#include "formats/kreuz/kreuz_reader.h"
#include "formats/reader_table.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "kreuz_file_builder.h"
#include "kreuz_test_support.h"

namespace {

// Builds a small valid file: 3 by 2 cells, one colour and one full cell at the top left. Only the
// minor version varies, so a different result between two calls comes from the version alone.
std::string SmallStream(std::int16_t minor) {
  krz::StreamHead head;
  head.Width = 3;
  head.Height = 2;
  head.Colours = {MakeColor(10, 10, 10)};
  ByteBuilder items;
  krz::FullCells(items, 1, 0);
  // The skip runs past the last row, which ends the stream; a stream that stops before its last
  // row is refused.
  krz::Skip(items, 32767);
  return krz::StreamFile(minor, head, items);
}

using KreuzReader = KreuzTest;

// Each read resets the model first, so the zeros checked here show that neither the variant nor
// the version is stored before the magic has matched.
TEST_F(KreuzReader, AnyOtherMagicIsRefusedWithoutTouchingTheModel) {
  const std::string file = SmallStream(0);
  for (std::size_t at = 0; at < 5; ++at) {
    std::string changed = file;
    changed[at] = static_cast<char>(changed[at] ^ 0x20);  // "kRZv2", "KrZv2" ... "KRZV2", "KRZv\x12"
    EXPECT_FALSE(Read(changed)) << at;
    EXPECT_FALSE(ReadScanOnly(changed)) << at;
    EXPECT_EQ(pattern_.LoadedFormatVariant, 0) << at;
    EXPECT_EQ(pattern_.FileVersionReal, 0) << at;
  }
  // Four bytes are one short of the magic, and an empty file has none of it.
  EXPECT_FALSE(Read("KRZv"));
  EXPECT_FALSE(Read(""));
}

TEST_F(KreuzReader, MinorVersionChoosesTheLayout) {
  ASSERT_TRUE(Read(SmallStream(0)));
  EXPECT_FLOAT_EQ(pattern_.FileVersionReal, 2.0f);
  ASSERT_TRUE(Read(SmallStream(1)));
  EXPECT_EQ(pattern_.FileVersionReal, 2.1f);
  EXPECT_EQ(pattern_.LoadedFormatVariant, 1);
  EXPECT_EQ(pattern_.Grid.At(1, 1).TopLeft, 1);
  // 2.3 is no layout we know: no body is read and the file is refused.
  EXPECT_FALSE(Read(SmallStream(3)));
  // Version and variant are stored before the layout is chosen, so a refused file still reports
  // them while its width stays 0.
  EXPECT_EQ(pattern_.FileVersionReal, 2.3f);
  EXPECT_EQ(pattern_.LoadedFormatVariant, 1);
  EXPECT_EQ(pattern_.PatternWidth, 0);
  EXPECT_FALSE(Read(SmallStream(-1)));
}

// Minor 7 has no known layout but passes here, because a scan ends before a layout is needed.
TEST_F(KreuzReader, ScanOnlyStopsAfterTheVersion) {
  for (std::int16_t minor : {0, 1, 2, 7}) {
    const std::string header = krz::Header(minor);
    ASSERT_TRUE(ReadScanOnly(header)) << minor;
    EXPECT_EQ(pattern_.LoadedFormatVariant, 1);
    // The sum is made in double and then rounded to float; the exact comparison relies on the
    // reader arriving at the same float.
    EXPECT_EQ(pattern_.FileVersionReal, static_cast<float>(2 + minor / 10.0));
    EXPECT_EQ(pattern_.PatternWidth, 0);
  }
  // Cut to 12 bytes the header is incomplete, and then even a scan fails.
  EXPECT_FALSE(ReadScanOnly(krz::Header(0).substr(0, 12)));
}

TEST_F(KreuzReader, SizeOnlyStopsAfterTheStoredSizeOfAStreamFile) {
  const std::string file = SmallStream(1);
  // The 14 header bytes and the 8 after them hold both sizes; with only 6 after the header one
  // size is cut short and the read fails.
  ASSERT_TRUE(ReadSizeOnly(file.substr(0, 14 + 8)));
  EXPECT_EQ(pattern_.PatternWidth, 3);
  EXPECT_EQ(pattern_.PatternHeight, 2);
  EXPECT_EQ(pattern_.ColorCount, 0);
  EXPECT_FALSE(ReadSizeOnly(file.substr(0, 14 + 6)));
}

TEST_F(KreuzReader, ReadsAFileThroughTheReaderTable) {
  TempFolder folder;
  // The table's readers take only the model, so the file's path has to reach them through
  // MainState. It is cleared at the end to keep the deleted folder's path from later tests.
  MainState().CurrentPatternPath = ByteBuilder().Bytes(SmallStream(0)).WriteTo(folder.File("chart.krz"));
  const ExtensionReader* reader = FindReader("KRZ");
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->Read, &ReadKreuzFile);
  ASSERT_TRUE(reader->Read(pattern_));
  EXPECT_EQ(pattern_.PatternWidth, 3);
  MainState().CurrentPatternPath.clear();
}

}  // namespace
