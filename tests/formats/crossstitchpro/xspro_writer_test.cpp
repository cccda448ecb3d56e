/*
 * Encodes small models and compares the bytes with records written out by hand, then reads many of
 * them back with the real reader. EncodeXSPro works in memory, while WriteXSProFile goes to disk
 * and reports how far it got through ExportRun().ExportStage. Settings, language texts, the main
 * state and the picture port are shared globals that steer the output, so the fixture puts them
 * into a known state and cleans up afterwards. The preview is tested with a fake picture whose
 * pixels encode their own position.
 */
#include "formats/crossstitchpro/xspro_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "drawing/picture_surface_port.h"
#include "drawing/recording_surface.h"
#include "formats/crossstitchpro/xspro_reader.h"
#include "formats/notes_preamble.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "model/cell_classification.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/print_state.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "xspro_fields_dump.h"

namespace {

// What was in force when a filled box was drawn.
struct DrawnBox {
  Color color;
  bool output_page;
  std::int16_t render_mode;
  bool wide;
};

// A picture whose pixels tell where they are: x in the second byte, y in
// the first, and a top byte the writer must clear.
class PositionPicture : public RecordingSurface {
 public:
  explicit PositionPicture(std::vector<DrawnBox>& drawn) : RecordingSurface(1500, 1500, 15), drawn_(drawn) {}
  Color PixelAt(int px, int py) const override {
    // Pixel 7, 93 gives 0xAB00075D, and the file must hold 0x075D. Coordinates below 256 keep to
    // their own byte.
    return static_cast<Color>(0xAB000000u | static_cast<std::uint32_t>(px) << 8 | static_cast<std::uint32_t>(py));
  }
  void FilledBox(float x1, float y1, float x2, float y2, Color color) override {
    // Sampled at the moment of drawing, because the writer has put the settings back by the time
    // the test can look.
    drawn_.push_back({color, PrintPage().DrawingOutputPage, Setting().RenderMode[0], Setting().WideBackStitches[0]});
    RecordingSurface::FilledBox(x1, y1, x2, y2, color);
  }

 private:
  // Refers to the port's list: the picture itself is handed over to the caller of CreatePicture,
  // while the port stays with the test.
  std::vector<DrawnBox>& drawn_;
};

class PositionPort : public PictureSurfacePort {
 public:
  std::unique_ptr<DrawingSurface> CreatePicture(int width, int height, Color back) override {
    ++calls;
    size = {width, height};
    back_color = back;
    return std::make_unique<PositionPicture>(drawn);
  }
  int calls = 0;
  std::pair<int, int> size;
  Color back_color = -1;
  std::vector<DrawnBox> drawn;
};

class XSProWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    MainState() = MainWindowState{};
    ExportRun() = ExportRunState{};
    saved_settings_ = Setting();
    // Both conversion options start off, so a test that needs one turns it on itself;
    // saved_settings_ brings back the earlier values.
    Setting().CvQuaPCS = false;
    Setting().CvHlfPCS = false;
    Languages().LanguageTexts = ParseLanguageFile("7328\nExported by %1\n732A\nSource: %1\n");
  }
  void TearDown() override {
    // The port is a local object of the test that set it, so the global pointer must not outlive
    // that test.
    SetPictureSurfacePort(nullptr);
    Setting() = saved_settings_;
    Languages().LanguageTexts.Clear();
    MainState() = MainWindowState{};
    ExportRun() = ExportRunState{};
  }
  static PatternModel MustRead(const std::string& bytes) {
    PatternModel m = ModelBuilder().Build();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
    // return a model.
    EXPECT_TRUE(ReadPatternBytes(m, bytes, ReadXSProContent));
    return m;
  }
  // Counts the entries in the temp folder, which shows whether a failed write left an extra file
  // behind.
  std::size_t FileCount() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(temp_.Path()), {}));
  }
  TempFolder temp_;
  Settings saved_settings_;
};

PatternModel ThreeColours() {
  return ModelBuilder()
      .Chart(2, 1)
      .Fabric(0xF0E0D0)
      .AddColor(1, "DMC", "310", 0x000000, "Black")
      .AddColor(2, "DMC", "321", 0x2020C0, "Red")
      .AddColor(3, "DMC", "B5200", 0xFFFFFE, "Snow White")
      .Full(1, 1, 1)
      .Full(2, 1, 3)
      .Build();
}

