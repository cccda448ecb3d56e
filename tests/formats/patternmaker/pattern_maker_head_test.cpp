/*
 * Checks the part of the file before the grid: version, sizes, palette, strands, notes and line
 * styles. Sample or minimal files are built in memory, often patched or cut at a known offset, and
 * then take one of two paths. ReadHead and HeadFails run the head reader alone and show its
 * result, its position or its exception, while Read runs the complete reader and gives only
 * success or failure. Both paths depend on the global MainState and language texts, which the
 * fixture sets before its tests and resets after them. Dumps and sample files kept in the source
 * tree pin the results for the versions listed by PatternMakerVersions.
 */
#include "formats/patternmaker/pattern_maker_head.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "formats/patternmaker/pattern_maker_reader.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "kit/pattern_dump.h"
#include "kit/pattern_maker_file.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "pattern_maker_test_files.h"
#include "services/language_texts.h"

namespace {

class PatternMakerHeadTest : public ::testing::Test {
 protected:
  // The language texts come from the project's own English file, so any text the reader looks up
  // reads as it does there. Both globals must be set before a file is read.
  void SetUp() override {
    MainState() = MainWindowState{};
    Languages().LanguageTexts =
        ParseLanguageFile(ReadWholeFile(SourceFolder() / "resources" / "Languages" / "English.lng"));
  }
  void TearDown() override {
    MainState() = MainWindowState{};
    Languages() = LanguageTextState{};
  }

