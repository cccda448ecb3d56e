/*
 * Checks the export of a pattern as a bitmap file, from the size of the picture to the bytes on
 * disk and the state left after a failure. Most tests set the format code and output path in
 * shared state, register a port that supplies the picture, run the export and then read the stage
 * at which it stopped. Recording surfaces stand in for real pictures, so a test can count the
 * requests for one or make the drawing fail. The port has to be registered before the export runs,
 * because the export fetches its picture through it.
 */
#include "drawing/chart_picture_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>

#include "drawing/bitmap_file.h"
#include "drawing/recording_surface.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "model/export_state.h"
#include "model/message_inputs.h"
#include "model/print_state.h"
#include "picture_export_support.h"
#include "services/busy_port.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/settings.h"

namespace {

namespace fs = std::filesystem;

// Surfaces are measured in twips, 15 to a pixel here, so a picture 803 pixels wide becomes 12045
// twips. The back colour goes into the surface's state, from where it reaches the pixels of the
// written bitmap.
std::unique_ptr<DrawingSurface> RecordingPicture(int width, int height, Color back) {
  auto surface = std::make_unique<RecordingSurface>(width * 15.0f, height * 15.0f, 15.0f);
  surface->State().BackColor = back;
  return surface;
}

// The temporary stream closes at the end of the statement, so the text is on disk when the
// function returns. Binary mode keeps the bytes exactly as given.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Sets only the size and the kind of pattern, which is enough for tests that look at picture sizes
// or at failures.
PatternModel SizedPattern(int width, int height, bool embroidery = false, bool quilt = false) {
  PatternModel p;
  p.PatternWidth = static_cast<std::int16_t>(width);
  p.PatternHeight = static_cast<std::int16_t>(height);
  p.IsEmbroideryPattern = embroidery;
  p.IsQuiltPattern = quilt;
  return p;
}

using ChartPictureExportTest = PictureExportTest;

// Remembers the last busy state it was told. A test sets it to true beforehand, so that false
// afterwards proves the export itself switched the pointer back.
class PointerPort : public BusyPort {
 public:
  void ShowBusyCursor(bool on) override { busy = on; }
  void WaitSeconds(float) override {}
  void SetRedraw(ControlHandle, bool) override {}
  bool busy = false;
};

// A side is the stitches times the cell's pixels plus 3, and a cell's twips are 15 times its
// pixels. For quilting, 2.4 twips are 0.16 pixel, so 1000 x 0.16 + 3 = 163. The 64003-pixel case
// shows that the size is worked out without applying the export's limits.
TEST_F(ChartPictureExportTest, PictureSizes) {
  struct Case {
    const char* name;
    PatternModel pattern;
    int variant;
    std::int64_t width, height;
    float cell;
  };
  const Case cases[] = {
      {"chart at 8", SizedPattern(100, 50), 1, 803, 403, 120},
      {"chart at 16", SizedPattern(100, 50), 2, 1603, 803, 240},
      {"embroidery at 8", SizedPattern(1000, 800, true), 1, 1003, 803, 15},
      {"embroidery at 16", SizedPattern(1000, 800, true), 2, 2003, 1603, 30},
      {"quilting at 8", SizedPattern(1000, 500, false, true), 1, 163, 83, 2.4f},
      {"largest chart at 16", SizedPattern(4000, 4000), 2, 64003, 64003, 240},
  };
  for (const Case& c : cases) {
    const PictureSize size = ChartPictureSize(c.pattern, c.variant);
    EXPECT_EQ(size.Width, c.width) << c.name;
    EXPECT_EQ(size.Height, c.height) << c.name;
    EXPECT_FLOAT_EQ(size.CellSize, c.cell) << c.name;
  }
}

// Nothing is drawn on the surface, so each pixel has the back colour. Three rows of 16 bytes make
// 48 bytes of pixels, and with 54 bytes of headers the file has 102.
TEST_F(ChartPictureExportTest, BitmapHeaderFieldsAndPixelRows) {
  TempFolder folder;
  RecordingSurface surface(5 * 15, 3 * 15, 15);
  surface.State().BackColor = MakeColor(0x99, 0x66, 0x33);
  ASSERT_TRUE(WriteBitmapFile(folder.File("a.bmp"), surface));
  const BitmapBytes bmp = ReadBitmap(folder.File("a.bmp"));
  ASSERT_EQ(bmp.bytes.size(), 54u + 16 * 3);  // rows of 15 bytes padded to 16
  EXPECT_EQ(bmp.bytes.substr(0, 2), "BM");
  EXPECT_EQ(bmp.U32(2), 102u);  // file size
  EXPECT_EQ(bmp.U32(6), 0u);
  EXPECT_EQ(bmp.U32(10), 54u);  // pixel offset
  EXPECT_EQ(bmp.U32(14), 40u);  // info header size
  EXPECT_EQ(bmp.Width(), 5);
  EXPECT_EQ(bmp.Height(), 3);  // positive: bottom-up rows
  EXPECT_EQ(bmp.U16(26), 1);   // planes
  EXPECT_EQ(bmp.U16(28), 24);  // bits per pixel
  EXPECT_EQ(bmp.U32(30), 0u);  // no compression
  EXPECT_EQ(bmp.U32(34), 48u);
  EXPECT_EQ(bmp.U32(38), 3780u);
  EXPECT_EQ(bmp.U32(42), 3780u);
  EXPECT_EQ(bmp.U32(46), 0u);
  EXPECT_EQ(bmp.U32(50), 0u);
  EXPECT_EQ(bmp.bytes.substr(54, 3), "\x33\x66\x99");  // blue, green, red
  // Five pixels of 3 bytes fill bytes 0 to 14 of a row; byte 15 is the padding and must be zero.
  EXPECT_EQ(bmp.bytes[54 + 15], '\0');
  EXPECT_EQ(bmp.Pixel(4, 2), static_cast<std::uint32_t>(MakeColor(0x99, 0x66, 0x33)));
  EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"a.bmp"});

  // A surface of 2.5 by 3.5 pixels is 2 by 4 pixels: halves go to the even neighbour.
  RecordingSurface odd(2.5f * 15, 3.5f * 15, 15);
  ASSERT_TRUE(WriteBitmapFile(folder.File("b.bmp"), odd));
  const BitmapBytes halves = ReadBitmap(folder.File("b.bmp"));
  EXPECT_EQ(halves.Width(), 2);
  EXPECT_EQ(halves.Height(), 4);
}

