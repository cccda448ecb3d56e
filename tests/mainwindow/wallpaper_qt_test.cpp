// The wallpaper picture composed on QImage pictures of a small fake screen.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "drawing/chart_drawing.h"
#include "drawing/drawing_primitives.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "mainwindow/desktop_wallpaper.h"
#include "model/color_arithmetic.h"
#include "model/main_state.h"
#include "model/print_state.h"
#include "platform/render/qimage_picture_port.h"
#include "services/desktop_port.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"

namespace {

// A screen of 200 x 120 pixels (3000 x 1800 twips).
class SmallScreen : public DesktopPort {
 public:
  LongRect WorkAreaTwips() override { return {0, 0, 3000, 1800}; }
  std::int32_t ScreenWidthTwips() override { return 3000; }
  std::int32_t ScreenHeightTwips() override { return 1800; }
  bool MainWindowMaximized() override { return false; }
  WindowBounds MainWindowBounds() override { return {}; }
  std::int32_t DesktopColor() override { return desktop; }
  // Notes the path even when it answers false, so a test can tell a refused picture from one never
  // handed over.
  bool SetWallpaper(const std::string& path) override {
    handed.push_back(path);
    return service_answers;
  }
  // Read afresh at each call, so a test can change the desktop colour between two wallpapers.
  Color desktop = 0x202020;
  bool service_answers = false;
  std::vector<std::string> handed;
};

// Keeps the codes only; the text that goes with a message is read from MessageGlobals().
class RecordingMessages : public MessagePort {
 public:
  int ShowMessage(int code, ControlHandle) override {
    shown.push_back(code);
    return 0;
  }
  int AskQuestion(int, ControlHandle) override { return kAnswerNo; }
  std::vector<int> shown;
};

constexpr Color kFabric = 0xFFFFFF;
// Red sits in the lowest byte and blue in the highest.
constexpr Color kRed = 0x0000FF;
constexpr Color kGreen = 0x00FF00;

// What one choice leaves for the next is spread over Setting().DesktopI (the arrangement),
// Setting().DesktopC (the desktop colour) and the picture file at WallpaperPath. A test that calls
// Choose twice depends on all three.
class Wallpaper : public testing::Test {
 protected:
  void SetUp() override {
    Setting() = Settings{};
    MainState() = MainWindowState{};
    PrintPage() = PrintPageState{};
    ChartDrawing() = ChartDrawState{};
    Primitives() = PrimitiveState{};
    MainState().WallpaperPath = folder_.File("Tolvarenne.bmp");
    SetPictureSurfacePort(&pictures_);
    SetDesktopPort(&screen_);
    SetMessagePort(&messages_);
  }
  void TearDown() override {
    // The ports point at members of this fixture, so they must be unset before it is destroyed.
    SetPictureSurfacePort(nullptr);
    SetDesktopPort(nullptr);
    SetMessagePort(nullptr);
    Setting() = Settings{};
    MainState() = MainWindowState{};
  }
  // A 10 x 5 chart in one colour on white fabric.
  static PatternModel Chart(Color colour, int width = 10, int height = 5) {
    ModelBuilder b;
    b.Chart(width, height).AddColor(1, "DMC", "1", colour);
    // Stitching every cell leaves no fabric bare, so a pixel inside the pattern has the thread's
    // colour.
    for (int y = 1; y <= height; ++y)
      for (int x = 1; x <= width; ++x) b.Full(x, y, 1);
    PatternModel pattern = b.Build();
    // Entry 0 is the fabric and entry 1 the thread. Both fill colours are fixed here so that
    // pixels can be compared exactly.
    pattern.Palette[0].FillColor = kFabric;
    pattern.Palette[1].FillColor = colour;
    return pattern;
  }
  void Choose(int arrangement, Color colour) {
    // A failed ASSERT ends this helper only; the test that called it runs on.
    ASSERT_EQ(MakeWallpaper(arrangement, Chart(colour)), WallpaperOutcome::kWritten);
  }
  Color Pixel(int x, int y) const {
    // Reads the file back from disk, so the checks cover what was really written.
    const QImage image(QString::fromStdString(MainState().WallpaperPath));
    EXPECT_EQ(image.size(), QSize(200, 120));
    const QColor c = image.pixelColor(x, y);
    return MakeColor(c.red(), c.green(), c.blue());
  }
  // The centre of a place of the right half, in pixels.
  Color TopQuarter() const { return Pixel(150, 30); }
  // Arrangement 4 covers pixels 110 to 190 across and 70 to 110 down, so its centre is (150, 90).
  Color BottomQuarter() const { return Pixel(150, 90); }
  Color Third(int i) const { return Pixel(150, 20 + 40 * i); }  // 0, 1, 2