// Reads four bytes with the lowest first: 5D 07 00 00 gives 0x075D. at() throws when the position
// is past the end.
std::int32_t LongAt(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
  return static_cast<std::int32_t>(v);
}

// The offsets add up from the sections: 45 header bytes and a preview of 100 * 100 longs reach
// 40045. Another 69 bytes, with the chart size 2, 1 at their middle, lead to the colours at 40114.
// Then 220 colours (880), 219 names of 31 bytes (6789) and 220 longs (880) put the grid at 48663.
TEST_F(XSProWriter, HeaderAndTheFixedSectionsAreLaidOutByteForByte) {
  const std::string bytes = EncodeXSPro(ThreeColours());
  ByteBuilder head;
  head.U8(133).U32(0x3D70A3D7).U8(16).I32(0x04B50EA0).I16(3).I16(10).I32(0).I32(0x808080).I32(0x808080);
  head.I32(10).I32(10).I16(5).U8(0).I32(100).I32(100);
  ASSERT_EQ(head.Size(), 45u);
  EXPECT_EQ(bytes.substr(0, 45), head.Data());

  ByteBuilder middle;
  middle.I32(0).Zeros(14).I32(129).I16(0).I16(-9086).I16(-12416).I16(18703).I32(2).I32(1);
  middle.I32(0).I16(3).I16(10).I32(0).I32(0x808080).I32(0x808080).I32(10).I32(10).I16(5).U8(0);
  ASSERT_EQ(middle.Size(), 40114u - 40045u);
  middle.I32(0xF0E0D0).I32(0x000000).I32(0x2020C0).I32(0xFFFFFE);
  for (int i = 4; i <= 219; ++i) middle.I32(0xFFFFFF);
  middle.Text("310 Black" + std::string(19, ' ')).Zeros(3);
  middle.Text("321 Red" + std::string(21, ' ')).Zeros(3);
  middle.Text("B5200 Snow White" + std::string(12, ' ')).Zeros(3);
  for (int i = 4; i <= 219; ++i) middle.Text("Unused" + std::string(22, ' ')).Zeros(3);
  for (int i = 0; i <= 219; ++i) middle.I32(0x64000000);
  ASSERT_EQ(40045 + middle.Size(), 48663u);
  EXPECT_EQ(bytes.substr(40045, middle.Size()), middle.Data());
  // The grid follows: two full crosses.
  EXPECT_EQ(bytes.substr(48663, 6), std::string("\x00\x01\x01\x00\x03\x03", 6));

  const PatternModel read = MustRead(bytes);
  EXPECT_EQ(read.ColorCount, 3);
  EXPECT_EQ(read.FileVersionText, "1.33.016");
  EXPECT_EQ(read.Palette[3].FlossNumber[0], "B5200");
  EXPECT_EQ(read.Palette[3].FlossName[0], "Snow White");
}

TEST_F(XSProWriter, LongNamesAreCut) {
  PatternModel m = ModelBuilder().Chart(1, 1).AddColor(1, "DMC", "310", 0, "A very long name for a black thread").Build();
  const std::string bytes = EncodeXSPro(m);
  // 40994 is 40114 plus the 880 bytes of colours, the start of the first name. The text is cut at
  // 28 bytes and three zeros follow.
  EXPECT_EQ(bytes.substr(40994, 31), "310 A very long name for a b" + std::string(3, '\0'));
}

TEST_F(XSProWriter, TrailerEndsTheFile) {
  const std::string bytes = EncodeXSPro(ThreeColours());
  // The first byte, 0x0e, is the length 14. The literal is split after it because the C of "Cross"
  // is a hex digit and would be taken into the escape. 1 + 14 + 16 gives the 31 bytes.
  EXPECT_EQ(bytes.substr(bytes.size() - 31), "\x0e" "Cross Stitch 2" + std::string(16, '\0'));
}