  // What one run of the head reader leaves behind. Since the position is 1-based, a head of n
  // bytes that was consumed in full leaves it at n + 1.
  struct Head {
    PatternModel model;
    PatternMakerRead read;
    std::int64_t position = 0;  // of the next byte, 1-based
  };
  // Exceptions are let through, so this is for heads that should be readable or that end early
  // with a result; HeadFails is for those that should throw.
  static Head ReadHead(const std::string& bytes) {
    Head head{ModelBuilder().Build(), {}, 0};
    PatternFile file(head.model, bytes);
    head.read = ReadPatternMakerHead(head.model, file);
    head.position = file.Reader().Position();
    return head;
  }
  // Counts only an exception as failure. A wrong magic word does not throw but sets EarlyResult to
  // false, so this would return false for it.
  static bool HeadFails(const std::string& bytes) {
    PatternModel m = ModelBuilder().Build();
    try {
      PatternFile file(m, bytes);
      ReadPatternMakerHead(m, file);
    } catch (const std::exception&) {
      return true;
    }
    return false;
  }
  // Goes through the complete reader, which needs the grid and what follows it unless a scan-only
  // or size-only mode, or an early result, ends the read first.
  static bool Read(const std::string& bytes, PatternModel& into) {
    return ReadPatternBytes(into, bytes, ReadPatternMakerContent);
  }
  // The first six bytes of a file: version word, kind word and magic word, two bytes each.
  static std::string Identity(std::uint16_t version, std::int16_t kind, std::int16_t magic) {
    return ByteBuilder().U16(version).I16(kind).I16(magic).Data();
  }
  // Overwrites as many bytes as the value has, so the length and all later offsets stay the same.
  // The argument is a copy, which leaves the caller's bytes ready for the next patch.
  static std::string Patched(std::string bytes, std::size_t at, const std::string& value) {
    return bytes.replace(at, value.size(), value);
  }
  // A file of the version with the given colours and nothing else set.
  static PatternMakerFile Plain(std::uint16_t version, std::vector<PatternMakerColour> colours) {
    PatternMakerFile f;
    f.Version = version;
    f.Colours = std::move(colours);
    return f;
  }
  // Fills the fields of a colour with a single thread. Blends need Blended and the numbered brand
  // and number fields, which their tests set directly.
  static PatternMakerColour Colour(std::uint8_t brand, const std::string& number, const std::string& name,
                                   std::uint32_t rgb) {
    PatternMakerColour c;
    c.Brand = brand;
    c.Number = number;
    c.Name = name;
    c.Rgb = rgb;
    return c;
  }
};

// Points into the source tree, so files written there in write mode are the ones later runs
// compare with.
std::filesystem::path Fixtures() { return SourceFolder() / "tests" / "formats" / "patternmaker" / "fixtures"; }

TEST_F(PatternMakerHeadTest, EveryVersionReadsToItsDumpAndStopsAtTheGrid) {
  // With the variable set, each dump is written just before it is compared, so the dump comparison
  // then records the present output instead of testing it.
  const bool write = std::getenv("TOLVARENNE_WRITE_FIXTURES") != nullptr;
  for (std::uint16_t version : PatternMakerVersions()) {
    const std::string name = SampleFileName(version);
    SCOPED_TRACE(name);
    const std::string bytes = SampleFile(version).Head();
    const Head head = ReadHead(bytes);
    // No early result means that the reader should go on to the grid.
    EXPECT_FALSE(head.read.EarlyResult.has_value());
    EXPECT_EQ(head.position, static_cast<std::int64_t>(bytes.size()) + 1);
    // The dump is named after the sample file, with everything from the first dot replaced.
    const std::filesystem::path expected = Fixtures() / (name.substr(0, name.find('.')) + ".head.dump");
    if (write) ByteBuilder().Text(DumpPattern(head.model)).WriteTo(expected.string());
    EXPECT_EQ(DumpPattern(head.model), ReadWholeFile(expected));
  }
}

TEST_F(PatternMakerHeadTest, VersionsAndTheirClasses) {
  struct Case {
    std::uint16_t version;
    const char* text;
    int variant;
    patternmaker::VersionClass version_class;
  };
  using patternmaker::VersionClass;
  // The minor number is the low byte in decimal with two digits: 0x0306 gives 3.06 and 0x040B
  // gives 4.11. The variant changes between 4.11 and 4.12, while the class follows the major
  // number, so 4.12 is kV4 with variant 2.
  for (const Case& c : {Case{0x0306, "3.06", 1, VersionClass::kV3}, Case{0x0308, "3.08", 1, VersionClass::kV3},
                        Case{0x0407, "4.07", 1, VersionClass::kV4}, Case{0x040B, "4.11", 1, VersionClass::kV4},
                        Case{0x040C, "4.12", 2, VersionClass::kV4}, Case{0x050F, "5.15", 2, VersionClass::kV5},
                        Case{0x0510, "5.16", 2, VersionClass::kV5}}) {
    const Head head = ReadHead(SampleFile(c.version).Head());
    EXPECT_EQ(head.model.FileVersionText, c.text);
    EXPECT_FLOAT_EQ(head.model.FileVersionReal, std::strtof(c.text, nullptr));
    EXPECT_EQ(head.model.LoadedFormatVariant, c.variant);
    EXPECT_EQ(head.read.Class, c.version_class);
    EXPECT_EQ(head.read.VersionWord, c.version);
  }
}

TEST_F(PatternMakerHeadTest, ScanOnlyStopsAfterSixBytes) {
  MainState().ScanOnlyMode = true;
  PatternModel m = ModelBuilder().Build();
  // These six bytes are the whole file, so success shows that nothing beyond them is needed in
  // this mode.
  EXPECT_TRUE(Read(Identity(0x0407, 0x1234, 20916), m));
  EXPECT_EQ(m.FileVersionText, "4.07");
  EXPECT_EQ(m.LoadedFormatVariant, 1);
  EXPECT_EQ(m.PatternWidth, 0);
  // Here the rest of the head is present, and position 7 shows that the reader still stops after
  // six bytes.
  const Head head = ReadHead(SampleFile(0x0510).Head());
  EXPECT_EQ(head.read.EarlyResult, true);
  EXPECT_EQ(head.position, 7);
  EXPECT_EQ(head.model.FileVersionText, "5.16");
  EXPECT_EQ(head.model.PatternWidth, 0);
}

TEST_F(PatternMakerHeadTest, UnknownVersionWithTheMagicWordIsRecognisedAndNotRead) {
  PatternModel m = ModelBuilder().Build();
  // The result is true although no pattern was read: the magic word identifies the file, and
  // version text 0 tells the caller that its version is not supported.
  EXPECT_TRUE(Read(Identity(0x0500, 0, 20916), m));
  EXPECT_EQ(m.FileVersionReal, 0);
  EXPECT_EQ(m.FileVersionText, "0");
  EXPECT_EQ(m.LoadedFormatVariant, 0);
  std::string bytes = SampleFile(0x0510).Head();
  bytes.replace(0, 2, ByteBuilder().U16(0x0500).Data());
  const Head head = ReadHead(bytes);
  EXPECT_EQ(head.read.EarlyResult, true);
  EXPECT_EQ(head.position, 7);
  EXPECT_EQ(head.model.ColorCount, 0);
  EXPECT_EQ(head.model.PatternWidth, 0);
}

TEST_F(PatternMakerHeadTest, WrongMagicWordFailsAfterSixBytes) {
  PatternModel m = ModelBuilder().Build();
  // The magic word is 20916, or 0x51B4, so this is off by one. The version text is set all the
  // same, because the version is taken in before the magic word is checked.
  EXPECT_FALSE(Read(Identity(0x0407, 0, 20917), m));
  EXPECT_EQ(m.FileVersionText, "4.07");
  std::string bytes = SampleFile(0x0407).Head();
  bytes.replace(4, 2, ByteBuilder().I16(0x51B5).Data());
  const Head head = ReadHead(bytes);
  EXPECT_EQ(head.read.EarlyResult, false);
  EXPECT_EQ(head.position, 7);
  EXPECT_EQ(head.model.PatternWidth, 0);
  EXPECT_EQ(head.model.ColorCount, 0);
  // Too short for the magic word.
  PatternModel short_file = ModelBuilder().Build();
  // Five bytes: the magic word has only its first byte, 0xB4, as the low byte is stored first.
  EXPECT_FALSE(Read(ByteBuilder().U16(0x0407).I16(0).U8(0xB4).Data(), short_file));
}

TEST_F(PatternMakerHeadTest, KindWordKeepsItsLowThreeBits) {
  MainState().ScanOnlyMode = true;
  // Only the low three bits decide: 3 gives kind 2, 5 gives kind 3, and the other values tried, 0
  // and 7, give kind 1. 0x0103 ends in 3 and 0x7FFD in 5, while 0x0380 ends in 0.
  for (const auto& [word, kind] : {std::pair{3, 2}, {5, 3}, {0x0103, 2}, {7, 1}, {0, 1}, {0x0380, 1}, {0x7FFD, 3}}) {
    PatternModel m = ModelBuilder().Build();
    EXPECT_TRUE(Read(Identity(0x0510, static_cast<std::int16_t>(word), 20916), m));
    EXPECT_EQ(m.PatternMakerKind, kind) << word;
  }
}

TEST_F(PatternMakerHeadTest, WidthAbove999IsFollowedByTheRealWidth) {
  PatternMakerFile f = SampleFile(0x040B);
  // 1200 is above 999, so the head carries a second width further on.
  f.Width = 1200;
  std::string bytes = f.Head();
  const int at = PatternMakerWidthOffset(0x040B);
  EXPECT_EQ(at, 6 + 727);
  // The second width lies 725 bytes after the first one's two bytes. It is patched to 1234, so the
  // model's width shows which of the two was kept.
  bytes.replace(static_cast<std::size_t>(at) + 2 + 725, 2, ByteBuilder().I16(1234).Data());
  MainState().SizeOnlyMode = true;
  PatternModel m = ModelBuilder().Build();
  EXPECT_TRUE(Read(bytes, m));
  EXPECT_EQ(m.PatternWidth, 1234);
  EXPECT_EQ(m.PatternHeight, 3);
  MainState().SizeOnlyMode = false;
  const Head head = ReadHead(bytes);
  // The full head must also come out even, since missing the extra bytes would shift everything
  // that follows.
  EXPECT_EQ(head.position, static_cast<std::int64_t>(bytes.size()) + 1);
  EXPECT_EQ(head.model.ColorCount, 5);
}

TEST_F(PatternMakerHeadTest, SizeOnlyNeedsNoPalette) {
  MainState().SizeOnlyMode = true;
  for (std::uint16_t version : PatternMakerVersions()) {
    const std::string bytes = SampleFile(version).Head();
    PatternModel m = ModelBuilder().Build();
    // The file is cut right after width and height, two bytes each. A reader that went on to the
    // colour count would run out of bytes.
    EXPECT_TRUE(Read(bytes.substr(0, static_cast<std::size_t>(PatternMakerWidthOffset(version)) + 4), m)) << version;
    EXPECT_EQ(m.PatternWidth, 4);
    EXPECT_EQ(m.PatternHeight, 3);
    EXPECT_EQ(m.ColorCount, 0);
    EXPECT_EQ(m.FabricCountX, 13);
  }
}

TEST_F(PatternMakerHeadTest, Version3RecordsAre28BytesWithANumber) {
  const PatternMakerFile none = Plain(0x0306, {});
  // Taking the difference of two heads cancels all fixed parts and leaves the cost of one colour.
  const PatternMakerFile one = Plain(0x0306, {Colour(0, "310", "Black", 0x000000)});
  // The record, its colour order entry and its symbol code.
  EXPECT_EQ(one.Head().size() - none.Head().size(), 28u + 2 + 2);
  const Head head = ReadHead(Plain(0x0306, {Colour(0, "310", "Black", 0x102030), Colour(3, "-5", "Odd", 7)}).Head());
  EXPECT_EQ(head.model.ColorCount, 2);
  EXPECT_EQ(head.model.Palette[1].FlossNumber[0], "310");
  EXPECT_EQ(head.model.Palette[1].FlossName[0], "Black");
  EXPECT_EQ(head.model.Palette[1].Rgb[0], 0x102030);
  EXPECT_EQ(head.model.Palette[1].BrandCode[0], "DMC");
  EXPECT_EQ(head.model.Palette[2].FlossNumber[0], "-5");
  EXPECT_EQ(head.model.Palette[2].BrandCode[0], "JPC");
  // Version 3 has no blend threads, so its thread 2 stays unmapped.
  EXPECT_EQ(head.model.Palette[1].BrandCode[1], "");
}

TEST_F(PatternMakerHeadTest, BlendedColoursTakeTheirThreadsFromOtherColours) {
  for (std::uint16_t version : {std::uint16_t{0x0407}, std::uint16_t{0x0510}}) {
    SCOPED_TRACE(version);
    // Palette entry 0 is the fabric, so the third colour of the file is entry 3.
    const Head head = ReadHead(SampleFile(version).Head());
    const PaletteEntry& blend = head.model.Palette[3];
    EXPECT_TRUE(blend.HasBlend());
    EXPECT_EQ(blend.MakerBrandId, 0);
    EXPECT_EQ(blend.BlendMakerBrandId(), 0);
    // The names are not in the blend's own record but are looked up among the file's colours by
    // brand and number. The first RGB value stays the blend's own, and the second comes from the
    // colour found.
    EXPECT_EQ(blend.FlossNumber[0], "310");
    EXPECT_EQ(blend.FlossName[0], "Black");
    EXPECT_EQ(blend.FlossNumber[1], "Blanc");
    EXPECT_EQ(blend.FlossName[1], "White");
    EXPECT_EQ(blend.Rgb[0], 0x808080);
    EXPECT_EQ(blend.Rgb[1], 0xFFFFFF);
    EXPECT_EQ(blend.StrandCount[0], 1);
    EXPECT_EQ(blend.StrandCount[1], 1);
    EXPECT_EQ(blend.BrandCode[1], "DMC");
  }
  // Without a colour of the same brand and number the names stay empty and
  // the second colour is the record's.
  PatternMakerFile f = SampleFile(0x0407);
  // Each thread now misses in its own way: thread 2 has a number no colour carries, and thread 1
  // has a known number under another brand. Both parts of the key must match.
  f.Colours[2].Number2 = "3865";
  f.Colours[2].Brand1 = 1;  // Anchor 310 is no colour of the file
  const Head head = ReadHead(f.Head());
  const PaletteEntry& blend = head.model.Palette[3];
  EXPECT_EQ(blend.BrandCode[0], "ANC");
  EXPECT_EQ(blend.FlossName[0], "");
  EXPECT_EQ(blend.FlossName[1], "");
  EXPECT_EQ(blend.Rgb[1], 0x808080);
  // A blend never names itself.
  PatternMakerColour self;
  // The only colour is a blend whose threads bear the same brand and number as each other. With no
  // other entry to search, the name stays empty and the second RGB value is the record's 0x111111.
  self.Blended = true;
  self.Number1 = self.Number2 = "310";
  self.Rgb = 0x111111;
  const Head alone = ReadHead(Plain(0x0407, {self}).Head());
  EXPECT_EQ(alone.model.Palette[1].FlossName[0], "");
  EXPECT_EQ(alone.model.Palette[1].Rgb[1], 0x111111);
}

TEST_F(PatternMakerHeadTest, StrandsComeFromTheColourOrTheFabric) {
  const Head v3 = ReadHead(SampleFile(0x0306).Head());
  // Version 3 gives the fabric and the first three colours the same fixed counts.
  for (int i = 0; i <= 3; ++i)
    EXPECT_EQ(v3.model.Palette[i].StrandsByKind, (std::array<std::uint8_t, 7>{2, 2, 2, 2, 2, 1, 1})) << i;
  for (std::uint16_t version : {std::uint16_t{0x0407}, std::uint16_t{0x050F}}) {
    SCOPED_TRACE(version);
    PatternMakerFile f = SampleFile(version);
    f.FabricStrands = {3, 4, 5, 6};
    const Head head = ReadHead(f.Head());
    // The four fabric counts spread over seven kinds: 3 fills the first two, 4 and 5 the next two,
    // and 6 the sixth. The fifth and the last do not come from them and stay 2 and 1.
    const std::array<std::uint8_t, 7> fabric{3, 3, 4, 5, 2, 6, 1};
    EXPECT_EQ(head.model.Palette[0].StrandsByKind, fabric);
    EXPECT_EQ(head.model.Palette[2].StrandsByKind, fabric);  // a record of zeros
    EXPECT_EQ(head.model.Palette[1].StrandsByKind, (std::array<std::uint8_t, 7>{2, 2, 1, 1, 1, 1, 1}));
    // This entry differs from the fabric only in the sixth count, 1 instead of 6. The fallback
    // therefore works kind by kind and not for the record as a whole.
    EXPECT_EQ(head.model.Palette[5].StrandsByKind, (std::array<std::uint8_t, 7>{3, 3, 4, 5, 2, 1, 1}));
  }
}

TEST_F(PatternMakerHeadTest, StrandCountsBeyondAByteFail) {
  // Counts are stored as 16-bit numbers but kept in bytes. Without a check 256 would become 0 and
  // -1 would become 255.
  for (std::int16_t bad : {std::int16_t{256}, std::int16_t{-1}}) {
    PatternMakerFile colour = SampleFile(0x0407);
    colour.Colours[1].Strands[2] = bad;
    EXPECT_TRUE(HeadFails(colour.Head())) << bad;
    PatternMakerFile fabric = SampleFile(0x0510);
    fabric.FabricStrands[3] = bad;
    EXPECT_TRUE(HeadFails(fabric.Head())) << bad;
  }
  // 255 still fits a byte and must be kept, which sets the upper limit exactly.
  PatternMakerFile most = SampleFile(0x0407);
  most.Colours[1].Strands[2] = 255;
  EXPECT_EQ(ReadHead(most.Head()).model.Palette[2].StrandsByKind[kStrandsQuarter], 255);
}

TEST_F(PatternMakerHeadTest, ColourNotesFollowTheNotesUnderTheirHeadings) {
  PatternMakerFile f = Plain(0x0407, {Colour(0, "310", "Black", 0), Colour(0, "321", "Red", 0xFF),
                                      Colour(1, "403", "Black", 0), Colour(0, "white", "", 0xFFFFFF),
                                      Colour(0, "699", "Green", 0x00FF00)});
  f.Notes = "Pattern notes.";
  // Index 1 of the fifth colour is note 2 in the heading and Text(2, 5) in the notes: both
  // arguments count from 1, the slot first and then the colour.
  f.Colours[4].Notes[1] = "Use two strands";
  const Head head = ReadHead(f.Head());
  EXPECT_EQ(head.model.PatternNotes, "Pattern notes.\r\n\r\nNote 2 on 699 - Green\r\nUse two strands");
  EXPECT_EQ(head.read.Notes.Slots(), 5);
  EXPECT_EQ(head.read.Notes.Text(2, 5), "Use two strands");

  // Version 5 has nine note slots for a colour instead of five. Empty slots give no heading, and
  // the blank line before a heading is written even when the pattern itself has no notes.
  PatternMakerFile v5 = Plain(0x0510, {Colour(0, "310", "Black", 0), Colour(0, "white", "", 0xFFFFFF)});
  v5.Colours[1].Notes[8] = "Last";
  v5.Colours[0].Notes[0] = "First";
  const Head nine = ReadHead(v5.Head());
  EXPECT_EQ(nine.read.Notes.Slots(), 9);
  // Headings name the thread as the mapping left it.
  EXPECT_EQ(nine.model.PatternNotes, "\r\n\r\nNote 1 on 310 - Black\r\nFirst\r\n\r\nNote 9 on Blanc - White\r\nLast");
}

TEST_F(PatternMakerHeadTest, LineStylesSetTheirEntriesWhateverTheColourCount) {
  PatternMakerFile f = Plain(0x0407, {Colour(0, "310", "Black", 0)});
  // Each pair is a palette entry and a style code. Codes 0 to 4 become styles 0, 2, 4, 1 and 3,
  // and 9 is not a known code. Entry 150 is far beyond the single colour of this file.
  f.LineStyles = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 9}, {7, 3}, {150, 4}};
  PatternModel m = ModelBuilder().Build();
  // The model is built here and not by ReadHead so that two entries can start at 5. Entry 6, with
  // the unknown code, must keep it; entry 1, with code 0, must be set to 0.
  m.Palette[6].DefaultBackStitchStyle = 5;
  m.Palette[1].DefaultBackStitchStyle = 5;
  const std::string bytes = f.Head();
  PatternFile file(m, bytes);
  ReadPatternMakerHead(m, file);
  const int expected[] = {0, 0, 2, 4, 1, 3, 5, 1};
  for (int j = 1; j <= 7; ++j) EXPECT_EQ(m.Palette[j].DefaultBackStitchStyle, expected[j]) << j;
  EXPECT_EQ(m.Palette[150].DefaultBackStitchStyle, 3);
  EXPECT_EQ(m.Palette[151].DefaultBackStitchStyle, 0);

  PatternMakerFile v5 = Plain(0x050F, {});
  // A file without colours still sets the style of entry 240.
  v5.LineStyles = {{240, 1}};
  EXPECT_EQ(ReadHead(v5.Head()).model.Palette[240].DefaultBackStitchStyle, 2);
}

