/*
 * Checks that EncodePatternMakerV4 turns a PatternModel into the bytes of a 4.07 file, and that
 * ExportPatternMakerFile puts those bytes on disk or leaves the disk as it was. One test compares
 * a small chart with a file assembled by hand; others look up single fields through offset
 * helpers, or read the bytes back through ReadPatternBytes and compare the models. The export
 * reports its outcome in ExportRun().ExportStage and the file reader takes its path from
 * MainState(), both global, so the fixture resets them around each test. A chart beyond the
 * layout's limits makes the encoder throw FieldError.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/field_error.h"
#include "base/text_fields.h"
#include "formats/pattern_file.h"
#include "formats/patternmaker/pattern_maker_export.h"
#include "formats/patternmaker/pattern_maker_reader.h"
#include "formats/patternmaker/pattern_maker_writer.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "kit/pattern_dump.h"
#include "kit/test_files.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "pattern_maker_projection.h"
#include "services/language_texts.h"

namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so temp_ starts out as a new folder and
// FileCount() sees just what the running test has left there.
class PatternMakerWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    MainState() = MainWindowState{};
    ExportRun() = ExportRunState{};
    // The preamble of the notes takes its wording from the language texts. Fixing entries 7329 and
    // 732A here lets the tests spell out "Exported by" and "Source:" whatever language is
    // installed; %1 is the place that gets filled in.
    Languages().LanguageTexts = ParseLanguageFile("6110\nUnknown\n7328\nWritten by %1\n7329\nExported by %1\n732A\nSource: %1\n");
  }
  void TearDown() override {
    MainState() = MainWindowState{};
    ExportRun() = ExportRunState{};
    Languages() = LanguageTextState{};
  }
  // Decodes from memory, without a file or a path. A failed read is recorded by EXPECT_TRUE but
  // does not stop the test, which then goes on to compare a model that may be half filled.
  static PatternModel ReadBack(const std::string& bytes) {
    PatternModel m = ModelBuilder().Build();
    EXPECT_TRUE(ReadPatternBytes(m, bytes, ReadPatternMakerContent));
    return m;
  }
  std::size_t FileCount() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(temp_.Path()), fs::directory_iterator()));
  }
  TempFolder temp_;
};

// Reads a little-endian 16-bit value. The casts to uint8_t keep a byte of 0x80 or more from being
// sign-extended over its neighbour, and at() throws when an offset runs past the end. The result
// is signed, so grid codes such as 0x8000 must be cast back to uint16_t before they are compared.
std::int16_t Short(const std::string& bytes, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes.at(at)) |
                                   (static_cast<std::uint8_t>(bytes.at(at + 1)) << 8));
}

// Offsets in a file of n colours.
std::size_t ColourRecord(int i) { return 22 + 111 * static_cast<std::size_t>(i - 1); }
// In front of the strand records lie 22 header bytes, 111 bytes per colour, and 17 more per colour
// (one 2-byte value and five 3-byte entries), hence 128 n. Each record is five 16-bit values.
std::size_t StrandRecord(int n, int i) { return 22 + 128 * static_cast<std::size_t>(n) + 10 * (i - 1); }
// The strand records raise the share per colour to 138 bytes. A table of 150 entries of 10 bytes
// follows, then the line styles, also 10 bytes each, with the code after six zero bytes. For two
// colours the first code is at 22 + 276 + 1500 + 6 = 1804.
std::size_t LineStyleCode(int n, int i) { return 22 + 138 * static_cast<std::size_t>(n) + 1500 + 10 * (i - 1) + 6; }
std::size_t Texts(int n) { return 3446 + 148 * static_cast<std::size_t>(n); }  // the fabric colour name
// The 181 bytes skipped are the fabric colour name (41), its colour value (4), 54 zero bytes, the
// title (41) and the author (41).
std::size_t Notes(int n) { return Texts(n) + 181; }
std::size_t Counts(int n) { return Notes(n) + 2049; }
// Skips the three further fabric counts (6), the fabric name (31), ten 16-bit values (20) and a
// 16-byte block that begins with the text 314.96.
std::size_t MeasureGroups(int n) { return Counts(n) + 6 + 31 + 20 + 16; }
// Everything before the grid has a fixed size except the 148 bytes per colour, so neither long
// texts nor the chart's size can move it. Two colours put it at 8847 + 296 = 9143.
std::size_t Grid(int n) { return 8847 + 148 * static_cast<std::size_t>(n); }

// Three by two cells: a black cross, a blended cross, an empty cell, a half
// stitch, a lone bottom-right quarter; a line, a knot and a bead.
PatternModel SmallChart() {
  // The second colour differs from the first in blend, strands and line style, so that a value
  // written to the wrong colour shows up in the byte comparison.
  ModelBuilder b;
  b.Chart(3, 2).FabricCount(14, 16).Fabric(0xF0FAFF);
  b.AddColor(1, "DMC", "310", 0x000000, "Black").Symbol(1, 65, "Any");
  b.AddColor(2, "DMC", "3865", 0xF8FAF9, "Winter White").Symbol(2, 66, "Any");
  b.Blend(2, "ANC", "2", 0xFFFFFF);
  PatternModel& m = b.Model();
  m.Palette[1].DefaultBackStitchStyle = 1;
  m.Palette[2].DefaultBackStitchStyle = 4;
  m.Palette[2].BlendMakerBrandId() = 1;
  m.Palette[2].StrandsByKind[kStrandsFull] = 3;
  b.Full(1, 1, 1).Full(2, 1, 2).Cell(1, 2, StitchCell{1, 0, 0, 1, 0}).Cell(2, 2, StitchCell{0, 0, 0, 2, 0});
  b.Full(3, 2, 1).Back(0, 0, 2, 2, 1).Knot(3, 1, 2).Bead(5, 3, 1);
  m.PatternTitle = "Sampler";
  m.PatternAuthor = "A. Stitcher";
  m.PatternNotes = "Start in the middle.";
  m.FabricName = "Aida";
  m.FabricColorName = "Ivory";
  m.SourceFormatText = "Test chart v1";
  return b.Build();
}

// The whole file of SmallChart, field by field as the layout gives it.
std::string ExpectedSmallChart() {
  ByteBuilder b;
  // The header: version, two fixed values, width, height, the number of cell records (2), the
  // number of objects (a line, a knot and a bead make 3), the fabric counts, a fixed value and the
  // number of colours. Tests read the two record counts at offsets 10 and 12.
  b.U16(0x0407).I16(0).I16(20916).I16(3).I16(2).I16(2).I16(3).I16(14).I16(16).I16(2560).I16(2);
  b.U8(0).FixedText("310", 11).FixedText("Black", 41).I32(0).Zeros(54);
  // A blended colour has 252 in its first byte and an empty name, although the model says "Winter
  // White". Its threads fill the 54 bytes that a plain colour leaves zero: a count of 2, a brand
  // and number for each, and the strands 2 and 1, which split the 3 of a full stitch.
  b.U8(252).FixedText("3865", 11).Zeros(41).I32(0xF8FAF9);
  b.I16(2).U8(0).FixedText("3865", 11).U8(1).FixedText("2", 11).Zeros(24).U8(2).U8(1).Zeros(2);
  b.I16(0).I16(1);
  for (int i = 0; i < 10; ++i) b.I16(1).U8(0);
  b.I16(2).I16(2).I16(2).I16(1).I16(1);
  b.I16(3).I16(2).I16(2).I16(1).I16(1);
  // This table and the line styles after it have room for 150 colours whatever the chart uses, so
  // 148 empty entries follow the two that are filled.
  b.Zeros(2).I32(0).I32(0xFFFFFF);
  b.Zeros(2).I32(0xF8FAF9).I32(0);
  b.Zeros(148 * 10);
  // Style 1 of the model is written as code 3 and style 4 as code 2. Entries without a colour
  // still carry the 20, with code 0.
  b.Zeros(6).I16(3).I16(20);
  b.Zeros(6).I16(2).I16(20);
  for (int i = 3; i <= 150; ++i) b.Zeros(6).I16(0).I16(20);
  for (std::int16_t symbol : {65, 66}) b.I16(symbol).I16(-1).I16(-1).I16(-1).I16(-1);
  b.FixedText("CrossStitch2", 33);
  // 337 reserved bytes.
  b.Bytes({0xF3, 0xFF, 0x90, 0x01, 0, 0, 0xFF, 0xFF, 0xFF, 0x60, 0xF8, 0x75, 0, 0x7E, 0x13, 0x80});
  b.FixedText("Arial", 33).I16(10).Zeros(14).I16(1).I16(6).I16(1).I16(1).Zeros(4).I16(1).I16(1).Zeros(240);
  for (std::int16_t v : {50, 50, 50, 50, 0, 1, 0, 1}) b.I16(v);
  // 42 and 12 reserved bytes.
  b.I16(10).Zeros(2).I16(1).Zeros(2).I32(0xA0A0A0).Zeros(2).I16(1).Zeros(2).I32(0x323232).Zeros(2).I16(1);
  b.Zeros(8).I16(3).Zeros(6).Zeros(12);
  b.FixedText("Ivory", 41).I32(0xF0FAFF).Zeros(54).FixedText("Sampler", 41).FixedText("A. Stitcher", 41);
  b.FixedText("Exported by «Tolvarenne v1.18.00»\r\nSource: Test chart v1\r\n\r\nStart in the middle.", 2049);
  b.I16(10).I16(18).I16(22).FixedText("Aida", 31);
  for (std::int16_t v : {1, 0, 1, 1, 0, 1, 0, 1, 1, 0}) b.I16(v);
  b.Text("314.96").I32(0x633E5F00).I16(6).Zeros(4);
  // The chart's own count comes first, then those of 10, 14, 18 and 22 that differ from it. A text
  // such as 11.597 fills its six bytes and has no closing zero.
  const std::pair<std::int16_t, std::vector<const char*>> groups[] = {{14, {"2.899", "5.798", "11.597"}},
                                                                      {10, {"2.071", "4.142", "8.284"}},
                                                                      {18, {"3.727", "7.455", "14.911"}},
                                                                      {22, {"4.556", "9.112", "18.225"}}};
  for (const auto& [count, texts] : groups) {
    b.I16(count);
    for (const char* text : texts) b.FixedText(text, 6).I32(0x633E5F00);
  }
  b.I16(2).I16(2).I16(2).I16(1);
  for (std::int16_t v : {10, 15, 25, 30, 40}) b.I16(v);
  b.Text("Arial").U8(0).I16(40).Zeros(10).I16(1).I16(60).I16(1).Zeros(8);
  b.Zeros(4).Bytes({0xFF, 0xFF, 0xFF, 0xFF}).Zeros(2392).Zeros(520);
  // Grid, cell records, objects, end.
  b.U16(0).U16(1).U16(0x0F00).U16(0x8000).U16(0x8001).U16(0);
  // A cell record holds its flags, six zero-based colours and a closing zero byte, 9 bytes in all.
  // The half stitch sets 1 and uses the first colour slot; the quarter below sets 32 and uses the
  // last.
  b.U16(1 + 64).Zeros(6).U8(0);
  b.U16(32 + 64).Zeros(5).U8(1).U8(0);
  // Each object takes 12 bytes: a kind, four coordinates and a zero-based colour. The line has
  // kind 2, while the knot and the bead both have kind 1, so a reader cannot tell them apart.
  b.I16(2).I16(0).I16(0).I16(2).I16(2).I16(0);
  b.I16(1).I16(3).I16(1).Zeros(4).I16(1);
  b.I16(1).I16(5).I16(3).Zeros(4).I16(0);
  b.Zeros(4);
  return b.Data();
}

TEST_F(PatternMakerWriter, TheBytesOfASmallChart) {
  const std::string bytes = EncodePatternMakerV4(SmallChart());
  // 8851 is the 8847 bytes before the grid plus the four that end the file. With 296 for the
  // colours, 12 for the cells, 18 for two cell records and 36 for three objects this makes 9213.
  EXPECT_EQ(bytes.size(), 8851u + 148 * 2 + 2 * 3 * 2 + 9 * 2 + 12 * 3);
  EXPECT_EQ(bytes.substr(0, 6), std::string("\x07\x04\x00\x00\xB4\x51", 6));
  EXPECT_EQ(bytes.substr(3055 + 148 * 2, 4), "\xF3\xFF\x90\x01");
  const std::string expected = ExpectedSmallChart();
  // The sizes must agree before the loop indexes both strings. Comparing single bytes names the
  // first offset that differs, where comparing the strings would print two whole files.
  ASSERT_EQ(bytes.size(), expected.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], expected[i]) << "first difference at " << i;
}

TEST_F(PatternMakerWriter, PatAndXsdExportsAreTheSameBytes) {
  PatternModel m = SmallChart();
  ExportPatternMakerFile(m, kExportPatternMaker407, temp_.File("a.pat"));
  EXPECT_EQ(ExportRun().ExportStage, kStageIdle);
  ExportPatternMakerFile(m, kExportPatternMaker407, temp_.File("a.xsd"));
  EXPECT_EQ(ExportRun().ExportStage, kStageIdle);
  const std::string pat = ReadWholeFile(temp_.File("a.pat"));
  EXPECT_EQ(pat, ReadWholeFile(temp_.File("a.xsd")));
  // The model has been through two exports by now, so this also shows that exporting leaves it as
  // it was.
  EXPECT_EQ(pat, EncodePatternMakerV4(m));
  for (const char* name : {"a.pat", "a.xsd"}) {
    MainState().CurrentPatternPath = temp_.File(name);
    PatternModel read = ModelBuilder().Build();
    ASSERT_TRUE(ReadPatternMakerFile(read)) << name;
    EXPECT_EQ(read.FileVersionText, "4.07");
  }
}

TEST_F(PatternMakerWriter, NotesFollowThePreamble) {
  PatternModel m = SmallChart();
  m.PatternNotes.clear();
  EXPECT_EQ(MakerNotesText(m), "Exported by «Tolvarenne v1.18.00»\r\nSource: Test chart v1\r\n");
  const std::string bytes = EncodePatternMakerV4(m);
  const std::string field = bytes.substr(Notes(2), 2049);
  EXPECT_EQ(field.substr(0, 12), "Exported by ");
  EXPECT_EQ(static_cast<std::uint8_t>(field[12]), 0xAB);  // « in Windows-1252
  // The first line has 33 characters, since « and » take one byte each in the file, and the source
  // line has 21; each ends in a line break of two. Without notes no blank line follows, so the
  // zeros begin at 58.
  EXPECT_EQ(field.find('\0'), 33u + 2 + 21 + 2);
  m.PatternNotes = "one\r\ntwo";
  EXPECT_EQ(MakerNotesText(m), "Exported by «Tolvarenne v1.18.00»\r\nSource: Test chart v1\r\n\r\none\r\ntwo");
  m.PatternNotes = std::string(3000, 'n');
  EXPECT_EQ(MakerNotesText(m).size(), 2049u + 2);  // 2,049 characters; « and » take two bytes in UTF-8
  const std::string cut = EncodePatternMakerV4(m).substr(Notes(2), 2049);
  EXPECT_EQ(cut.back(), 'n');
  // Notes that are too long fill the field to its last byte with no closing zero. The count 10
  // right after them shows that nothing spilled over.
  EXPECT_EQ(Short(EncodePatternMakerV4(m), Notes(2) + 2049), 10);
}

TEST_F(PatternMakerWriter, StandardCountsAndMeasureTexts) {
  struct Case {
    std::int16_t count;
    std::array<std::int16_t, 4> counts;
    const char* first_texts[3];
  };
  for (const Case& c : {Case{14, {14, 10, 18, 22}, {"2.899", "5.798", "11.597"}},
                        Case{16, {16, 10, 14, 18}, {"3.313", "6.627", "13.254"}},
                        Case{18, {18, 10, 14, 22}, {"3.727", "7.455", "14.911"}}}) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(MakerFabricCounts(c.count), c.counts);
    PatternModel m = SmallChart();
    m.FabricCountX = c.count;
    const std::string bytes = EncodePatternMakerV4(m);
    // The encoder stores the chart's count in the header and the other three here, so k starts at
    // 1.
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(Short(bytes, Counts(2) + 2 * (k - 1)), c.counts[static_cast<std::size_t>(k)]);
    EXPECT_EQ(Short(bytes, MeasureGroups(2)), c.count);
    // The three texts stand for one, two and four times the same measure, each cut from the full
    // value: 14 gives 11.597, not 4 x 2.899 = 11.596.
    for (int t = 0; t < 3; ++t)
      EXPECT_EQ(TrimNuls(bytes.substr(MeasureGroups(2) + 2 + 10 * t, 6), true), c.first_texts[t]);
  }
  EXPECT_FLOAT_EQ(RescaleMakerValue(14), 2.899f);
  EXPECT_FLOAT_EQ(RescaleMakerValue(18), 3.727f);
  EXPECT_EQ(RescaleMakerText(0), "0");
  // The quotient lies between -2.9 and -2.899. Cutting downwards gives -2.900, and the closing
  // zeros are dropped.
  EXPECT_EQ(RescaleMakerText(-14), "-2.9");  // the quotient is cut downwards
  EXPECT_EQ(RescaleMakerText(1016), "210.42");  // 210.420
}

TEST_F(PatternMakerWriter, StrandsAndLineStylesFitTheirFields) {
  PatternModel m = SmallChart();
  // Strand numbers have to lie between 1 and 4 in the file: a 0 is raised to 1 and a 9 lowered to
  // 4. Palette[0] is the fabric, whose four values follow the measure groups, 4 x (2 + 3 x 10) =
  // 128 bytes on.
  m.Palette[1].StrandsByKind = {0, 0, 9, 0, 0, 9, 0};
  m.Palette[0].StrandsByKind = {9, 9, 0, 9, 9, 0, 9};
  const std::string bytes = EncodePatternMakerV4(m);
  const std::size_t record = StrandRecord(2, 1);
  EXPECT_EQ(Short(bytes, record), 1);
  EXPECT_EQ(Short(bytes, record + 2), 4);
  EXPECT_EQ(Short(bytes, record + 4), 1);
  EXPECT_EQ(Short(bytes, record + 6), 4);
  EXPECT_EQ(Short(bytes, record + 8), 4);
  const std::size_t fabric = MeasureGroups(2) + 128;
  EXPECT_EQ(Short(bytes, fabric), 4);
  EXPECT_EQ(Short(bytes, fabric + 2), 1);
  EXPECT_EQ(Short(bytes, fabric + 4), 4);
  EXPECT_EQ(Short(bytes, fabric + 6), 1);

  // Indexed by the model's style. Styles 4, 5 and 6 share code 2, and 0 and 7 share code 0, so a
  // style cannot always be recovered from a file.
  const std::int16_t codes[] = {0, 3, 1, 4, 2, 2, 2, 0};
  for (std::uint8_t style = 0; style < 8; ++style) {
    m.Palette[1].DefaultBackStitchStyle = style;
    EXPECT_EQ(Short(EncodePatternMakerV4(m), LineStyleCode(2, 1)), codes[style]) << int(style);
  }
}

TEST_F(PatternMakerWriter, StrandsOfBlendedThreads) {
  struct Case {
    std::uint8_t first, second, full;
    std::uint8_t written_first, written_second;
  };
  // With no strands set for the threads, the first gets half of the full-stitch number, a tie
  // going to the even side and never less than 1, and the second gets the rest: 5 becomes 2 + 3, 7
  // becomes 4 + 3. Numbers already set are kept, so a first thread of 3 leaves the second at 0.
  for (const Case& c : {Case{0, 0, 3, 2, 1}, Case{0, 0, 1, 1, 0}, Case{0, 0, 0, 1, 0}, Case{0, 0, 5, 2, 3},
                        Case{0, 0, 7, 4, 3}, Case{3, 0, 2, 3, 0}, Case{0, 2, 6, 3, 2}, Case{1, 1, 6, 1, 1}}) {
    PaletteEntry e;
    e.StrandCount = {c.first, c.second};
    e.StrandsByKind[kStrandsFull] = c.full;
    const auto [first, second] = MakerBlendStrands(e);
    EXPECT_EQ(int(first), c.written_first) << int(c.first) << ' ' << int(c.second) << ' ' << int(c.full);
    EXPECT_EQ(int(second), c.written_second) << int(c.first) << ' ' << int(c.second) << ' ' << int(c.full);
  }
  PatternModel m = SmallChart();
  m.Palette[2].StrandsByKind[kStrandsFull] = 0;
  const std::string bytes = EncodePatternMakerV4(m);
  // The strand pair is at 107 in the 111-byte colour record: after the 57 bytes that all colours
  // share, the thread count (2), two threads of 12 bytes and 24 zero bytes.
  EXPECT_EQ(bytes.substr(ColourRecord(2) + 1 + 11 + 41 + 4 + 2 + 24 + 24, 2), std::string("\x01\x00", 2));
}

// Every kind of cell, the extra cell record it gets and what reads back.
TEST_F(PatternMakerWriter, CellsAndTheirRecords) {
  struct Case {
    const char* what;
    StitchCell cell;
    std::uint16_t flags;  // 0: no record
    std::array<std::uint8_t, 6> colours;
  };
  // Each flag goes with the colour slot of the same position: 1 falling diagonal, 2 rising, then
  // the quarters 4 top left, 8 bottom left, 16 top right, 32 bottom right; 64 is set in each
  // record. Opposite corners of one colour become a diagonal, so {1, 1, 1, 2} is rising plus two
  // quarters, 2 + 4 + 32 + 64.
  const Case cases[] = {
      {"full", {1, 1, 1, 1, 0}, 0, {}},
      {"full with a petite mark", {2, 2, 2, 2, 1}, 0, {}},
      {"three-quarter TL TR BL", {1, 1, 1, 0, 0}, 6 + 64, {0, 0, 0, 0, 0, 0}},
      {"three-quarter TL TR BR", {1, 1, 0, 1, 0}, 17 + 64, {0, 0, 0, 0, 0, 0}},
      {"three-quarter TL BL BR", {2, 0, 2, 2, 0}, 9 + 64, {1, 0, 0, 1, 0, 0}},
      {"three-quarter TR BL BR", {0, 2, 2, 2, 0}, 34 + 64, {0, 1, 0, 0, 0, 1}},
      {"three-quarter and a quarter", {1, 1, 1, 2, 0}, 6 + 32 + 64, {0, 0, 0, 0, 0, 1}},
      {"half falling", {1, 0, 0, 1, 0}, 1 + 64, {0, 0, 0, 0, 0, 0}},
      {"half rising", {0, 2, 2, 0, 0}, 2 + 64, {0, 1, 0, 0, 0, 0}},
      {"half rising with a quarter", {1, 2, 2, 0, 0}, 2 + 4 + 64, {0, 1, 0, 0, 0, 0}},
      {"half falling with two quarters", {1, 2, 3, 1, 0}, 1 + 16 + 8 + 64, {0, 0, 0, 2, 1, 0}},
      {"a lone bottom-right quarter", {0, 0, 0, 2, 0}, 32 + 64, {0, 0, 0, 0, 0, 1}},
      {"a petite in the top left", {3, 0, 0, 0, 1}, 4 + 64, {0, 0, 2, 0, 0, 0}},
      {"two quarters", {1, 2, 0, 0, 0}, 4 + 16 + 64, {0, 0, 0, 0, 1, 0}},
      {"four quarters", {1, 2, 3, 2, 0}, 4 + 16 + 8 + 32 + 64, {0, 0, 0, 2, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModelBuilder b;
    b.Chart(1, 1).AddColor(1, "DMC", "1", 1).AddColor(2, "DMC", "2", 2).AddColor(3, "DMC", "3", 3).Cell(1, 1, c.cell);
    const std::string bytes = EncodePatternMakerV4(b.Model());
    const std::uint16_t code = static_cast<std::uint16_t>(Short(bytes, Grid(3)));
    if (c.flags == 0) {
      EXPECT_EQ(code, static_cast<std::uint16_t>(c.cell.TopLeft - 1));
      EXPECT_EQ(Short(bytes, 10), 0);
    } else {
      EXPECT_EQ(code, 0x8000);
      EXPECT_EQ(Short(bytes, 10), 1);
      EXPECT_EQ(static_cast<std::uint16_t>(Short(bytes, Grid(3) + 2)), c.flags);
      EXPECT_EQ(bytes.substr(Grid(3) + 4, 7), std::string(c.colours.begin(), c.colours.end()) + '\0');
    }
    StitchCell expected = c.cell;
    // The layout has no place for the petite marks, so they are gone after reading; the four
    // corner colours must survive.
    expected.FormFlags = 0;
    EXPECT_EQ(ReadBack(bytes).Grid.Get(1, 1), expected);
  }
}

TEST_F(PatternMakerWriter, WhatTheLayoutCannotHoldIsRefused) {
  ModelBuilder cells;
  cells.Chart(999, 33).AddColor(1, "DMC", "1", 1);
  for (int y = 1; y <= 33; ++y)
    for (int x = 1; x <= (y < 33 ? 999 : 800); ++x) cells.Cell(x, y, StitchCell{1, 0, 0, 0, 0});
  // 32 x 999 + 800 cells need a record: the 32,768th is refused.
  EXPECT_THROW(EncodePatternMakerV4(cells.Model()), FieldError);
  // Clearing one cell leaves 32,767 records, the largest signed 16-bit count. The cell at 799, 33
  // owns the last of them, so reading it back tests the highest record number.
  cells.Cell(800, 33, StitchCell{});
  const std::string fits = EncodePatternMakerV4(cells.Model());
  EXPECT_EQ(Short(fits, 10), 32767);
  EXPECT_EQ(ReadBack(fits).Grid.Get(799, 33), (StitchCell{1, 0, 0, 0, 0}));

  PatternModel objects = SmallChart();
  while (objects.BackStitchCount() + objects.KnotCount() + objects.BeadCount() < 32767) objects.BackStitches.Add({});
  for (auto& b : objects.BackStitches) b.ColorIndex = 1;
  // Lines, knots and beads share one count, so the sample's knot and bead use up two places and a
  // single further bead is too many.
  EXPECT_EQ(Short(EncodePatternMakerV4(objects), 12), 32767);
  objects.Beads.Add({0, 0, 1, 0});
  EXPECT_THROW(EncodePatternMakerV4(objects), FieldError);

  ModelBuilder colours;
  colours.Chart(1, 1);
  for (int i = 1; i <= 151; ++i) colours.AddColor(i, "DMC", std::to_string(i), i);
  EXPECT_THROW(EncodePatternMakerV4(colours.Model()), FieldError);
  // The encoder goes by ColorCount: the 151st entry is still in the palette, yet the chart is
  // accepted.
  colours.Model().ColorCount = 150;
  EXPECT_EQ(ReadBack(EncodePatternMakerV4(colours.Model())).ColorCount, 150);

  ModelBuilder wide;
  wide.Chart(1000, 1).AddColor(1, "DMC", "1", 1);
  EXPECT_THROW(EncodePatternMakerV4(wide.Model()), FieldError);
  ModelBuilder quilt;
  quilt.Quilt(10, 10).QuiltAt(0, 0).QuiltAt(100, 100);
  EXPECT_THROW(EncodePatternMakerV4(quilt.Model()), FieldError);
}

// A write that fails, before or while writing, leaves the old file whole
// and no temporary file beside it.
TEST_F(PatternMakerWriter, AFailedWriteKeepsTheOldFile) {
  const std::string target = temp_.File("old.pat");
  ByteBuilder().Text("old contents").WriteTo(target);
  ModelBuilder colours;
  colours.Chart(1, 1);
  for (int i = 1; i <= 151; ++i) colours.AddColor(i, "DMC", std::to_string(i), i);
  ExportPatternMakerFile(colours.Model(), kExportPatternMaker407, target);
  EXPECT_EQ(ExportRun().ExportStage, kStageWriting);
  EXPECT_EQ(ReadWholeFile(target), "old contents");
  PatternModel m = SmallChart();
  // The second failure comes from a format number the exporter does not write, with a chart that
  // is itself fine.
  ExportPatternMakerFile(m, 2, target);
  EXPECT_EQ(ExportRun().ExportStage, kStageWriting);
  EXPECT_EQ(ReadWholeFile(target), "old contents");
  EXPECT_EQ(FileCount(), 1u);

  ExportPatternMakerFile(m, kExportPatternMaker407, temp_.File("no such folder/new.pat"));
  EXPECT_EQ(ExportRun().ExportStage, kStageOpening);
  EXPECT_EQ(FileCount(), 1u);
}

// Written and read back, a chart keeps what the format holds.
TEST_F(PatternMakerWriter, AChartReadsBackAsTheFormatHoldsIt) {
  ModelBuilder b;
  b.Chart(6, 4).FabricCount(18, 20).Fabric(0xE0F0F0);
  b.AddColor(1, "DMC", "310", 0x000000, "Black").Symbol(1, 65, "Any");
  b.AddColor(2, "ANC", "403", 0x101010, "Black").Symbol(2, 300, "Any");
  b.AddColor(3, "DMC", "310", 0x808080).Blend(3, "DMC", "Blanc", 0x123456).Symbol(3, 67, "Any");
  b.AddColor(4, "DMC", "Blanc", 0xFFFFFF, "White");
  b.AddColor(5, "MHG", "00968", 0x0000FF, "Red");
  PatternModel& m = b.Model();
  m.Palette[2].MakerBrandId = 1;
  m.Palette[3].StrandCount = {1, 1};
  m.Palette[5].MakerBrandId = 200;
  m.Palette[2].DefaultBackStitchStyle = 6;
  m.Palette[1].DefaultBackStitchStyle = 2;
  m.Palette[2].StrandsByKind = {0, 1, 9, 3, 4, 0, 2};
  m.Palette[4].DefaultKnotStyle = 3;
  const StitchCell cells[] = {{1, 1, 1, 1, 0}, {2, 2, 2, 0, 0}, {0, 3, 3, 3, 4}, {1, 0, 0, 1, 0}, {0, 2, 2, 0, 0},
                              {1, 2, 0, 0, 0}, {0, 0, 0, 4, 8}, {3, 0, 4, 0, 0}, {1, 2, 3, 4, 0}, {2, 2, 2, 2, 15}};
  // Places the first six cells in row 1 and the other four in row 3, since i / 6 * 2 is 0 or 2.
  for (int i = 0; i < 10; ++i) b.Cell(1 + i % 6, 1 + i / 6 * 2, cells[i]);
  b.Back(0, 0, 12, 8, 1, 3).Back(-2, 4, 5, 5, 2).Knot(3, 3, 4, 2).Bead(7, 1, 5).Knot(1, 1, 3);
  m.PatternTitle = "  A title longer than forty-one characters, cut";
  m.PatternAuthor = "Me";
  m.PatternCopyright = "(c) not kept";
  m.PatternNotes = "Line one\r\nLine two";
  m.FabricName = "Evenweave";
  m.FabricColorName = "Antique White";
  m.SourceFormatText = "Some chart";
  const PatternModel read = ReadBack(EncodePatternMakerV4(m));
  // The projection gives the model as 4.07 can hold it, so known losses are part of the
  // expectation and any other difference fails.
  EXPECT_EQ(DumpPattern(read), DumpPattern(ProjectToPatternMaker407(m)));
  // The leading blanks go before the title is cut to 41 characters; cutting first would have lost
  // two more letters.
  EXPECT_EQ(read.PatternTitle, "A title longer than forty-one characters,");
  // The bead comes back as a third knot, because both are written as the same kind of object.
  EXPECT_EQ(read.KnotCount(), 3);
  EXPECT_EQ(read.BeadCount(), 0);
}

// A machine embroidery design goes out as back stitches on an empty grid
// and is itself again afterwards; one that needs too many stops at stage
// 6 with nothing written.
TEST_F(PatternMakerWriter, DesignsAreWrittenAsBackStitches) {
  ModelBuilder b;
  b.Embroidery(100, 50).AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "321", 0xFF);
  // A last argument of 1 starts a new line, so no back stitch leads to that point: five stitches
  // give three lines.
  b.Stitch(0, 0, 1, 1).Stitch(100, 0, 1).Stitch(100, 50, 1).Stitch(0, 50, 2, 1).Stitch(40, 40, 2);
  const PatternModel before = b.Build();
  PatternModel m = b.Build();
  const std::string path = temp_.File("design.pat");
  ExportPatternMakerFile(m, kExportPatternMaker407, path);
  EXPECT_EQ(ExportRun().ExportStage, kStageIdle);
  EXPECT_EQ(DumpPattern(m), DumpPattern(before));
  MainState().CurrentPatternPath = path;
  PatternModel read = ModelBuilder().Build();
  ASSERT_TRUE(ReadPatternMakerFile(read));
  EXPECT_EQ(read.PatternWidth, 12);
  EXPECT_EQ(read.PatternHeight, 7);
  EXPECT_EQ(read.FabricCountX, 13);
  ASSERT_EQ(read.BackStitchCount(), 3);
  EXPECT_EQ(read.BackStitches[1], (BackStitch{2, 12, 2, 2, 1, 0}));
  // Ten units of the design become one step, with a margin of two: from (0, 50) to (40, 40) is x 2
  // to 6 and y 7 to 6. The fields are both x values, both y values, the colour and the style.
  EXPECT_EQ(read.BackStitches[3], (BackStitch{2, 6, 7, 6, 2, 0}));
  EXPECT_TRUE(read.Grid.Get(1, 1).IsEmpty());

  ModelBuilder big;
  big.Embroidery(100, 100).AddColor(1, "DMC", "310", 0);
  // The 32,769 stitches have 32,768 joins between them, one more than the object count can hold.
  for (int i = 0; i <= 32768; ++i) big.Stitch(static_cast<std::int16_t>(i % 2 * 10), 0, 1);
  PatternModel huge = big.Build();
  const std::string none = temp_.File("huge.pat");
  ExportPatternMakerFile(huge, kExportPatternMaker407, none);
  EXPECT_EQ(ExportRun().ExportStage, kStageTooManyStitches);
  EXPECT_FALSE(fs::exists(none));
  EXPECT_EQ(huge.BackStitchCount(), 0);
  EXPECT_EQ(huge.PatternWidth, 100);
}

}  // namespace