TEST_F(XSProWriter, CellRecords) {
  struct Case {
    StitchCell cell;
    bool quarters_as_three_quarters, halves_as_full;
    std::string bytes;
  };
  auto b = [](std::initializer_list<int> v) {
    std::string s;
    for (int c : v) s += static_cast<char>(c);
    return s;
  };
  // The short records start with 0, 1 or 2 and carry two colours. Anything they can't express
  // takes five bytes: bottom-left plus 3, top-left, top-right, bottom-right plus 3 and
  // bottom-left. So {5, 7, 8, 5} becomes 11, 5, 7, 8, 8. The added 3 keeps the first byte clear of
  // the short forms; with colour 252 it would reach 255, the record of an empty cell, and the
  // encoder throws.
  const Case cases[] = {
      {{}, false, false, b({255})},
      {{5, 5, 5, 5, 0}, false, false, b({0, 5, 5})},
      {{5, 5, 5, 5, 0x0F}, false, false, b({0, 5, 5})},  // petites counted as quarters
      {{5, 0, 0, 5, 0}, false, false, b({2, 5, 0})},     // "\" half
      {{0, 7, 7, 0, 0}, false, false, b({2, 0, 7})},     // "/" half
      {{0, 7, 7, 0, 0}, false, true, b({0, 7, 7})},      // made full
      {{5, 0, 0, 5, 0}, false, true, b({0, 5, 5})},
      {{5, 0, 0, 0, 0}, false, false, b({3, 5, 0, 3, 0})},  // a quarter
      {{0, 0, 6, 0, 0}, false, false, b({9, 0, 0, 3, 6})},
      {{5, 0, 0, 0, 0}, true, false, b({1, 5, 0})},   // made a three-quarter
      {{0, 5, 0, 0, 0}, true, false, b({0, 5, 0})},
      {{4, 4, 4, 0, 0}, false, false, b({1, 4, 0})},  // three-quarters on the "/" diagonal
      {{0, 4, 4, 4, 0}, false, false, b({1, 0, 4})},
      {{4, 4, 0, 4, 0}, false, false, b({0, 4, 0})},  // on the "\" diagonal
      {{4, 0, 4, 4, 0}, false, false, b({0, 0, 4})},
      {{5, 7, 7, 5, 0}, false, false, b({2, 5, 7})},          // two halves
      {{5, 7, 8, 5, 0}, false, false, b({11, 5, 7, 8, 8})},  // a half and two quarters
  };
  for (const Case& c : cases) {
    // Set in each case, as XSProCellFlags does with both options off.
    std::int16_t flags = kIgnorePetites;
    if (c.quarters_as_three_quarters) flags |= kQuartersAsThreeQuarters;
    if (c.halves_as_full) flags |= kHalvesAsFull;
    EXPECT_EQ(EncodeXSProCell(c.cell, flags), c.bytes)
        << int(c.cell.TopLeft) << "," << int(c.cell.TopRight) << "," << int(c.cell.BottomLeft) << ","
        << int(c.cell.BottomRight);
  }
  // An index the quarter record cannot hold.
  EXPECT_THROW(EncodeXSProCell({0, 0, 252, 0, 0}, kIgnorePetites), FieldError);
}

TEST_F(XSProWriter, CellFlagsFollowTheExportOptions) {
  EXPECT_EQ(XSProCellFlags(), kIgnorePetites);
  Setting().CvQuaPCS = true;
  Setting().CvHlfPCS = true;
  EXPECT_EQ(XSProCellFlags(), kIgnorePetites | kQuartersAsThreeQuarters | kHalvesAsFull);
}

TEST_F(XSProWriter, BackStitchesKnotsAndBeads) {
  ModelBuilder mb;
  mb.Chart(1, 1).AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "321", 0);
  mb.Back(2, 2, 6, 2, 2).Knot(9, 11, 1).Knot(8, 10, 2).Bead(9, 10, 2).Bead(-3, 4, 1);
  const PatternModel m = mb.Build();
  const std::string bytes = EncodeXSPro(m);
  ByteBuilder lists;
  // A line goes out in half cells under code 253, so its coordinates are unchanged and its colour,
  // 2, comes last.
  lists.I32(1).I16(2).I16(2).I16(6).I16(2).U8(253).U8(1).U8(2);
  lists.I32(4);
  // Points are split into a cell and a kind that holds the odd halves: 9, 11 is cell 4, 5 with
  // both offsets, kind 26, while 8, 10 is the same cell with none, kind 3. Knots come before
  // beads, each in list order.
  lists.U8(26).I32(4).I32(5).I32(2).I32(2).U8(1);
  lists.U8(3).I32(4).I32(5).I32(2).I32(2).U8(2);
  lists.U8(5).I32(4).I32(5).I32(2).I32(2).U8(2);
  // Halving rounds down, not towards zero: -3 becomes cell -2 with offset 1, since 2 * -2 + 1 =
  // -3.
  lists.U8(5).I32(-2).I32(2).I32(2).I32(2).U8(1);
  lists.I32(0);
  // 219 numbers of 16 bits fill the 438 bytes that stand before the notes.
  for (std::int16_t i = 1; i <= 219; ++i) lists.I16(i);
  // The one empty cell takes a single byte, so the lists start one past the grid's offset.
  EXPECT_EQ(bytes.substr(48663 + 1, lists.Size()), lists.Data());

  const PatternModel read = MustRead(bytes);
  ASSERT_EQ(read.BackStitchCount(), 1);
  EXPECT_EQ(read.BackStitches[1], (BackStitch{2, 6, 2, 2, 2, 0}));
  ASSERT_EQ(read.KnotCount(), 2);
  EXPECT_EQ(read.FrenchKnots[1], (PointStitch{9, 11, 1, 0}));
  EXPECT_EQ(read.FrenchKnots[2], (PointStitch{8, 10, 2, 0}));
  ASSERT_EQ(read.BeadCount(), 2);
  EXPECT_EQ(read.Beads[2], (PointStitch{-3, 4, 1, 0}));
}