TEST_F(PatternMakerHeadTest, ColoursWithoutABlendKeepTheirOwnStitchCraftNumbers) {
  // The mapping must give brand 18 the numbers 180 and 27. Brand 0, the default of the second
  // thread, maps to 1 and 1, so the two threads can be told apart.
  PatternMakerColour kreinik = Colour(18, "001", "Silver", 0xC0C0C0);  // 180 and 27
  PatternMakerColour blend;
  blend.Blended = true;
  blend.Brand1 = 18;
  blend.Number1 = "001";
  blend.Brand2 = 0;
  blend.Number2 = "310";
  for (std::uint16_t version : {std::uint16_t{0x0407}, std::uint16_t{0x050F}}) {
    const Head head = ReadHead(Plain(version, {kreinik, blend}).Head());
    const PaletteEntry& plain = head.model.Palette[1];
    // If mapping thread 2 also replaced the numbers of a plain colour, the next two checks would
    // see 1 and 1.
    EXPECT_EQ(plain.BrandCode[1], "DMC");  // thread 2 is mapped all the same
    EXPECT_EQ(plain.CraftProductId, 180);
    EXPECT_EQ(plain.CraftBrandId, 27);
    // A blend's numbers are its second thread's.
    EXPECT_EQ(head.model.Palette[2].CraftProductId, 1);
    EXPECT_EQ(head.model.Palette[2].CraftBrandId, 1);
    EXPECT_EQ(head.model.Palette[2].FlossName[0], "Silver");
  }
}

