#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/field_error.h"
#include "formats/patternmaker/pattern_maker_brands.h"
#include "formats/patternmaker/pattern_maker_export.h"
#include "formats/pixelhobby/pixelhobby_writer.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "kit/pattern_dump.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "pixelhobby_test_files.h"

namespace {

namespace fs = std::filesystem;

class PixelHobbyWriter : public PixelHobbyTest {
 protected:
  void SetUp() override {
    PixelHobbyTest::SetUp();
    WritePixPalette(kColours);
  }
  // Encodes with the PIX.plx of the floss folder.
  static std::string Encode(const PatternModel& m, int header_version = 2) {
    PixelPalette palette = LoadPixelPalette();
    return EncodePixelHobby(m, header_version, palette);
  }
  static std::uint16_t PixelAt(const std::string& bytes, int colours, int board_width, int c, int r) {
    const std::size_t at = 392 + 72 * static_cast<std::size_t>(colours) +
                           2 * (static_cast<std::size_t>(r) * static_cast<std::size_t>(board_width) + c);
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes.at(at)) |
                                      (static_cast<std::uint8_t>(bytes.at(at + 1)) << 8));
  }
  static std::int32_t LongAt(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes.at(at + static_cast<std::size_t>(i)));
    return static_cast<std::int32_t>(v);
  }
  static std::string CodeAt(const std::string& bytes, int record) {
    const std::string field = bytes.substr(392 + 70 * static_cast<std::size_t>(record) + 5, 61);
    return field.substr(0, field.find('\0'));
  }

  const std::vector<PlxColour> kColours = {{"1", "White", 0xFFFFFF},
                                           {"2", "Red", 0x0000FF},
                                           {"3", "Blue", 0xFF0000},
                                           {"4", "Pinkish", 0x4040FF},
                                           {"5", "Black", 0x000000}};
};

// A 3 x 2 chart: red and blue crosses, an empty cell, and a half stitch
// "/" whose top-left quarter is empty.
PatternModel SmallBoardChart() {
  ModelBuilder b;
  b.Chart(3, 2).AddColor(1, "DMC", "321", 0x0000FF).AddColor(2, "DMC", "820", 0xFF0000);
  b.Full(1, 1, 1).Full(2, 1, 2).Full(3, 2, 1).Cell(2, 2, StitchCell{0, 2, 2, 0, 0});
  return b.Build();
}

// Every field at its offset, as the board layout gives it.
TEST_F(PixelHobbyWriter, TheBytesOfASmallBoard) {
  for (int version : {1, 2}) {
    BoardFields s;
    if (version == 1) {
      s.HeaderKind = 4;
      s.VersionFirst = 0x00010007;
      s.VersionSecond = 0x00010001;
    }
    s.UsedWidth = 3;
    s.UsedHeight = 2;
    s.Colours = {{"1", 0xFFFFFF}, {"2", 0x0000FF}, {"3", 0xFF0000}};
    s.Pixels = FabricPixels(50, 40);
    s.Pixels[19 * 50 + 23] = 0x201;
    s.Pixels[19 * 50 + 24] = 0x202;
    s.Pixels[20 * 50 + 25] = 0x201;
    const std::string bytes = Encode(SmallBoardChart(), version);
    EXPECT_EQ(bytes, BuildBoard(s)) << "header version " << version;
    EXPECT_EQ(bytes.size(), 1693u + 72 * 3 + 2 * 50 * 40);
    EXPECT_EQ(bytes.substr(0, 4), "MDHP");
  }
}