// The first pass replaces a text file and the second replaces the picture of the first. Both must
// leave one file under the target name, with no helper file beside it.
TEST_F(ChartPictureExportTest, ReplacesAnExistingFileWithTheWholePicture) {
  TempFolder folder;
  const std::string target = folder.File("chart.bmp");
  WriteText(target, "old picture");
  CountingPicturePort port(RecordingPicture);
  SetPictureSurfacePort(&port);
  ModelBuilder b;
  b.Chart(100, 50).AddColor(1, "DMC", "310", 0).Full(3, 2, 1);
  PatternModel chart = b.Build();
  chart.Palette[0].FillColor = 0x123456;

  struct Case {
    std::int16_t code;
    bool transparent;
    std::int32_t width, height;
    std::uint32_t back;
  };
  // An opaque export takes the fabric's colour as background; a transparent one is given white
  // instead, whatever entry 0 holds.
  for (const Case& c : {Case{1281, false, 803, 403, 0x123456}, Case{1282, true, 1603, 803, 0xFFFFFF}}) {
    Setting().ExportAs = c.code;
    Setting().TransparentBackground = {c.transparent, false};
    ExportRun().ExportOutputPath = target;
    ExportPatternPicture(chart);
    EXPECT_EQ(ExportRun().ExportStage, kStageIdle) << c.code;
    const BitmapBytes bmp = ReadBitmap(target);
    EXPECT_EQ(bmp.bytes.substr(0, 2), "BM") << c.code;
    EXPECT_EQ(bmp.Width(), c.width) << c.code;
    EXPECT_EQ(bmp.Height(), c.height) << c.code;
    EXPECT_EQ(bmp.Pixel(0, 0), c.back) << c.code;
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"chart.bmp"}) << c.code;
  }
  EXPECT_EQ(port.calls, 2);
}

