// The PCStitch export: the write frame, the preview, the logo and the
// embroidery guard.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "formats/pcstitch/pcstitch_export.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "kit/pattern_dump.h"
#include "kit/recording_picture_port.h"
#include "kit/test_files.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/print_state.h"
#include "pcstitch_writer_support.h"

namespace {

// Keeps a copy of the whole main state around each test, as the tests change global fields such as
// the floss folder. The copy is taken after the base set-up and put back before the base clean-up,
// so the base class finds the state it left.
class PCStitchExport : public PCStitchWriterTest {
 protected:
  void SetUp() override {
    PCStitchWriterTest::SetUp();
    saved_main_ = MainState();
  }
  void TearDown() override {
    MainState() = saved_main_;
    PCStitchWriterTest::TearDown();
  }
  std::string Target(const std::string& name = "out.pat") const { return temp_.File(name); }
  static void WriteOld(const std::string& path) { ByteBuilder().Text("old file").WriteTo(path); }

  TempFolder temp_;
  MainWindowState saved_main_;
};

PatternModel SmallChart() {
  return ModelBuilder()
      .Chart(2, 2)
      .AddColor(1, "DMC", "310", 0, "Black")
      .Full(1, 1, 1)
      .Back(0, 0, 2, 2, 1)
      .Build();
}

// The logo block follows the preview block; the preview is a bitmap file.
std::string LogoBlock(const std::string& bytes) {
  // Finds the preview by the first BM in the file, so no text before it may contain these letters.
  // The 32-bit value just before it is its length. With a preview of 500 bytes at 1000, the length
  // of the logo is at 1500 and its bytes start at 1504.
  const std::size_t preview = bytes.find("BM");
  EXPECT_NE(preview, std::string::npos);
  const std::size_t length = static_cast<std::size_t>(LongAt(bytes, preview - 4));
  const std::size_t logo = preview + length;
  return bytes.substr(logo + 4, static_cast<std::size_t>(LongAt(bytes, logo)));
}

TEST_F(PCStitchExport, WritesEachVersionOverAnOldFileWithItsChecksum) {
  RecordingPicturePort port;
  PatternModel m = SmallChart();
  for (int variant : {kPCStitchExport7, kPCStitchExport8, kPCStitchExport9}) {
    const std::string path = Target();
    WriteOld(path);
    // Starts from a stale stage, so the idle stage expected below must have been set by the export
    // itself.
    ExportRun().ExportStage = 9;
    ExportPCStitchFile(m, variant, path);
    EXPECT_EQ(ExportRun().ExportStage, kStageIdle) << variant;
    const std::string bytes = ReadWholeFile(path);
    // The checksum is at offset 260 in version 7 and directly after the 23 bytes of head text in
    // versions 8 and 9. It is compared with a sum that leaves out its own field.
    const std::size_t at = variant == kPCStitchExport7 ? 260 : 23;
    EXPECT_EQ(LongAt(bytes, at), SumWithout(bytes, at)) << variant;
    ASSERT_TRUE(Read(bytes)) << variant;
    EXPECT_EQ(pattern_.Grid.Get(1, 1), (StitchCell{1, 1, 1, 1, 0}));
    // The folder must hold a single entry: the export may not leave a second file beside its
    // target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp_.Path()), {}), 1);
  }
}

TEST_F(PCStitchExport, AnUnknownVariantWritesNothingAndFailsAtStage3) {
  PatternModel m = SmallChart();
  for (int variant : {0, 3, 5}) {
    // Set back on each round, so the stage of the previous failure cannot pass for that of this
    // one.
    ExportRun().ExportStage = kStageIdle;
    ExportPCStitchFile(m, variant, Target());
    EXPECT_EQ(ExportRun().ExportStage, kStageWriting);
    EXPECT_FALSE(std::filesystem::exists(Target()));
  }
}

TEST_F(PCStitchExport, AFailingWriteKeepsTheOldFile) {
  RecordingPicturePort port;
  PatternModel m = SmallChart();
  m.BackStitches[1].Style = 9;  // no code: the encoder throws
  const std::string path = Target();
  for (int variant : {kPCStitchExport7, kPCStitchExport9}) {
    // The old file is written anew for each variant, and after the failed export it must be
    // unchanged and alone in the folder. An unfinished new file may neither replace it nor stay
    // beside it.
    WriteOld(path);
    ExportPCStitchFile(m, variant, path);
    EXPECT_EQ(ExportRun().ExportStage, kStageWriting);
    EXPECT_EQ(ReadWholeFile(path), "old file");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp_.Path()), {}), 1);
  }
  // A version 7 text of 32,768 bytes.
  m = SmallChart();
  // One byte more than 32,767, the largest length a signed 16-bit field can hold. The export has
  // to fail rather than write a length that wraps round.
  m.PatternNotes = std::string(32768, 'n');
  ExportPCStitchFile(m, kPCStitchExport7, path);
  EXPECT_EQ(ExportRun().ExportStage, kStageWriting);
  EXPECT_EQ(ReadWholeFile(path), "old file");
}