TEST_F(XSProWriter, NotePieces) {
  PatternModel m = ModelBuilder().Build();
  m.SourceFormatText = "PCStitch 9";
  EXPECT_EQ(ProgramVersionText(), "«Tolvarenne v1.18.00»");
  const std::string product = "Exported by «Tolvarenne v1.18.00»";
  // Empty notes: the two lines of the preamble.
  EXPECT_EQ(XSProNotePieces(m), (std::vector<std::string>{"Exported by \xABTolvarenne v1.18.00\xBB", "Source: PCStitch 9"}));
  EXPECT_EQ(NotesPreambleProductLine(), product);

  // Empty lines are dropped and a piece holds at most 255 bytes. The 300 x become 255 + 45 and the
  // 255 y stay whole, so two preamble lines and five pieces make 7.
  m.PatternNotes = "First\r\n\r\n" + std::string(300, 'x') + "\r\n" + std::string(255, 'y') + "\r\nCafé";
  const std::vector<std::string> pieces = XSProNotePieces(m);
  ASSERT_EQ(pieces.size(), 7u);
  EXPECT_EQ(pieces[2], "First");
  EXPECT_EQ(pieces[3], std::string(255, 'x'));
  EXPECT_EQ(pieces[4], std::string(45, 'x'));
  EXPECT_EQ(pieces[5], std::string(255, 'y'));
  EXPECT_EQ(pieces[6], "Caf\xE9");  // Windows-1252

  // A line is cut by its 1252 bytes, not its UTF-8 ones.
  m.PatternNotes = std::string(250, 'a') + "ééééé" + std::string(10, 'c');
  const std::vector<std::string> cut = XSProNotePieces(m);
  ASSERT_EQ(cut.size(), 4u);
  // 250 + 5 = 255 bytes; in UTF-8, where é takes two bytes, the same text would be 260 long and be
  // cut earlier.
  EXPECT_EQ(cut[2], std::string(250, 'a') + std::string(5, '\xE9'));
  EXPECT_EQ(cut[3], std::string(10, 'c'));
}

TEST_F(XSProWriter, NotesReadBackBehindThePreamble) {
  PatternModel m = ThreeColours();
  m.SourceFormatText = "UXS";
  m.PatternNotes = "One\r\n\r\n" + std::string(300, 'z') + "\r\nTwo";
  // The trip loses the empty line and leaves the long one broken in two; the reader ends each
  // piece with a line break, the last one included.
  const PatternModel read = MustRead(EncodeXSPro(m));
  EXPECT_EQ(read.PatternNotes, "Exported by «Tolvarenne v1.18.00»\r\nSource: UXS\r\nOne\r\n" + std::string(255, 'z') +
                                   "\r\n" + std::string(45, 'z') + "\r\nTwo\r\n");
}

