// Start search, Report and the name-filter help, with a scripted search,
// the report's criteria block, the button states and the literal name
// filter of the search's criteria.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "mainwindow/search_commands.h"
#include "mainwindow/search_criteria.h"
#include "mainwindow/search_state.h"
#include "mainwindow/heartbeat_timer.h"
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

// Binary mode keeps each \r\n as it was written, which the searches for "\r\n\r\n" in the report
// depend on. A file that cannot be opened reads as an empty string, so a missing report fails the
// later finds rather than this call.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}


class SearchCommandsTest : public SearchPanelTest {
 protected:
  // Numbering from 100 keeps the names at three digits, so order by name and order by index agree
  // for up to 900 hits. Hits(2) gives rose100.pat and rose101.pat, the names the report test looks
  // for.
  std::vector<ScriptedHit> Hits(int count) {
    std::vector<ScriptedHit> hits;
    for (int i = 0; i < count; ++i) hits.push_back({Write("p/rose" + std::to_string(100 + i) + ".pat"), ""});
    return hits;
  }
};

TEST_F(SearchCommandsTest, ASearchWithHitsShowsTheCountAndOpensTheFirstRow) {
  const std::vector<ScriptedHit> hits = Hits(12);
  ScriptSearch(hits);
  OpenPanel();
  Command(13);
  EXPECT_EQ(view().label_caption[2], GetText(tk::kFoundFilesCount, " 12"));
  // The check above would pass with whatever text the catalogue gives, as both sides come from it;
  // this one pins the wording and the space that the argument " 12" brings along.
  EXPECT_EQ(GetText(tk::kFoundFilesCount, " 12"), "Found files: 12");
  EXPECT_TRUE(view().label_enabled[2]);
  EXPECT_TRUE(view().results_enabled);
  EXPECT_EQ(view().result_rows.size(), 12u);
  // Selecting the first row and opening its file are checked apart: the list has row 0 selected,
  // and the current pattern is the path of hits[0].
  EXPECT_EQ(view().result_selected, 0);
  EXPECT_EQ(MainState().CurrentPatternPath, hits[0].Path);
  EXPECT_EQ(MainState().SearchResultCount, 12);
  EXPECT_TRUE(MainState().SearchResultsShown);
  EXPECT_FALSE(MainState().SearchRunning);
  EXPECT_EQ(win_.captions[13], GetText(tk::kStartSearchCaption));
  EXPECT_TRUE(messages_.codes.empty());
  EXPECT_FALSE(view().progress_visible);
}

TEST_F(SearchCommandsTest, TheButtonReadsStopWhileTheSearchRunsAndReportHides) {
  ScriptSearch(Hits(2));
  OpenPanel();
  // Report is made visible first, so that finding it hidden during the search is the work of the
  // start. The three flags below begin as true for a like reason: if the callback never ran, the
  // checks would fail.
  win_.button_visible[15] = true;
  std::string caption_during;
  bool report_during = true;
  bool label_during = true;
  bool list_during = true;
  // Command(13) returns only after the search has ended and put the controls back, so the state
  // during the run can be read only from this callback.
  view().on_events = [&] {
    caption_during = win_.captions[13];
    report_during = win_.button_visible[15];
    label_during = view().label_enabled[2];
    list_during = view().results_enabled;
  };
  Command(13);
  EXPECT_EQ(caption_during, GetText(tk::kStopSearchCaption));
  EXPECT_FALSE(report_during);
  EXPECT_FALSE(label_during);
  EXPECT_FALSE(list_during);
}

