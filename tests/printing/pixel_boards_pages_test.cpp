// Board pages drawn on recording pictures and copied onto recorded page
// images of a fake A4 printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "kit/byte_builder.h"
#include "pixel_boards_test_support.h"
#include "printing/pixel_boards.h"
#include "printing/page_decorations.h"
#include "printing/pixel_boards_header.h"
#include "printing/print_run.h"
#include "services/message_catalog.h"

namespace {

// Each request for a picture yields null here, which is how a test makes the board run fail at its
// first picture. After swapping it in with SetPictureSurfacePort a test must put pictures_ back,
// because this port is a local of the test and dies with it.
class NoPictures : public PictureSurfacePort {
 public:
  std::unique_ptr<DrawingSurface> CreatePicture(int, int, Color) override { return nullptr; }
};

class BoardPages : public BoardPagesTest {
 protected:
  // The board pictures (the logo's pictures left out), in order.
  std::vector<const RecordingPicturePort::Picture*> Boards() const {
    std::vector<const RecordingPicturePort::Picture*> boards;
    // The recorded pictures pile up over the runs of one test, unlike pages_.Pages, so the boards
    // of a second run follow those of the first. A picture without text is dropped, which also
    // lets Label take text 0 without a check.
    for (const auto& p : pictures_.Pictures())
      if (p->WidthPixels > 1 && !PictureTexts(*p).empty()) boards.push_back(p.get());
    return boards;
  }
  static std::string Label(const RecordingPicturePort::Picture& picture) { return PictureTexts(picture).at(0).Text; }
  static std::vector<RecordedOp> Markers(const RecordingPicturePort::Picture& picture, SurfaceOp kind) {
    std::vector<RecordedOp> found;
    // The bottom 300 twips hold the label and legend, so on a picture 7500 high only shapes
    // starting above 7200 count. Asking for colour 0 as well keeps out shapes such as the grey
    // frame.
    for (const RecordedOp& op : OpsOf(picture.Ops, kind))
      if (op.Y1 < picture.Height - 300 && op.Colour == 0) found.push_back(op);
    return found;
  }
};

// Colour 1 on every cell.
int Everywhere(int, int) { return 1; }

// The 50 x 40 boards are turned on their side: 40 cells x 144 twips = 5760 wide, and 50 x 144 +
// 300 for the strip = 7500 high. At 15 twips a pixel that is the 384 x 500 checked below.
TEST_F(BoardPages, FourBoardsNumberedRowByRowFillOneUprightA4Page) {
  Load(100, 80, Everywhere, {"310"});
  Open();
  PrintPixelBoardPages();
  const auto boards = Boards();
  ASSERT_EQ(boards.size(), 4u);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Label(*boards[static_cast<std::size_t>(k)]), "Board " + std::to_string(k + 1));
  ASSERT_EQ(pages_.Pages.size(), 1u);  // no page after the last picture
  const auto& copies = pages_.Pages[0].Copies;
  ASSERT_EQ(copies.size(), 4u);
  // Two pictures leave 11906 - 11520 = 386 twips across; half of that, 193, is 12.9 pixels, so 13,
  // and the second picture starts at 13 + 384 = 397. Downwards (16838 - 15000) / 2 = 919 twips
  // gives 61, then 61 + 500 = 561.
  const std::vector<std::pair<int, int>> places{{13, 61}, {397, 61}, {13, 561}, {397, 561}};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(copies[k].To.Left, places[k].first);
    EXPECT_EQ(copies[k].To.Top, places[k].second);
    EXPECT_EQ(copies[k].From.Width, 384);
    EXPECT_EQ(copies[k].From.Height, 500);
    EXPECT_EQ(copies[k].To.Width, 384);
  }
  // Every cell of a board is marked: 2000 filled squares, turned to fit.
  const auto squares = Markers(*boards[0], SurfaceOp::kFilledBox);
  EXPECT_EQ(squares.size(), 2000u);
  EXPECT_EQ(boards[0]->WidthPixels, 384);
  EXPECT_EQ(boards[0]->HeightPixels, 500);
  EXPECT_EQ(boards[0]->BackColor, 0xFFFFFF);
  EXPECT_EQ(pages_.Pages[0].SavedAs.size(), 1u);
  EXPECT_EQ(std::filesystem::path(pages_.Pages[0].SavedAs[0]).filename(), "Prn1.bmp");
  EXPECT_EQ(PrintPage().PrintErrorState, 0);
  EXPECT_EQ(PrintPage().PageFirstColumn, 0);
  EXPECT_EQ(PrintPage().PageFirstRow, 0);
  EXPECT_TRUE(messages_.Shown.empty());
  // One status belongs to each search for a picture, not to each picture drawn. With a single
  // colour in the list every board searches once.
  EXPECT_EQ(window_.Statuses.size(), 4u);
}

