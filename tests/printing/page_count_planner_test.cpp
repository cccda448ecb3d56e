/*
 * Plain tests hand page and chart sizes to the planner and check its entries, its notes and the
 * choices it ended with; the fixture tests run the list filler over the shared settings, printer
 * and language texts. An entry pairs a density with the pages it needs. When the choices yield no
 * entry, the minimum is relaxed down to 0 first and the range only after that. The filler stores
 * the notes in the shared work list and writes the relaxed choices back to the settings, so the
 * tests share global state that has to be put right around each one.
 */
#include <gtest/gtest.h>

#include "print_test_support.h"
#include "printing/page_count_list.h"
#include "printing/page_count_planner.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/work_lists.h"

namespace {

// Six by nine usable inches: 6d stitches across and 9d down at density d.
PlannerInputs Page(int width, int height, int spi, int min) {
  PlannerInputs in;
  in.UsableWidthInches = 6;
  in.UsableHeightInches = 9;
  in.PatternWidth = width;
  in.PatternHeight = height;
  in.FabricCountX = 14;
  in.PrintSpi = spi;
  in.PrintMin = min;
  return in;
}

using Kind = PlannerNote::Kind;

// 120 columns on pages of 60 leave a remainder of 0, which must count as a last column of 60
// stitches. Read as 0 it would fall below the minimum of 10, and the plan would relax a choice for
// nothing.
TEST(PagePlanner, AnExactMultipleKeepsAFullLastColumn) {
  // Density 10 alone (range choice 11): 60 across, 90 down; minimum 10.
  const PagePlan plan = PlanPageCounts(Page(120, 90, 11, 3));
  ASSERT_EQ(plan.Entries.size(), 1u);
  EXPECT_EQ(plan.Entries[0].Pages, 2);
  EXPECT_EQ(plan.Entries[0].Density, 10);
  EXPECT_EQ(plan.RelaxedLast, RelaxedList::kNone);
}

// At density 3 a page holds 18 stitches across, so the chart is one page whose last column has 8.
// Minimum choice 3 asks for 10 and leaves no entry; choice 2 asks for 5, so the range is never
// touched.
TEST(PagePlanner, ANarrowPatternRelaxesTheMinimumOnce) {
  const PagePlan plan = PlanPageCounts(Page(8, 8, 3, 3));
  EXPECT_EQ(plan.PrintMin, 2);  // 5 stitches: 8 are enough
  EXPECT_EQ(plan.PrintSpi, 3);
  ASSERT_EQ(plan.Entries.size(), 1u);
  EXPECT_EQ(plan.Entries[0].Pages, 1);
  EXPECT_EQ(plan.Entries[0].Density, 3);
  ASSERT_EQ(plan.Notes.size(), 3u);
  EXPECT_EQ(plan.Notes[0].Line, Kind::kRangeHeader);
  EXPECT_EQ(plan.Notes[1].Line, Kind::kEmpty);
  EXPECT_EQ(plan.Notes[2].Line, Kind::kMinimumGivenUp);
  // The note carries the choice that was dropped, not the 2 that took its place.
  EXPECT_EQ(plan.Notes[2].Choice, 3);
  EXPECT_EQ(plan.RelaxedLast, RelaxedList::kMinimum);
}

// At density 14 a page holds 84 by 126 stitches, so the chart needs 358 x 239 = 85562 pages
// whatever the minimum is. Range choice 0 reaches density 999, where 5994 by 8991 stitches a page
// bring that down to 6 x 4 = 24.
TEST(PagePlanner, TheRangeRelaxesOnlyAfterTheMinimumReachedZero) {
  // At its own 14 stitches per inch the pattern needs far more than 999 pages.
  const PagePlan plan = PlanPageCounts(Page(30000, 30000, 1, 2));
  EXPECT_EQ(plan.PrintMin, 0);
  EXPECT_EQ(plan.PrintSpi, 0);
  EXPECT_EQ(plan.RelaxedLast, RelaxedList::kRange);
  ASSERT_FALSE(plan.Entries.empty());
  // The header was written again for the range used; the minimums went with
  // the old one.
  ASSERT_EQ(plan.Notes.size(), 2u);
  EXPECT_EQ(plan.Notes[0].Line, Kind::kRangeHeader);
  EXPECT_EQ(plan.Notes[0].Choice, 0);
}

TEST(PagePlanner, CountsRiseFromTheTopAndEqualCountsKeepTheSmallerDensity) {
  const PagePlan plan = PlanPageCounts(Page(300, 300, 0, 0));
  ASSERT_GT(plan.Entries.size(), 2u);
  for (std::size_t i = 1; i < plan.Entries.size(); ++i) {
    EXPECT_LT(plan.Entries[i - 1].Pages, plan.Entries[i].Pages);
    EXPECT_GT(plan.Entries[i - 1].Density, plan.Entries[i].Density);
  }
  EXPECT_EQ(plan.Entries.front().Pages, 1);
  // 300 x 300 first fits one page when 6d >= 300 and 9d >= 300: d = 50.
  EXPECT_EQ(plan.Entries.front().Density, 50);
  // Each entry is the smallest density of its count.
  for (const PageCountEntry& entry : plan.Entries) {
    // One density lower must cost more pages, or the entry was not the smallest of its count. For
    // density 50 this tries 49: 294 across needs (300 + 293) / 294 = 2 pages against 1. Densities
    // under 3 are outside the range and prove nothing.
    const int d = entry.Density - 1;
    if (d < 3) continue;
    const int across = 6 * d, down = 9 * d;
    const int pages = ((300 + across - 1) / across) * ((300 + down - 1) / down);
    EXPECT_GT(pages, entry.Pages) << entry.Density;
  }
}

TEST(PagePlanner, OnePageAtTheFirstDensity) {
  const PagePlan plan = PlanPageCounts(Page(10, 10, 0, 0));
  ASSERT_EQ(plan.Entries.size(), 1u);
  EXPECT_EQ(plan.Entries[0].Pages, 1);
  EXPECT_EQ(plan.Entries[0].Density, 3);
}

// Both choices run down to 0 before the planner stops, so a caller must expect changed choices
// along with an empty list.
TEST(PagePlanner, MarginsLeavingNoRoomGiveAnEmptyList) {
  PlannerInputs in = Page(100, 100, 4, 3);
  in.UsableWidthInches = -0.5f;
  const PagePlan plan = PlanPageCounts(in);
  EXPECT_TRUE(plan.Entries.empty());
  EXPECT_EQ(plan.PrintSpi, 0);
  EXPECT_EQ(plan.PrintMin, 0);
}

// Range choice 1 takes its single density from the fabric count. A count of 0 would give pages of
// no stitches, so it must yield no entry and let the range relax to 0.
TEST(PagePlanner, ANoughtFabricCountSkipsItsOneDensity) {
  PlannerInputs in = Page(100, 100, 1, 0);
  in.FabricCountX = 0;
  const PagePlan plan = PlanPageCounts(in);
  EXPECT_EQ(plan.PrintSpi, 0);
  ASSERT_FALSE(plan.Entries.empty());
}

TEST(PagePlanner, RangesMinimumsAndCentimetres) {
  int first = 0, last = 0;
  DensityRange(0, 14, first, last);
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(3, 999));
  DensityRange(1, 14, first, last);
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(14, 14));
  DensityRange(8, 14, first, last);
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(3, 14));
  DensityRange(9, 14, first, last);
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(8, 8));
  EXPECT_EQ(LastPageMinimum(5, 200, 33, 14), 3);
  EXPECT_EQ(LastPageMinimum(8, 200, 1, 14), 1);
  EXPECT_EQ(LastPageMinimum(10, 200, 33, 14), 28);
  EXPECT_EQ(DensityPerCentimetre(14), "5.5");
  EXPECT_EQ(DensityPerCentimetre(10), "3.9");
  EXPECT_EQ(DensityPerCentimetre(254), "100");
  EXPECT_FLOAT_EQ(UsableInches(12240, 720, 720, 2.4f, 15), (12240 - 1440 - 720 - 20.2f * 2.4f) / 1440);
}