TEST_F(SearchCommandsTest, NoHitGivesMessage9AndKeepsReportHiddenAfterAnEarlierSuccess) {
  // The first search must succeed, so that there is a shown result, a count and a caption for the
  // search without hits to clear.
  ScriptSearch(Hits(3));
  OpenPanel();
  Command(13);
  ASSERT_TRUE(MainState().SearchResultsShown);
  ScriptSearch({});
  Command(13);
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kNothingFound});
  EXPECT_EQ(win_.calls.back(), "PointerTo 13");
  EXPECT_EQ(view().label_caption[2], GetText(tk::kFoundFilesLabel));
  EXPECT_FALSE(view().label_enabled[2]);
  EXPECT_EQ(MainState().SearchResultCount, 0);
  // The heartbeat shows Report only with hits.
  EXPECT_FALSE(ComputeControlUpkeep(false).SearchReportVisible);
}

TEST_F(SearchCommandsTest, TheTickShowsReportExactlyWhenHitsAreShownAndNoSearchRuns) {
  ScriptSearch(Hits(2));
  OpenPanel();
  bool visible_during = true;
  view().on_events = [&] { visible_during = ComputeControlUpkeep(false).SearchReportVisible; };
  Command(13);
  EXPECT_FALSE(visible_during);
  EXPECT_TRUE(ComputeControlUpkeep(false).SearchReportVisible);
  // Only the flag is cleared here and the count of hits is not touched, so it is the flag that
  // hides Report.
  MainState().SearchResultsShown = false;
  EXPECT_FALSE(ComputeControlUpkeep(false).SearchReportVisible);
}

TEST_F(SearchCommandsTest, ASecondClickStopsTheSearch) {
  ScriptSearch(Hits(5));
  OpenPanel();
  int clicks = 0;
  bool disabled_at_once = false;
  view().on_events = [&] {
    // The first event only counts (0 becomes 1) and the second clicks Stop, from inside the outer
    // Command(13) that is still running. Counting goes on at each event, so a later one cannot
    // click again. One hit of the five is listed by then.
    if (clicks++ == 1) {
      Command(13);
      // Read at once, because the button is enabled again by the time the outer command returns.
      disabled_at_once = !view().button_enabled[13];
    }
  };
  Command(13);
  EXPECT_TRUE(disabled_at_once);
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kSearchStopped});
  EXPECT_TRUE(view().button_enabled[13]);
  EXPECT_EQ(win_.captions[13], GetText(tk::kStartSearchCaption));
  EXPECT_FALSE(SearchRun().CancelRequested);
  // The hits found so far stay listed.
  EXPECT_EQ(MainState().SearchResultCount, 1);
  // The next click searches again, to the end.
  view().on_events = nullptr;
  // Drops the message of the stopped search, so that the last check speaks of the second search
  // alone.
  messages_.codes.clear();
  Command(13);
  EXPECT_EQ(MainState().SearchResultCount, 5);
  EXPECT_TRUE(messages_.codes.empty());
}

// It did not look everywhere: no "nothing found" before it.
TEST_F(SearchCommandsTest, AStoppedSearchWithoutHitsSaysOnlyThatItWasStopped) {
  ScriptSearch(Hits(3));
  OpenPanel();
  view().on_events = [&] {
    // Clicks at the first event, before any hit is listed, and not again once the request stands.
    if (!SearchRun().CancelRequested) Command(13);
  };
  Command(13);
  EXPECT_EQ(MainState().SearchResultCount, 0);
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kSearchStopped});
  EXPECT_EQ(win_.calls.back(), "PointerTo 13");
  EXPECT_EQ(view().label_caption[2], GetText(tk::kFoundFilesLabel));
  EXPECT_TRUE(view().button_enabled[13]);
}

