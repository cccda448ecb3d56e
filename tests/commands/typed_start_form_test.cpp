// A run starts from what its panel shows: on the real main window
// offscreen, a text typed into a box and not yet left (the export's
// destination file, the search's name filter and custom sizes) is the text
// the run uses and the report states, whether the run is started by a click,
// by its Alt key or by Return on its button.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/command_state.h"
#include "commands/export_panel.h"
#include "commands/forms/export_panel_form.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/event_turns.h"
#include "kit/layout_wait.h"
#include "kit/model_builder.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/search_panel_form.h"
#include "mainwindow/main_layout_run.h"
#include "mainwindow/search_commands.h"
#include "mainwindow/search_state.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "platform/render/qt_text.h"
#include "export_panel_window_fixture.h"
#include "search_form_fixture.h"
#include "services/message_catalog.h"
#include "services/settings.h"

namespace fs = std::filesystem;

namespace {

// How the user starts the run once the text is typed, the focus still in
// the box.
enum class TypedStartBy { kClick, kAltKey, kReturn };

const char* TypedStartName(TypedStartBy start) {
  switch (start) {
    case TypedStartBy::kClick: return "a click";
    case TypedStartBy::kAltKey: return "the Alt key";
    case TypedStartBy::kReturn: return "Return";
  }
  return "";
}

// A chart of width x height cells as our writer encodes it.
void WriteTypedStartChart(const fs::path& path, int width, int height) {
  ModelBuilder b;
  b.Chart(width, height);
  b.AddColor(1, "DMC", "310", Color{0x202020});
  for (int y = 1; y <= height; ++y)
    for (int x = 1; x <= width; ++x) b.Full(x, y, 1);
  std::ofstream(path, std::ios::binary) << EncodeUxs(b.Build(), 2);
}

// Starts the run of `button` as `start` says, with the keys where the user
// left them (in the box), and waits until the command has run.
void StartTypedRun(QPushButton& button, Qt::Key alt_letter, TypedStartBy start) {
  int runs = 0;
  // Connected after the form's own handler: it counts a command that has
  // returned.
  const QMetaObject::Connection counted = QObject::connect(&button, &QAbstractButton::clicked, [&runs] { ++runs; });
  QWidget* keys = QApplication::focusWidget();
  switch (start) {
    case TypedStartBy::kClick: QTest::mouseClick(&button, Qt::LeftButton); break;
    case TypedStartBy::kAltKey: QTest::keyClick(keys != nullptr ? keys : button.window(), alt_letter, Qt::AltModifier); break;
    // The button takes Return as the window's default button does.
    case TypedStartBy::kReturn: QTest::keyClick(&button, Qt::Key_Return); break;
  }
  TurnUntil([&runs] { return runs != 0; });
  QObject::disconnect(counted);
  EXPECT_EQ(runs, 1) << TypedStartName(start) << " started no run";
}

// Clicks into a box, selects its text and types over it, as a user does.
void TypeIntoBox(QLineEdit& box, const QString& text) {
  QTest::mouseClick(&box, Qt::LeftButton);
  ASSERT_TRUE(TurnUntil([&box] { return box.hasFocus(); })) << box.objectName().toStdString();
  box.selectAll();
  QTest::keyClicks(&box, text);
  ASSERT_EQ(box.text(), text);
}

class TypedStartExportTest : public ExportPanelWindowTest {
 protected:
  void SetUp() override {
    ExportPanelWindowTest::SetUp();
    WriteTypedStartChart(patterns_ / "rose.uxs", 12, 10);
  }
};

TEST_F(TypedStartExportTest, ANameTypedAndNotLeftIsTheNameWritten) {
  for (const TypedStartBy start : {TypedStartBy::kClick, TypedStartBy::kAltKey, TypedStartBy::kReturn}) {
    SCOPED_TRACE(TypedStartName(start));
    for (const fs::directory_entry& entry : fs::directory_iterator(out_)) fs::remove(entry.path());
    ExportPanel() = ExportPanelState{};
    ExportRun() = ExportRunState{};
    messages_->shown.clear();
    ForgetTheWindowBefore();
    MainForm main;
    main.FormLoad(Inputs());
    Setting().ScrollFx = 0;
    Setting().ExportTo = out_.string();
    Setting().ExportAs = 2049;  // DST
    Setting().KeepName = false;
    Setting().FileName.clear();
    Setting().AllFiles = false;
    main.MoveWindow(0, 0, 14400, 9900);
    main.ShowFolder(patterns_.string());
    main.cD0Fil->setCurrentRow(0);
    TurnEventLoop();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // The layout after the new size closes a panel open by then.
    ASSERT_TRUE(WaitForTheLayout());
    QTest::mouseClick(main.cBtn[2], Qt::LeftButton);
    ASSERT_TRUE(main.Panels[1]->isVisible());
    ExportPanelForm& panel = *main.ExportForm;
    ASSERT_EQ(panel.cD1Fil->text(), QStringLiteral("Machine.dst"));
    ASSERT_TRUE(panel.StartButton->isEnabled());

    TypeIntoBox(*panel.cD1Fil, QStringLiteral("mine.dst"));
    StartTypedRun(*panel.StartButton, Qt::Key_X, start);

    EXPECT_FALSE(ExportRun().ExportRunning);
    EXPECT_TRUE(fs::is_regular_file(out_ / "mine.dst"));
    EXPECT_FALSE(fs::exists(out_ / "Machine.dst")) << "the name shown before the typing was written";
    EXPECT_EQ(Setting().FileName, "mine");
    EXPECT_EQ(ExportRun().ExportedCount, 1);
    EXPECT_NE(std::find(messages_->shown.begin(), messages_->shown.end(), message_code::kExportReport),
              messages_->shown.end());
    main.close();
  }
}

class TypedStartSearchTest : public SearchFormTest {
 protected:
  void SetUp() override {
    SearchFormTest::SetUp();
    tree_ = temp_.Path() / "designs";
    fs::create_directories(tree_);
    // Two names, each small (10 x 10 cells) and large (60 x 60).
    for (const char* name : {"pig", "oak"}) {
      WriteTypedStartChart(tree_ / (std::string(name) + "_small.uxs"), 10, 10);
      WriteTypedStartChart(tree_ / (std::string(name) + "_large.uxs"), 60, 60);
    }
  }