// On POSIX systems a file's own mode does not stop its removal from a writable folder, so the
// export has to check the file itself for this to hold there. No picture may be asked for before
// that check.
TEST_F(ChartPictureExportTest, AReadOnlyFileStopsTheExportAtTheFirstStage) {
  TempFolder folder;
  const std::string target = folder.File("kept.bmp");
  WriteText(target, "old picture");
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  CountingPicturePort port(RecordingPicture);
  SetPictureSurfacePort(&port);
  Setting().ExportAs = 1281;
  ExportRun().ExportOutputPath = target;
  ExportPatternPicture(SizedPattern(10, 10));
  EXPECT_EQ(ExportRun().ExportStage, kStageDeleting);
  EXPECT_EQ(port.calls, 0);
  EXPECT_EQ(ReadWholeFile(target), "old picture");
  EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"kept.bmp"});
}

// A picture whose drawing runs out of memory.
class ExhaustedPicture : public RecordingSurface {
 public:
  using RecordingSurface::RecordingSurface;
  // The grid is drawn with lines, so this throws after the picture was handed over, in the middle
  // of the export and not at allocation.
  void Line(float, float, float, float, Color) override { throw std::bad_alloc(); }
};

enum class PortGives { kPicture, kNothing, kThrows, kExhaustedPicture };

// The expected stage and number of pictures asked fix the order of the checks: an unusable target
// and an excessive size are found before the port is asked, a bad folder only after.
TEST_F(ChartPictureExportTest, FailuresLeaveTheOldFileAndNoPartialFile) {
  TempFolder folder;
  const std::string old_file = folder.File("old.bmp");
  WriteText(folder.File("plain.txt"), "not a folder");
  fs::create_directory(folder.File("taken"));
  struct Case {
    const char* name;
    std::string path;
    PatternModel pattern;
    std::int16_t code;
    PortGives port_gives;
    std::int16_t stage;
    int pictures_asked;
  };
  // At 8 pixels a cell, 4000 stitches make 32003 pixels, which is within the limit for a side.
  // That picture is refused for its area of 1,024,192,009 pixels.
  const Case cases[] = {
      {"missing folder", folder.File("missing/x.bmp"), SizedPattern(10, 10), 1281, PortGives::kPicture,
       kStageOpening, 1},
      {"parent is a file", folder.File("plain.txt/x.bmp"), SizedPattern(10, 10), 1281, PortGives::kPicture,
       kStageOpening, 1},
      {"target is a folder", folder.File("taken"), SizedPattern(10, 10), 1281, PortGives::kPicture, kStageDeleting,
       0},
      {"4000 x 4000 at 16", old_file, SizedPattern(4000, 4000), 1282, PortGives::kPicture, kStageSavingPicture, 0},
      {"4000 x 4000 at 8", old_file, SizedPattern(4000, 4000), 1281, PortGives::kPicture, kStageSavingPicture, 0},
      {"no memory for the picture", old_file, SizedPattern(10, 10), 1281, PortGives::kNothing, kStageSavingPicture,
       1},
      {"picture allocation throws", old_file, SizedPattern(10, 10), 1281, PortGives::kThrows, kStageSavingPicture,
       1},
      {"no memory while drawing", old_file, SizedPattern(10, 10), 1281, PortGives::kExhaustedPicture,
       kStageWriting, 1},
  };
  Setting().GridLines[0] = 1;  // the grid draws lines on the picture
  for (const Case& c : cases) {
    // Written afresh for each case, so that damage done by one case does not carry over into the
    // next.
    WriteText(old_file, "old picture");
    const auto before = FolderNames(folder.Path());
    CountingPicturePort port([&](int w, int h, Color back) -> std::unique_ptr<DrawingSurface> {
      switch (c.port_gives) {
        case PortGives::kPicture: return RecordingPicture(w, h, back);
        case PortGives::kThrows: throw std::bad_alloc();
        case PortGives::kExhaustedPicture: return std::make_unique<ExhaustedPicture>(w * 15.0f, h * 15.0f, 15.0f);
        default: return nullptr;
      }
    });
    SetPictureSurfacePort(&port);
    PointerPort pointer;
    pointer.busy = true;
    SetBusyPort(&pointer);
    Setting().ExportAs = c.code;
    ExportRun().ExportOutputPath = c.path;
    ExportPatternPicture(c.pattern);
    // The pointer object ends with this pass of the loop, so it is unregistered before anything
    // else can call it.
    SetBusyPort(nullptr);
    EXPECT_FALSE(pointer.busy) << c.name;
    EXPECT_FALSE(PrintPage().SuppressDrawProgress) << c.name;
    EXPECT_EQ(ExportRun().ExportStage, c.stage) << c.name;
    EXPECT_EQ(port.calls, c.pictures_asked) << c.name;
    EXPECT_EQ(ReadWholeFile(old_file), "old picture") << c.name;
    EXPECT_EQ(FolderNames(folder.Path()), before) << c.name;
    EXPECT_TRUE(fs::is_directory(folder.File("taken"))) << c.name;
    // Removing a path with std::filesystem would delete an empty folder without complaint, so the
    // folder is checked to be still there.
    EXPECT_TRUE(fs::is_empty(folder.File("taken"))) << c.name;
  }
}

