// A stopped search says only that it was stopped, on the real main window
// offscreen: Stop search pressed by Space, by Return or by a click, before
// the search found anything and after its first hit.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/layout_wait.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/search_panel_form.h"
#include "mainwindow/forms/search_panel_results.h"
#include "mainwindow/search_commands.h"
#include "mainwindow/search_results.h"
#include "mainwindow/search_state.h"
#include "mainwindow/search_walk.h"
#include "model/main_state.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/program_locations.h"
#include "search_form_fixture.h"
#include "services/message_catalog.h"
#include "services/settings.h"
#include "services/window_effects.h"

namespace fs = std::filesystem;

namespace {

enum class SearchStopBy { kSpace, kReturn, kClick };

const char* SearchStopName(SearchStopBy stop) {
  switch (stop) {
    case SearchStopBy::kSpace: return "Space";
    case SearchStopBy::kReturn: return "Return";
    case SearchStopBy::kClick: return "a click";
  }
  return "";
}

class SearchStopFormTest : public SearchFormTest {
 protected:
  void SetUp() override {
    SearchFormTest::SetUp();
    tree_ = temp_.Path() / "designs";
    fs::create_directories(tree_);
    for (int i = 0; i < kItems; ++i) {
      fs::copy_file(ProgramFolder() / "Samples/Flower.uxs", tree_ / ("flower" + std::to_string(i) + ".uxs"));
    }
  }

  // A search over kItems items, each found from item `first_hit` on, that
  // lets events in after every item as the walk does; the user's Stop
  // arrives while it lets events in after item `stop_after`.
  void ScriptSearchStoppedBy(QPushButton& stop_button, SearchStopBy stop, int first_hit, int stop_after) {
    const std::string folder = tree_.string();
    SearchEngineRunner() = [=, &stop_button](SearchWindowPort& port) {
      SearchState& state = SearchRun();
      state.Results.Clear();
      state.Results[0].Path = folder;
      port.ShowProgressBox(true);
      for (int i = 0; i < kItems && !state.CancelRequested; ++i) {
        if (i >= first_hit) {
          const std::string path = folder + "/flower" + std::to_string(i) + ".uxs";
          state.Results.Add({path, "", 1700000000, 1234, 80, 60, "v1"});
        }
        if (i == stop_after) {
          QTimer::singleShot(0, &stop_button, [&stop_button, stop] {
            switch (stop) {
              case SearchStopBy::kSpace: QTest::keyClick(&stop_button, Qt::Key_Space); break;
              case SearchStopBy::kReturn: QTest::keyClick(&stop_button, Qt::Key_Return); break;
              case SearchStopBy::kClick: QTest::mouseClick(&stop_button, Qt::LeftButton); break;
            }
          });
        }
        port.ShowProgress(static_cast<double>(i + 1) / kItems);
      }
      state.ReportColumnWidths = ComputeReportColumnWidths(state.Results);
      port.ShowResults(FillSearchResults(state.Results, Setting().SrcOrder, Setting().SrcGroup));
      if (state.ResultCount() > 0) port.SelectFirstResult();
      port.ShowProgressBox(false);
    };
  }

