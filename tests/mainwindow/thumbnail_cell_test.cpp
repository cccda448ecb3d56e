// One thumbnail cell: what a load leaves in the scratch model decides the
// icon, the miniature or the picture; the render settings come back however
// the drawing ends; and a sheet of real files leaves the shown pattern as it
// was.
#include "mainwindow/thumbnail_cell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "drawing/recording_surface.h"
#include "formats/format_families.h"
#include "formats/uxs/uxs_format.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/model_builder.h"
#include "kit/pattern_dump.h"
#include "kit/test_files.h"
#include "mainwindow/thumbnail_sheet.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "services/settings.h"

namespace {

// A surface whose first drawing throws.
class ThrowingSurface final : public RecordingSurface {
 public:
  using RecordingSurface::RecordingSurface;
  // Filled boxes throw and the other operations stay those of the recorder. A pattern miniature
  // begins with the filled box of its fabric, so its drawing breaks off there.
  void FilledBox(float, float, float, float, Color) override { throw std::runtime_error("no memory"); }
};

// Writes the calls of the view into one list of texts, so a test can compare their order as well
// as their arguments: a pointer change before a put shows as such.
class RecordingCells final : public ThumbnailCellView {
 public:
  std::vector<std::string> calls;
  // Filled by PutCellIcon alone, one entry for each icon; pictures add nothing here.
  std::vector<bool> busy_during_put;
  bool throwing = false;
  int picture_pixels = 0;
  std::vector<RecordedOp> picture_ops;  // of the last miniature
  // The surface measures 15 units to the pixel: 100 pixels give a surface of 1500 by 1500. The
  // size is noted before the throwing case is chosen, so it is known in both.
  std::unique_ptr<DrawingSurface> CreateCellPicture(int pixels) override {
    picture_pixels = pixels;
    if (throwing) return std::make_unique<ThrowingSurface>(pixels * 15.0f, pixels * 15.0f);
    return std::make_unique<RecordingSurface>(pixels * 15.0f, pixels * 15.0f);
  }
  // The texts name the pointer shown: busy gives the arrow, and the end of the work gives the
  // sheet's own pointer back.
  void SetSheetBusyPointer(bool busy) override { calls.push_back(busy ? "pointer arrow" : "pointer sheet"); }
  void PutCellIcon(int index, int icon) override {
    calls.push_back("icon " + std::to_string(index) + " " + std::to_string(icon));
    busy_during_put.push_back(Thumbnails().Busy);
  }
  // The width is cut to a whole number so that the text reads "1500" without decimals. The
  // operations are kept apart from the surface, which belongs to the caller and need not outlive
  // the call; the cast throws on a surface that is not a recording one.
  void PutCellPicture(int index, const DrawingSurface& picture) override {
    calls.push_back("picture " + std::to_string(index) + " " + std::to_string(static_cast<int>(picture.Width())));
    picture_ops = dynamic_cast<const RecordingSurface&>(picture).Ops();
  }
  // The file name alone is noted, because the temporary folder in front of it is no fixed text a
  // test could expect.
  void PutCellPictureFile(int index, const std::string& path) override {
    calls.push_back("file " + std::to_string(index) + " " + std::filesystem::path(path).filename().string());
  }
};

// The code under test works on program-wide state, so each test starts from default values and
// leaves them behind for the next one.
class ThumbnailCellTest : public ::testing::Test {
 protected:
  // Reset has to come first, as it would wipe the folder, the geometry and the flags set after it.
  // Four flags cover the indexes the tests draw: 1 in Draw, 0 to 3 for the sheet of real files.
  void SetUp() override {
    Reset();
    Setting().ReadPath = temp_.Path().string();
    Thumbnails().Geometry = ComputeThumbnailGeometry(3, 15);
    Thumbnails().Done.assign(4, false);
  }
  void TearDown() override { Reset(); }
  static void Reset() {
    MainState() = MainWindowState{};
    Setting() = Settings{};
    Thumbnails() = ThumbnailSheetState{};
    Pattern() = PatternModel{};
    ExportRun() = ExportRunState{};
  }

  // Draws cell 1 with the given function in place of the real loader, and returns what was put
  // into the cell. The pointer changes are left out of the result but stay in cells_.calls, where
  // a test can still look at them. The list is emptied at the start, so several draws in one test
  // do not mix; paths_ and busy_during_put keep growing.
  std::vector<std::string> Draw(const std::function<std::int16_t(PatternModel&)>& load) {
    cells_.calls.clear();
    DrawThumbnailCell(1, "file.pat", cells_, [&](PatternModel& scratch, const std::string& path) {
      paths_.push_back(path);
      return load(scratch);
    });
    std::vector<std::string> drawn;
    for (const std::string& call : cells_.calls) {
      // A search from position 0 backwards can match at the start only, so this tests for the
      // prefix.
      if (call.rfind("pointer", 0) != 0) drawn.push_back(call);
    }
    return drawn;
  }

