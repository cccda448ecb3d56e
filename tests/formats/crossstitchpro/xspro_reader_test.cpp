/*
 * Builds chart files as byte strings, reads them and compares the filled model with expected
 * values. Most tests take SmallFile, change a field or list, call Build and pass the bytes to
 * Read, which leaves its result in model_. The scan-only and size-only modes are set through the
 * global MainState, so the fixture clears that state around each test. Probe goes through a real
 * file, because the package test gets its input by the path held there.
 */
#include "formats/crossstitchpro/xspro_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/reader_table.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "xspro_test_file.h"

namespace {

class XSProReader : public ::testing::Test {
 protected:
  void SetUp() override { MainState() = MainWindowState{}; }
  void TearDown() override { MainState() = MainWindowState{}; }

  // Each call starts from a fresh model, so nothing read earlier in a test can satisfy a later
  // assertion. model_ stays as the reader left it, even after a false result. Both flags are
  // switched off again before returning.
  bool Read(const std::string& bytes, bool scan_only = false, bool size_only = false) {
    model_ = ModelBuilder().Build();
    MainState().ScanOnlyMode = scan_only;
    MainState().SizeOnlyMode = size_only;
    const bool read = ReadPatternBytes(model_, bytes, ReadXSProContent);
    MainState().ScanOnlyMode = MainState().SizeOnlyMode = false;
    return read;
  }
  // The main state is cleared before the answer is returned, so neither the path nor the scan-only
  // flag reaches the next call; model_ stays for checks on the version text.
  bool Probe(const std::string& bytes, bool scan_only) {
    const std::string path = temp_.File("probe.xsm");
    ByteBuilder().Bytes(bytes).WriteTo(path);
    MainState().CurrentPatternPath = path;
    MainState().ScanOnlyMode = scan_only;
    model_ = ModelBuilder().Build();
    const bool package = IsXSProPlatinumPackage(model_);
    MainState() = MainWindowState{};
    return package;
  }
  // A 3 x 2 chart in two colours with one record of each list.
  static XSProTestFile SmallFile() {
    XSProTestFile f;
    f.Width = 3;
    f.Height = 2;
    f.Fabric = 0xF0F0F0;
    f.Colors = {0x000000, 0x2020C0};
    f.Names = {"310 Black", "321 Red"};
    // Four records for six cells; Build fills the last two with 255. {0, 1, 1} is a full cross in
    // colour 1, {2, 2, 1} two crossing halves in colours 2 and 1, and {1, 2, 0} a three-quarter
    // stitch that reads as a single top-left quarter of colour 2.
    f.Cells = {CellBytes({0, 1, 1}), CellBytes({2, 2, 1}), CellBytes({255}), CellBytes({1, 2, 0})};
    f.BackStitches = {{0, 0, 4, 2, 253, 1}};
    f.Objects = {{3, 1, 1, 2}};
    f.Notes = {"First line", "Second"};
    return f;
  }
  PatternModel model_;
  TempFolder temp_;
};

TEST_F(XSProReader, PackagesAreRecognisedAndNotRead) {
  // The two letters PK are enough for one kind of package, as the scan-only case below shows; the
  // other needs all seven letters of XSPPLAT.
  EXPECT_TRUE(Probe("PK\x03\x04 rest", false));
  EXPECT_TRUE(Probe("XSPPLAT and more", false));
  EXPECT_FALSE(Probe("XSPPLA", false));
  EXPECT_FALSE(Probe("P", false));
  EXPECT_FALSE(Probe(SmallFile().Build(), false));
  EXPECT_EQ(model_.ColorCount, 0);
  // In scan-only mode the version shown is "?", whatever the answer.
  EXPECT_TRUE(Probe("PK", true));
  EXPECT_EQ(model_.FileVersionText, "?");
  EXPECT_FALSE(Probe("P", true));
  EXPECT_EQ(model_.FileVersionText, "?");
  EXPECT_FALSE(Probe("", true));
  EXPECT_EQ(model_.FileVersionText, "?");
}

TEST_F(XSProReader, TheLoadersTableTriesThePackageTestFirst) {
  for (const char* extension : {"XSM", "XSP", "XSU"}) {
    std::vector<const ExtensionReader*> rows;
    for (const ExtensionReader& row : ReaderTable())
      if (row.Extension == extension) rows.push_back(&row);
    ASSERT_EQ(rows.size(), 2u) << extension;
    EXPECT_TRUE(rows[0]->IsProbe);
    EXPECT_EQ(rows[0]->Read, &IsXSProPlatinumPackage);
    EXPECT_FALSE(rows[1]->IsProbe);
    EXPECT_EQ(rows[1]->Read, &ReadXSProFile);
  }
}

TEST_F(XSProReader, ReadsEveryFieldOfASmallFile) {
  ASSERT_TRUE(Read(SmallFile().Build()));
  EXPECT_EQ(model_.LoadedFormatVariant, 1);
  EXPECT_EQ(model_.FileVersionText, "1.33.016");
  EXPECT_FLOAT_EQ(model_.FileVersionReal, 1.33f);
  EXPECT_EQ(static_cast<std::uint32_t>(model_.FileVersionNumber), 0x3D70A3D7u);
  EXPECT_EQ(model_.PatternWidth, 3);
  EXPECT_EQ(model_.PatternHeight, 2);
  EXPECT_EQ(model_.FabricCountX, 13);
  EXPECT_EQ(model_.Palette[0].Rgb[0], 0xF0F0F0);
  ASSERT_EQ(model_.ColorCount, 2);
  // The stored name is split at its first space: "310 Black" gives 310 and Black.
  EXPECT_EQ(model_.Palette[1].FlossNumber[0], "310");
  EXPECT_EQ(model_.Palette[1].FlossName[0], "Black");
  EXPECT_EQ(model_.Palette[2].Rgb[0], 0x2020C0);
  EXPECT_EQ(model_.Palette[2].StrandsByKind, model_.Palette[0].StrandsByKind);
  EXPECT_EQ(model_.Palette[1].UsageFlags, kUsedByCells | kUsedByBackStitches);
  EXPECT_EQ(model_.Palette[2].UsageFlags, kUsedByCells | kUsedByKnots);

  EXPECT_EQ(model_.Grid.Get(1, 1), (StitchCell{1, 1, 1, 1, 0}));
  EXPECT_EQ(model_.Grid.Get(2, 1), (StitchCell{2, 1, 1, 2, 0}));
  EXPECT_TRUE(model_.Grid.Get(3, 1).IsEmpty());
  EXPECT_EQ(model_.Grid.Get(1, 2), (StitchCell{2, 0, 0, 0, 0}));
  EXPECT_TRUE(model_.Grid.Get(2, 2).IsEmpty());
  ASSERT_EQ(model_.BackStitchCount(), 1);
  // The braces take both X values and then both Y values, unlike the file's X1, Y1, X2, Y2: the
  // stored 0, 0, 4, 2 appears as 0, 4, 0, 2. After code 253 nothing is doubled.
  EXPECT_EQ(model_.BackStitches[1], (BackStitch{0, 4, 0, 2, 1, 0}));
  ASSERT_EQ(model_.KnotCount(), 1);
  EXPECT_EQ(model_.FrenchKnots[1], (PointStitch{2, 2, 2, 0}));
  EXPECT_EQ(model_.PatternNotes, "First line\r\nSecond\r\n");
}

TEST_F(XSProReader, NotesAreAppendedToWhatTheModelHeld) {
  // Read would replace the model and lose the earlier notes, so the reader is called directly.
  model_ = ModelBuilder().Build();
  model_.PatternNotes = "Before\r\n";
  ASSERT_TRUE(ReadPatternBytes(model_, SmallFile().Build(), ReadXSProContent));
  EXPECT_EQ(model_.PatternNotes, "Before\r\nFirst line\r\nSecond\r\n");
}

TEST_F(XSProReader, Versions) {
  XSProTestFile f = SmallFile();
  // Mark 0 and an unlisted build: read in full, yet no in the scan-only
  // and size-only modes.
  f.Mark = 0;
  f.BuildNumber = 99;
  ASSERT_TRUE(Read(f.Build()));
  EXPECT_EQ(model_.FileVersionText, "1.33.099");
  EXPECT_EQ(model_.ColorCount, 2);
  EXPECT_FALSE(Read(f.Build(), true, false));
  EXPECT_EQ(model_.FileVersionText, "1.33.099");
  EXPECT_FALSE(Read(f.Build(), false, true));
  // The size is stored although the answer was no. Read built a new model, so the 3 isn't left
  // over from the full read above.
  EXPECT_EQ(model_.PatternWidth, 3);
  // A listed mark needs a supported version.
  f.Mark = 0x3D70A3D7;
  EXPECT_FALSE(Read(f.Build()));
  f.BuildNumber = 27;
  EXPECT_TRUE(Read(f.Build()));
  EXPECT_TRUE(Read(f.Build(), true, false));
  EXPECT_TRUE(Read(f.Build(), false, true));
  // A mark that is neither 0 nor listed.
  f.Mark = 0x12345678;
  EXPECT_FALSE(Read(f.Build()));
  EXPECT_TRUE(Read(f.Build(), true, false));  // scan-only asks only for the version
}

TEST_F(XSProReader, ColoursAdjustedByMarkAndVersion) {
  XSProTestFile f = SmallFile();
  f.Fabric = 0x0A000000;
  f.Colors = {static_cast<std::int32_t>(0xF6FFFFFF), 0x0A000000};
  struct Case {
    int version, build;
    std::uint32_t mark;
    bool adjusted;
  };
  // The mark alone doesn't decide: 0x33333333 adjusts colours in 1.33.016 but leaves them in
  // 1.32.115. An adjusted 0x0A000000 becomes 0xE5E5E5, in the fabric and the palette alike, and
  // 0xF6FFFFFF becomes 0; otherwise the stored long is kept, top byte included.
  const Case cases[] = {{133, 16, 0x3D70A3D7, false},
                        {133, 16, 0x33333333, true},
                        {132, 115, 0x33333333, false},
                        {132, 115, 0xE147AE14, true},
                        {133, 27, 0xE147AE14, true},
                        {133, 5, 0xB851EB85, true}};
  for (const Case& c : cases) {
    f.Version = static_cast<std::uint8_t>(c.version);
    f.BuildNumber = static_cast<std::uint8_t>(c.build);
    f.Mark = c.mark;
    ASSERT_TRUE(Read(f.Build())) << c.version << " " << std::hex << c.mark;
    if (c.adjusted) {
      EXPECT_EQ(model_.Palette[0].Rgb[0], 0xE5E5E5) << c.version << " " << std::hex << c.mark;
      EXPECT_EQ(model_.Palette[1].Rgb[0], 0);
      EXPECT_EQ(model_.Palette[2].Rgb[0], 0xE5E5E5);
    } else {
      EXPECT_EQ(model_.Palette[0].Rgb[0], 0x0A000000) << c.version << " " << std::hex << c.mark;
      EXPECT_EQ(static_cast<std::uint32_t>(model_.Palette[1].Rgb[0]), 0xF6FFFFFFu);
    }
  }
}

TEST_F(XSProReader, NamesAndTheColourCount) {
  XSProTestFile f = SmallFile();
  // Without stitches the count comes from the names alone. The eleventh name is unused and falls
  // off the end, giving 10, while unused names in between keep their places and are called by
  // their number, such as #2.
  f.Cells.clear();
  f.BackStitches.clear();
  f.Objects.clear();
  f.Names = {"310 Black", "Unused", "Unbenützt", ":310", "ecrut", "000", "", "Ikke i brug", "Ubrukt",
             "B5200 Snow White", "Unused"};
  ASSERT_TRUE(Read(f.Build()));
  EXPECT_EQ(model_.ColorCount, 10);
  const std::pair<const char*, const char*> expected[] = {
      {"310", "Black"}, {"#2", "Unknown floss number"}, {"#3", "Unknown floss number"}, {"310", ""},
      {"Ecru", "Ecru"}, {"Blanc", "White"}, {"#7", "Unknown floss number"}, {"#8", "Unknown floss number"},
      {"#9", "Unknown floss number"}, {"B5200", "Snow White"}};
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(model_.Palette[static_cast<std::size_t>(i)].FlossNumber[0], expected[i - 1].first) << i;
    EXPECT_EQ(model_.Palette[static_cast<std::size_t>(i)].FlossName[0], expected[i - 1].second) << i;
    EXPECT_EQ(model_.Palette[static_cast<std::size_t>(i)].SymbolCode, i + 32) << i;
  }
  // Every entry is completed, used or not.
  EXPECT_EQ(model_.Palette[219].FlossNumber[0], "#219");
  EXPECT_EQ(model_.Palette[219].SymbolFont, "Cross Stitch 2");
}