TEST_F(PatternMakerHeadTest, FabricTakesColourOnesNumbersOnceMapped) {
  for (std::uint16_t version : PatternMakerVersions()) {
    SCOPED_TRACE(version);
    const Head head = ReadHead(Plain(version, {Colour(18, "001", "Silver", 0), Colour(0, "310", "", 0)}).Head());
    // The fabric copies its two numbers from palette entry 1, so this has to happen after that
    // entry is mapped; its own brand code stays as it was.
    EXPECT_EQ(head.model.Palette[0].CraftProductId, 180);
    EXPECT_EQ(head.model.Palette[0].CraftBrandId, 27);
    EXPECT_EQ(head.model.Palette[0].BrandCode[0], "DMC");
    // Without colours the fabric keeps DMC's numbers.
    const Head none = ReadHead(Plain(version, {}).Head());
    EXPECT_EQ(none.model.Palette[0].CraftProductId, 1);
    EXPECT_EQ(none.model.Palette[0].CraftBrandId, 1);
  }
}

TEST_F(PatternMakerHeadTest, ColourCountOutsideTheLimitsFails) {
  for (std::uint16_t version : PatternMakerVersions()) {
    const std::string bytes = SampleFile(version).Head();
    // Checking that the sample's real count stands at this offset ensures that the patches below
    // hit the count and no other field.
    const auto at = static_cast<std::size_t>(PatternMakerColourCountOffset(version));
    ASSERT_EQ(bytes.substr(at, 2), ByteBuilder().I16(SampleFile(version).ColourCount()).Data());
    for (std::int16_t count : {std::int16_t{-1}, std::int16_t{-32768}, std::int16_t{256}, std::int16_t{300}})
      EXPECT_TRUE(HeadFails(Patched(bytes, at, ByteBuilder().I16(count).Data()))) << version << ' ' << count;
    // 255 colours without their records.
    EXPECT_TRUE(HeadFails(Patched(bytes, at, ByteBuilder().I16(255).Data())));
  }
}

