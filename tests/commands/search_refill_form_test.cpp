// Another order or grouping of the found files during a stitch-out, on the
// real main window offscreen: the list is refilled and the design being
// sewn keeps its row, but the design is not read again and the sewing goes
// on; the sewing bar's turn buttons are dimmed meanwhile.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "drawing/sewing_state.h"
#include "kit/layout_wait.h"
#include "kit/steps_when_ready.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/search_panel_form.h"
#include "mainwindow/forms/search_panel_results.h"
#include "model/main_state.h"
#include "search_form_fixture.h"
#include "services/settings.h"

namespace fs = std::filesystem;

namespace {

class SearchRefillFormTest : public SearchFormTest {
 protected:
  void SetUp() override {
    SearchFormTest::SetUp();
    tree_ = temp_.Path() / "designs";
    fs::create_directories(tree_);
    fs::copy_file(ProgramFolder() / "Samples/Flower.uxs", tree_ / "flower.uxs");
    fs::copy_file(ProgramFolder() / "Samples/Sampler.uxs", tree_ / "sampler.uxs");
  }

  fs::path tree_;
};

// The path of the hit on the selected row of the found files.
std::string SelectedHit(SearchPanelForm& panel) {
  const int row = panel.cD6Fil->SelectedRow();
  if (row < 0 || row >= static_cast<int>(SearchPanel().Rows.size())) return "";
  return SearchRun().Results[SearchPanel().Rows[static_cast<std::size_t>(row)].Record].Path;
}

TEST_F(SearchRefillFormTest, ARefillDuringAStitchOutReadsNothingAndTheSewingGoesOn) {
  MainForm main;
  main.FormLoad(Inputs());
  MainState().SearchFolders = {tree_.string(), tree_.string()};
  Setting().ScrollFx = 0;
  main.MoveWindow(0, 0, 14400, 9900);
  // The layout after the move, which a stitch-out under way would end.
  ASSERT_TRUE(WaitForTheLayout());
  QTest::mouseClick(main.cBtn[14], Qt::LeftButton);
  QTest::mouseClick(main.cBtn[13], Qt::LeftButton);
  SearchPanelForm& panel = *main.SearchForm;
  ASSERT_EQ(SearchRun().ResultCount(), 2);
  const std::string design = (tree_ / "flower.uxs").string();
  ASSERT_EQ(MainState().CurrentPatternPath, design);  // the first hit by name
  ASSERT_TRUE(Pattern().IsEmbroideryPattern);
  const auto stitches = Pattern().EmbroideryStitchCount();
  ASSERT_GT(stitches, 0);

  // A read of the file from now on would find a chart in its place.
  fs::copy_file(tree_ / "sampler.uxs", design, fs::copy_options::overwrite_existing);
  main.cD0Spd->setValue(1);  // 100 ms a stitch
  // The preview's picture as it stands when looked at: the stitch-out may
  // replace it meanwhile.
  const auto preview = [&main] { return main.cD0Prv->Layers().DrawnImage().copy(); };
  bool sewing_after_refills = false;
  bool turns_dimmed = false;
  std::string shown_after_refills;
  std::string selected_after_refills;
  QImage after_refills;
  QImage later;
  const auto turns_are_dimmed = [&main] {
    for (int turn = 21; turn <= 24; ++turn)
      if (main.cBtn[static_cast<std::size_t>(turn)]->isEnabled()) return false;
    return true;
  };
  // Each step once the stitch-out has come that far.
  StepsWhenReady steps;
  steps.Add("the refills", [&main] { return Sewing().SewingRunning && main.cD0Shp->isVisible(); }, [&] {
    QComboBox& order = *panel.List(SearchList::kOrder);
    order.setCurrentIndex(2);  // by size
    emit order.activated(2);
    QTest::mouseClick(panel.cD6Opt[0], Qt::LeftButton);  // group by type
    sewing_after_refills = Sewing().SewingRunning;
    shown_after_refills = MainState().CurrentPatternPath;
    selected_after_refills = SelectedHit(panel);
    after_refills = preview();
  });
  steps.Add("the turn buttons dimmed", turns_are_dimmed, [&] { turns_dimmed = turns_are_dimmed(); });
  steps.Add("a stitch after the refills", [&] { return preview() != after_refills; }, [&] {
    later = preview();
    main.cBtn[20]->click();  // stops the stitch-out
  });
  steps.Start();
  main.cBtn[20]->click();  // returns once the stitch-out has ended

  EXPECT_TRUE(steps.AllDone());
  EXPECT_TRUE(steps.Late().empty()) << steps.Late().front() << " did not come";
  EXPECT_EQ(Setting().SrcOrder, 2);
  EXPECT_TRUE(Setting().SrcGroup);
  EXPECT_TRUE(sewing_after_refills) << "the refill ended the stitch-out";
  EXPECT_EQ(shown_after_refills, design);
  EXPECT_EQ(selected_after_refills, design) << "the design's row is not selected after the refill";
  EXPECT_TRUE(turns_dimmed) << "the sewing bar's turn buttons look live during the stitch-out";
  ASSERT_FALSE(after_refills.isNull());
  ASSERT_FALSE(later.isNull());
  EXPECT_NE(after_refills, later) << "no stitch was sewn after the refill";
  // Nothing was read: the design in memory is the one sewn, not the chart
  // now in its file.
  EXPECT_TRUE(Pattern().IsEmbroideryPattern);
  EXPECT_EQ(Pattern().EmbroideryStitchCount(), stitches);
  EXPECT_EQ(MainState().CurrentPatternPath, design);
  EXPECT_FALSE(Sewing().SewingRunning);
  main.close();
}

}  // namespace