TEST_F(XSProReader, TheGridRaisesTheColourCount) {
  XSProTestFile f = SmallFile();
  // SmallFile names two colours. The last byte of the second record puts colour 200 into the
  // bottom-left corner, so the count rises to 200 although that entry is stored as "Unused".
  f.Cells = {CellBytes({0, 40, 40}), CellBytes({10, 0, 0, 3, 200})};
  ASSERT_TRUE(Read(f.Build()));
  EXPECT_EQ(model_.ColorCount, 200);
  EXPECT_EQ(model_.Palette[40].UsageFlags, kUsedByCells);
  EXPECT_EQ(model_.Palette[200].UsageFlags, kUsedByCells);
  EXPECT_EQ(model_.Grid.Get(2, 1), (StitchCell{0, 0, 200, 0, 0}));
}

TEST_F(XSProReader, CellRecordWithAThirdByteBelowThreeFails) {
  XSProTestFile f = SmallFile();
  // Counted after the leading 10, the third byte holds the bottom-right colour plus 3, so 3 means
  // no stitch there and 2 would give -1.
  f.Cells = {CellBytes({10, 1, 2, 2, 4})};
  EXPECT_FALSE(Read(f.Build()));
}

TEST_F(XSProReader, BackStitchesInBothVersions) {
  for (const int version : {132, 133}) {
    XSProTestFile f = SmallFile();
    f.Version = static_cast<std::uint8_t>(version);
    // The default mark reads only with a supported version, so each version gets a build that goes
    // with it.
    f.BuildNumber = version == 133 ? 16 : 115;
    // Whole cells are doubled to half cells: 1, 1, 3, 1 gives X from 2 to 6 at Y 2. After 253 the
    // same numbers are kept and the colour follows in its own byte. 16383 doubles to 32766, which
    // still fits 16 bits.
    f.BackStitches = {{1, 1, 3, 1, 7, 0}, {1, 1, 3, 1, 253, 7}, {-5, 0, 16383, 2, 9, 0}};
    ASSERT_TRUE(Read(f.Build())) << version;
    ASSERT_EQ(model_.BackStitchCount(), 3);
    EXPECT_EQ(model_.BackStitches[1], (BackStitch{2, 6, 2, 2, 7, 0})) << version;
    EXPECT_EQ(model_.BackStitches[2], (BackStitch{1, 3, 1, 1, 7, 0})) << version;
    EXPECT_EQ(model_.BackStitches[3], (BackStitch{-10, 32766, 0, 4, 9, 0})) << version;
    EXPECT_EQ(model_.Palette[7].UsageFlags, kUsedByBackStitches);
    // A coordinate that leaves 16 bits when doubled fails the read.
    f.BackStitches = {{0, 0, 16384, 0, 7, 0}};
    EXPECT_FALSE(Read(f.Build())) << version;
  }
}