TEST_F(PatternMakerHeadTest, DamagedLengthsFail) {
  // The first note string follows the records and the colour order.
  const PatternMakerFile f = SampleFile(0x0407);
  const std::string bytes = f.Head();
  // After the two-byte count, each colour takes a record of 111 bytes and an order entry of 2.
  // Five colours put the first note 2 + 5 * 113 = 567 bytes past the count.
  const std::size_t notes =
      static_cast<std::size_t>(PatternMakerColourCountOffset(0x0407)) + 2 + f.Colours.size() * (111 + 2);
  ASSERT_EQ(bytes.substr(notes, 10), ByteBuilder().I16(8).Text("Outlines").Data());
  // A negative length must not be taken as a huge unsigned one, and 32767 asks for more bytes than
  // the file has left.
  for (std::int16_t length : {std::int16_t{-1}, std::int16_t{32767}})
    EXPECT_TRUE(HeadFails(Patched(bytes, notes, ByteBuilder().I16(length).Data()))) << length;

  // The 5.x block count k: its two blocks end 512 bytes before the grid.
  PatternMakerFile zero = SampleFile(0x050F);
  // With no entries the two blocks take no room, so the count can be found by stepping back from
  // the end of the head.
  zero.BlockEntries = 0;
  const std::string head = zero.Head();
  EXPECT_EQ(ReadHead(head).position, static_cast<std::int64_t>(head.size()) + 1);
  const std::size_t k = head.size() - 512 - 6 - 12 - 2;
  ASSERT_EQ(head.substr(k, 2), ByteBuilder().I16(0).Data());
  // Even a count of 1 fails: its entries take bytes that belong to later fields, and the head then
  // ends too soon.
  for (std::int16_t bad : {std::int16_t{-1}, std::int16_t{-32768}, std::int16_t{1}, std::int16_t{32767}})
    EXPECT_TRUE(HeadFails(Patched(head, k, ByteBuilder().I16(bad).Data()))) << bad;
}