// The plates of a used area: a tie keeps them lying; the used area sits
// in the middle, the odd column of the margin on the right.
TEST_F(PixelHobbyWriter, PlatesAndTheCentredUsedArea) {
  struct Case {
    const char* what;
    int width, height;  // the used area, from (1, 1) to (width, height)
    std::int32_t orientation, across, down;
    int board_width, board_height, left, top;
  };
  for (const Case& c : {Case{"60 x 40: a tie lies", 60, 40, 0, 2, 1, 100, 40, 20, 0},
                        Case{"40 x 50 stands", 40, 50, 1, 1, 1, 40, 50, 0, 0},
                        Case{"51 wide", 51, 1, 0, 2, 1, 100, 40, 24, 19},
                        Case{"50 x 40 one plate", 50, 40, 0, 1, 1, 50, 40, 0, 0}}) {
    SCOPED_TRACE(c.what);
    ModelBuilder b;
    b.Chart(c.width + 2, c.height + 2).AddColor(1, "DMC", "321", 0x0000FF);
    b.Full(2, 2, 1).Full(c.width + 1, c.height + 1, 1);
    const std::string bytes = Encode(b.Model());
    EXPECT_EQ(LongAt(bytes, 36), c.orientation);
    EXPECT_EQ(LongAt(bytes, 40), c.across);
    EXPECT_EQ(LongAt(bytes, 44), c.down);
    for (std::size_t at : {316u, 348u}) {
      EXPECT_EQ(LongAt(bytes, at), c.width);
      EXPECT_EQ(LongAt(bytes, at + 4), c.height);
    }
    EXPECT_EQ(bytes.size(), 1693u + 72 * 2 + 2 * static_cast<std::size_t>(c.board_width) * c.board_height);
    EXPECT_EQ(PixelAt(bytes, 2, c.board_width, c.left, c.top), 0x201);
    EXPECT_EQ(PixelAt(bytes, 2, c.board_width, c.left + c.width - 1, c.top + c.height - 1), 0x201);
    if (c.left > 0) {
      EXPECT_EQ(PixelAt(bytes, 2, c.board_width, c.left - 1, c.top), 0x200);
    }
    const int right = c.board_width - c.left - c.width;
    if (std::string(c.what) == "51 wide") {
      EXPECT_EQ(right, 25);
    }
    if (right > 0) {
      EXPECT_EQ(PixelAt(bytes, 2, c.board_width, c.left + c.width, c.top), 0x200);
    }
  }
}

// A cell whose top-left quarter is empty makes no pixel and does not widen
// the used area.
TEST_F(PixelHobbyWriter, OnlyTheTopLeftQuarterMakesAPixel) {
  ModelBuilder b;
  b.Chart(4, 1).AddColor(1, "DMC", "321", 0x0000FF);
  b.Cell(1, 1, StitchCell{0, 1, 1, 0, 0});  // "/"
  b.Full(2, 1, 1).Cell(3, 1, StitchCell{1, 0, 0, 0, 0}).Cell(4, 1, StitchCell{0, 0, 0, 1, 0});
  EXPECT_EQ(FindUsedGridEdge(b.Model(), kFirstUsedColumn), 2);
  EXPECT_EQ(FindUsedGridEdge(b.Model(), kLastUsedColumn), 3);
  EXPECT_EQ(FindUsedGridEdge(b.Model(), kFirstUsedRow), 1);
  EXPECT_EQ(FindUsedGridEdge(b.Model(), kLastUsedRow), 1);
  const std::string bytes = Encode(b.Model());
  EXPECT_EQ(LongAt(bytes, 316), 2);
  EXPECT_EQ(PixelAt(bytes, 2, 50, 23, 19), 0x200);  // left of the area: fabric
  EXPECT_EQ(PixelAt(bytes, 2, 50, 24, 19), 0x201);
  EXPECT_EQ(PixelAt(bytes, 2, 50, 25, 19), 0x201);  // a quarter in the top left counts
  EXPECT_EQ(PixelAt(bytes, 2, 50, 26, 19), 0x200);

  ModelBuilder none;
  none.Chart(2, 2);
  EXPECT_EQ(FindUsedGridEdge(none.Model(), kFirstUsedColumn), 3);
  EXPECT_EQ(FindUsedGridEdge(none.Model(), kLastUsedColumn), 0);
  EXPECT_EQ(FindUsedGridEdge(none.Model(), kFirstUsedRow), 3);
  EXPECT_EQ(FindUsedGridEdge(none.Model(), kLastUsedRow), 0);
}

