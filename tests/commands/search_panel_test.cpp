// The search panel: its opening from the settings and the handlers of its
// controls.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/ascii_case.h"
#include "base/text_fields.h"
#include "mainwindow/search_criteria.h"
#include "mainwindow/search_state.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "search_panel_fakes.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace search_panel_test {
namespace {

namespace tk = text_key;

TEST_F(SearchPanelTest, FirstOpeningWithoutSettingsShowsTheDefaults) {
  // The settings' defaults take today's month and year.
  SearchPanel().Clock = nullptr;
  // With Clock null the panel reads the system time, so the expected month and year are worked out
  // here from the same source instead of being written down.
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  OpenPanel();
  const std::string here = tree_.string();
  // With no folder stored, both roots fall back to tree_, the current directory. The state is
  // compared as well as the view, since the two must agree.
  EXPECT_EQ(MainState().SearchFolders[0], here);
  EXPECT_EQ(MainState().SearchFolders[1], here);
  EXPECT_EQ(view().roots[0], here);
  EXPECT_EQ(view().roots[1], here);
  // The second root is editable while box 2 is ticked, and that box starts unticked.
  EXPECT_FALSE(view().root_enabled[1]);
  // All 49 rows and row 0 ticked, row 0 first.
  ASSERT_EQ(view().type_rows.size(), 50u);
  // Row 0 carries type 0 and stands for all types. The other rows carry 1 to 49, one more than the
  // index SelectSearchType and IsSearchTypeSelected take.
  EXPECT_EQ(view().type_rows[0].Type, 0);
  EXPECT_EQ(view().type_rows[0].Text, GetText(tk::kAllSearchTypes));
  for (bool checked : view().type_checked) EXPECT_TRUE(checked);
  // Quick search ticked, the other boxes not.
  EXPECT_TRUE(view().box_checked[3]);
  EXPECT_FALSE(view().box_checked[0]);
  EXPECT_FALSE(view().box_checked[1]);
  EXPECT_FALSE(view().box_checked[2]);
  // Position 0 in these lists explains the disabled controls checked below: date mode 0 needs no
  // month or year, size class 0 has fixed bounds and name mode 0 uses no filter.
  for (SearchList list : {SearchList::kOrder, SearchList::kOrientation, SearchList::kSize, SearchList::kName,
                          SearchList::kDateMode}) {
    EXPECT_EQ(view().List(list).selected, 0);
  }
  // tm_mon counts from 0 and tm_year from 1900: March 2025 is stored as 2 and 125, and the lists
  // must show "3" and "2025".
  EXPECT_EQ(view().Selected(SearchList::kMonth), std::to_string(today.tm_mon + 1));
  EXPECT_EQ(view().Selected(SearchList::kYear), std::to_string(today.tm_year + 1900));
  EXPECT_EQ(view().List(SearchList::kYear).texts.back(), std::to_string(today.tm_year + 1900));
  EXPECT_FALSE(view().List(SearchList::kMonth).enabled);
  EXPECT_FALSE(view().List(SearchList::kYear).enabled);
  EXPECT_EQ(view().size_text[0], "1");
  EXPECT_EQ(view().size_text[1], "4000");
  EXPECT_FALSE(view().size_enabled[0]);
  EXPECT_FALSE(view().size_enabled[1]);
  EXPECT_FALSE(view().label_enabled[5]);
  EXPECT_FALSE(view().filter_enabled);
  // Button 16 is the help for the name filter. It is live in name mode 11 and dimmed in modes 0, 3
  // and 4.
  EXPECT_FALSE(view().button_enabled[16]);
  EXPECT_TRUE(view().result_rows.empty());
  EXPECT_FALSE(view().results_enabled);
  EXPECT_FALSE(view().label_enabled[2]);
  EXPECT_TRUE(view().button_enabled[13]);
  EXPECT_TRUE(messages_.codes.empty());
  EXPECT_EQ(win_.focus_cue_panel, 6);
  EXPECT_TRUE(win_.PanelShown(6));
}

TEST_F(SearchPanelTest, TypeRowsAreSortedWithATabAndCarryTheirTypes) {
  OpenPanel();
  const std::vector<SearchTypeRow>& rows = view().type_rows;
  // The loop starts at 2 because row 0 stays in front whatever its text, so the first sorted pair
  // is rows 1 and 2. Asking that a row is not less than the one before it lets equal texts pass.
  for (std::size_t i = 2; i < rows.size(); ++i) EXPECT_FALSE(LessWithoutCase(rows[i].Text, rows[i - 1].Text));
  // Sorting by text separates a row's position from its type, so the row has to be looked up by
  // type.
  const auto uxs = std::find_if(rows.begin(), rows.end(), [](const SearchTypeRow& r) { return r.Type == 10; });
  ASSERT_NE(uxs, rows.end());
  EXPECT_EQ(uxs->Text, ".uxs\t" + GetText(tk::kCaptionPattern, "Tolvarenne"));
}

// Each case stores one value per criterion and reopens the panel. A size class other than 5 shows
// its own bounds, name modes 3 and 11 both turn the filter on but 11 alone adds the help, and date
// mode 1 needs month and year where mode 4 needs just the year.
TEST_F(SearchPanelTest, ListsFollowTheStoredCriteria) {
  struct Case {
    int size_class, name_mode, date_mode;
    std::string least, largest;
    bool custom, filter, help, month, year;
  };
  const Case cases[] = {
      {2, 3, 0, "50", "100", false, true, false, false, false},
      {5, 11, 1, "30", "70", true, true, true, true, true},
      {0, 0, 4, "1", "4000", false, false, false, false, true},
  };
  for (const Case& c : cases) {
    // The stored bounds are 30 and 70 in every case, but they may show for class 5 alone: class 2
    // must give 50 and 100, and class 0 must give 1 and 4000.
    Setting().SearchSizeCriterion = {static_cast<std::int16_t>(c.size_class), 30, 70};
    Setting().SrcFiNam = static_cast<std::int16_t>(c.name_mode);
    Setting().SearchDateCriterion[0] = static_cast<std::int16_t>(c.date_mode);
    // The panel is marked hidden so that OpenPanel opens it afresh and reads the settings just
    // stored.
    win_.panels[6].shown = false;
    OpenPanel();
    SCOPED_TRACE(c.size_class);
    EXPECT_EQ(view().size_text[0], c.least);
    EXPECT_EQ(view().size_text[1], c.largest);
    EXPECT_EQ(view().size_enabled[0], c.custom);
    EXPECT_EQ(view().label_enabled[6], c.custom);
    EXPECT_EQ(view().filter_enabled, c.filter);
    EXPECT_EQ(view().button_enabled[16], c.help);
    EXPECT_EQ(view().List(SearchList::kMonth).enabled, c.month);
    EXPECT_EQ(view().label_enabled[10], c.month);
    EXPECT_EQ(view().List(SearchList::kYear).enabled, c.year);
    EXPECT_EQ(view().label_enabled[11], c.year);
  }
}

TEST_F(SearchPanelTest, OneTypeUnchosenLeavesRowZeroUnticked) {
  // -1 clears the whole choice first. Without it type 6 would stay chosen from the defaults and
  // the loop below would leave nothing unticked.
  SelectSearchType(-1);
  for (int n = 0; n < 49; ++n) {
    if (n != 6) SelectSearchType(n);
  }
  OpenPanel();
  // Row 0 is ticked when all 49 types are chosen, so 48 are not enough.
  EXPECT_FALSE(view().type_checked[0]);
  int unticked = 0;
  for (std::size_t r = 1; r < view().type_rows.size(); ++r) {
    if (!view().type_checked[r]) {
      ++unticked;
      // Index 6 was left out above, and rows carry the index plus one, hence type 7.
      EXPECT_EQ(view().type_rows[r].Type, 7);
    }
  }
  // The count is needed because the check in the loop never runs if every row is ticked.
  EXPECT_EQ(unticked, 1);
}

TEST_F(SearchPanelTest, YearListEndsThisYearAndAStoredYearStaysInIt) {
  // The fields are mode, month and year. Year 2031 lies beyond the last entry of the list, 2025,
  // so the selection is held at that entry.
  Setting().SearchDateCriterion = {4, 3, 2031};
  OpenPanel();
  const FakeList& years = view().List(SearchList::kYear);
  EXPECT_EQ(years.texts.front(), "1990");
  EXPECT_EQ(years.texts.back(), "2025");
  EXPECT_EQ(view().Selected(SearchList::kYear), "2025");
}

TEST_F(SearchPanelTest, AMissingRootGivesMessage12AndTheCurrentDirectory) {
  MainState().SearchFolders[0] = (temp_.Path() / "gone").string();
  OpenPanel();
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kFirstSearchFolderMissing});
  EXPECT_EQ(MainState().SearchFolders[0], tree_.string());
  EXPECT_EQ(view().roots[0], tree_.string());
  EXPECT_EQ(win_.Count("PointerTo 14"), 1);
}