TEST_F(PatternMakerHeadTest, EveryCutBeforeTheGridFails) {
  for (std::uint16_t version : PatternMakerVersions()) {
    const std::string bytes = SampleFile(version).Head();
    PatternModel m = ModelBuilder().Build();
    int read = 0;
    // Each length from 0 up to one byte short of the head is tried. Every one must throw, so the
    // counter of completed reads has to stay at 0.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      try {
        PatternFile file(m, std::string_view(bytes).substr(0, n));
        ReadPatternMakerHead(m, file);
        ++read;
      } catch (const std::exception&) {
      }
    }
    EXPECT_EQ(read, 0) << version;
  }
}

TEST_F(PatternMakerHeadTest, EveryCutFromTheGridToTheEndRecordFails) {
  for (std::uint16_t version : PatternMakerVersions()) {
    const PatternMakerFile f = SampleFile(version);
    const std::string bytes = f.Bytes();
    // The knot after the end record is never read. The verdict depends on
    // the bytes alone, so one model serves every cut.
    const std::size_t unread = 2 + (version >= 0x0500 ? 2 : 0) + 10;
    PatternModel m = ModelBuilder().Build();
    for (std::size_t n = f.Head().size(); n < bytes.size(); ++n) {
      EXPECT_EQ(ReadPatternBytes(m, std::string_view(bytes).substr(0, n), ReadPatternMakerContent),
                n >= bytes.size() - unread)
          << version << " cut at " << n;
    }
  }
}

