// The overwrite question as the user sees it, under a window manager
// (openbox, on the test's own X server) with the X server's keyboard: a 10O
// export into a folder that holds the user's stitch file, its colour lists,
// its 10O colours and a design worksheet names each of the five files, and
// Alt+Y replaces them, which the report names. Each step leaves a picture in
// the build folder (window-walk-overwrite/).

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/forms/export_panel_form.h"
#include "kit/test_files.h"
#include "mainwindow/forms/main_form.h"
#include "model/export_state.h"
#include "platform/widgets/application.h"
#include "platform/widgets/program_locations.h"
#include "services/forms/message_dialog.h"
#include "services/settings.h"
#include "../mainwindow/startup_fixture.h"
#include "window_manager.h"
#include "window_walk.h"

namespace {

namespace fs = std::filesystem;

class WindowWalkOverwriteTest : public ExportWalkTest {
 protected:
  void SetUp() override { SetUpWalk({"Flower.uxs"}); }
};

TEST_F(WindowWalkOverwriteTest, QuestionFiveNamesEachFileItsYesReplaces) {
  const TestWindowManager manager;
  ASSERT_TRUE(manager.Running()) << manager.Failure().toStdString();
  WindowWalk walk(WindowWalk::PicturesFolder(QStringLiteral("window-walk-overwrite")));
  const ApplicationPorts ports;
  MainForm main;
  ASSERT_TRUE(StartWalkWindow(main, tree_ / "Flower.uxs", true));
  walk.Step("start");

  // The user's own set under the output's name; the worksheet holds their
  // thread choices, but it is a worksheet, which the export replaces.
  const std::vector<std::string> names = {"Flower.10o", "Flower.edr", "Flower.rgb", "Flower.txt", "Flower.00o"};
  auto own = [](const std::string& name) {
    return name.ends_with(".txt") ? "Product Name: Flower\r\nCC1: my own green\r\n" : "the user's own " + name;
  };
  for (const std::string& name : names) std::ofstream(exports_ / name, std::ios::binary) << own(name);
  Setting().ExportTo = exports_.string();
  Setting().ExportAs = 2054;  // 10O
  Setting().OverWrit = 1;     // ask before overwriting
  Setting().KeepName = true;
  Setting().AllFiles = false;
  Setting().CleanOut = false;
  ASSERT_TRUE(walk.Click(*main.cBtn[2], "Export"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.Panels[1]->isVisible(); }));
  WindowWalk::Settle(300);  // and let it draw
  walk.Step("export_panel");

  bool asked = false;
  walk.WhenShown("the overwrite question", [&](QWidget& shown) {
    auto* question = dynamic_cast<MessageDialog*>(&shown);
    ASSERT_NE(question, nullptr);
    asked = true;
    EXPECT_TRUE(question->QuestionMode());
    const std::string texts = TextsOf(shown);
    for (const std::string& name : names)
      EXPECT_NE(texts.find("\xC2\xAB" + name + "\xC2\xBB"), std::string::npos) << name << " is not named: " << texts;
    walk.Step("question_names_every_file");
    EXPECT_TRUE(WindowWalk::PressKeySoon(QStringLiteral("alt+y")));
    EXPECT_TRUE(WindowWalk::WaitUntil([&] { return !shown.isVisible(); }, 5)) << "Alt+Y left the question open";
    walk.WhenShown("the export report", [&](QWidget& report) {
      const std::string lines = TextsOf(report);
      for (const std::string& name : names)
        EXPECT_NE(lines.find("\xC2\xAB" + name + "\xC2\xBB replaced."), std::string::npos)
            << name << " is not named replaced: " << lines;
      walk.Step("report_names_the_files_replaced");
      EXPECT_TRUE(WindowWalk::PressKeySoon(QStringLiteral("Return")));
    }, 60);
  });
  ASSERT_TRUE(walk.Click(*main.ExportForm->StartButton, "Start export"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown() && !ExportRun().ExportRunning; }, 60));
  ASSERT_TRUE(WindowWalk::WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 5));
  EXPECT_TRUE(asked);
  for (const std::string& name : names) EXPECT_NE(ReadWholeFile((exports_ / name).string()), own(name)) << name;
  WindowWalk::Settle(500);
  walk.Step("replaced");
}

}  // namespace