  TempFolder folder_;
  QImagePicturePort pictures_;
  SmallScreen screen_;
  RecordingMessages messages_;
};

TEST(WallpaperGeometry, SevenArrangements) {
  struct Row {
    int arrangement;
    float s, x, y;
    bool band;
    float top, height;
  };
  // A 10 x 5 chart. Arrangement 1 takes the smaller of 0.9 * 3000 / 10 = 270 and 0.9 * 1800 / 5 =
  // 324, then centres 2700 x 1350 on the screen. The others centre in the right half, which starts
  // at 1500: (1500 - 1200) / 2 puts X at 1650. Each third is a band of 594, and its 504-high
  // pattern sits 45 below the band's top.
  const Row rows[] = {
      {1, 270, 150, 225, false, 0, 0},       {2, 120, 1650, 600, false, 0, 0},
      {3, 120, 1650, 150, true, 0, 900},     {4, 120, 1650, 1050, true, 900, 900},
      {5, 100.8f, 1746, 45, true, 0, 594},   {6, 100.8f, 1746, 639, true, 594, 594},
      {7, 100.8f, 1746, 1233, true, 1188, 594},
  };
  for (const Row& r : rows) {
    const WallpaperGeometry g = WallpaperGeometryOf(r.arrangement, 3000, 1800, 10, 5);
    EXPECT_NEAR(g.CellSize, r.s, 1e-3) << r.arrangement;
    EXPECT_NEAR(g.X, r.x, 1e-2) << r.arrangement;
    EXPECT_NEAR(g.Y, r.y, 1e-2) << r.arrangement;
    EXPECT_EQ(g.HasBand, r.band) << r.arrangement;
    EXPECT_NEAR(g.BandTop, r.top, 1e-2) << r.arrangement;
    EXPECT_NEAR(g.BandHeight, r.height, 1e-2) << r.arrangement;
  }
  // The limiting factor: a wide pattern by 0.4 SW / W, a high one by 0.9 SH / H.
  EXPECT_NEAR(WallpaperGeometryOf(2, 3000, 1800, 100, 5).CellSize, 12, 1e-4);
  EXPECT_NEAR(WallpaperGeometryOf(2, 3000, 1800, 5, 100).CellSize, 16.2f, 1e-4);
}

TEST(WallpaperGeometry, NewPictureRule) {
  // Halves extend only halves and thirds only thirds; 1 and 2 start afresh after anything. A
  // previous value of 0 belongs to no group, so it starts a new picture too.
  for (int previous = 0; previous <= 7; ++previous) {
    EXPECT_TRUE(WallpaperStartsNew(1, previous));
    EXPECT_TRUE(WallpaperStartsNew(2, previous));
    EXPECT_EQ(WallpaperStartsNew(3, previous), previous != 3 && previous != 4) << previous;
    EXPECT_EQ(WallpaperStartsNew(4, previous), previous != 3 && previous != 4) << previous;
    for (int third = 5; third <= 7; ++third) EXPECT_EQ(WallpaperStartsNew(third, previous), previous < 5);
  }
}

TEST_F(Wallpaper, HalvesAddUpAndAgainReplacesOnlyTheirOwn) {
  Choose(3, kRed);
  EXPECT_EQ(TopQuarter(), kRed);
  EXPECT_EQ(BottomQuarter(), screen_.desktop);
  Choose(4, kGreen);
  EXPECT_EQ(TopQuarter(), kRed);
  EXPECT_EQ(BottomQuarter(), kGreen);
  // The same half again repaints its own band and must leave the other half's red alone.
  Choose(4, kRed);
  EXPECT_EQ(TopQuarter(), kRed);
  EXPECT_EQ(BottomQuarter(), kRed);
  EXPECT_EQ(Pixel(50, 60), screen_.desktop);  // the left half stays free
  EXPECT_EQ(Setting().DesktopI, 4);
  EXPECT_EQ(Setting().DesktopC, screen_.desktop);
}

TEST_F(Wallpaper, ThirdsStackAndKeepTheMiddle) {
  Choose(5, kRed);
  Choose(6, kGreen);
  Choose(7, kRed);
  EXPECT_EQ(Third(0), kRed);
  EXPECT_EQ(Third(1), kGreen);
  EXPECT_EQ(Third(2), kRed);
  // The middle is redone between two filled neighbours, which shows that its band does not spill
  // over either of them.
  Choose(6, kGreen);
  Choose(5, kGreen);
  EXPECT_EQ(Third(0), kGreen);
  EXPECT_EQ(Third(1), kGreen);
  EXPECT_EQ(Third(2), kRed);
}

TEST_F(Wallpaper, CrossingGroupsStartsANewPicture) {
  Choose(7, kGreen);
  Choose(3, kRed);
  // Arrangement 3 draws nothing at pixel row 100, so the desktop colour there proves that the
  // green third was dropped.
  EXPECT_EQ(Third(2), screen_.desktop);
  Choose(4, kRed);
  Choose(5, kGreen);
  EXPECT_EQ(BottomQuarter(), screen_.desktop);
  Choose(1, kRed);
  Choose(2, kGreen);
  // Pixel 30 lay inside the first pattern, which began at pixel 10; the second begins at 110.
  EXPECT_EQ(Pixel(30, 60), screen_.desktop);  // the middle pattern is gone
}

TEST_F(Wallpaper, ADesktopColourChangeOrAMissingPictureStartsAnew) {
  Choose(3, kRed);
  screen_.desktop = 0x402010;
  // 4 after 3 would normally keep the red half. The changed desktop colour overrules that.
  Choose(4, kGreen);
  EXPECT_EQ(TopQuarter(), 0x402010);
  std::filesystem::remove(MainState().WallpaperPath);
  // 3 after 4 would keep the green half, but with the file gone there is nothing to add to.
  Choose(3, kRed);
  EXPECT_EQ(BottomQuarter(), 0x402010);
}

TEST_F(Wallpaper, APictureOfAnotherSizeStartsAnew) {
  Choose(3, kRed);
  // Any size but the screen's 200 x 120 will do; the old picture cannot be continued, although 4
  // follows 3.
  QImage other(150, 90, QImage::Format_RGB32);
  other.fill(Qt::blue);
  ASSERT_TRUE(other.save(QString::fromStdString(MainState().WallpaperPath), "BMP"));
  Choose(4, kGreen);
  EXPECT_EQ(TopQuarter(), screen_.desktop);
  EXPECT_EQ(BottomQuarter(), kGreen);
}

TEST_F(Wallpaper, EightFrameColoursFromFabricToDesktop) {
  screen_.desktop = 0x000000;
  Choose(1, kRed);
  // Arrangement 1: X = 150 twips (pixel 10), Y = 225 (pixel 15), 180 x 90 pixels.
  for (int i = 1; i <= 8; ++i) {
    // Ring 1 touches the pattern with step 0, ring 8 is the outermost with step 14. The rings lie
    // outside the pattern's pixels 10 to 189 across and 15 to 104 down.
    const Color expected = BlendColors(kFabric, 0x000000, static_cast<std::int16_t>(2 * (i - 1)));
    EXPECT_EQ(Pixel(10 - i, 60), expected) << i;         // left edge
    EXPECT_EQ(Pixel(100, 15 - i), expected) << i;        // top edge
    EXPECT_EQ(Pixel(190 + i - 1, 60), expected) << i;    // right edge
    EXPECT_EQ(Pixel(100, 105 + i - 1), expected) << i;   // bottom edge
  }
  // The eighth ring ends at pixel 2, so this one is plain desktop again.
  EXPECT_EQ(Pixel(1, 60), 0x000000);
  EXPECT_EQ(Pixel(100, 60), kRed);
}

TEST_F(Wallpaper, TransparentOptionLeavesFabricAndFrameOut) {
  Setting().TransparentBackground[0] = true;
  ModelBuilder b;
  b.Chart(10, 5).AddColor(1, "DMC", "1", kRed).Full(1, 1, 1);  // one stitch, the rest bare
  PatternModel pattern = b.Build();
  pattern.Palette[0].FillColor = kFabric;
  pattern.Palette[1].FillColor = kRed;
  ASSERT_EQ(MakeWallpaper(1, pattern), WallpaperOutcome::kWritten);
  EXPECT_EQ(Pixel(9, 60), screen_.desktop);     // no frame
  EXPECT_EQ(Pixel(100, 60), screen_.desktop);   // no fabric
  // A cell is 270 / 15 = 18 pixels wide, so cell (1, 1) starts at (10, 15) and has its centre at
  // (19, 24).
  EXPECT_EQ(Pixel(19, 24), kRed);               // the stitch of cell (1, 1)
}

TEST_F(Wallpaper, MessagesNameThePictureNoDesktopServiceTook) {
  // No service answers: the picture's path, for the user to choose it.
  WallpaperEntryClick(1, Chart(kRed));
  // The path is handed over first; the message follows only because the desktop answered false.
  EXPECT_EQ(screen_.handed, std::vector<std::string>{MainState().WallpaperPath});
  EXPECT_EQ(messages_.shown, std::vector<int>{message_code::kWallpaperWritten});
  EXPECT_EQ(MessageGlobals().MessageArgument, MainState().WallpaperPath);
  // The desktop took it: nothing to say.
  screen_.service_answers = true;
  WallpaperEntryClick(2, Chart(kRed));
  EXPECT_EQ(screen_.handed.size(), 2u);
  // Still the one message from before.
  EXPECT_EQ(messages_.shown.size(), 1u);
  // A picture not written is never handed over.
  MainState().WallpaperPath = folder_.File("missing/Tolvarenne.bmp");
  // The folder does not exist, so the file cannot be written. The count of handed paths stays at
  // two, and the message names the path that failed.
  WallpaperEntryClick(1, Chart(kRed));
  EXPECT_EQ(screen_.handed.size(), 2u);
  EXPECT_EQ(messages_.shown.back(), message_code::kWallpaperNotWritten);
  EXPECT_EQ(MessageGlobals().MessageArgument, folder_.File("missing/Tolvarenne.bmp"));
}

}  // namespace
