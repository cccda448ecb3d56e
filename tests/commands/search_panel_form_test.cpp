// The search panel in the real main window, offscreen: the first opening,
// the wide panel with custom criteria, a real search of a temporary tree,
// and 10,000 scripted hits filling the list in batches. With
// TOLVARENNE_SCREENSHOTS set (the screenshot test runs it under a virtual X
// display) each step is saved as a PNG grab, which must be neither blank
// nor the browsing page.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "commands/command_state.h"
#include "drawing/sewing_state.h"
#include "kit/event_turns.h"
#include "kit/layout_wait.h"
#include "kit/window_grabs.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/search_panel_form.h"
#include "mainwindow/forms/search_panel_results.h"
#include "mainwindow/main_layout_run.h"
#include "mainwindow/search_commands.h"
#include "mainwindow/search_criteria.h"
#include "mainwindow/search_walk.h"
#include "mainwindow/search_panel.h"
#include "mainwindow/search_state.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "platform/render/qt_text.h"
#include "search_form_fixture.h"
#include "services/settings.h"

namespace fs = std::filesystem;

namespace {

class SearchPanelFormTest : public SearchFormTest {
 protected:
  void SetUp() override {
    SearchFormTest::SetUp();
    // A tree of samples: patterns of several kinds, a sub-folder, a file of
    // another type.
    tree_ = temp_.Path() / "samples";
    for (const char* name : {"rose.pat", "lily.xsd", "tulip.dst", "daisy.pes", "garden/aster.pat",
                             "garden/iris.jef", "garden/notes.doc"}) {
      fs::create_directories((tree_ / name).parent_path());
      std::ofstream(tree_ / name, std::ios::binary) << "not a real pattern";
    }
  }
  void Start(MainForm& main) {
    main.FormLoad(Inputs());
    MainState().SearchFolders = {tree_.string(), tree_.string()};
    main.MoveWindow(0, 0, 14400, 9900);
    Settle();
    ASSERT_TRUE(WaitForTheLayout());
    browsing_ = main.grab().toImage();
  }

  static void Settle(int rounds = 60) {
    for (int i = 0; i < rounds; ++i) {
      QCoreApplication::processEvents();
      QTest::qWait(5);
    }
  }

  void Snapshot(QWidget& window, const char* name) {
    if (ScreenshotFolder() == nullptr) return;
    CheckAndSaveGrab(window.grab().toImage(), name, &browsing_);
  }

  static SearchPanelForm& Panel(MainForm& main) { return *main.SearchForm; }

  // Starts the window and opens the search panel at its full width.
  SearchPanelForm& StartWide(MainForm& main) {
    Start(main);
    QTest::mouseClick(main.cBtn[14], Qt::LeftButton);
    QTest::mouseClick(main.cSec[6], Qt::LeftButton);
    return Panel(main);
  }