TEST_F(SearchPanelTest, AVolumeThatCannotBeListedFallsBackToTheCurrentDirectory) {
  // Writing a file creates its folder, so the root exists and the fallback can come only from the
  // failed listing set up below.
  const std::string other = Write("other/x.pat");
  MainState().SearchFolders[1] = std::filesystem::path(other).parent_path().string();
  view().unlistable = {MainState().SearchFolders[1]};
  OpenPanel();
  EXPECT_EQ(MainState().SearchFolders[1], tree_.string());
  EXPECT_EQ(view().roots[1], tree_.string());
}

TEST_F(SearchPanelTest, AnUnusedSecondRootInASystemFolderGivesMessage17AfterTheSlide) {
  MainState().SearchFolders[1] = "/proc";
  // The second root is not in use here, yet it is still checked: a refused folder gives its
  // message and keeps the search from starting.
  Setting().SrcBothP = false;
  OpenPanel();
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kSecondSearchFolderRefused});
  EXPECT_FALSE(view().button_enabled[13]);
  EXPECT_FALSE(view().root_enabled[1]);
  // The message came after the slide: the panel was shown by then.
  EXPECT_TRUE(win_.PanelShown(6));
  // The pointer move is the last call recorded, so nothing else happens to the window after the
  // message.
  EXPECT_EQ(win_.calls.back(), "PointerTo 14");
  EXPECT_FALSE(CanStartSearch());
}