TEST_F(PatternMakerHeadTest, ColourWordsKeepTheirLowThreeBytes) {
  const Head head = ReadHead(SampleFile(0x0510).Head());
  // The expected values fit in 24 bits, so a fourth byte left in the colour would break the
  // equality.
  EXPECT_EQ(head.model.Palette[0].Rgb[0], 0xF0FAFF);
  EXPECT_EQ(head.model.Palette[5].Rgb[0], 0x0000FF);
  EXPECT_EQ(head.model.FabricColorName, "Ivory");
}

TEST_F(PatternMakerHeadTest, FileEndingAtItsGridIsNotRead) {
  PatternModel m = ModelBuilder().Build();
  EXPECT_FALSE(Read(SampleFile(0x0407).Head(), m));
  // A failed read does not clear the model: the five colours of the head remain although the
  // missing grid made the result false.
  EXPECT_EQ(m.ColorCount, 5);
}

// The checked-in files of fixtures/ (golden inputs and fuzz seeds) are what
// the builder gives; with TOLVARENNE_WRITE_FIXTURES set the test writes them
// afresh.
TEST(PatternMakerFixtures, CheckedInFilesMatch) {
  const bool write = std::getenv("TOLVARENNE_WRITE_FIXTURES") != nullptr;
  for (std::uint16_t version : PatternMakerVersions()) {
    const std::string name = SampleFileName(version);
    const std::string bytes = SampleFile(version).Bytes();
    // In write mode the file is replaced before the comparison below, which then reads back what
    // was just written.
    if (write) ByteBuilder().Bytes(bytes).WriteTo((Fixtures() / name).string());
    EXPECT_EQ(ReadWholeFile(Fixtures() / name), bytes) << name;
  }
}

}  // namespace
