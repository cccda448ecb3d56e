// A user whose folders are named in Cyrillic or Japanese: the folder and
// file opened, the export folder and the search folders come back after
// Quit and a new start, through the real settings file.
#include <QApplication>
#include <QImage>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "commands/command_dispatch.h"
#include "formats/uxs/uxs_format.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/event_turns.h"
#include "kit/list_rows.h"
#include "kit/model_builder.h"
#include "mainwindow/forms/main_form.h"
#include "model/main_state.h"
#include "platform/render/qt_text.h"
#include "services/message_catalog.h"
#include "services/forms/form_skin.h"
#include "services/settings.h"
#include "startup_fixture.h"

namespace fs = std::filesystem;

namespace {

using SettingsRestartTest = StartupTest;

TEST_F(SettingsRestartTest, ANonLatinFolderAndItsFileAreSelectedAgainAfterQuit) {
  WriteDmcTables();
  const fs::path embroidery = temp_.Path() / "\u0412\u044b\u0448\u0438\u0432\u043a\u0430";  // Вышивка
  const fs::path folder = embroidery / "\u523a\u7e4d";                                        // 刺繍
  const fs::path exports = embroidery / "\u0413\u043e\u0442\u043e\u0432\u043e";               // Готово
  const std::string file = "\u0420\u043e\u0437\u0430.uxs";                                    // Роза.uxs
  fs::create_directories(folder);
  fs::create_directories(exports);
  const PatternModel chart = ModelBuilder().Chart(4, 3).AddColor(1, "DMC", "310", 0).Full(1, 1, 1).Build();
  std::ofstream(folder / file, std::ios::binary) << EncodeUxs(chart, uxs::kModeOwnDesign);
  {
    MainForm main;
    main.FormLoad(Inputs());
    ASSERT_TRUE(MainState().MainWindowReady);
    // The user opens the folder, which loads its file, and chooses the
    // other folders on the panels.
    main.ShowFolder(folder.string());
    ASSERT_EQ(MainState().CurrentPatternPath, (folder / file).string());
    Setting().ExportTo = exports.string();
    MainState().SearchFolders = {embroidery.string(), folder.string()};
    QTest::mouseClick(main.cBtn[0], Qt::LeftButton);
    ASSERT_TRUE(main.Unloaded());
  }
  // The file names the folders as the system does.
  const std::string text = ReadWholeFile(MainState().SettingsFilePath);
  EXPECT_NE(text.find("ReadPath=\"" + folder.string() + "\"\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find('?'), std::string::npos);

  ResetProgramState();
  MainForm again;
  again.FormLoad(Inputs());
  ASSERT_TRUE(MainState().MainWindowReady);
  Setting().ScrollFx = 0;
  TurnEventLoop();
  EXPECT_EQ(Setting().ReadPath, folder.string());
  EXPECT_EQ(again.cD0Dir->Path(), folder.string());
  EXPECT_EQ(RowTexts(*again.cD0Fil), std::vector<std::string>{file});
  EXPECT_EQ(again.cD0Fil->currentRow(), 0);
  EXPECT_EQ(MainState().CurrentPatternPath, (folder / file).string());
  EXPECT_EQ(Setting().ExportTo, exports.string());
  EXPECT_EQ(MainState().SearchFolders, (std::array<std::string, 2>{embroidery.string(), folder.string()}));
  // The export panel finds its folder: no message that it does not exist.
  messages_->shown.clear();
  QTest::mouseClick(again.cBtn[2], Qt::LeftButton);
  EXPECT_TRUE(again.Panels[1]->isVisible());
  EXPECT_EQ(std::count(messages_->shown.begin(), messages_->shown.end(), message_code::kExportFolderMissing), 0);
  EXPECT_EQ(Setting().ExportTo, exports.string());
  again.close();
}

// A texture with a side past 4,096 pixels is not drawn, but it stays the
// user's choice: the start-up that refuses it keeps the setting, and Quit
// writes it back.
TEST_F(SettingsRestartTest, ATextureTooLargeToDrawStaysChosenAcrossQuit) {
  WriteDmcTables();
  fs::create_directories(ProgramDir() / "Textures");
  QImage wide(4097, 2, QImage::Format_RGB32);
  wide.fill(Qt::red);
  ASSERT_TRUE(wide.save(QString::fromStdString((ProgramDir() / "Textures" / "Wide.png").string())));
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    ResetProgramState();
    MainForm main;
    main.FormLoad(Inputs());
    ASSERT_TRUE(MainState().MainWindowReady);
    if (start == 1) Setting().BckImage = "Wide.png";  // chosen in an earlier run
    EXPECT_TRUE(start == 1 || SkinWidgets().WindowTexturePicture.isNull());
    QTest::mouseClick(main.cBtn[0], Qt::LeftButton);
    ASSERT_TRUE(main.Unloaded());
    const std::string text = ReadWholeFile(MainState().SettingsFilePath);
    EXPECT_NE(text.find("BckImage=\"Wide.png\"\r\n"), std::string::npos) << text;
  }
}

}  // namespace