TEST_F(SearchPanelTest, FolderChangeStoresTheRootAndRefusesASystemFolder) {
  OpenPanel();
  view().roots[0] = "/proc";
  SearchFolderChange(view(), 0);
  // A refused folder is stored all the same. The start button stays dimmed until another change
  // brings an acceptable one, which needs no reopening of the panel.
  EXPECT_EQ(MainState().SearchFolders[0], "/proc");
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kFirstSearchFolderRefused});
  EXPECT_EQ(view().pointed.back(), SearchControl::kFolderList0);
  EXPECT_FALSE(view().button_enabled[13]);
  view().roots[0] = tree_.string();
  SearchFolderChange(view(), 0);
  EXPECT_TRUE(view().button_enabled[13]);
}

// A disk or share the desktop mounted for the user under /run is searched
// like any folder of the user's; /run itself and /dev stay refused.
TEST_F(SearchPanelTest, TheUsersMountsUnderRunCanBeSearched) {
  // Refusing whatever begins with /run would fail the first two cases, and letting all of it
  // through would fail the third.
  const struct {
    const char* root;
    bool refused;
  } cases[] = {
      {"/run/media/anna/STICK", false},
      {"/run/user/1000/gvfs/mtp:host=phone/Internal storage", false},
      {"/run", true},
      {"/dev", true},
  };
  OpenPanel();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.root);
    // The codes pile up from case to case, so they are cleared to let the comparison below see
    // this case alone.
    messages_.codes.clear();
    view().roots[0] = c.root;
    SearchFolderChange(view(), 0);
    EXPECT_EQ(view().button_enabled[13], !c.refused);
    EXPECT_EQ(messages_.codes, c.refused ? std::vector<int>{message_code::kFirstSearchFolderRefused}
                                         : std::vector<int>{});
  }
}