TEST_F(BoardPages, TheLabelAndFourLegendEntriesShareTheStrip) {
  // The columns cycle through colours 1 to 4. Column 49 is colour 1 and column 50 colour 2, so
  // these two fill 13 columns and the other two 12.
  Load(50, 40, [](int x, int) { return 1 + (x - 1) % 4; }, {"a", "b", "c", "d"});
  Open();
  PrintPixelBoardPages();
  const auto boards = Boards();
  ASSERT_EQ(boards.size(), 1u);
  const auto texts = PictureTexts(*boards[0]);
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_FLOAT_EQ(texts[0].X1, 120);
  EXPECT_FLOAT_EQ(texts[0].Y1, 7200);
  EXPECT_TRUE(texts[0].State.FontBold);
  EXPECT_FLOAT_EQ(texts[0].State.FontSize, 10);
  const std::vector<std::string> legend{"a=", "b=", "c=", "d="};
  for (std::size_t k = 1; k < 5; ++k) {
    // Text 0 is the board label, so k starts at 1 and the entries stand at 2100, 3000, 3900 and
    // 4800.
    EXPECT_FLOAT_EQ(texts[k].X1, 1200 + 900 * static_cast<float>(k));
    EXPECT_FLOAT_EQ(texts[k].Y1, 7200);
    EXPECT_EQ(texts[k].Text, legend[k - 1]);
  }
  // One shape per slot (columns 1, 5, ... 49: 13 x 40 cells); the grey
  // frame above the strip.
  EXPECT_EQ(Markers(*boards[0], SurfaceOp::kFilledBox).size(), 520u);
  EXPECT_EQ(Markers(*boards[0], SurfaceOp::kCircle).size(), 520u);
  const auto frames = OpsOf(boards[0]->Ops, SurfaceOp::kBox);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].Colour, 0x808080);
  // The frame stops one pixel, 15 twips, inside the right edge and one pixel above the strip: 5745
  // and 7185.
  EXPECT_FLOAT_EQ(frames[0].X2, 5760 - 15);
  EXPECT_FLOAT_EQ(frames[0].Y2, 7500 - 15 - 300);
}

TEST_F(BoardPages, SixColoursGiveTwoPicturesOfOneBoard) {
  // A picture holds four colours, so six split into 4 + 2. The label numbers the board and not the
  // picture, hence "Board 1" twice, and the slots start again at 1 for colour 5.
  Load(50, 40, [](int x, int) { return 1 + (x - 1) % 6; }, {"1", "2", "3", "4", "5", "6"});
  Open();
  PrintPixelBoardPages();
  const auto boards = Boards();
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(Label(*boards[0]), "Board 1");
  EXPECT_EQ(Label(*boards[1]), "Board 1");
  const auto second = PictureTexts(*boards[1]);
  ASSERT_EQ(second.size(), 3u);
  EXPECT_EQ(second[1].Text, "5=");
  EXPECT_EQ(second[2].Text, "6=");
  // The remaining two: a filled square and a circle.
  EXPECT_FALSE(Markers(*boards[1], SurfaceOp::kFilledBox).empty());
  EXPECT_FALSE(Markers(*boards[1], SurfaceOp::kCircle).empty());
  // Slots 3 and 4 are the ones drawn with lines, so a picture without lines used neither.
  EXPECT_TRUE(Markers(*boards[1], SurfaceOp::kLine).empty());
}