// A picture larger than the program makes is refused before anything is
// asked for it, and the export's message gives its size and the limits,
// not a shortage of memory.
TEST_F(ChartPictureExportTest, APictureLargerThanTheProgramMakesIsToldBySize) {
  // The message is compared word for word, so the real English texts are loaded. They are cleared
  // at the end of the test, because the language state is shared.
  Languages().LanguageTexts = ParseLanguageFile(ReadWholeFile(SourceFolder() / "resources/Languages/English.lng"));
  TempFolder folder;
  CountingPicturePort port(RecordingPicture);
  SetPictureSurfacePort(&port);
  const struct {
    const char* name;
    PatternModel pattern;
    std::int16_t code;
    const char* size;
  } cases[] = {
      {"1000 x 1000 at 16", SizedPattern(1000, 1000), 1282, "16003 x 16003"},
      {"724 x 724 at 16", SizedPattern(724, 724), 1282, "11587 x 11587"},
      {"1448 x 1448 at 8", SizedPattern(1448, 1448), 1281, "11587 x 11587"},
      {"2048 x 10 at 16", SizedPattern(2048, 10), 1282, "32771 x 163"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Setting().ExportAs = c.code;
    ExportRun().ExportOutputPath = folder.File("chart.bmp");
    ExportPatternPicture(c.pattern);
    EXPECT_EQ(ExportRun().ExportStage, kStageSavingPicture);
    // The message is composed from the state the failed export left behind, so this has to follow
    // the export directly.
    EXPECT_EQ(ComposeMessage(message_code::kExportFailed, GatherMessageInputs(message_code::kExportFailed, false)).Text,
              std::string("The picture would be ") + c.size +
                  " pixels, larger than the program makes: at most 32767 pixels a side and 134217728 pixels in all.");
  }
  EXPECT_EQ(port.calls, 0);
  EXPECT_TRUE(FolderNames(folder.Path()).empty());
  // One stitch less is within the limits.
  for (const auto& [side, variant] : {std::pair{723, 2}, std::pair{1447, 1}}) {
    const PictureSize size = ChartPictureSize(SizedPattern(side, side), variant);
    EXPECT_LE(size.Width * size.Height, kMaxPicturePixels) << side;
  }
  EXPECT_LE(ChartPictureSize(SizedPattern(2047, 1), 2).Width, kMaxPictureSide);
  Languages() = LanguageTextState{};
}

}  // namespace
