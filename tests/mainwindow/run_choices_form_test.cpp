// A run works from what it started with, on the real main window
// offscreen: an export of many files, while it runs, gets a folder
// double-clicked in its destination list, another format chosen, Down on
// the format box and "Keep original file name" toggled; a search gets its
// folder, a type, "Search in archives" and a list criterion changed. Each
// control is dimmed, and a choice landing before the dimming is refused:
// every file lands in the folder and format the export began with, and
// nothing of it is stored in the settings.
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "commands/export_codes.h"
#include "commands/export_panel.h"
#include "commands/forms/export_panel_form.h"
#include "kit/recording_message_port.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/search_panel_form.h"
#include "mainwindow/search_criteria.h"
#include "mainwindow/search_state.h"
#include "model/export_state.h"
#include "model/format_catalog.h"
#include "model/main_state.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/browser_lists.h"
#include "services/settings.h"
#include "run_hold_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kExportedCharts = 12;

// The run's choices refused, with every message and question recorded.
class RunChoicesFormTest : public RunHoldFormTest {
 protected:
  void SetUp() override {
    RunHoldFormTest::SetUp();
    SetMessagePort(&messages_);
  }

  RecordingMessagePort messages_;
};

// What is done to the export panel while the run goes on.
enum class MidExport { kFolderDoubleClicked, kFormatChosen, kDownOnFormat, kKeepNameToggled };

struct MidExportCase {
  const char* name;
  MidExport action;
};

// The position of the format list's item of a code; -1 when not offered.
int FormatPosition(int code) {
  const std::vector<ExportListItem>& items = ExportPanel().FormatItems;
  for (const ExportListItem& item : items)
    if (item.ExportCode == code) return item.Position;
  return -1;
}

std::string FormatExtension(int position) {
  return GetExportExtension(ExportPanelItem(position).ExportCode);
}

TEST_F(RunChoicesFormTest, AnExportLandsWhereAndAsItBeganWhateverItsPanelIsGivenMeanwhile) {
  const fs::path patterns = temp_.Path() / "patterns";
  fs::create_directories(patterns);
  std::vector<std::string> bases;
  for (int i = 0; i < kExportedCharts; ++i) {
    bases.push_back("chart" + std::to_string(10 + i));
    std::ofstream(patterns / (bases.back() + ".uxs"), std::ios::binary) << SmallChartBytes(6);
  }
  const MidExportCase cases[] = {{"a folder double-clicked in the destination list", MidExport::kFolderDoubleClicked},
                                 {"another format chosen", MidExport::kFormatChosen},
                                 {"Down on the format box", MidExport::kDownOnFormat},
                                 {"Keep original file name toggled", MidExport::kKeepNameToggled}};
  MainForm main;
  Start(main);
  main.ShowFolder(patterns.string());
  TurnEventLoop();
  ASSERT_EQ(main.cD0Fil->count(), kExportedCharts);

  for (const MidExportCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = temp_.Path() / ("out-" + std::to_string(static_cast<int>(c.action)));
    const fs::path elsewhere = out / "elsewhere";
    fs::create_directories(elsewhere);
    Setting().ExportTo = out.string();
    Setting().AllFiles = true;
    Setting().KeepName = true;
    Setting().OverWrit = 2;
    Setting().CleanOut = false;
    main.RunCommand(2);  // the export panel opens, filled from the settings
    TurnEventLoop();
    ExportPanelForm& panel = *main.ExportForm;
    QComboBox& formats = *panel.List(ExportList::kFormat);

    // The run begins on Pattern Maker's .xsd; the other format and Down's
    // neighbour write other extensions.
    const int start = FormatPosition(514);
    ASSERT_GE(start, 0);
    ASSERT_LT(start + 1, formats.count());
    const int other = 0;
    const std::string extension = FormatExtension(start);
    ASSERT_NE(FormatExtension(other), extension);
    ASSERT_NE(FormatExtension(start + 1), extension);
    formats.setCurrentIndex(start);
    emit formats.activated(start);
    ASSERT_EQ(Setting().ExportAs, 514);
    if (c.action == MidExport::kDownOnFormat) formats.setFocus();

    bool acted = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (acted || !ExportRun().ExportRunning || ExportRun().ExportedCount < 2) return;
      acted = true;
      for (QWidget* control : std::initializer_list<QWidget*>{panel.cD1Dir, panel.cD1Drv, &formats, panel.cD1Fil,
                                                              panel.cD1Opt[0], panel.eD1Opt[0]}) {
        EXPECT_FALSE(control->isEnabled()) << FromQString(control->objectName());
      }
      switch (c.action) {
        case MidExport::kFolderDoubleClicked: {
          QListWidgetItem* row = nullptr;
          for (int r = 0; r < panel.cD1Dir->count(); ++r)
            if (FolderListBox::RowFolder(*panel.cD1Dir->item(r)) == elsewhere.string()) row = panel.cD1Dir->item(r);
          ASSERT_NE(row, nullptr) << "the destination list does not show the folder";
          QTest::mouseDClick(panel.cD1Dir->viewport(), Qt::LeftButton, {}, panel.cD1Dir->visualItemRect(row).center());
          // As a double click landing before the dimming would.
          emit panel.cD1Dir->itemActivated(row);
          break;
        }
        case MidExport::kFormatChosen:
          QTest::mouseClick(&formats, Qt::LeftButton);
          formats.setCurrentIndex(other);
          emit formats.activated(other);
          break;
        case MidExport::kDownOnFormat:
          QTest::keyClick(&KeyTarget(main), Qt::Key_Down);
          break;
        case MidExport::kKeepNameToggled:
          QTest::mouseClick(panel.cD1Opt[0], Qt::LeftButton);
          panel.cD1Opt[0]->setChecked(false);
          emit panel.cD1Opt[0]->clicked(false);
          break;
      }
      EXPECT_EQ(StatusLine(main), kRefusedInputWithStop);
    });
    poll.start();
    main.RunCommand(7);  // Start export: the run goes on inside
    poll.stop();
    ASSERT_TRUE(acted) << "the run ended before the panel was touched";
    ASSERT_FALSE(ExportRun().ExportRunning);

    // Every chart in the folder and the format the run began with, and
    // nothing else anywhere.
    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(out))
      if (entry.is_regular_file()) written.push_back(fs::relative(entry.path(), out).string());
    std::sort(written.begin(), written.end());
    std::vector<std::string> expected;
    for (const std::string& base : bases) expected.push_back(base + "." + extension);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(ExportRun().ExportedCount, kExportedCharts);
    // Nothing was stored from the refused choices; the panel shows them as
    // the run began.
    EXPECT_EQ(Setting().ExportTo, out.string());
    EXPECT_EQ(Setting().ExportAs, 514);
    EXPECT_TRUE(Setting().KeepName);
    EXPECT_EQ(formats.currentIndex(), start);
    EXPECT_TRUE(panel.cD1Opt[0]->isChecked());
    EXPECT_EQ(panel.cD1Dir->Path(), out.string());
    // All is lit again.
    EXPECT_TRUE(formats.isEnabled());
    EXPECT_TRUE(panel.cD1Dir->isEnabled());
    EXPECT_TRUE(panel.cD1Opt[0]->isEnabled());
    main.RunCommand(2);  // the panel closes
    TurnEventLoop();
  }
  EXPECT_TRUE(messages_.questions.empty());
}