TEST_F(BoardPages, AbsentColoursTakeNoSlotAndEmptyBoardsNoPicture) {
  // Colour 1 on board 1, colour 2 on board 3 and 4; board 2 empty.
  Load(100, 80, [](int x, int y) { return y > 40 ? 2 : x <= 50 ? 1 : 0; }, {"1", "2"});
  Open();
  PrintPixelBoardPages();
  const auto boards = Boards();
  ASSERT_EQ(boards.size(), 3u);
  EXPECT_EQ(Label(*boards[0]), "Board 1");
  // Board 2 gives no picture but keeps its number, so the labels still tell where a board belongs
  // in the pattern.
  EXPECT_EQ(Label(*boards[1]), "Board 3");
  EXPECT_EQ(Label(*boards[2]), "Board 4");
  const auto legend = PictureTexts(*boards[1]);
  ASSERT_EQ(legend.size(), 2u);
  EXPECT_EQ(legend[1].Text, "2=");
  // 2100 is the first legend place. Colour 1 is absent from this board and leaves no gap: colour 2
  // moves up to slot 1 and gets the filled square.
  EXPECT_FLOAT_EQ(legend[1].X1, 2100);
  EXPECT_EQ(Markers(*boards[1], SurfaceOp::kFilledBox).size(), 2000u);
  // Three pictures take the first three places.
  ASSERT_EQ(pages_.Pages.size(), 1u);
  EXPECT_EQ(pages_.Pages[0].Copies.size(), 3u);
}

TEST_F(BoardPages, AFullPageIsFollowedByAnotherOnlyWhenAPictureComes) {
  // Four colours on every board and a fifth on none: each board looks for
  // a second picture, finds nothing, and no page is begun for it.
  Load(100, 80, [](int x, int) { return 1 + (x - 1) % 4; }, {"1", "2", "3", "4", "5"});
  // No cell carries colour 5, so the flag is set by hand to bring it into the used-colour list.
  // After taking four colours each board then still has one entry to look through.
  Pattern().Palette[5].UsageFlags |= kUsedByCells;
  Open();
  PrintPixelBoardPages();
  ASSERT_EQ(pages_.Pages.size(), 1u);
  EXPECT_EQ(pages_.Pages[0].Copies.size(), 4u);
  // Four boards with two searches each, though only four pictures came out.
  EXPECT_EQ(window_.Statuses.size(), 8u);

  Load(150, 80, Everywhere, {"1"});
  Open();
  // Open leaves the counter as it is, which the header test relies on, so it is set here to make
  // the second page come out as number 2.
  PrintPage().PageCounter = 1;
  PrintPixelBoardPages();
  ASSERT_EQ(pages_.Pages.size(), 2u);
  EXPECT_EQ(pages_.Pages[0].Copies.size(), 4u);
  // 150 x 80 gives 3 x 2 boards: four fill the first page and the other two begin again at the
  // first place of the next.
  ASSERT_EQ(pages_.Pages[1].Copies.size(), 2u);
  EXPECT_EQ(pages_.Pages[1].Copies[0].To.Left, 13);
  EXPECT_EQ(pages_.Pages[1].Copies[0].To.Top, 61);
  EXPECT_EQ(PrintPage().PageCounter, 2);
  EXPECT_EQ(std::filesystem::path(pages_.Pages[1].SavedAs.back()).filename(), "Prn2.bmp");
}

TEST_F(BoardPages, RowsBelowTheLastWholeBoardRowPrintOnPartBoards) {
  // 100 x 90: a third row of boards holds rows 81-90 and empty cells.
  Load(100, 90, Everywhere, {"1"});
  Open();
  PrintPixelBoardPages();
  const auto boards = Boards();
  ASSERT_EQ(boards.size(), 6u);
  EXPECT_EQ(Label(*boards[4]), "Board 5");
  EXPECT_EQ(boards[4]->WidthPixels, 384);  // drawn at the full board size
  EXPECT_EQ(boards[4]->HeightPixels, 500);
  EXPECT_EQ(Markers(*boards[4], SurfaceOp::kFilledBox).size(), 500u);  // 50 x 10 cells
  EXPECT_EQ(pages_.Pages.size(), 2u);

  // 50 x 30: one board, its 30 rows marked.
  Load(50, 30, Everywhere, {"1"});
  Open();
  PrintPixelBoardPages();
  const auto small = Boards();
  // Six pictures from the run above plus the one of this run.
  ASSERT_EQ(small.size(), 7u);
  EXPECT_EQ(Markers(*small[6], SurfaceOp::kFilledBox).size(), 1500u);
}