TEST_F(SearchPanelTest, HandlersIgnoreTheCodeWhileEventsAreMuted) {
  OpenPanel();
  // EventsMuted tells the handlers that a change comes from the code and not from the user. While
  // it is set they must leave the settings alone. The same two calls are repeated with it off, to
  // prove that the flag alone held them back.
  MainState().EventsMuted = true;
  SearchListClick(win_, view(), SearchList::kOrientation, 3);
  SearchBoxClick(view(), 1, true);
  EXPECT_EQ(Setting().SrcPtOri, 0);
  EXPECT_FALSE(Setting().SrcRdArc);
  MainState().EventsMuted = false;
  SearchListClick(win_, view(), SearchList::kOrientation, 3);
  SearchBoxClick(view(), 1, true);
  EXPECT_EQ(Setting().SrcPtOri, 3);
  EXPECT_TRUE(Setting().SrcRdArc);
}

TEST_F(SearchPanelTest, TheSecondRootFollowsItsBox) {
  OpenPanel();
  // Box 2 does two things at once: it stores SrcBothP and turns the second root's control on or
  // off.
  SearchBoxClick(view(), 2, true);
  EXPECT_TRUE(Setting().SrcBothP);
  EXPECT_TRUE(view().root_enabled[1]);
  SearchBoxClick(view(), 2, false);
  EXPECT_FALSE(view().root_enabled[1]);
}

TEST_F(SearchPanelTest, TypeRowsTickAllOrOneByOne) {
  OpenPanel();
  // Unticking a row unticks row 0 and drops its type.
  view().type_checked[3] = false;
  // The handler is told which row was clicked and takes the tick itself from the view, so the test
  // sets the tick before each call, as a real list would have done.
  SearchTypeClick(view(), 3);
  EXPECT_FALSE(view().type_checked[0]);
  // Rows number their types from 1 and the selection counts from 0, hence the minus one.
  EXPECT_FALSE(IsSearchTypeSelected(view().type_rows[3].Type - 1));
  // -49 asks whether all 49 types are chosen, which is what the tick on row 0 shows.
  EXPECT_FALSE(IsSearchTypeSelected(-49));
  // Ticking it again ticks row 0.
  view().type_checked[3] = true;
  SearchTypeClick(view(), 3);
  EXPECT_TRUE(view().type_checked[0]);
  EXPECT_TRUE(IsSearchTypeSelected(-49));
  // The all-types row always ticks every row.
  view().type_checked[5] = false;
  // Two rows are unticked, and then row 0 is clicked while it is itself unticked. It must tick
  // everything and not just flip its own tick.
  view().type_checked[9] = false;
  SearchTypeClick(view(), 5);
  SearchTypeClick(view(), 0);
  for (bool checked : view().type_checked) EXPECT_TRUE(checked);
  EXPECT_TRUE(IsSearchTypeSelected(-49));
}

TEST_F(SearchPanelTest, NoTypeDisablesStartSortAndGroupAndForgetsTheResults) {
  OpenPanel();
  MainState().SearchResultsShown = true;
  MainState().SearchResultCount = 4;
  // Row 0 is left out: it names no type, so its tick must not count as a choice.
  for (std::size_t r = 1; r < view().type_checked.size(); ++r) view().type_checked[r] = false;
  // One click has to be enough for the handler to notice that no type is left, so it must look at
  // all the rows and not just at the clicked one.
  SearchTypeClick(view(), 1);
  EXPECT_FALSE(view().button_enabled[13]);
  EXPECT_FALSE(view().List(SearchList::kOrder).enabled);
  EXPECT_FALSE(view().box_enabled[0]);
  // The stored results belonged to the earlier choice of types, so both the flag and the count of
  // 4 are dropped.
  EXPECT_FALSE(MainState().SearchResultsShown);
  EXPECT_EQ(MainState().SearchResultCount, 0);
  // A single chosen type is enough to make the search startable again.
  view().type_checked[1] = true;
  SearchTypeClick(view(), 1);
  EXPECT_TRUE(view().button_enabled[13]);
}