// Copies the work list at the moment a message is shown, which proves that the notes were stored
// before the message. The unnamed namespace keeps it apart from the global class of the same name
// in page_routine_support.h.
class RecordingMessages : public MessagePort {
 public:
  std::vector<int> Shown;
  std::vector<std::string> LinesAtMessage;
  int ShowMessage(int code, ControlHandle) override {
    Shown.push_back(code);
    LinesAtMessage = WorkLists().PlainWorkList;
    return 0;
  }
  int AskQuestion(int, ControlHandle) override { return 0; }
};

class PageCountLists : public PrintingTest {
 protected:
  void SetUp() override {
    PrintingTest::SetUp();
    Languages().LanguageTexts = ParseLanguageFile(
        "5011\n%1 pages at %2 (%3 per cm)\n7310\nRange %1\n7311\nGave up %1\n");
    AddA4Printer();
    PrintPage().LeftMarginTwips = PrintPage().TopMarginTwips = PrintPage().MarginTwips = 720;
    SetMessagePort(&messages_);
  }
  // The port points at a member of this fixture and the work list outlives the test. Without the
  // reset, later code could reach a destroyed object or find old lines.
  void TearDown() override {
    SetMessagePort(nullptr);
    WorkLists().PlainWorkList.clear();
    PrintingTest::TearDown();
  }
  std::vector<std::string> ranges_ = std::vector<std::string>(16, "RANGE");
  std::vector<std::string> minimums_{"None", "Two", "Five", "Ten Stitches", "15"};
  RecordingMessages messages_;
};