TEST_F(BoardPages, AOneBoardPatternWiderThanThePageFitsIt) {
  Load(90, 70, Everywhere, {"1"});
  Open();
  PrintPixelBoardPages();
  ASSERT_EQ(pages_.Pages.size(), 1u);
  ASSERT_EQ(pages_.Pages[0].Copies.size(), 1u);
  const PixelRect to = pages_.Pages[0].Copies[0].To;
  EXPECT_GE(to.Left, 0);
  // 794 is the A4 width in pixels, 11906 / 15 = 793.7. Ninety cells of 144 twips would need 12960
  // twips, or 864 pixels, so the cells have to shrink.
  EXPECT_LE(to.Left + to.Width, 794);
  EXPECT_EQ(PrintPage().PrintErrorState, 0);
}

TEST_F(BoardPages, NoUsedColourMeansNoPicture) {
  Load(100, 80, [](int, int) { return 0; }, {"1"});
  Open();
  PrintPixelBoardPages();
  EXPECT_TRUE(Boards().empty());
  ASSERT_EQ(pages_.Pages.size(), 1u);
  EXPECT_TRUE(pages_.Pages[0].Copies.empty());
  // The page is there before a picture is looked for, so a run with nothing to draw still saves
  // it, empty.
  EXPECT_EQ(pages_.Pages[0].SavedAs.size(), 1u);
  EXPECT_EQ(PrintPage().PrintErrorState, 0);
}

TEST_F(BoardPages, AFailureStopsTheRunWithStateTwoAfterTheCleanUp) {
  Load(100, 80, Everywhere, {"1"});
  Open();
  NoPictures none;
  SetPictureSurfacePort(&none);
  PrintPixelBoardPages();
  SetPictureSurfacePort(&pictures_);
  EXPECT_EQ(PrintPage().PrintErrorState, 2);
  // Four boards were due but a single message is shown, since the run ends at the first picture
  // that fails.
  EXPECT_EQ(messages_.Shown, std::vector<int>{message_code::kPrintFailed});
  EXPECT_EQ(PrintPage().PageFirstColumn, 0);
  EXPECT_EQ(PrintPage().PageFirstRow, 0);
  EXPECT_EQ(pages_.Pages.back().SavedAs.size(), 1u);

  // A page that cannot be begun fails the same way.
  Load(150, 80, Everywhere, {"1"});
  Open();
  // The run above left 2 here. Clearing it makes the check below prove that this run set the state
  // itself.
  PrintPage().PrintErrorState = 0;
  // The first page already exists after Open, so this takes effect when the fifth of the six
  // pictures needs a second page.
  pages_.FailNewPage = true;
  PrintPixelBoardPages();
  EXPECT_EQ(PrintPage().PrintErrorState, 2);
  EXPECT_EQ(pages_.Pages[0].Copies.size(), 4u);  // the pages so far stay
}