// The start takes what the boxes show where the user typed since the last
// Enter or leaving, and only in the boxes the criteria enable.
TEST_F(SearchCommandsTest, TheStartTakesTheTextsTypedIntoTheEnabledBoxes) {
  struct Case {
    const char* what;
    int name_mode;
    int size_class;
    std::string typed_filter;  // empty: the box shows the setting
    std::string typed_size[2];
    std::string filter;  // SrcFiFlt afterwards
    std::array<std::int16_t, 3> sizes;
    bool searched;
  };
  // In the third row 500 replaces 20 as the least side, and the pair 500 and 300 is put in order
  // as {5, 300, 500}. In the fifth the boxes show the bounds of class 2, which must not overwrite
  // the stored 20 and 300.
  const Case cases[] = {
      {"a filter typed", 9, 0, " pig ", {"", ""}, "pig", {0, 20, 300}, true},
      {"a filter typed into the disabled box", 0, 0, "pig", {"", ""}, "oak", {0, 20, 300}, true},
      {"a least side typed above the largest", 9, 5, "", {"500", ""}, "oak", {5, 300, 500}, true},
      {"a largest side typed", 9, 5, "", {"", "40"}, "oak", {5, 20, 40}, true},
      {"the fixed bounds a size class shows", 9, 2, "", {"", ""}, "oak", {2, 20, 300}, true},
      {"a malformed free pattern", 11, 0, "[ab", {"", ""}, "[ab", {0, 20, 300}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The settings are set anew for each case, since the start writes the typed texts into them.
    Setting().SrcFiNam = static_cast<std::int16_t>(c.name_mode);
    Setting().SrcFiFlt = "oak";
    Setting().SearchSizeCriterion = {static_cast<std::int16_t>(c.size_class), 20, 300};
    bool searched = false;
    SearchEngineRunner() = [&](SearchWindowPort&) { searched = true; };
    messages_.codes.clear();
    OpenPanel();
    ASSERT_EQ(view().filter, "oak");
    // Typing comes after the panel opens, because opening fills the box from the setting.
    if (!c.typed_filter.empty()) view().filter = c.typed_filter;
    for (int box = 0; box < 2; ++box) {
      if (!c.typed_size[box].empty()) view().size_text[static_cast<std::size_t>(box)] = c.typed_size[box];
    }
    Command(13);
    EXPECT_EQ(searched, c.searched);
    // The filter is stored even where the search is refused: the last row expects "[ab" in the
    // setting although nothing was searched.
    EXPECT_EQ(Setting().SrcFiFlt, c.filter);
    EXPECT_EQ(Setting().SearchSizeCriterion, c.sizes);
    if (c.searched) {
      // The boxes show what was taken.
      if (c.name_mode != 0) EXPECT_EQ(view().filter, c.filter);
      // Class 5 is the custom size. After 500 was typed into the first box, the boxes must show
      // the ordered pair: 300 in the first and 500 in the second.
      if (c.size_class == 5) {
        EXPECT_EQ(view().size_text[0], std::to_string(c.sizes[1]));
        EXPECT_EQ(view().size_text[1], std::to_string(c.sizes[2]));
      }
    } else {
      EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kNameFilterHelp});
      EXPECT_EQ(view().pointed.back(), SearchControl::kFilterBox);
    }
    // OpenPanel toggles the panel. Left open, it would be closed by the next case's call instead
    // of being filled from that case's settings.
    OpenPanel();  // closes it
  }
}

TEST_F(SearchCommandsTest, ASearchFromTheWidePanelLeavesItNarrow) {
  ScriptSearch(Hits(1));
  win_.panels[6].width = 9600;
  OpenPanel();
  // Makes sure the panel really opened wide, so that the width of 4260 afterwards is the search's
  // doing.
  EXPECT_GT(win_.PanelWidth(6), 4260);
  Command(13);
  EXPECT_EQ(win_.PanelWidth(6), 4260);
}

TEST_F(SearchCommandsTest, AMalformedFreePatternIsRefusedBeforeSearching) {
  bool searched = false;
  SearchEngineRunner() = [&](SearchWindowPort&) { searched = true; };
  Setting().SrcFiNam = 11;
  // Here the malformed pattern is already in the setting and nothing is typed, unlike the last row
  // of the typed-text cases.
  Setting().SrcFiFlt = "[ab";
  OpenPanel();
  Command(13);
  EXPECT_FALSE(searched);
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kNameFilterHelp});
  EXPECT_EQ(view().pointed.back(), SearchControl::kFilterBox);
  EXPECT_FALSE(MainState().SearchRunning);
}