// The fabric chooses first; of two colours with the same nearest colour
// the lower palette index gets it, the other its nearest free one.
TEST_F(PixelHobbyWriter, NearestFreeColoursInPaletteOrder) {
  ModelBuilder b;
  b.Chart(2, 1).Fabric(0x0000F0).AddColor(1, "DMC", "1", 0x0000FE).AddColor(2, "DMC", "2", 0x0000FD);
  b.Full(1, 1, 1).Full(2, 1, 2);
  std::string bytes = Encode(b.Model());
  EXPECT_EQ(CodeAt(bytes, 0), "2");  // red goes to the fabric
  EXPECT_EQ(CodeAt(bytes, 1), "4");  // the pinkish red is the nearest left
  EXPECT_EQ(CodeAt(bytes, 2), "5");  // then black rather than white or blue
  EXPECT_EQ(LongAt(bytes, 392 + 66), 0x0000FF);
  EXPECT_EQ(LongAt(bytes, 392 + 70 + 66), 0x4040FF);

  b.Fabric(0xFFFFFF);
  bytes = Encode(b.Model());
  EXPECT_EQ(CodeAt(bytes, 0), "1");
  EXPECT_EQ(CodeAt(bytes, 1), "2");
  EXPECT_EQ(CodeAt(bytes, 2), "4");
  // The colour index list.
  EXPECT_EQ(bytes.substr(392 + 210, 6), std::string("\xFF\xFF\x00\x00\x01\x00", 6));
}

TEST_F(PixelHobbyWriter, WhatABoardCannotHoldIsRefused) {
  ModelBuilder many;
  many.Chart(1, 1);
  std::vector<PlxColour> plenty;
  for (int i = 0; i <= 255; ++i) plenty.push_back({std::to_string(1000 + i), "", i * 0x010101});
  WritePixPalette(plenty);
  for (int i = 1; i <= 255; ++i) many.AddColor(i, "DMC", std::to_string(i), i);
  many.Full(1, 1, 1);
  EXPECT_THROW(Encode(many.Model()), FieldError);  // 256 records: colour 255 would be no pixel
  many.Model().ColorCount = 254;
  const std::string fits = Encode(many.Model());
  EXPECT_EQ(LongAt(fits, 388), 255);

  ModelBuilder empty;
  empty.Chart(2, 2).AddColor(1, "DMC", "321", 0x0000FF).Cell(1, 1, StitchCell{0, 1, 1, 0, 0});
  EXPECT_THROW(Encode(empty.Model()), FieldError);

  ModelBuilder design;
  design.Embroidery(20, 20).AddColor(1, "DMC", "321", 0).Stitch(0, 0, 1);
  EXPECT_THROW(Encode(design.Model()), FieldError);
  ModelBuilder quilt;
  quilt.Quilt(20, 20).QuiltAt(0, 0);
  EXPECT_THROW(Encode(quilt.Model()), FieldError);
  EXPECT_THROW(Encode(SmallBoardChart(), 3), FieldError);
}

// Failures known before writing leave the old file whole.
TEST_F(PixelHobbyWriter, WithoutEnoughPixelHobbyColoursTheOldFileStays) {
  const std::string target = temp_.File("old.phd");
  auto old_file = [&] { ByteBuilder().Text("old contents").WriteTo(target); };
  old_file();
  WritePixelHobbyFile(SmallBoardChart(), 2, target);
  EXPECT_EQ(ExportRun().ExportStage, kStageIdle);
  EXPECT_EQ(ReadWholeFile(target), Encode(SmallBoardChart()));

  old_file();
  WritePixPalette({{"1", "White", 0xFFFFFF}, {"2", "Red", 0x0000FF}});  // one short
  WritePixelHobbyFile(SmallBoardChart(), 2, target);
  EXPECT_EQ(ExportRun().ExportStage, kStageWriting);
  EXPECT_EQ(ReadWholeFile(target), "old contents");

  fs::remove(MainState().FlossFolder + "/Palettes/PIX.plx");
  WritePixelHobbyFile(SmallBoardChart(), 1, target);
  EXPECT_EQ(ExportRun().ExportStage, kStageWriting);
  EXPECT_EQ(ReadWholeFile(target), "old contents");

  ByteBuilder().Bytes(BuildPlx(kColours).substr(0, 40)).WriteTo(MainState().FlossFolder + "/Palettes/PIX.plx");
  WritePixelHobbyFile(SmallBoardChart(), 1, target);
  EXPECT_EQ(ExportRun().ExportStage, kStageWriting);
  EXPECT_EQ(ReadWholeFile(target), "old contents");
  EXPECT_EQ(std::distance(fs::directory_iterator(temp_.Path()), fs::directory_iterator()), 2);  // Floss and the file
}