TEST_F(PCStitchExport, AnUnwritableFolderFailsAtStage2) {
  PatternModel m = SmallChart();
  const std::string not_a_folder = Target("plain");
  // The parent of the target is made a plain file, so opening anything below it fails without the
  // need to change access rights.
  WriteOld(not_a_folder);
  ExportPCStitchFile(m, kPCStitchExport7, not_a_folder + "/out.pat");
  EXPECT_EQ(ExportRun().ExportStage, kStageOpening);
}

TEST_F(PCStitchExport, AFolderAsTargetStaysAndTheDesignComesBack) {
  RecordingPicturePort port;
  PatternModel m = ModelBuilder().Embroidery(300, 200).AddColor(1, "CUS", "1", 0).Stitch(0, 0, 1, 1).Stitch(300, 200, 1).Build();
  const std::string before = DumpPattern(m);
  const std::string folder = Target("folder.pat");
  std::filesystem::create_directory(folder);
  // A file inside the folder shows whether the export removed or emptied it while trying to put
  // its result in place.
  std::ofstream(folder + "/inside.txt") << "kept";
  for (int variant : {kPCStitchExport7, kPCStitchExport8}) {
    ExportPCStitchFile(m, variant, folder);
    EXPECT_NE(ExportRun().ExportStage, kStageIdle);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(ReadWholeFile(folder + "/inside.txt"), "kept");
    // The export turns the design into back stitches on the way out. The dump shows that the model
    // is a design again even when the export fails.
    EXPECT_EQ(DumpPattern(m), before);
  }
}

TEST_F(PCStitchExport, ADesignGoesOutAsBackStitchesAndStaysADesign) {
  RecordingPicturePort port;
  PatternModel m = ModelBuilder().Embroidery(300, 200).AddColor(1, "CUS", "1", 0).Stitch(0, 0, 1, 1).Stitch(300, 200, 1).Build();
  const std::string before = DumpPattern(m);
  ExportPCStitchFile(m, kPCStitchExport8, Target());
  ASSERT_EQ(ExportRun().ExportStage, kStageIdle);
  // The successful export must give the design back too; the back stitches appear only in the
  // file, which is read into pattern_ below.
  EXPECT_EQ(DumpPattern(m), before);
  ASSERT_TRUE(Read(ReadWholeFile(Target())));
  EXPECT_EQ(pattern_.BackStitchCount(), 1);
  EXPECT_EQ(pattern_.PatternWidth, 32);  // 30 mm and a cell each side
  EXPECT_EQ(pattern_.FabricCountX, 13);
}

TEST_F(PCStitchExport, WithoutAPictureVersions8And9FailAtStage4) {
  // No picture port is set up in this test, so no preview can be drawn. Versions 8 and 9 need one
  // and must fail without leaving a file, while version 7 goes out without it.
  PatternModel m = SmallChart();
  for (int variant : {kPCStitchExport8, kPCStitchExport9}) {
    ExportPCStitchFile(m, variant, Target());
    EXPECT_EQ(ExportRun().ExportStage, kStageSavingPicture);
    EXPECT_FALSE(std::filesystem::exists(Target()));
  }
  ExportPCStitchFile(m, kPCStitchExport7, Target());
  EXPECT_EQ(ExportRun().ExportStage, kStageIdle);
}