TEST_F(SearchCommandsTest, HelpShowsMessage10AndPointsBack) {
  OpenPanel();
  Command(16);
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kNameFilterHelp});
  EXPECT_EQ(win_.calls.back(), "PointerTo 16");
}

TEST_F(SearchCommandsTest, TheCriteriaBlock) {
  const std::string date_label = GetText(tk::kFileDateLabel);
  const std::string name_label = GetText(tk::kFileNameLabel);
  struct Case {
    bool quick;
    int orientation, size_class, name_mode;
    std::string filter;
    int date_mode;
    std::string want;
  };
  // A quick search leaves out orientation and size, and its block then starts with \r\n. The
  // stored 20 and 300 appear only for the custom class; class 2 gives its own 50 to 100. Name mode
  // 0 drops the filter "rose". Of the date 2/2024, modes 1 and 3 show month and year, mode 4 the
  // year alone and mode 0 neither. The space after the last "any" is part of the text.
  const Case cases[] = {
      {true, 0, 0, 0, "", 0, "\r\n Files name: any\r\n Files date: any "},
      {true, 0, 0, 3, "rose", 1, "\r\n Files name: begins with one of: rose\r\n Files date: before the month 2/2024"},
      {true, 0, 0, 0, "rose", 4, "\r\n Files name: any\r\n Files date: in the year 2024"},
      {false, 1, 5, 0, "", 0,
       " Patterns orientation: portrait (width less than height)\r\n Patterns size: custom: 20 ~ 300"
       "\r\n Files name: any\r\n Files date: any "},
      {false, 0, 2, 9, "Ro Se", 3,
       " Patterns orientation: any\r\n Patterns size: medium (50 to 100)\r\n Files name: contains: Ro Se"
       "\r\n Files date: in the month 2/2024"},
  };
  for (const Case& c : cases) {
    Setting().SrcQuick = c.quick;
    Setting().SrcPtOri = static_cast<std::int16_t>(c.orientation);
    Setting().SearchSizeCriterion = {static_cast<std::int16_t>(c.size_class), 20, 300};
    Setting().SrcFiNam = static_cast<std::int16_t>(c.name_mode);
    Setting().SrcFiFlt = c.filter;
    Setting().SearchDateCriterion = {static_cast<std::int16_t>(c.date_mode), 2, 2024};
    EXPECT_EQ(BuildSearchReportCriteria(), c.want);
  }
}

TEST_F(SearchCommandsTest, ReportNoWritesNothingAndYesWritesTheBlock) {
  ScriptSearch(Hits(2));
  OpenPanel();
  Command(13);
  const std::filesystem::path work = MainState().InstanceTempFolder;
  messages_.answer = kAnswerNo;
  Command(15);
  // A question is recorded in the same list as the messages, with 1000 added to its code. The list
  // was not cleared after the search, so this also shows that the search itself gave no message.
  EXPECT_EQ(messages_.codes, std::vector<int>{1000 + question_code::kSearchReport});
  EXPECT_EQ(win_.calls.back(), "PointerTo 15");
  EXPECT_TRUE(std::filesystem::is_empty(work));
  EXPECT_TRUE(view().viewer.opened.empty());

  messages_.answer = kAnswerYes;
  // The name criterion is changed after the search has ended, and the report must show the new
  // one: the block is built when Report is clicked, not when the search ran.
  Setting().SrcFiNam = 3;
  Setting().SrcFiFlt = "rose";
  Command(15);
  ASSERT_EQ(view().viewer.opened.size(), 1u);
  const std::string report = ReadAll(view().viewer.opened[0]);
  // Kept beside the work folder Quit removes, not in it.
  EXPECT_EQ(std::filesystem::path(view().viewer.opened[0]).parent_path(), MainState().SearchReportsFolder);
  EXPECT_TRUE(std::filesystem::is_empty(work));
  EXPECT_NE(report.find(BuildSearchReportCriteria() + "\r\n\r\n"), std::string::npos);
  // The blank line before the name criterion is the end of the preceding line followed by the \r\n
  // with which a quick search's block begins.
  EXPECT_NE(report.find("\r\n\r\n Files name: begins with one of: rose\r\n"), std::string::npos);
  EXPECT_NE(report.find("rose100.pat"), std::string::npos);
  EXPECT_NE(report.find("rose101.pat"), std::string::npos);
  EXPECT_EQ(SearchPanel().ReportCriteria, BuildSearchReportCriteria());
}