TEST_F(XSProReader, ObjectsAreKnotsBeadsOrPassedOver) {
  XSProTestFile f = SmallFile();
  // The kind selects both the stitch and its half-cell offset. Kinds 3, 24, 25 and 26 are knots at
  // offsets (0,0), (1,0), (0,1) and (1,1); 4 to 7 are beads in the same order. Cell 4, 5 thus
  // gives 8, 10 up to 9, 11. Kinds 9 and 0 leave no stitch, so colour 3 gets no usage flag.
  f.Objects = {{3, 4, 5, 1}, {24, 4, 5, 1}, {25, 4, 5, 1}, {26, 4, 5, 1}, {9, 4, 5, 3},
               {4, 4, 5, 2}, {5, 4, 5, 2}, {6, 4, 5, 2}, {7, 4, 5, 2}, {0, 1, 1, 1}};
  ASSERT_TRUE(Read(f.Build()));
  ASSERT_EQ(model_.KnotCount(), 4);
  ASSERT_EQ(model_.BeadCount(), 4);
  const std::pair<int, int> at[] = {{8, 10}, {9, 10}, {8, 11}, {9, 11}};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(model_.FrenchKnots[i], (PointStitch{static_cast<std::int16_t>(at[i - 1].first),
                                                  static_cast<std::int16_t>(at[i - 1].second), 1, 0}))
        << i;
    EXPECT_EQ(model_.Beads[i], (PointStitch{static_cast<std::int16_t>(at[i - 1].first),
                                            static_cast<std::int16_t>(at[i - 1].second), 2, 0}))
        << i;
  }
  EXPECT_EQ(model_.Palette[1].UsageFlags & kUsedByKnots, kUsedByKnots);
  EXPECT_EQ(model_.Palette[2].UsageFlags & kUsedByBeads, kUsedByBeads);
  EXPECT_EQ(model_.Palette[3].UsageFlags, 0);
  // A point outside 16 bits fails the read.
  f.Objects = {{26, 16383, 0, 1}};
  EXPECT_TRUE(Read(f.Build()));
  // 2 * 16383 + 1, with the offset of kind 26, is the largest signed 16-bit value.
  EXPECT_EQ(model_.FrenchKnots[1].X, 32767);
  f.Objects = {{3, 16384, 0, 1}};
  EXPECT_FALSE(Read(f.Build()));
  f.Objects = {{3, -16384, 0, 1}};
  EXPECT_TRUE(Read(f.Build()));
  EXPECT_EQ(model_.FrenchKnots[1].X, -32768);
}