TEST_F(PCStitchExport, ThePreviewIsA120PixelSquareDrawnInTrueColoursAsAnOutputPage) {
  RecordingPicturePort port;
  PatternModel m = SmallChart();
  m.Palette[0].FillColor = 0x00FF00;
  m.Palette[1].FillColor = 0x123456;  // a display colour of the screen
  // Values that the drawing has to change for a while are set to something distinct first, so the
  // checks further down can tell whether they were put back.
  Setting().RenderMode[0] = 3;
  Setting().WideBackStitches[0] = true;
  const std::string before = DumpPattern(m);
  const std::optional<std::string> bitmap = DrawPCStitchPreview(m);
  ASSERT_TRUE(bitmap.has_value());
  EXPECT_EQ(bitmap->substr(0, 2), "BM");
  // In a bitmap file the width is at offset 18, after the 14 bytes of file header and the 4-byte
  // size of the next header; the height follows at 22.
  EXPECT_EQ(LongAt(*bitmap, 18), 120);
  EXPECT_EQ(LongAt(*bitmap, 22), 120);
  ASSERT_EQ(port.Pictures().size(), 1u);
  // Entry 0 of the palette is the fabric, and its colour fills the background as long as that is
  // not set to transparent.
  EXPECT_EQ(port.Last().BackColor, 0x00FF00);
  EXPECT_FALSE(port.Last().Ops.empty());
  // Everything the drawing borrowed is back.
  EXPECT_EQ(m.Palette[1].FillColor, 0x123456);
  EXPECT_EQ(DumpPattern(m), before);
  EXPECT_EQ(Setting().RenderMode[0], 3);
  EXPECT_TRUE(Setting().WideBackStitches[0]);
  EXPECT_FALSE(PrintPage().DrawingOutputPage);
  // A transparent background is white.
  Setting().TransparentBackground[0] = true;
  ASSERT_TRUE(DrawPCStitchPreview(m).has_value());
  EXPECT_EQ(port.Last().BackColor, 0xFFFFFF);
}

TEST_F(PCStitchExport, TheLogoIsNoneMissingPresentOrTooLarge) {
  RecordingPicturePort port;
  const std::string logo = Target("logo.bmp");
  ByteBuilder().Text("BMlogo bytes").WriteTo(logo);
  const std::string large = Target("large.bmp");
  {
    std::ofstream out(large, std::ios::binary);
    // One byte above the limit, the smallest file that has to be refused.
    out << std::string(static_cast<std::size_t>(kMaxPCStitchLogoBytes) + 1, 'x');
  }
  // The setting internal looks for PcsIco1.tbl in the floss folder. It points at the temporary
  // folder, where the file is absent until the loop is done.
  MainState().FlossFolder = temp_.Path().string();
  const struct {
    std::string setting;
    std::string block;
  } cases[] = {
      {"", ""},
      {Target("missing.bmp"), ""},
      {logo, "BMlogo bytes"},
      {large, ""},
      {temp_.Path().string(), ""},  // a folder
      {"internal", ""},             // no PcsIco1.tbl in the floss folder
  };
  PatternModel m = SmallChart();
  for (const auto& c : cases) {
    Setting().LogoPCS8 = c.setting;
    EXPECT_EQ(ReadPCStitchLogo(), c.block) << c.setting;
    // A logo that cannot be used gives an empty block and must not make the export fail. The block
    // is checked both as read and as written in the file.
    ExportPCStitchFile(m, kPCStitchExport9, Target());
    ASSERT_EQ(ExportRun().ExportStage, kStageIdle);
    EXPECT_EQ(LogoBlock(ReadWholeFile(Target())), c.block) << c.setting;
  }
  std::filesystem::copy_file(logo, temp_.File("PcsIco1.tbl"));
  Setting().LogoPCS8 = "internal";
  EXPECT_EQ(ReadPCStitchLogo(), "BMlogo bytes");
}

}  // namespace
