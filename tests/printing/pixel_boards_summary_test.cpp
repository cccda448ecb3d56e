// The board summary page on recorded page images of a fake A4 printer.
#include <gtest/gtest.h>

#include <algorithm>

#include "pixel_boards_test_support.h"
#include "printing/pixel_boards_summary.h"
#include "services/message_catalog.h"

namespace {

class BoardSummary : public BoardPagesTest {
 protected:
  std::vector<RecordedOp> Texts(std::size_t page = 0) const {
    return OpsOf(pages_.Pages.at(page).Surface->Ops(), SurfaceOp::kText);
  }
  // The result points into the vector passed in, so keep that vector in a local when the entry is
  // read later. Passing Texts() directly is enough for a comparison with nullptr.
  static const RecordedOp* Find(const std::vector<RecordedOp>& texts, const std::string& text) {
    for (const RecordedOp& op : texts)
      if (op.Text == text) return &op;
    return nullptr;
  }
  static std::vector<RecordedOp> At(const std::vector<RecordedOp>& texts, float x) {
    std::vector<RecordedOp> found;
    for (const RecordedOp& op : texts)
      if (op.X1 == x) found.push_back(op);
    return found;
  }
};

constexpr float kLine = 192;  // "hy" at 8 points on the recording surface

TEST_F(BoardSummary, TwoByTwoBoardsCountCellsAndUnits) {
  // 100 x 80: colour "20" on 141 cells, "3" on the rest.
  Load(100, 80, [](int x, int y) { return (y - 1) * 100 + x <= 141 ? 1 : 2; }, {"20", "3"});
  Open();
  PrintPixelBoardSummary();
  const auto texts = Texts();
  const float address_y = 2 * 15 + 765;  // below the logo box's first size
  const RecordedOp* address = Find(texts, "www");
  ASSERT_NE(address, nullptr);
  EXPECT_FLOAT_EQ(address->X1, 20 * 15);
  EXPECT_FLOAT_EQ(address->Y1, address_y);
  EXPECT_EQ(address->State.ForeColor, 0x800000);
  EXPECT_FLOAT_EQ(address->State.FontSize, 8);
  // Units are rounded up for each colour and then added: 141 cells make 2 and 7859 make 57,
  // together 59. Rounding the total of 8000 cells would give 58.
  const RecordedOp* line = Find(texts, "Boards: 4  (2x2 - wide)    Units: 59    Colour: 2");
  ASSERT_NE(line, nullptr);
  EXPECT_FLOAT_EQ(line->X1, 2800);
  EXPECT_FLOAT_EQ(line->Y1, address_y);
  // Headings, then the rows in floss-number order: "20" before "3".
  const float top = address_y + kLine + 288;
  const RecordedOp* heading = Find(texts, "Cells");
  ASSERT_NE(heading, nullptr);
  EXPECT_FLOAT_EQ(heading->X1, 850 + 480);
  EXPECT_FLOAT_EQ(heading->Y1, top);
  const auto numbers = At(texts, 850);
  // Only the numbers stand at 850, since their heading starts 432 further left. The two count
  // columns share their X with a heading and so have three texts.
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_EQ(numbers[0].Text, "20");
  EXPECT_FLOAT_EQ(numbers[0].Y1, top + 288);
  EXPECT_EQ(numbers[1].Text, "3");
  EXPECT_FLOAT_EQ(numbers[1].Y1, top + 288 + 1.5f * kLine);
  const auto counts = At(texts, 850 + 480);
  ASSERT_EQ(counts.size(), 3u);
  EXPECT_EQ(counts[1].Text, "141");
  EXPECT_EQ(counts[2].Text, "7859");
  const auto units = At(texts, 850 + 1080);
  ASSERT_EQ(units.size(), 3u);
  EXPECT_EQ(units[1].Text, "2");
  EXPECT_EQ(units[2].Text, "57");
  // The swatches in the thread colours.
  const auto swatches = OpsOf(pages_.Pages[0].Surface->Ops(), SurfaceOp::kFilledBox);
  ASSERT_EQ(swatches.size(), 2u);
  EXPECT_EQ(swatches[0].Colour, 0x010101);
  // The swatch is drawn from right to left: X1 = 706 is its right edge and X2 = 418 its left,
  // where the heading starts.
  EXPECT_FLOAT_EQ(swatches[0].X1, 850 - 144);
  EXPECT_FLOAT_EQ(swatches[0].X2, 850 - 432);
  EXPECT_FLOAT_EQ(swatches[0].Y2 - swatches[0].Y1, kLine);
  EXPECT_EQ(pages_.Pages.size(), 1u);
  EXPECT_EQ(pages_.Pages[0].SavedAs.size(), 1u);
  EXPECT_EQ(PrintPage().PrintErrorState, 0);
}

TEST_F(BoardSummary, OneBoardIsNamedByItsShape) {
  Load(90, 70, [](int, int) { return 1; }, {"1"});
  Open();
  PrintPixelBoardSummary();
  // 90 x 70 = 6300 cells are exactly 45 units. The 1500 cells of the next pattern make 10.7, so
  // 11.
  EXPECT_NE(Find(Texts(), "Boards: 1 - wide    Units: 45    Colour: 1"), nullptr);
  Load(50, 30, [](int, int) { return 1; }, {"1"});
  Open();
  PrintPixelBoardSummary();
  EXPECT_NE(Find(Texts(), "Boards: 1 - wide    Units: 11    Colour: 1"), nullptr);
  Load(80, 100, [](int, int) { return 1; }, {"1"});
  Open();
  PrintPixelBoardSummary();
  EXPECT_NE(Find(Texts(), "Boards: 4  (2x2 - upright)    Units: 58    Colour: 1"), nullptr);
}

TEST_F(BoardSummary, AnEmptyListStillHasItsHeadingsAndLine) {
  Load(100, 80, [](int, int) { return 0; }, {"1"});
  Open();
  PrintPixelBoardSummary();
  const auto texts = Texts();
  EXPECT_NE(Find(texts, "Roses"), nullptr);
  EXPECT_NE(Find(texts, "www"), nullptr);
  EXPECT_NE(Find(texts, "Units"), nullptr);
  // The board count comes from the pattern's size, so it stays at 4 although no cell is filled.
  EXPECT_NE(Find(texts, "Boards: 4  (2x2 - wide)    Units: 0    Colour: 0"), nullptr);
  EXPECT_EQ(PrintPage().PrintErrorState, 0);
}

TEST_F(BoardSummary, ColumnsHoldOneRowMoreThanMeasuredThenMoveRight) {
  // 255 colours, one cell each.
  std::vector<std::string> numbers;
  // Two-letter names from "Aa" to "Ju", with "Ba" as number 27. They are distinct and already in
  // sorted order, so the rows keep the palette order.
  for (int i = 1; i <= 255; ++i) numbers.push_back(std::string(1, static_cast<char>('A' + (i - 1) / 26)) +
                                                   std::string(1, static_cast<char>('a' + (i - 1) % 26)));
  Load(255, 1, [](int x, int) { return x; }, numbers);
  Open();
  PrintPixelBoardSummary();
  const float top = 2 * 15 + 765 + kLine + 288;
  const float y1 = top + 288;
  // The same formula as in the layout test, with the first row at 1563: 14507 / 288 = 50.4, so 50
  // + 1 = 51 rows. Four columns take 204 colours and 51 go to the second page.
  const int rows = static_cast<int>((16838 - 288 - kLine - 288 - y1) / (1.5f * kLine)) + 1;
  ASSERT_EQ(pages_.Pages.size(), 2u);  // four columns fit A4, the fifth goes over
  const auto first = Texts(0);
  const std::vector<float> columns{850, 3550, 6250, 8950};
  for (float x0 : columns) {
    const auto numbers_here = At(first, x0);
    EXPECT_EQ(static_cast<int>(numbers_here.size()), rows) << x0;
    const auto headings = At(first, x0 - 432);
    ASSERT_EQ(headings.size(), 1u) << x0;
    EXPECT_EQ(headings[0].Text, "Colour");
    EXPECT_FLOAT_EQ(headings[0].Y1, top);
  }
  // The fifth column would start at 8950 + 2700 = 11650, past the right limit of 11618.
  EXPECT_EQ(At(first, 11650).size(), 0u);
  const auto second = Texts(1);
  EXPECT_NE(Find(second, "Roses"), nullptr);  // under the header again
  const auto rest = At(second, 850);
  EXPECT_EQ(static_cast<int>(rest.size()), 255 - 4 * rows);
  ASSERT_FALSE(rest.empty());
  EXPECT_FLOAT_EQ(rest[0].Y1, y1);
  EXPECT_EQ(At(second, 850 - 432).size(), 1u);
  // The summary line stays on the first page.
  EXPECT_NE(Find(first, "Boards: 1 - wide    Units: 255    Colour: 255"), nullptr);
  for (const RecordedOp& op : first) EXPECT_LT(op.X1, 11906 - 288) << op.Text;
  EXPECT_EQ(PrintPage().PageCounter, 2);
}

TEST_F(BoardSummary, AFailureSetsStateThree) {
  Load(100, 80, [](int, int) { return 1; }, {"1"});
  Open();
  // Saving comes at the end of a page, so the summary is already drawn when this fails. The state
  // is 3 here, where failed board pages set 2, which tells the two parts of a print run apart.
  pages_.FailSave = true;
  PrintPixelBoardSummary();
  EXPECT_EQ(PrintPage().PrintErrorState, 3);
  EXPECT_EQ(messages_.Shown, std::vector<int>{message_code::kPrintFailed});
}

}  // namespace