TEST_F(XSProWriter, PreviewPixelsColumnByColumn) {
  PositionPort port;
  SetPictureSurfacePort(&port);
  PatternModel m = ThreeColours();
  m.Palette[0].FillColor = 0x123456;
  // Both settings differ from what the preview is drawn with, so the test can see that they are
  // overridden during the drawing and restored afterwards.
  Setting().RenderMode[0] = 3;
  Setting().WideBackStitches[0] = true;
  const std::string bytes = EncodeXSPro(m);
  EXPECT_EQ(port.calls, 1);
  EXPECT_EQ(port.size, (std::pair<int, int>{100, 100}));
  EXPECT_EQ(port.back_color, 0x123456);
  // x steps slowest: pixel 7, 93 is long number 7 * 100 + 93 = 793 after the header.
  for (const auto& [x, y] : {std::pair{0, 0}, {0, 99}, {1, 0}, {50, 50}, {99, 99}, {7, 93}})
    EXPECT_EQ(LongAt(bytes, 45 + 4 * static_cast<std::size_t>(x * 100 + y)), x << 8 | y) << x << "," << y;
  // The settings come back after the drawing.
  EXPECT_EQ(Setting().RenderMode[0], 3);
  EXPECT_TRUE(Setting().WideBackStitches[0]);
  EXPECT_EQ(m.Palette[0].FillColor, 0x123456);
  EXPECT_FALSE(PrintPage().DrawingOutputPage);
  EXPECT_FALSE(PrintPage().SuppressDrawProgress);
  // While the chart was drawn: an output page, plain back stitches, true
  // colours (the cell of colour 3 in its own colour, not the screen's).
  ASSERT_FALSE(port.drawn.empty());
  EXPECT_TRUE(port.drawn.front().output_page);
  EXPECT_EQ(port.drawn.front().render_mode, 0);
  EXPECT_FALSE(port.drawn.front().wide);
  EXPECT_TRUE(std::any_of(port.drawn.begin(), port.drawn.end(), [](const auto& d) { return d.color == 0xFFFFFE; }));

  Setting().TransparentBackground[0] = true;
  EncodeXSPro(m);
  EXPECT_EQ(port.back_color, 0xFFFFFF);
}

TEST_F(XSProWriter, WithoutAPictureThePreviewIsTheBackground) {
  PatternModel m = ThreeColours();
  // No port is set here, so the fill colour stands in for each pixel. Its top byte, 0x7F, must be
  // cleared.
  m.Palette[0].FillColor = 0x7F123456;
  const std::string bytes = EncodeXSPro(m);
  for (std::size_t i = 0; i < 10000; ++i) ASSERT_EQ(LongAt(bytes, 45 + 4 * i), 0x123456) << i;
  Setting().TransparentBackground[0] = true;
  EXPECT_EQ(LongAt(EncodeXSPro(m), 45 + 4 * 5050), 0xFFFFFF);
}