TEST_F(SearchPanelTest, SizeBoxesTakeDigitsClampAndSwap) {
  // Class 5 is the custom class, the one whose bounds the user may edit.
  Setting().SearchSizeCriterion = {5, 1, 4000};
  OpenPanel();
  EXPECT_TRUE(SearchSizeKeyAllowed('7'));
  // Backspace and Return arrive as characters too. Refusing them would keep the user from
  // correcting or confirming a number.
  EXPECT_TRUE(SearchSizeKeyAllowed('\b'));
  EXPECT_TRUE(SearchSizeKeyAllowed('\r'));
  EXPECT_FALSE(SearchSizeKeyAllowed('a'));
  EXPECT_FALSE(SearchSizeKeyAllowed('-'));
  // Bounds are held within 1 to 4000, so 0 becomes 1 and 5000 becomes 4000.
  SearchSizeCommit(view(), 0, "0");
  EXPECT_EQ(Setting().SearchSizeCriterion[1], 1);
  SearchSizeCommit(view(), 1, "5000");
  EXPECT_EQ(Setting().SearchSizeCriterion[2], 4000);
  // Twenty nines do not fit in a 64-bit integer. Such a number must end at the upper limit like
  // any other that is too large, and not wrap or fail.
  SearchSizeCommit(view(), 1, "99999999999999999999");
  EXPECT_EQ(Setting().SearchSizeCriterion[2], 4000);
  SearchSizeCommit(view(), 1, "300");
  // The largest is 300 by now, so a least of 500 puts the pair the wrong way round. The two are
  // swapped to 300 and 500, in the settings and in the boxes.
  SearchSizeCommit(view(), 0, "500");
  EXPECT_EQ(Setting().SearchSizeCriterion[1], 300);
  EXPECT_EQ(Setting().SearchSizeCriterion[2], 500);
  EXPECT_EQ(view().size_text[0], "300");
  EXPECT_EQ(view().size_text[1], "500");
  // Choosing a class shows its bounds; only the custom class enables the boxes.
  SearchListClick(win_, view(), SearchList::kSize, 3);
  EXPECT_EQ(view().size_text[0], "100");
  EXPECT_EQ(view().size_text[1], "200");
  EXPECT_FALSE(view().size_enabled[1]);
  SearchListClick(win_, view(), SearchList::kSize, 5);
  // The custom bounds survive a visit to class 3: its 100 and 200 were shown but not stored over
  // 300 and 500.
  EXPECT_EQ(view().size_text[0], "300");
  EXPECT_TRUE(view().size_enabled[0]);
}

TEST_F(SearchPanelTest, NameModesEnableTheFilterAndItsHelp) {
  OpenPanel();
  SearchListClick(win_, view(), SearchList::kName, 4);
  EXPECT_TRUE(view().filter_enabled);
  EXPECT_FALSE(view().button_enabled[16]);
  SearchListClick(win_, view(), SearchList::kName, 11);
  EXPECT_TRUE(view().button_enabled[16]);
  SearchListClick(win_, view(), SearchList::kName, 0);
  EXPECT_FALSE(view().filter_enabled);
  EXPECT_EQ(Setting().SrcFiNam, 0);
}

TEST_F(SearchPanelTest, TheFilterIsStoredTrimmedAndAMalformedPatternIsRefusedInMode11) {
  OpenPanel();
  SearchListClick(win_, view(), SearchList::kName, 3);
  // Mode 3 takes the filter as plain text, so an unclosed bracket is allowed and only the outer
  // spaces go.
  EXPECT_TRUE(SearchFilterCommit(view(), "  [rose  "));
  EXPECT_EQ(Setting().SrcFiFlt, "[rose");
  EXPECT_EQ(view().filter, "[rose");
  EXPECT_TRUE(messages_.codes.empty());
  SearchListClick(win_, view(), SearchList::kName, 11);
  // Mode 11 reads the same text as a pattern, where the unclosed bracket is an error. The commit
  // returns false, shows the help message and points back at the filter box.
  EXPECT_FALSE(SearchFilterCommit(view(), "[rose"));
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kNameFilterHelp});
  EXPECT_EQ(view().pointed.back(), SearchControl::kFilterBox);
  EXPECT_TRUE(SearchFilterCommit(view(), "[r]ose*"));
}