  static constexpr int kItems = 6;
  fs::path tree_;
};

TEST_F(SearchStopFormTest, AStoppedSearchSaysOnlyThatItWasStoppedHoweverStopIsPressed) {
  struct When {
    const char* name;
    int stop_after;
    int hits;  // found by then, and listed
  };
  // The first hit comes with item 2.
  const When whens[] = {{"before the first hit", 0, 0}, {"after the first hit", 3, 2}};
  for (const When& when : whens) {
    for (const SearchStopBy stop : {SearchStopBy::kSpace, SearchStopBy::kReturn, SearchStopBy::kClick}) {
      SCOPED_TRACE(std::string("Stop search by ") + SearchStopName(stop) + " " + when.name);
      SearchRun() = SearchState{};
      SearchPanel() = SearchPanelState{};
      MainState().SearchResultsShown = false;
      ForgetTheWindowBefore();
      MainForm main;
      main.FormLoad(Inputs());
      MainState().SearchFolders = {tree_.string(), tree_.string()};
      main.MoveWindow(0, 0, 14400, 9900);
      ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
      // The layout after the new size closes a panel open by then.
      ASSERT_TRUE(WaitForTheLayout());
      QTest::mouseClick(main.cBtn[14], Qt::LeftButton);
      QPushButton& button = *main.cBtn[13];
      ScriptSearchStoppedBy(button, stop, 2, when.stop_after);
      // Started with the mouse, the button keeps the keys: Space and
      // Return reach it there.
      messages_->shown.clear();
      QTest::mouseClick(&button, Qt::LeftButton);
      ASSERT_TRUE(button.hasFocus());

      EXPECT_FALSE(MainState().SearchRunning);
      EXPECT_FALSE(SearchRun().CancelRequested);
      EXPECT_EQ(messages_->shown, std::vector<int>{message_code::kSearchStopped});
      EXPECT_EQ(SearchRun().ResultCount(), when.hits);
      EXPECT_EQ(main.SearchForm->cD6Fil->isEnabled(), when.hits > 0);
      EXPECT_TRUE(button.isEnabled());
      EXPECT_EQ(FromQString(button.text()), "S&tart search");
      main.close();
    }
  }
}

// A layout while the search runs (the window made smaller) leaves the
// buttons saying what a click on them does: Stop search stops the search,
// and the opener of the panel the search keeps open reads Close.
TEST_F(SearchStopFormTest, ALayoutDuringASearchLeavesItsButtonsSayingWhatTheyDo) {
  MainForm main;
  main.FormLoad(Inputs());
  MainState().SearchFolders = {tree_.string(), tree_.string()};
  main.MoveWindow(0, 0, 14400, 9900);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  // The layout the move asked for has come.
  ASSERT_TRUE(QTest::qWaitFor([] { return WindowEffects().WindowResized == 0; }, 20000));
  QTest::mouseClick(main.cBtn[14], Qt::LeftButton);
  QPushButton& button = *main.cBtn[13];
  const std::string folder = tree_.string();
  bool laid_out = false;
  QString stop_caption;
  QString opener_caption;
  SearchEngineRunner() = [&](SearchWindowPort& port) {
    SearchState& state = SearchRun();
    state.Results.Clear();
    state.Results[0].Path = folder;
    const float before = MainState().PreviewAreaWidth;
    main.MoveWindow(0, 0, 10500, 8400);
    laid_out = QTest::qWaitFor(
        [before] { return WindowEffects().WindowResized == 0 && MainState().PreviewAreaWidth != before; }, 20000);
    stop_caption = button.text();
    opener_caption = main.cBtn[14]->text();
    // The user clicks what reads Stop search.
    QTest::mouseClick(&button, Qt::LeftButton);
    for (int i = 0; i < kItems && !state.CancelRequested; ++i) port.ShowProgress(static_cast<double>(i + 1) / kItems);
    port.ShowResults(FillSearchResults(state.Results, Setting().SrcOrder, Setting().SrcGroup));
  };
  messages_->shown.clear();
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_TRUE(laid_out);
  EXPECT_EQ(FromQString(stop_caption), "&Stop search");
  EXPECT_EQ(FromQString(opener_caption), "&Close");
  EXPECT_FALSE(MainState().SearchRunning);
  EXPECT_EQ(messages_->shown, std::vector<int>{message_code::kSearchStopped});
  EXPECT_EQ(FromQString(button.text()), "S&tart search");
  EXPECT_TRUE(main.Panels[6]->isVisible());
  EXPECT_EQ(FromQString(main.cBtn[14]->text()), "&Close");
  main.close();
}

}  // namespace