TEST_F(XSProWriter, RoundTripKeepsWhatTheFormatHolds) {
  struct Cell {
    StitchCell written;
    StitchCell read;        // without the options
    StitchCell read_halves;  // with halves made full
  };
  // Three-quarter stitches come back as the one quarter in their middle corner: {2, 2, 2, 0} is
  // written as 1, 2, 0 and read as top-left 2. With halves made full, two crossing halves {1, 2,
  // 2, 1} end as a full cross in colour 1, the one from the top-left.
  const Cell cells[] = {
      {{1, 1, 1, 1, 0}, {1, 1, 1, 1, 0}, {1, 1, 1, 1, 0}},
      {{2, 2, 2, 0, 0}, {2, 0, 0, 0, 0}, {2, 0, 0, 0, 0}},  // three-quarters read as a quarter
      {{2, 2, 0, 2, 0}, {0, 2, 0, 0, 0}, {0, 2, 0, 0, 0}},
      {{3, 0, 3, 3, 0}, {0, 0, 3, 0, 0}, {0, 0, 3, 0, 0}},
      {{0, 3, 3, 3, 0}, {0, 0, 0, 3, 0}, {0, 0, 0, 3, 0}},
      {{1, 0, 0, 1, 0}, {1, 0, 0, 1, 0}, {1, 1, 1, 1, 0}},
      {{0, 2, 2, 0, 0}, {0, 2, 2, 0, 0}, {2, 2, 2, 2, 0}},
      {{3, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, {3, 0, 0, 0, 0}},
      {{0, 0, 0, 3, 0x08}, {0, 0, 0, 3, 0}, {0, 0, 0, 3, 0}},  // a petite, as a quarter
      {{1, 2, 3, 0, 0}, {1, 2, 3, 0, 0}, {1, 2, 3, 0, 0}},
      {{1, 2, 2, 1, 0}, {1, 2, 2, 1, 0}, {1, 1, 1, 1, 0}},
      {{}, {}, {}},
  };
  // The quarters option needs no expected column of its own: a quarter written as a three-quarter,
  // such as {3, 0, 0, 0} as 1, 3, 0, reads back as the same quarter.
  for (const bool quarters : {false, true}) {
    for (const bool halves : {false, true}) {
      Setting().CvQuaPCS = quarters;
      Setting().CvHlfPCS = halves;
      ModelBuilder mb;
      mb.Chart(static_cast<int>(std::size(cells)), 2).Fabric(0xE0F0F0);
      mb.AddColor(1, "DMC", "310", 0x000000, "Black").AddColor(2, "DMC", "Blanc", 0xFFFFFF, "White");
      mb.AddColor(3, "DMC", "321", 0x2020C0, "Red");
      for (std::size_t i = 0; i < std::size(cells); ++i) mb.Cell(static_cast<int>(i) + 1, 2, cells[i].written);
      mb.Back(0, 0, 4, 4, 1).Back(3, 1, 7, 2, 3, 2);
      // k runs through the four half-cell offsets, so each knot kind and each bead kind is written
      // once: k = 3 puts a knot at 11, 3, which is kind 26 in cell 5, 1.
      for (int k = 0; k < 4; ++k) mb.Knot(10 + (k & 1), 2 + (k >> 1), 2).Bead(4 + (k & 1), 0 + (k >> 1), 3);
      PatternModel written = mb.Build();
      written.PatternNotes = "Line one\r\n\r\nLine two";
      written.SourceFormatText = "UXS";
      ExportRun().ExportOutputPath = temp_.File("round.xsp");
      WriteXSProFile(written, ExportRun().ExportOutputPath);
      ASSERT_EQ(ExportRun().ExportStage, kStageIdle);
      MainState().CurrentPatternPath = ExportRun().ExportOutputPath;
      PatternModel read = ModelBuilder().Build();
      // Leaves the package test in the path, as the loader tries it before the reader.
      ASSERT_FALSE(IsXSProPlatinumPackage(read));
      ASSERT_TRUE(ReadXSProFile(read));

      // Starts from the written model and replaces just what the format can't return, the cells
      // and the notes; the remaining fields in the dump must match.
      PatternModel expected = written;
      for (std::size_t i = 0; i < std::size(cells); ++i)
        expected.Grid.At(static_cast<int>(i) + 1, 2) = halves ? cells[i].read_halves : cells[i].read;
      expected.PatternNotes = "Exported by «Tolvarenne v1.18.00»\r\nSource: UXS\r\nLine one\r\nLine two\r\n";
      EXPECT_EQ(XSProFieldsDump(read), XSProFieldsDump(expected)) << quarters << halves;
    }
  }
}

TEST_F(XSProWriter, MoreColoursThanTheFormatHoldsFailAtTheWritingStage) {
  const std::string target = temp_.File("old.xsm");
  ByteBuilder().Text("old contents").WriteTo(target);
  ModelBuilder mb;
  mb.Chart(1, 1);
  // One more than the 219 colour entries in the file. The stage stays where the failure struck,
  // and the old target is untouched with no second file beside it.
  for (int i = 1; i <= 220; ++i) mb.AddColor(i, "DMC", std::to_string(i), 0);
  const PatternModel crowded = mb.Build();
  EXPECT_THROW(EncodeXSPro(crowded), FieldError);
  WriteXSProFile(crowded, target);
  EXPECT_EQ(ExportRun().ExportStage, kStageWriting);
  EXPECT_EQ(ReadWholeFile(target), "old contents");
  EXPECT_EQ(FileCount(), 1u);

  PatternModel fits = crowded;
  // Lowering the count is enough to make the same palette fit, so 219 is the exact limit.
  fits.ColorCount = 219;
  WriteXSProFile(fits, target);
  EXPECT_EQ(ExportRun().ExportStage, kStageIdle);
  EXPECT_EQ(MustRead(ReadWholeFile(target)).ColorCount, 219);
}

TEST_F(XSProWriter, UnwritableFolderStopsAtTheOpeningStage) {
  // The folder doesn't exist and isn't created, so the write stops on opening its output.
  WriteXSProFile(ThreeColours(), temp_.File("no such folder/new.xsp"));
  EXPECT_EQ(ExportRun().ExportStage, kStageOpening);
  EXPECT_EQ(FileCount(), 0u);
}

TEST_F(XSProWriter, ReadOnlyTargetStopsAtTheFirstStage) {
  const std::string target = temp_.File("kept.xsp");
  ByteBuilder().Text("old contents").WriteTo(target);
  // Write permission is taken from the target only, not from its folder, so the refusal depends on
  // the file's own state.
  std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
  WriteXSProFile(ThreeColours(), target);
  EXPECT_EQ(ExportRun().ExportStage, kStageDeleting);
  EXPECT_EQ(ReadWholeFile(target), "old contents");
}

}  // namespace