// Today is the 15th of the given month in 2025. A date criterion that could match nothing yet is
// moved back when its mode is chosen. Mode 2 in January with month 1 of 2025 would mean after
// January, so it becomes month 12 of 2024, the year going back with the month.
TEST_F(SearchPanelTest, DatesAheadOfTodayAreCorrected) {
  struct Case {
    int today_month;
    int mode, month, year;
    int want_month, want_year;
    bool message;
  };
  const Case cases[] = {
      {1, 2, 1, 2025, 12, 2024, true},   // after this month in January: last December
      {3, 2, 3, 2025, 2, 2025, true},    // after this month: the month before
      {3, 2, 2, 2025, 2, 2025, false},   // after last month passes
      {3, 3, 5, 2025, 3, 2025, true},    // in a month ahead: this month
      {3, 6, 3, 2025, 3, 2024, true},    // the second half before July: last year
      {8, 6, 3, 2025, 3, 2025, false},   // the second half in August passes
      {3, 3, 5, 2024, 5, 2024, false},   // another year is never ahead
  };
  for (const Case& c : cases) {
    // The trace reads as mode and month, such as 603 for mode 6 in March.
    SCOPED_TRACE(c.mode * 100 + c.today_month);
    const int today_month = c.today_month;
    // The clock stays installed after this pass of the loop, so it captures the month by value.
    SearchPanel().Clock = [today_month] {
      std::tm day{};
      // tm_year counts from 1900, so 125 is 2025.
      day.tm_year = 125;
      day.tm_mon = today_month - 1;
      // Noon in the middle of the month keeps the date far from a month's edge, and a tm_isdst of
      // -1 lets mktime work out daylight saving time itself.
      day.tm_mday = 15;
      day.tm_hour = 12;
      day.tm_isdst = -1;
      return std::mktime(&day);
    };
    messages_.codes.clear();
    win_.panels[6].shown = false;
    // The panel opens in date mode 0, which uses no date, so the correction has to come from the
    // mode clicked below.
    Setting().SearchDateCriterion = {0, static_cast<std::int16_t>(c.month), static_cast<std::int16_t>(c.year)};
    OpenPanel();
    SearchListClick(win_, view(), SearchList::kDateMode, c.mode);
    EXPECT_EQ(Setting().SearchDateCriterion[1], c.want_month);
    EXPECT_EQ(Setting().SearchDateCriterion[2], c.want_year);
    EXPECT_EQ(HasMessage(message_code::kFutureDate), c.message);
    // The lists must show the corrected date too, or the user would see one date while another is
    // searched.
    EXPECT_EQ(view().Selected(SearchList::kMonth), std::to_string(c.want_month));
    EXPECT_EQ(view().Selected(SearchList::kYear), std::to_string(c.want_year));
  }
}