  fs::path tree_;
  QImage browsing_;
};

TEST_F(SearchPanelFormTest, OpensNarrowWithTheDefaults) {
  MainForm main;
  Start(main);
  QTest::mouseClick(main.cBtn[14], Qt::LeftButton);
  ASSERT_TRUE(main.Panels[6]->isVisible());
  SearchPanelForm& panel = Panel(main);
  EXPECT_EQ(panel.cD6Dir[0]->Path(), tree_.string());
  EXPECT_EQ(panel.cD6Ext->topLevelItemCount(), 50);
  EXPECT_EQ(panel.cD6Ext->topLevelItem(0)->text(0), QStringLiteral("All pattern files"));
  EXPECT_EQ(panel.cD6Ext->topLevelItem(0)->checkState(0), Qt::Checked);
  EXPECT_EQ(panel.cD6Ext->topLevelItem(1)->text(0), QStringLiteral(".10o"));
  EXPECT_TRUE(main.cBtn[13]->isEnabled());
  EXPECT_EQ(main.cBtn[13]->text(), QStringLiteral("S&tart search"));
  EXPECT_FALSE(panel.cD6Fil->isEnabled());
  EXPECT_TRUE(panel.cD6Opt[3]->isChecked());
  // The narrow panel hides its right half.
  EXPECT_TRUE(panel.List(SearchList::kName)->isHidden());
  EXPECT_TRUE(panel.cD6Dir[1]->isHidden());
  Snapshot(main, "search-narrow");
  // Unticking a type by a click on its row unticks the all-types row.
  const QRect row = panel.cD6Ext->visualItemRect(panel.cD6Ext->topLevelItem(2));
  QTest::mouseClick(panel.cD6Ext->viewport(), Qt::LeftButton, {}, row.center());
  EXPECT_EQ(panel.cD6Ext->topLevelItem(2)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(panel.cD6Ext->topLevelItem(0)->checkState(0), Qt::Unchecked);
  EXPECT_FALSE(IsSearchTypeSelected(-49));
  QTest::mouseClick(main.cBtn[14], Qt::LeftButton);
  EXPECT_FALSE(main.Panels[6]->isVisible());
  main.close();
}

// The captions over the custom size boxes keep a gap between their texts
// as wide as a few blanks, and each stands over its own box.
TEST_F(SearchPanelFormTest, TheSizeBoxCaptionsStandApart) {
  MainForm main;
  SearchPanelForm& panel = StartWide(main);
  const QLabel& minimum = *panel.eD6Lgd[5];
  const QLabel& maximum = *panel.eD6Lgd[6];
  ASSERT_TRUE(minimum.isVisible() && maximum.isVisible());
  const int minimum_end = minimum.x() + minimum.fontMetrics().horizontalAdvance(minimum.text());
  const int gap = maximum.x() - minimum_end;
  EXPECT_GE(gap, 3 * minimum.fontMetrics().horizontalAdvance(QLatin1Char(' '))) << gap;
  for (int box = 0; box < 2; ++box) {
    const QLabel& label = box == 0 ? minimum : maximum;
    EXPECT_EQ(label.x(), panel.cD6Szc[static_cast<std::size_t>(box)]->x());
  }
  EXPECT_LT(panel.cD6Szc[0]->geometry().right(), panel.cD6Szc[1]->x());
  main.close();
}

TEST_F(SearchPanelFormTest, TheWidePanelTakesCustomSizeAndDate) {
  MainForm main;
  SearchPanelForm& panel = StartWide(main);
  ASSERT_TRUE(panel.List(SearchList::kSize)->isVisible());
  QComboBox& size = *panel.List(SearchList::kSize);
  size.setCurrentIndex(5);
  emit size.activated(5);
  ASSERT_TRUE(panel.cD6Szc[0]->isEnabled());
  panel.cD6Szc[0]->setFocus();
  panel.cD6Szc[0]->selectAll();
  QTest::keyClicks(panel.cD6Szc[0], QStringLiteral("3x0"));
  QTest::keyClick(panel.cD6Szc[0], Qt::Key_Return);
  EXPECT_EQ(Setting().SearchSizeCriterion[1], 30);
  QComboBox& date = *panel.List(SearchList::kDateMode);
  date.setCurrentIndex(4);
  emit date.activated(4);
  EXPECT_TRUE(panel.List(SearchList::kYear)->isEnabled());
  EXPECT_FALSE(panel.List(SearchList::kMonth)->isEnabled());
  QComboBox& name = *panel.List(SearchList::kName);
  name.setCurrentIndex(1);
  emit name.activated(1);
  panel.cD6Flt->setFocus();
  QTest::keyClicks(panel.cD6Flt, QStringLiteral(" rose "));
  QTest::keyClick(panel.cD6Flt, Qt::Key_Return);
  EXPECT_EQ(Setting().SrcFiFlt, "rose");
  Settle(10);
  Snapshot(main, "search-wide");
  main.close();
}

TEST_F(SearchPanelFormTest, ARealSearchListsItsHitsWithTheCountAndReport) {
  MainForm main;
  SearchPanelForm& panel = StartWide(main);
  QTest::mouseClick(main.cBtn[13], Qt::LeftButton);
  EXPECT_EQ(SearchRun().ResultCount(), 6);
  EXPECT_EQ(panel.eD6Lgd[2]->text(), QStringLiteral("Found files: 6"));
  EXPECT_TRUE(panel.cD6Fil->isEnabled());
  EXPECT_EQ(panel.cD6Fil->SelectedRow(), 0);
  EXPECT_EQ(panel.cD6Fil->model()->index(0, 0).data().toString(), QStringLiteral("aster.pat"));
  // The search leaves the panel narrow.
  EXPECT_LT(main.Panels[6]->width(), main.width() / 2);
  EXPECT_EQ(main.cBtn[13]->text(), QStringLiteral("S&tart search"));
  // The first hit is shown in the browser.
  EXPECT_EQ(Setting().ReadPath, (tree_ / "garden").string());
  EXPECT_TRUE(TurnUntil([&] { return main.cBtn[15]->isVisible(); })) << "the heartbeat showed no Report";
  Snapshot(main, "search-results");
  main.close();
}

// A search starts with its progress box clear, not with the last search's
// full bar.
TEST_F(SearchPanelFormTest, ASearchShowsItsProgressBoxClear) {
  MainForm main;
  SearchPanelForm& panel = StartWide(main);
  QTest::mouseClick(main.cBtn[13], Qt::LeftButton);
  panel.SetProgress(0.99);
  const QImage full = panel.cD6Bar->Layers().DrawnImage();
  panel.ShowProgressBar(true);
  const QImage shown = panel.cD6Bar->Layers().DrawnImage();
  EXPECT_NE(shown, full);
  for (int x = 0; x < shown.width(); ++x)
    ASSERT_EQ(shown.pixel(x, shown.height() / 2), shown.pixel(0, 0)) << "x " << x;
  main.close();
}

TEST_F(SearchPanelFormTest, TenThousandHitsFillTheListInBatches) {
  MainForm main;
  Start(main);
  const std::string folder = tree_.string();
  SearchEngineRunner() = [folder](SearchWindowPort& port) {
    SearchState& state = SearchRun();
    state.Results.Clear();
    state.Results[0].Path = folder;
    for (int i = 0; i < 10000; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/pattern%05d.pat", i);
      state.Results.Add({folder + name, "", 1700000000 + i, 20000 - i, 10, 10, "v1"});
    }
    port.ShowResults(FillSearchResults(state.Results, Setting().SrcOrder, Setting().SrcGroup));
    port.SelectFirstResult();
  };
  QTest::mouseClick(main.cBtn[14], Qt::LeftButton);
  QTest::mouseClick(main.cBtn[13], Qt::LeftButton);
  SearchResultList& list = *Panel(main).cD6Fil;
  EXPECT_EQ(list.TotalRows(), 10000);
  EXPECT_LT(list.ShownRows(), 10000);  // the rest comes in batches
  EXPECT_EQ(list.SelectedRow(), 0);
  EXPECT_TRUE(TurnUntil([&] { return !list.Filling(); }));
  EXPECT_EQ(list.ShownRows(), 10000);
  EXPECT_EQ(Panel(main).eD6Lgd[2]->text(), QStringLiteral("Found files: 10000"));
  list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
  Settle(20);
  Snapshot(main, "search-10000");
  // The last hit chosen, then another order: the list is refilled and the
  // shown file, now the first by size, selected again.
  std::ofstream(tree_ / "pattern09999.pat") << "x";
  SearchResultClick(Panel(main), 9999);
  const std::string shown = MainState().CurrentPatternPath;
  ASSERT_EQ(shown, (tree_ / "pattern09999.pat").string());
  // A hit the user chooses while a stitch-out holds the window opens
  // nothing, and the shown hit stays chosen.
  std::ofstream(tree_ / "pattern00005.pat") << "x";
  Sewing().SewingRunning = true;
  list.setCurrentIndex(list.model()->index(5, 0));
  EXPECT_EQ(MainState().CurrentPatternPath, shown);
  EXPECT_EQ(list.SelectedRow(), 9999);
  Sewing().SewingRunning = false;
  QComboBox& order = *Panel(main).List(SearchList::kOrder);
  order.setCurrentIndex(2);
  emit order.activated(2);
  EXPECT_TRUE(TurnUntil([&] { return !list.Filling(); }));
  const int selected = list.SelectedRow();
  ASSERT_EQ(selected, 0);
  EXPECT_EQ(SearchRun().Results[SearchPanel().Rows[static_cast<std::size_t>(selected)].Record].Path, shown);
  main.close();
}

// The event loop runs between batches: a zero-time timer set during the
// first batch fires before the second one, and a new fill replaces one
// under way.
TEST(SearchResultListTest, ZeroTimeTimersRunBetweenBatches) {
  SearchResultList list;
  std::vector<SearchRow> rows;
  for (int i = 0; i < 2500; ++i) rows.push_back({"row" + std::to_string(i), i + 1});
  std::vector<int> shown_when_timer_ran;
  std::vector<int> batches;
  list.OnBatch = [&] {
    batches.push_back(list.ShownRows());
    QTimer::singleShot(0, [&] { shown_when_timer_ran.push_back(list.ShownRows()); });
  };
  list.Fill(rows);
  EXPECT_EQ(list.ShownRows(), SearchResultList::kBatchRows);
  for (int i = 0; i < 100 && list.Filling(); ++i) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(batches, (std::vector<int>{1000, 2000, 2500}));
  ASSERT_GE(shown_when_timer_ran.size(), 2u);
  EXPECT_EQ(shown_when_timer_ran[0], 1000);
  EXPECT_EQ(shown_when_timer_ran[1], 2000);

  // A selection beyond the listed rows waits for its batch.
  list.Fill(rows);
  list.SelectRow(2200);
  EXPECT_EQ(list.SelectedRow(), 2200);
  list.Fill(std::vector<SearchRow>(rows.begin(), rows.begin() + 1500));
  for (int i = 0; i < 100 && list.Filling(); ++i) QCoreApplication::processEvents();
  EXPECT_EQ(list.ShownRows(), 1500);
  EXPECT_EQ(list.TotalRows(), 1500);
  EXPECT_EQ(list.SelectedRow(), -1);
}

}  // namespace