  static std::vector<std::string> HitNames() {
    std::vector<std::string> names;
    const SearchState& search = SearchRun();
    for (int i = 1; i <= search.ResultCount(); ++i) names.push_back(fs::path(search.Results[i].Path).filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path tree_;
};

// The criteria taken before ("oak" contains, custom sizes 1 to 4000), then
// one box typed over and the search started, the focus still in that box.
TEST_F(TypedStartSearchTest, ACriterionTypedAndNotLeftIsTheCriterionSearchedAndReported) {
  struct Box {
    const char* name;
    int size_box;  // -1: the name filter
    QString typed;
    std::vector<std::string> hits;
    std::string stated;  // in the report's criteria
  };
  const Box boxes[] = {
      {"name filter", -1, QStringLiteral("pig"), {"pig_large.uxs", "pig_small.uxs"},
       "Files name: contains: pig"},
      {"least side", 0, QStringLiteral("20"), {"oak_large.uxs"}, "Patterns size: custom: 20 ~ 4000"},
      {"largest side", 1, QStringLiteral("30"), {"oak_small.uxs"}, "Patterns size: custom: 1 ~ 30"},
  };
  for (const Box& box : boxes) {
    for (const TypedStartBy start : {TypedStartBy::kClick, TypedStartBy::kAltKey, TypedStartBy::kReturn}) {
      SCOPED_TRACE(std::string(box.name) + " started by " + TypedStartName(start));
      SearchRun() = SearchState{};
      SearchPanel() = SearchPanelState{};
      messages_->shown.clear();
      ForgetTheWindowBefore();
      MainForm main;
      main.FormLoad(Inputs());
      Setting().ScrollFx = 0;
      Setting().SrcQuick = false;
      Setting().SrcFiNam = 9;  // contains
      Setting().SrcFiFlt = "oak";
      Setting().SearchSizeCriterion = {5, 1, 4000};
      MainState().SearchFolders = {tree_.string(), tree_.string()};
      main.MoveWindow(0, 0, 14400, 9900);
      TurnEventLoop();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
      // The layout after the new size closes a panel open by then.
      ASSERT_TRUE(WaitForTheLayout());
      QTest::mouseClick(main.cBtn[14], Qt::LeftButton);
      QTest::mouseClick(main.cSec[6], Qt::LeftButton);
      SearchPanelForm& panel = *main.SearchForm;
      QLineEdit& edit = box.size_box < 0 ? *panel.cD6Flt : *panel.cD6Szc[static_cast<std::size_t>(box.size_box)];
      ASSERT_TRUE(edit.isVisible() && edit.isEnabled());

      TypeIntoBox(edit, box.typed);
      StartTypedRun(*main.cBtn[13], Qt::Key_T, start);

      EXPECT_FALSE(MainState().SearchRunning);
      EXPECT_EQ(HitNames(), box.hits);
      EXPECT_NE(BuildSearchReportCriteria().find(box.stated), std::string::npos) << BuildSearchReportCriteria();
      EXPECT_EQ(FromQString(edit.text()), box.typed.toStdString());
      main.close();
    }
  }
}

}  // namespace