TEST_F(SearchPanelTest, ToolTipsShowSizesUnlessTheSearchWasQuick) {
  OpenPanel();
  SearchResult hit;
  hit.Path = "/patterns/rose.pat";
  hit.FileDate = 1700000000;
  hit.FileSize = 2048;
  hit.Width = 120;
  hit.Height = 90;
  hit.Version = "v5";
  SearchRun().Results.Add(hit);
  // The same record is reused, so the second hit keeps the date, size and dimensions of the first.
  // Its tip leaves out 120×90 because of the quick search, not because the values are missing.
  hit.Path = "/work/0001/lily.xsd";
  hit.ArchivePath = "/patterns/flowers.zip";
  SearchRun().Results.Add(hit);
  hit.Path = "/patterns/tree.exp";  // a design's tenths of a millimetre
  hit.ArchivePath.clear();
  hit.Width = 499;
  hit.Height = 1200;
  hit.IsDesign = true;
  SearchRun().Results.Add(hit);
  // A row names its record by number, and the hits start at 1 because record 0 holds the searched
  // folder.
  SearchPanel().Rows = {{"rose.pat", 1}, {"zip->lily.xsd", 2}, {"tree.exp", 3}};
  // The date is formatted by the function the program has for it, so the expected text holds in
  // any time zone.
  const std::string date = FormatDateTimeShort(1700000000);

  Setting().SrcQuick = false;
  SearchResultMouseMove(view(), 10);
  EXPECT_TRUE(view().result_pointer);
  EXPECT_EQ(view().result_tip, " /patterns/rose.pat - v5 - 120×90 - " + date + " - 2048 bytes ");
  SearchResultMouseMove(view(), 400);
  // Designs are measured in tenths of a millimetre: 499 becomes 49.9 and 1200 becomes 120, without
  // a trailing ".0".
  EXPECT_EQ(view().result_tip, " /patterns/tree.exp - v5 - 49.9×120 mm - " + date + " - 2048 bytes ");
  Setting().SrcQuick = true;
  // A hit in an archive is named by the archive and its own file name, and the folder it was
  // extracted to stays hidden.
  SearchResultMouseMove(view(), 200);
  EXPECT_EQ(view().result_tip, " /patterns/flowers.zip->lily.xsd - v5 - " + date + " - 2048 bytes ");
  // This height lies below the last row, so the tip of the row before must be cleared.
  SearchResultMouseMove(view(), 600);
  EXPECT_FALSE(view().result_pointer);
  EXPECT_EQ(view().result_tip, "");
}

TEST_F(SearchPanelTest, AnArchiveHitBrowsesItsExtractionFolderAndRemembersTheFolderToReturnTo) {
  const std::string plain = Write("patterns/rose.pat");
  const std::string extracted = Write("work/0001/lily.pat");
  // This neighbour sorts before lily.pat, so selecting simply the first file of the folder would
  // fail the check below.
  Write("work/0001/aster.pat");
  Setting().ReadPath = (tree_ / "patterns").string();
  OpenPanel();
  // Opening the panel saves the browsed folder. The click on a hit changes ReadPath, so this copy
  // is what PreviousFolder is later taken from.
  EXPECT_EQ(SearchPanel().FolderBeforeSearch, Setting().ReadPath);
  SearchRun().Results.Add({plain, "", 0, 1, 1, 1, "v1"});
  SearchRun().Results.Add({extracted, (tree_ / "patterns/flowers.zip").string(), 0, 1, 1, 1, "v1"});
  SearchPanel().Rows = {{"rose.pat", 1}, {"zip->lily.pat", 2}};

  // Row 1 leads to record 2, the hit from the archive.
  SearchResultClick(view(), 1);
  EXPECT_EQ(view().browser.folder, (tree_ / "work/0001").string());
  EXPECT_EQ(Setting().ReadPath, (tree_ / "work/0001").string());
  EXPECT_EQ(MainState().PreviousFolder, (tree_ / "patterns").string());
  EXPECT_EQ(MainState().BrowsedArchivePath, (tree_ / "patterns/flowers.zip").string());
  // A selection of -1 would turn into a huge index in the cast below, so the test stops here if
  // nothing is selected.
  ASSERT_GE(view().browser.selected, 0);
  EXPECT_EQ(view().browser.files[static_cast<std::size_t>(view().browser.selected)], "lily.pat");
  EXPECT_EQ(MainState().CurrentPatternPath, extracted);
  EXPECT_TRUE(view().browser.file_controls);
  EXPECT_EQ(view().result_selected, 1);

  // Previous folder goes back to the folder shown before the search, where
  // the archive of the hit is selected.
  Command(11);
  EXPECT_EQ(win_.Count("LeaveArchive " + (tree_ / "patterns").string() + " " +
                       (tree_ / "patterns/flowers.zip").string()),
            1);

  // A plain hit leaves no folder to return to.
  SearchResultClick(view(), 0);
  // The empty PreviousFolder also shows that the value left by the archive hit is cleared.
  EXPECT_EQ(MainState().PreviousFolder, "");
  EXPECT_EQ(MainState().CurrentPatternPath, plain);
}

