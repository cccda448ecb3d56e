#pragma once
// The main window, loaded, shown on a folder of patterns, archives opened
// from the file list, the versions column on, and Rose.uxs of the folder
// shown: where the archive tests on the Qt window begin.
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>

#include "kit/event_turns.h"
#include "mainwindow/file_browser.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/main_form_browser.h"
#include "model/main_state.h"
#include "services/message_port.h"
#include "services/settings.h"

inline void ShowRoseBesideArchives(MainForm& main, MessagePort& answers, const std::filesystem::path& patterns) {
  SetMessagePort(&answers);
  Setting().Archives = 1;
  Setting().Versions = true;
  Setting().ScrollFx = 0;
  main.MoveWindow(0, 0, 14400, 9900);
  main.show();
  main.activateWindow();
  TurnEventLoop();
  ASSERT_TRUE(main.Browser().SetFolderListPath(patterns.string()));
  MainState().FileToSelect = "Rose.uxs";
  FolderChange(main.Browser());
  ASSERT_EQ(main.cD0Fil->currentItem()->text(), QStringLiteral("Rose.uxs"));
}