TEST_F(XSProReader, ManyBackStitchesAreRead) {
  XSProTestFile f = SmallFile();
  // 40000 is above 32767, so a count kept in a signed 16-bit number would not hold it.
  f.BackStitches.assign(40000, {0, 0, 2, 2, 253, 1});
  ASSERT_TRUE(Read(f.Build()));
  EXPECT_EQ(model_.BackStitchCount(), 40000);
}

TEST_F(XSProReader, SizeIsCheckedAtTheEnd) {
  XSProTestFile f = SmallFile();
  // With no records given, Build writes an empty cell for each position, so the file is complete
  // and the refusal comes from the size. A full read takes a width of 4000 but not 4001; a
  // size-only read refuses 32768, one past the signed 16-bit range.
  f.Cells.clear();
  f.Width = 4001;
  f.Height = 1;
  EXPECT_FALSE(Read(f.Build()));
  EXPECT_TRUE(Read(f.Build(), false, true));
  f.Width = 32768;
  EXPECT_FALSE(Read(f.Build(), false, true));
  f.Width = 4000;
  EXPECT_TRUE(Read(f.Build()));
}

TEST_F(XSProReader, HostileCountsAndSizesFail) {
  struct Case {
    const char* what;
    void (*change)(XSProTestFile&);
  };
  const Case cases[] = {
      {"negative preview", [](XSProTestFile& f) { f.PreviewWidth = -1; }},
      {"preview past the end", [](XSProTestFile& f) { f.PreviewWidth = f.PreviewHeight = 0x7FFFFFFF; }},
      {"negative width", [](XSProTestFile& f) { f.Width = -2; }},
      {"grid past the end", [](XSProTestFile& f) {
         // Only SmallFile's four records are written for this size, so the grid runs out of data.
         // With Complete left true, Build would supply all 16 million cells.
         f.Width = f.Height = 4000;
         f.Complete = false;
       }},
      {"negative back stitches", [](XSProTestFile& f) { f.BackStitchCount = -1; }},
      {"back stitches past the end", [](XSProTestFile& f) { f.BackStitchCount = 0x7FFFFFFF; }},
      {"negative objects", [](XSProTestFile& f) { f.ObjectCount = -1; }},
      {"objects past the end", [](XSProTestFile& f) { f.ObjectCount = 100; }},
      {"negative notes", [](XSProTestFile& f) { f.NoteCount = -1; }},
      {"notes past the end", [](XSProTestFile& f) { f.NoteCount = 1000; }},
  };
  for (const Case& c : cases) {
    XSProTestFile f = SmallFile();
    c.change(f);
    EXPECT_FALSE(Read(f.Build())) << c.what;
  }
}

TEST_F(XSProReader, EveryTruncationFailsCleanly) {
  for (const int version : {132, 133}) {
    XSProTestFile f = SmallFile();
    f.Version = static_cast<std::uint8_t>(version);
    f.BuildNumber = version == 133 ? 16 : 115;
    const std::string bytes = f.Build();
    ASSERT_TRUE(Read(bytes)) << version;
    for (std::size_t size = 0; size < bytes.size(); ++size) {
      const std::string cut = bytes.substr(0, size);
      ASSERT_FALSE(Read(cut)) << version << " " << size;
      // Scan-only needs the version, mark and build, 1 + 4 + 1 = 6 bytes, so from that length on
      // it succeeds where the full read fails.
      EXPECT_EQ(Read(cut, true, false), size >= 6) << version << " " << size;
    }
  }
}

}  // namespace