TEST_F(SearchPanelTest, ReopeningAfterASearchWithHitsShowsTheSelectedHitAgain) {
  const std::string a = Write("a/rose.pat");
  const std::string b = Write("b/lily.pat");
  ScriptSearch({{a, ""}, {b, ""}});
  OpenPanel();
  Command(13);
  // Rows are sorted by name, so lily.pat comes first although rose.pat was found first.
  ASSERT_EQ(view().result_rows.at(0).Text, "lily.pat");
  // Row 1 is clicked before row 0 so that the hit shown at the end is the last one clicked.
  SearchResultClick(view(), 1);  // a/rose.pat
  SearchResultClick(view(), 0);  // b/lily.pat
  Command(14);  // closes
  EXPECT_FALSE(win_.PanelShown(6));
  // The folder and the current file are changed while the panel is closed, so the checks at the
  // end pass only if reopening shows the hit again.
  Setting().ReadPath = tree_.string();
  MainState().CurrentPatternPath.clear();
  const int fills = view().result_fills;
  OpenPanel();
  EXPECT_EQ(view().result_fills, fills);  // the list keeps its rows
  EXPECT_EQ(view().result_rows.size(), 2u);
  EXPECT_EQ(view().result_selected, 0);
  EXPECT_EQ(view().label_caption[2], "Found files: 2");
  EXPECT_EQ(view().browser.folder, (tree_ / "b").string());
  EXPECT_EQ(MainState().CurrentPatternPath, b);
}

TEST_F(SearchPanelTest, ReopeningAfterASearchWithoutHitsEmptiesTheList) {
  ScriptSearch({});
  OpenPanel();
  Command(13);
  Command(14);
  // A finished search without hits must not be taken for one whose rows can be kept: the list
  // comes back empty and disabled.
  OpenPanel();
  EXPECT_TRUE(view().result_rows.empty());
  EXPECT_FALSE(view().results_enabled);
  EXPECT_FALSE(view().label_enabled[2]);
}

// The shown file's row is selected again; the file is not read again (a
// read resets the model first).
TEST_F(SearchPanelTest, AnotherOrderOrGroupingRefillsAndReselectsTheShownFile) {
  // The names and extensions pull in opposite directions: by name a_lily.xsd comes first, but
  // grouped by type the PAT file does. Grouping therefore moves the shown file from row 1 to row
  // 0, and a selection that just kept its row number would be caught.
  const std::string a = Write("a/b_rose.pat");
  const std::string b = Write("b/a_lily.xsd");
  ScriptSearch({{a, ""}, {b, ""}});
  OpenPanel();
  Command(13);
  ASSERT_EQ(view().result_rows.size(), 2u);
  EXPECT_EQ(view().result_rows[0].Text, "a_lily.xsd");
  SearchResultClick(view(), 1);  // b_rose.pat
  // The title serves as a marker in the loaded model. Reading the file again would wipe it, even
  // though the path and the selected row would look the same.
  Pattern().PatternTitle = "as shown";
  SearchBoxClick(view(), 0, true);  // grouped: PAT before XSD
  EXPECT_EQ(view().result_rows[0].Text, "b_rose.pat");
  EXPECT_EQ(view().result_selected, 0);
  EXPECT_EQ(MainState().CurrentPatternPath, a);
  SearchListClick(win_, view(), SearchList::kOrder, 3);
  EXPECT_EQ(Setting().SrcOrder, 3);
  // The row is found through the selection, so the check holds wherever this order puts the file.
  EXPECT_EQ(view().result_rows[static_cast<std::size_t>(view().result_selected)].Text, "b_rose.pat");
  // The panel keeps its own copy of the selected row, which must move along with the one in the
  // view.
  EXPECT_EQ(SearchPanel().SelectedRow, view().result_selected);
  EXPECT_EQ(Pattern().PatternTitle, "as shown") << "the shown file was read again";
}

}  // namespace
}  // namespace search_panel_test