TEST_F(PixelHobbyWriter, UnwritableFolderStopsAtTheOpeningStage) {
  WritePixelHobbyFile(SmallBoardChart(), 2, temp_.File("no such folder/new.phd"));
  EXPECT_EQ(ExportRun().ExportStage, kStageOpening);
}

// Export variants 3 and 4 write boards with header versions 2 and 1; what
// a board cannot hold fails at stage 3 and keeps the old file.
TEST_F(PixelHobbyWriter, TheExportWritesBoardsOfBothHeaders) {
  const std::string target = temp_.File("board.phd");
  PatternModel chart = SmallBoardChart();
  ExportPatternMakerFile(chart, kExportBoardV2, target);
  EXPECT_EQ(ExportRun().ExportStage, kStageIdle);
  EXPECT_EQ(ReadWholeFile(target), Encode(chart, 2));
  ExportPatternMakerFile(chart, kExportBoardV1, target);
  EXPECT_EQ(ExportRun().ExportStage, kStageIdle);
  const std::string v1 = ReadWholeFile(target);
  EXPECT_EQ(v1, Encode(chart, 1));
  EXPECT_EQ(LongAt(v1, 4), 4);

  ModelBuilder many;
  many.Chart(1, 1);
  for (int i = 1; i <= 255; ++i) many.AddColor(i, "DMC", std::to_string(i), i);
  many.Full(1, 1, 1);
  ExportPatternMakerFile(many.Model(), kExportBoardV2, target);
  EXPECT_EQ(ExportRun().ExportStage, kStageWriting);
  ModelBuilder empty;
  empty.Chart(2, 2).AddColor(1, "DMC", "321", 0x0000FF);
  ExportPatternMakerFile(empty.Model(), kExportBoardV1, target);
  EXPECT_EQ(ExportRun().ExportStage, kStageWriting);
  ModelBuilder design;
  design.Embroidery(20, 20).AddColor(1, "DMC", "321", 0).Stitch(0, 0, 1).Stitch(10, 10, 1);
  const std::string before = DumpPattern(design.Model());
  ExportPatternMakerFile(design.Model(), kExportBoardV2, target);
  EXPECT_EQ(ExportRun().ExportStage, kStageWriting);
  EXPECT_EQ(DumpPattern(design.Model()), before);
  EXPECT_EQ(ReadWholeFile(target), v1);
}

// Reading a written board back: the fabric becomes colour 1 and fills the
// empty positions, every colour is its PixelHobby colour, the used area
// sits in the middle of the board, and the fabric counts are 10.
TEST_F(PixelHobbyWriter, ABoardReadsBackAsTheChartOnItsPlates) {
  for (int version : {1, 2}) {
    PatternModel m;
    ASSERT_TRUE(ReadBoard(Encode(SmallBoardChart(), version), m));
    ModelBuilder expected;
    expected.Chart(50, 40).FabricCount(10, 10);
    expected.Identity(0, 1, static_cast<float>(version), 0, version == 1 ? "1.7.1.1" : "2.0.1.60");
    for (int i = 1; i <= 3; ++i) {
      const PlxColour& c = kColours[static_cast<std::size_t>(i - 1)];
      expected.AddColor(i, "", c.Code, c.Rgb).Symbol(i, 32 + i, "Arial");
      PaletteEntry& e = expected.Model().Palette[static_cast<std::size_t>(i)];
      e.DisplaySymbolCode = 0;
      e.MakerBrandId = 82;
      e.StrandsByKind = {2, 2, 2, 2, 1, 1, 1};
      MapPatternMakerBrand(e, 1);
    }
    for (int y = 1; y <= 40; ++y)
      for (int x = 1; x <= 50; ++x) expected.Full(x, y, 1);
    expected.Full(24, 20, 2).Full(25, 20, 3).Full(26, 21, 2);
    EXPECT_EQ(DumpPattern(m), DumpPattern(expected.Model())) << "header version " << version;
  }
}

}  // namespace