  TempFolder temp_;
  RecordingCells cells_;
  std::vector<std::string> paths_;
};

using Calls = std::vector<std::string>;

TEST_F(ThumbnailCellTest, ReadsTheFileOfTheEntry) {
  Draw([](PatternModel& m) {
    // Family 0 ends in an icon, and the icon's put is what notes the busy flag checked below.
    m.LoadedFormatFamily = 0;
    return std::int16_t{0};
  });
  ASSERT_EQ(paths_.size(), 1u);
  EXPECT_EQ(paths_[0], (temp_.Path() / "file.pat").string());
  EXPECT_TRUE(Thumbnails().Done[1]);
  EXPECT_FALSE(Thumbnails().Busy);
  EXPECT_EQ(cells_.calls.front(), "pointer arrow");
  EXPECT_EQ(cells_.calls.back(), "pointer sheet");
  // One entry, and true: the icon was put once, while the sheet still counted as busy, though the
  // flag is down again after the draw.
  EXPECT_EQ(cells_.busy_during_put, std::vector<bool>{true});
}

TEST_F(ThumbnailCellTest, Outcomes) {
  // Makes a loader that sets nothing but the family and returns the container, 0 standing for
  // none. Both are captured by value because the loader outlives this call.
  const auto family_only = [](std::int16_t f, std::int16_t container = 0) {
    return [f, container](PatternModel& m) {
      m.LoadedFormatFamily = f;
      return container;
    };
  };
  EXPECT_EQ(Draw(family_only(family::kArchive)), Calls{"icon 1 5"});
  EXPECT_EQ(Draw(family_only(0)), Calls{"icon 1 6"});
  // An empty list means that no icon and no picture was put, which differs from icon 6 for a file
  // that did not read.
  EXPECT_EQ(Draw(family_only(family::kXSProXsmPackage)), Calls{});
  // A container that read its first member: the icon of the container.
  EXPECT_EQ(Draw(family_only(family::kPCStitch, family::kPCStitchLibrary)), Calls{"icon 1 0"});
  // The member's family is the same in these cases, so the different icons can come only from the
  // container the loader returned.
  EXPECT_EQ(Draw(family_only(family::kPCStitch, family::kPCStitchBorder)), Calls{"icon 1 1"});
  EXPECT_EQ(Draw(family_only(family::kPCStitch, family::kPCStitchFont)), Calls{"icon 1 2"});
  EXPECT_EQ(Draw(family_only(family::kPCStitch, family::kPCStitchCustomStitch)), Calls{"icon 1 3"});
  EXPECT_EQ(Draw(family_only(family::kVelmorinMotif, family::kVelmorinLibrary)), Calls{"icon 1 4"});
  // A container without members keeps its own family.
  EXPECT_EQ(Draw(family_only(family::kPCStitchLibrary, family::kPCStitchLibrary)), Calls{"icon 1 0"});
  // A container refused by its version, or whose member did not read: family 0.
  EXPECT_EQ(Draw(family_only(0, family::kPCStitchLibrary)), Calls{"icon 1 6"});
  // A version the program does not show.
  EXPECT_EQ(Draw([](PatternModel& m) {
              m.LoadedFormatFamily = family::kPatternMakerPat;
              m.FileVersionReal = 9.5f;
              return std::int16_t{0};
            }),
            Calls{"icon 1 6"});
  // A loader that throws reads as nothing read.
  EXPECT_EQ(Draw([](PatternModel&) -> std::int16_t { throw std::runtime_error("gone"); }), Calls{"icon 1 6"});
}

TEST_F(ThumbnailCellTest, PatternMiniatureIsCentred) {
  const Calls drawn = Draw([](PatternModel& m) {
    m = ModelBuilder().Chart(10, 5).Fabric(0xF0E0D0).AddColor(1, "DMC", "310", 0x000000).Full(1, 1, 1).Build();
    m.Palette[0].Rgb[0] |= 0x7F000000;  // a high byte the miniature clears
    m.LoadedFormatFamily = family::kPixelHobby;
    return std::int16_t{0};
  });
  EXPECT_EQ(drawn, Calls{"picture 1 1500"});
  EXPECT_EQ(cells_.picture_pixels, 100);
  // Stops the test here when nothing was drawn, since front() of an empty list is undefined.
  ASSERT_FALSE(cells_.picture_ops.empty());
  const RecordedOp& fabric = cells_.picture_ops.front();
  EXPECT_EQ(fabric.Op, SurfaceOp::kFilledBox);
  EXPECT_EQ(fabric.X2, 1500);
  EXPECT_EQ(fabric.Colour, 0xF0E0D0);
  // Cells of 150 twips; 10 x 5 cells centred: the first cell's box starts at (0, 375).
  bool first_cell = false;
  // The wider side sets the cell: 1500 / 10 = 150. Five rows take 750, and half of the 750 left
  // over puts the first row at 375.
  for (const RecordedOp& op : cells_.picture_ops) {
    if (op.Op == SurfaceOp::kFilledBox && op.X1 == 0 && op.Y1 == 375) first_cell = true;
  }
  EXPECT_TRUE(first_cell);
}

TEST_F(ThumbnailCellTest, DesignsAreDrawnOnGrey) {
  Draw([](PatternModel& m) {
    m = ModelBuilder().Embroidery(40, 20).AddColor(1, "", "", 0x0000FF).Stitch(0, 0, 1).Stitch(400, 200, 1).Build();
    m.LoadedFormatFamily = family::kEmbroidery;
    return std::int16_t{0};
  });
  // The first operation is the background, and for a design it is this grey and not a fabric
  // colour.
  EXPECT_EQ(cells_.picture_ops.front().Colour, 0x808080);
}

TEST_F(ThumbnailCellTest, PictureMiniatureAndItsFileGoes) {
  const std::string picture = temp_.File("scratch.bmp");
  // Two bytes are enough, as the recording view notes the name and never decodes the picture. The
  // stream is a temporary, so the file is closed before the draw starts.
  std::ofstream(picture) << "BM";
  EXPECT_EQ(Draw([&](PatternModel& m) {
              m.LoadedFormatFamily = family::kKnittingMotif;
              m.PictureViewMode = 2;
              m.TempPictureFilePath = picture;
              return std::int16_t{0};
            }),
            Calls{"file 1 scratch.bmp"});
  // The scratch file is gone once the cell is drawn, so a view cannot put off reading it until
  // later.
  EXPECT_FALSE(std::filesystem::exists(picture));
}

TEST_F(ThumbnailCellTest, MissingPictureLeavesTheCellEmpty) {
  EXPECT_EQ(Draw([&](PatternModel& m) {
              m.LoadedFormatFamily = family::kTextPage;
              m.PictureViewMode = 3;
              // Nothing writes this file. The outcome is an empty cell, not icon 6, and the cell
              // counts as done all the same.
              m.TempPictureFilePath = temp_.File("gone.bmp");
              return std::int16_t{0};
            }),
            Calls{});
  EXPECT_TRUE(Thumbnails().Done[1]);
}

TEST_F(ThumbnailCellTest, RenderSettingsComeBackWhenTheMiniatureThrows) {
  Settings& s = Setting();
  // Each value differs from the one in force during a miniature (0, false, 0, 0, true, 0, see
  // DrawnWithTheCheapSettings), so a setting that was not put back would show.
  s.EmbossEffect[0] = 2;
  s.WideBackStitches[0] = true;
  s.GridLines[0] = 10;
  s.RenderMode[0] = 4;
  s.FastView = false;
  s.ShowStitchMarks[0] = 3;
  ExportRun().BackStitchWidthsStale = true;
  cells_.throwing = true;
  const Calls drawn = Draw([](PatternModel& m) {
    m = ModelBuilder().Chart(4, 4).AddColor(1, "DMC", "310", 0).Full(1, 1, 1).Build();
    m.LoadedFormatFamily = family::kPixelHobby;
    return std::int16_t{0};
  });
  // The exception does not leave DrawThumbnailCell: Draw returns normally, no picture or icon is
  // put, and the busy flag is down.
  EXPECT_EQ(drawn, Calls{});
  EXPECT_EQ(s.EmbossEffect[0], 2);
  EXPECT_TRUE(s.WideBackStitches[0]);
  EXPECT_EQ(s.GridLines[0], 10);
  EXPECT_EQ(s.RenderMode[0], 4);
  EXPECT_FALSE(s.FastView);
  EXPECT_EQ(s.ShowStitchMarks[0], 3);
  EXPECT_TRUE(ExportRun().BackStitchWidthsStale);
  EXPECT_FALSE(Thumbnails().Busy);
  EXPECT_TRUE(Thumbnails().Done[1]);
}

// A surface that notes the render settings in force while it is drawn on.
class WatchingSurface final : public RecordingSurface {
 public:
  using RecordingSurface::RecordingSurface;
  // Overwritten by each filled box, so it holds the settings at the last one; it stays empty if
  // none is drawn.
  std::vector<std::int16_t> seen;
  void FilledBox(float x1, float y1, float x2, float y2, Color color) override {
    const Settings& s = Setting();
    seen = {s.EmbossEffect[0], static_cast<std::int16_t>(s.WideBackStitches[0]), s.GridLines[0], s.RenderMode[0],
            static_cast<std::int16_t>(s.FastView), s.ShowStitchMarks[0]};
    // Passed on to the recorder, so the operations are still noted.
    RecordingSurface::FilledBox(x1, y1, x2, y2, color);
  }
};

TEST_F(ThumbnailCellTest, DrawnWithTheCheapSettings) {
  Settings& s = Setting();
  s.EmbossEffect[0] = 2;
  s.WideBackStitches[0] = true;
  s.GridLines[0] = 10;
  s.RenderMode[0] = 4;
  s.ShowStitchMarks[0] = 3;
  PatternModel m = ModelBuilder().Chart(4, 4).AddColor(1, "DMC", "310", 0).Full(1, 1, 1).Build();
  WatchingSurface surface(1500, 1500);
  // Called directly, without DrawThumbnailCell around it, so the settings checked afterwards were
  // put back by the miniature itself.
  EXPECT_TRUE(DrawThumbnailMiniature(m, surface, 1500));
  // In the order of the list in WatchingSurface: the single 1 is FastView, switched on, and all
  // the others are off or 0.
  EXPECT_EQ(surface.seen, (std::vector<std::int16_t>{0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(s.GridLines[0], 10);
  EXPECT_EQ(s.RenderMode[0], 4);
}

TEST_F(ThumbnailCellTest, ASheetOfRealFilesLeavesTheShownPatternAlone) {
  // Three files of the program's own format in the folder.
  for (int i = 0; i < 3; ++i) {
    // The charts are 20, 30 and 40 cells wide, so no two files hold the same pattern.
    const PatternModel p = ModelBuilder()
                               .Chart(20 + i * 10, 15)
                               .AddColor(1, "DMC", "310", 0x000000)
                               .AddColor(2, "DMC", "666", 0x2020E0)
                               .Full(1, 1, 1)
                               .Full(5, 5, 2)
                               .Back(2, 2, 8, 8, 1)
                               .Build();
    std::ofstream(temp_.File("p" + std::to_string(i) + ".uxs"), std::ios::binary)
        << EncodeUxs(p, uxs::kModeOwnDesign);
  }
  // The extension is right and the content is not, which leads to icon 6 for the last cell.
  std::ofstream(temp_.File("broken.uxs"), std::ios::binary) << "not a pattern";
  // A shown pattern unlike any of the files, so a load that reached it instead of the scratch
  // model would change the dump.
  Pattern() = ModelBuilder().Chart(7, 9).AddColor(1, "DMC", "321", 0x1010C0).Full(3, 3, 1).Texts("Shown", "Me").Build();
  MainState().CurrentPatternPath = "/shown/pattern.uxs";
  MainState().SelectedFileFamily = family::kPCStitchLibrary;
  MainState().PreviewCellSize = 123;
  MainState().PatternDisplayed = true;
  const std::string before = DumpPattern(Pattern());
  Thumbnails().Done.assign(4, false);
  const char* names[] = {"p0.uxs", "p1.uxs", "p2.uxs", "broken.uxs"};
  // No loader is passed, so the default one reads the files from ReadPath, which SetUp pointed at
  // the temporary folder.
  for (int i = 0; i < 4; ++i) DrawThumbnailCell(i, names[i], cells_);
  EXPECT_EQ(DumpPattern(Pattern()), before);
  EXPECT_EQ(MainState().CurrentPatternPath, "/shown/pattern.uxs");
  EXPECT_EQ(MainState().SelectedFileFamily, family::kPCStitchLibrary);
  EXPECT_EQ(MainState().PreviewCellSize, 123);
  EXPECT_TRUE(MainState().PatternDisplayed);
  // Compared with the pointer changes included: each cell sets the arrow and takes it back around
  // its own put, also for the file that does not read.
  EXPECT_EQ(cells_.calls, (Calls{"pointer arrow", "picture 0 1500", "pointer sheet", "pointer arrow",
                                 "picture 1 1500", "pointer sheet", "pointer arrow", "picture 2 1500",
                                 "pointer sheet", "pointer arrow", "icon 3 6", "pointer sheet"}));
  EXPECT_EQ(Thumbnails().Done, std::vector<bool>(4, true));
}

}  // namespace