TEST_F(RunChoicesFormTest, ASearchsCriteriaChangedWhileItRunsAreRefusedAndNotStored) {
  // Folders enough that the walk turns the event loop between them.
  const fs::path root = temp_.Path() / "tree";
  for (int i = 0; i < 20; ++i) {
    const fs::path folder = root / ("sub" + std::to_string(10 + i));
    fs::create_directories(folder);
    std::ofstream(folder / "chart.uxs", std::ios::binary) << SmallChartBytes(6);
  }
  MainForm main;
  Start(main);
  Setting().SrcBothP = false;
  Setting().SrcRdArc = false;
  Setting().SrcQuick = true;
  Setting().SrcPtOri = 0;
  SelectSearchType(-2);
  MainState().SearchFolders = {root.string(), root.string()};
  const Settings before = Setting();
  main.RunCommand(14);  // the search panel opens, filled from the settings
  TurnEventLoop();
  SearchPanelForm& panel = *main.SearchForm;
  ASSERT_EQ(panel.cD6Dir[0]->Path(), root.string());

  bool acted = false;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (acted || !MainState().SearchRunning || SearchRun().ScannedFolderCount < 2) return;
    acted = true;
    QComboBox& orientation = *panel.List(SearchList::kOrientation);
    for (QWidget* control : std::initializer_list<QWidget*>{panel.cD6Dir[0], panel.cD6Drv[0], panel.cD6Ext,
                                                            panel.cD6Opt[1], panel.eD6Opt[1], &orientation}) {
      EXPECT_FALSE(control->isEnabled()) << FromQString(control->objectName());
    }
    // Each as it would land before the dimming: a folder of the list, the
    // first type's tick, "Search in archives" and the orientation.
    QListWidgetItem* folder = nullptr;
    for (int r = 0; r < panel.cD6Dir[0]->count(); ++r)
      if (FolderListBox::RowFolder(*panel.cD6Dir[0]->item(r)) == (root / "sub12").string()) folder = panel.cD6Dir[0]->item(r);
    ASSERT_NE(folder, nullptr);
    emit panel.cD6Dir[0]->itemActivated(folder);
    emit panel.cD6Ext->itemClicked(panel.cD6Ext->topLevelItem(1), 0);
    panel.cD6Opt[1]->setChecked(true);
    emit panel.cD6Opt[1]->clicked(true);
    orientation.setCurrentIndex(2);
    emit orientation.activated(2);
    EXPECT_EQ(StatusLine(main), kRefusedInputWithStop);
  });
  poll.start();
  main.RunCommand(13);  // Start search: the walk goes on inside
  poll.stop();
  ASSERT_TRUE(acted) << "the search ended before its criteria were touched";
  ASSERT_FALSE(MainState().SearchRunning);

  EXPECT_EQ(MainState().SearchResultCount, 20);
  // The next search's criteria are the ones this one ran with, and the
  // panel shows them.
  EXPECT_EQ(MainState().SearchFolders[0], root.string());
  EXPECT_EQ(Setting().SearchTypeBits, before.SearchTypeBits);
  EXPECT_EQ(Setting().SrcRdArc, before.SrcRdArc);
  EXPECT_EQ(Setting().SrcPtOri, before.SrcPtOri);
  EXPECT_EQ(panel.cD6Dir[0]->Path(), root.string());
  EXPECT_TRUE(panel.TypeRowChecked(1));
  EXPECT_FALSE(panel.cD6Opt[1]->isChecked());
  EXPECT_EQ(panel.List(SearchList::kOrientation)->currentIndex(), 0);
  EXPECT_TRUE(panel.cD6Dir[0]->isEnabled());
  EXPECT_TRUE(panel.cD6Ext->isEnabled());
}

}  // namespace