TEST_F(BoardPages, TheHeaderNamesTheFileAndShowsDateAndPageOnlyWithTheirBits) {
  Load(50, 40, Everywhere, {"1"});
  Open();
  PrintPage().PageCounter = 3;
  Setting().PrintFlags = 0x01;
  PrintPixelBoardPages();
  auto texts = OpsOf(pages_.Pages[0].Surface->Ops(), SurfaceOp::kText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, "Roses");
  EXPECT_FLOAT_EQ(texts[0].State.FontSize, 14);
  EXPECT_FALSE(texts[0].State.FontBold);
  EXPECT_FLOAT_EQ(texts[0].Y1, 288);
  // The title is centred: half of what the five characters of "Roses" leave of the page width.
  EXPECT_FLOAT_EQ(texts[0].X1, (11906 - RecordingSurface::CharWidth(14) * 5) * 0.5f);

  Open();
  // 0x31 keeps bit 0x01 and adds 0x10 and 0x20, which bring in the two foot texts. The bits are
  // tried together, so this does not tell which one belongs to which text.
  Setting().PrintFlags = 0x31;
  PrintPixelBoardPages();
  texts = OpsOf(pages_.Pages[0].Surface->Ops(), SurfaceOp::kText);
  ASSERT_EQ(texts.size(), 3u);
  const float foot = 16838 - 288 - RecordingSurface::LineHeight(8);
  EXPECT_EQ(texts[1].Text, "14/12/2026");
  EXPECT_FLOAT_EQ(texts[1].X1, 288);
  EXPECT_FLOAT_EQ(texts[1].Y1, foot);
  EXPECT_EQ(texts[2].Text, "Page 3");
  // Aligned to the right: the six characters of "Page 3" end 288 twips before the page edge.
  EXPECT_FLOAT_EQ(texts[2].X1, 11906 - 288 - RecordingSurface::CharWidth(8) * 6);
  EXPECT_FLOAT_EQ(texts[2].Y1, foot);
  EXPECT_EQ(PageLabelParameter(3), " 3");
}

TEST_F(BoardPages, NoLogoFileNoLogoAndAnUnreadableOneFails) {
  Load(50, 40, Everywhere, {"1"});
  Open();
  PrintPixelBoardPages();
  EXPECT_EQ(pages_.Pages[0].Copies.size(), 1u);  // the board alone
  // The height stays at 765 without a logo, and the summary page places its first texts below a
  // box of that height.
  EXPECT_FLOAT_EQ(PixelBoards().BoardLogoHeight, 765);

  // The recording pictures load only the pictures a test adds: a file that
  // is there but is no picture.
  std::filesystem::create_directories(MainState().FlossFolder);
  ByteBuilder().Text("not a picture").WriteTo((std::filesystem::path(MainState().FlossFolder) / kBoardLogoFile).string());
  Open();
  PrintPixelBoardPages();
  // A missing logo file is passed over, but one that cannot be loaded ends the run with the same
  // state as a failed picture.
  EXPECT_EQ(PrintPage().PrintErrorState, 2);
  EXPECT_EQ(messages_.Shown, std::vector<int>{message_code::kPrintFailed});
}

TEST_F(BoardPages, APrintRunOfABoardPatternPrintsBoardsThenTheSummary) {
  Load(100, 80, Everywhere, {"310"});
  PrintRunRequest request;
  request.Preview = true;
  request.PaperSizeCode = 9;
  request.Orientation = kPortrait;
  const PrintRunResult result = RunPrint(request);
  EXPECT_TRUE(result.ContentOutput);
  EXPECT_FALSE(result.Stopped);
  EXPECT_EQ(result.Pages, 2);
  ASSERT_EQ(pages_.Pages.size(), 2u);
  EXPECT_EQ(pages_.Pages[0].Copies.size(), 4u);
  const auto summary = OpsOf(pages_.Pages[1].Surface->Ops(), SurfaceOp::kText);
  EXPECT_TRUE(std::any_of(summary.begin(), summary.end(), [](const RecordedOp& op) {
    // 8000 cells / 140 = 57.1, rounded up to 58 units.
    return op.Text == "Boards: 4  (2x2 - wide)    Units: 58    Colour: 1";
  }));

  // Boards that fail stop the run before the summary.
  NoPictures none;
  SetPictureSurfacePort(&none);
  const PrintRunResult stopped = RunPrint(request);
  SetPictureSurfacePort(&pictures_);
  EXPECT_TRUE(stopped.Stopped);
  EXPECT_EQ(stopped.ErrorState, 2);
  // The summary would have needed a second page; the stopped run has just the one its boards were
  // meant for.
  EXPECT_EQ(pages_.Pages.size(), 1u);
}

}  // namespace