// Name modes 1..10 look for the typed characters; mode 11 is a pattern.
TEST(SearchNameFilterTest, TypedCharactersAreLiteralOutsideTheFreePattern) {
  struct Case {
    int mode;
    std::string filter;
    std::string name;
    bool kept;
  };
  // The names are chosen so that a wildcard reading would give the opposite answer: "bee" would
  // fall in a range A-C, "motif21" would fit # as a digit, and "plain" would fit * or ?. In mode
  // 11 the brackets do count, and without regard to case, so [!o] turns ROSE away; the unclosed
  // "[ab" keeps nothing.
  const Case cases[] = {
      {1, "[rose", "[ROSE garden", true},
      {1, "[rose", "rose", false},
      {3, "A-C", "-dash", true},
      {3, "A-C", "bee", false},
      {3, "!x", "!bang", true},
      {3, "!x", "apple", false},
      {5, "#1", "motif#1", true},
      {5, "#1", "motif21", false},
      {7, "]", "odd]", true},
      {9, "*", "star*name", true},
      {9, "*", "plain", false},
      {9, "?", "plain", false},
      {10, "[", "plain", true},
      {11, "R[!o]SE", "RASE", true},
      {11, "R[!o]SE", "ROSE", false},
      {11, "[ab", "a", false},
  };
  PatternModel probed;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + c.filter + " " + c.name);
    Settings settings;
    settings.SrcQuick = true;
    settings.SrcFiNam = static_cast<std::int16_t>(c.mode);
    settings.SrcFiFlt = c.filter;
    // The name goes in as a full path, yet "odd]" is kept for its last character and "[ROSE
    // garden" for its first, so the filter must see the name without folder and extension.
    EXPECT_EQ(MatchesSearchCriteria(PrepareSearchCriteria(settings), probed, "/p/" + c.name + ".pat", {2020, 1, 1}),
              c.kept);
  }
}

// No filter text, typed in any mode, raises an error or hangs the matcher.
TEST(SearchNameFilterTest, NoFilterTextRaisesAnError) {
  // Besides unclosed and empty brackets there are bytes that are not valid UTF-8, and 300 stars
  // before an x. Against a name of 200 times "a", a matcher that tries every split between the
  // stars would practically never end; such a hang shows only as a test that does not finish.
  const std::string texts[] = {"[", "]", "[!", "!", "-", "[a-", "a-]", "*?#[]!-", "[]", "[!]",
                               "\xff\xfe", "\xc3", "ros\xc3\xa9", std::string(300, '*') + "x", ""};
  PatternModel probed;
  for (const std::string& text : texts) {
    for (int mode = 0; mode <= 11; ++mode) {
      Settings settings;
      settings.SrcQuick = true;
      settings.SrcFiNam = static_cast<std::int16_t>(mode);
      settings.SrcFiFlt = text;
      // Whether the name is kept does not matter here. Preparing the criteria stands inside the
      // check too, so an error raised there counts as well as one from the matching.
      EXPECT_NO_THROW(MatchesSearchCriteria(PrepareSearchCriteria(settings), probed,
                                            "/p/" + std::string(200, 'a') + ".pat", {2020, 1, 1}));
    }
  }
}

}  // namespace
}  // namespace search_panel_test