// The notes use the choice names in lower case, and the one given up is minimums_[3], the choice
// dropped. 3 / 2.54 is 1.18, hence 1.2 per cm.
TEST_F(PageCountLists, RelaxationsAreStoredAndShown) {
  Pattern().PatternWidth = 8;
  Pattern().PatternHeight = 8;
  Setting().PrintSpi = 3;
  Setting().PrintMin = 3;
  ranges_[3] = "Three To Nine";
  const PageCountList list = FillPageCountList(ranges_, minimums_);
  ASSERT_EQ(list.Entries.size(), 1u);
  EXPECT_EQ(list.Entries[0].Text, "1 pages at 3 (1.2 per cm)");
  EXPECT_EQ(list.Entries[0].Density, 3);
  EXPECT_EQ(list.Entries[0].Pages, 1);
  EXPECT_EQ(list.Selected, 0);
  EXPECT_EQ(list.RelaxedLast, RelaxedList::kMinimum);
  EXPECT_EQ(Setting().PrintMin, 2);
  EXPECT_EQ(messages_.Shown, (std::vector<int>{message_code::kPageNotes}));
  EXPECT_EQ(messages_.LinesAtMessage,
            (std::vector<std::string>{"Range three to nine", "", "Gave up ten stitches"}));
}

TEST_F(PageCountLists, NoRelaxationNoMessage) {
  Pattern().PatternWidth = 100;
  Pattern().PatternHeight = 100;
  Setting().PrintSpi = 0;
  Setting().PrintMin = 0;
  const PageCountList list = FillPageCountList(ranges_, minimums_);
  EXPECT_FALSE(list.Entries.empty());
  EXPECT_TRUE(messages_.Shown.empty());
  EXPECT_EQ(WorkLists().PlainWorkList.size(), 2u);
}

// This text starts with the density, so a page count read back from its first number would be 3.
// The count has to come from the entry's own field.
TEST_F(PageCountLists, ThePageCountStaysBesideATranslatedText) {
  Languages().LanguageTexts = ParseLanguageFile("5011\nAt %2 per inch: %1 pages\n");
  Pattern().PatternWidth = 600;
  Pattern().PatternHeight = 600;
  Setting().PrintSpi = 0;
  Setting().PrintMin = 0;
  const PageCountList list = FillPageCountList(ranges_, minimums_);
  ASSERT_GT(list.Entries.size(), 1u);
  const PageCountListEntry& last = list.Entries.back();
  EXPECT_EQ(last.Text, "At 3 per inch: " + std::to_string(last.Pages) + " pages");
  EXPECT_GT(last.Pages, 9);
}

// Selected is -1 here because 0 would point at an entry that does not exist.
TEST_F(PageCountLists, NoPrinterRoomGivesAnEmptyList) {
  printers_.Current = -1;
  Pattern().PatternWidth = 100;
  Pattern().PatternHeight = 100;
  const PageCountList list = FillPageCountList(ranges_, minimums_);
  EXPECT_TRUE(list.Entries.empty());
  EXPECT_EQ(list.Selected, -1);
  EXPECT_TRUE(messages_.Shown.empty());
}

}  // namespace
