// The main window's file-list popup menu under Qt offscreen, and a real
// detached start of an external program.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

#include "formats/loader_ports.h"
#include "kit/pattern_maker_file.h"
#include "kit/test_files.h"
#include "mainwindow/file_browser.h"
#include "mainwindow/forms/main_form_browser.h"
#include "mainwindow/forms/main_form.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "platform/widgets/qt_program_starter.h"
#include "services/settings.h"
#include "startup_fixture.h"

namespace fs = std::filesystem;

namespace {

// Drives a real MainForm by synthesized right-clicks on its file list. The PopupMenuOpener
// callback stands in for the user in front of the open menu: it receives the finished menu and
// returns the action to be taken as chosen, and the tests then read the effect from MainState, the
// recorded messages and the files on disk. Two small chart files feed the full path from folder
// change through loading to renaming, while the second test sets that state by hand to pin down
// the entries themselves. The last test leaves the window aside and runs a shell script to see
// which arguments arrive.
QAction* Entry(QMenu& menu, const QString& name) {
  // findChildren searches the whole tree below the menu and does not look at visibility, so hidden
  // entries and entries of child submenus are found too.
  for (QAction* action : menu.findChildren<QAction*>())
    if (action->objectName() == name) return action;
  return nullptr;
}

using MainFormPopupTest = StartupTest;

// The display of a loaded pattern, as far as the menu needs it: the
// pattern counts as shown once the loader shows it.
class ShowingLoaderWindow final : public LoaderWindowPort {
 public:
  void ShowLoadedPattern() override { MainState().PatternDisplayed = true; }
  void BuildPatternInfo() override {}
  // An information page takes the pattern's place, so the flag falls back; the later check of
  // PatternDisplayed passes only if showing the pattern came last.
  void ShowInfoPage(int, int) override { MainState().PatternDisplayed = false; }
  void EnablePreview(bool) override {}
  void ShowMemberList(const std::vector<MemberRow>&) override {}
  void SetMemberLabel(const std::string&) override {}
  void ClearPreviewLabel() override {}
  void SetPreviousFolderCaption(const std::string&) override {}
};

// A chart of 2 x 1 cells has two grid codes, both 0 and so both in the single colour. The test
// finds this size again as PatternWidth 2 and as "2 x 1" in the information text.
std::string PopupPatternMakerBytes() {
  PatternMakerFile file;
  file.Version = 0x0407;
  file.Width = 2;
  file.Height = 1;
  PatternMakerColour black;
  black.Number = "310";
  black.Name = "Black";
  file.Colours.push_back(black);
  file.GridCodes = {0, 0};
  return file.Bytes();
}

// A user right-clicks a file in the browser, reads its information, then
// renames it to title case.
TEST_F(MainFormPopupTest, ANewUserRightClicksAFile) {
  WriteDmcTables();
  const fs::path folder = temp_.Path() / "patterns";
  fs::create_directories(folder);
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the browser reads it.
  std::ofstream(folder / "a first.pat", std::ios::binary) << PopupPatternMakerBytes();
  std::ofstream(folder / "my-old rose.PAT", std::ios::binary) << PopupPatternMakerBytes();
  MainForm main;
  main.FormLoad(Inputs());
  ShowingLoaderWindow loader;
  SetLoaderWindowPort(&loader);
  ASSERT_TRUE(main.Browser().SetFolderListPath(folder.string()));
  FolderChange(main.Browser());
  ASSERT_EQ(main.cD0Fil->count(), 2);
  main.show();
  QApplication::processEvents();

  // The opener captures this variable by reference, so a new value further down changes what the
  // same callback picks at the next click.
  QString choice = QStringLiteral("m_inf(0)");
  int menus = 0;
  main.PopupMenuOpener = [&](QMenu& menu) -> QAction* {
    ++menus;
    return Entry(menu, choice);
  };
  // The second line, 195 twips (13 pixels) high.
  const QPoint second(30, 13 + 6);
  // The click goes to the viewport, which receives the mouse events of an item view. At 13 pixels
  // a line, y = 19 lies within 13 to 25, so it hits row 1.
  QTest::mouseClick(main.cD0Fil->viewport(), Qt::RightButton, {}, second);
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(main.cD0Fil->currentRow(), 1);
  EXPECT_EQ(MainState().CurrentPatternPath, (folder / "my-old rose.PAT").string());
  EXPECT_EQ(Pattern().PatternWidth, 2);
  // back() on an empty vector is undefined, hence the assertion before it.
  ASSERT_FALSE(messages_->shown.empty());
  EXPECT_EQ(messages_->shown.back(), 25);
  EXPECT_NE(MainState().FileInfoText.find("my-old rose.PAT"), std::string::npos);
  EXPECT_NE(MainState().FileInfoText.find("2 x 1"), std::string::npos);

  choice = QStringLiteral("m_opt(4)");
  QTest::mouseClick(main.cD0Fil->viewport(), Qt::RightButton, {}, second);
  EXPECT_EQ(menus, 2);
  EXPECT_TRUE(fs::exists(folder / "My-Old Rose.pat"));
  // On a case-sensitive file system the two spellings are two files, so this tells a rename from a
  // copy.
  EXPECT_FALSE(fs::exists(folder / "my-old rose.PAT"));
  EXPECT_EQ(MainState().CurrentPatternPath, (folder / "My-Old Rose.pat").string());
  // Without a current row currentItem() is null, and the next line dereferences it.
  ASSERT_GE(main.cD0Fil->currentRow(), 0);
  EXPECT_EQ(main.cD0Fil->currentItem()->text(), QStringLiteral("My-Old Rose.pat"));
  EXPECT_TRUE(MainState().PatternDisplayed);
  // The port is a plain pointer to a local object that is destroyed before the form, so it is
  // withdrawn first.
  SetLoaderWindowPort(nullptr);
  main.close();
}

TEST_F(MainFormPopupTest, RightClickOpensTheMenuOfTheShownFile) {
  WriteDmcTables();
  MainForm main;
  main.FormLoad(Inputs());
  const fs::path folder = temp_.Path() / "patterns";
  fs::create_directories(folder);
  std::ofstream(folder / "rose.pat") << "x";
  Setting().ReadPath = folder.string();
  // Whatever the start-up listed goes away, so that the one added name is row 0, the row clicked
  // at y = 5.
  main.cD0Fil->clear();
  main.cD0Fil->addItem(QStringLiteral("rose.pat"));
  MainState().CurrentPatternPath = (folder / "rose.pat").string();
  MainState().PatternDisplayed = true;
  Pattern().LoadedFormatFamily = 5;

  // Each flag starts as the opposite of what is expected, so an opener that never runs fails the
  // test.
  QStringList seen;
  bool wallpaper_enabled = false;
  bool renames_enabled = false;
  bool programs_visible = true;
  main.PopupMenuOpener = [&](QMenu& menu) -> QAction* {
    for (QAction* action : menu.actions())
      if (action->isVisible()) seen << (action->isSeparator() ? QStringLiteral("-") : action->text());
    wallpaper_enabled = Entry(menu, QStringLiteral("m_opt(97)"))->isEnabled();
    renames_enabled = Entry(menu, QStringLiteral("m_opt(1)"))->isEnabled();
    programs_visible = Entry(menu, QStringLiteral("m_frmt"))->isVisible();
    if (const char* shots = std::getenv("TOLVARENNE_SCREENSHOTS")) {
      // popup() returns at once, unlike exec(), so the picture can be taken and the menu hidden
      // again within the callback.
      menu.popup(main.cD0Fil->mapToGlobal(QPoint(40, 8)));
      QApplication::processEvents();
      menu.grab().save(QString::fromUtf8(shots) + "/popup_menu.png");
      menu.hide();
    }
    return Entry(menu, QStringLiteral("m_inf(0)"));
  };
  QTest::mouseClick(main.cD0Fil->viewport(), Qt::RightButton, {}, QPoint(20, 5));
  EXPECT_EQ(seen, (QStringList{"&Information", "Re&open the file", "-", "&Rename...", "Rename in &lower case",
                               "Rename in &upper case", "Rename in &title case", "-", "&Wallpaper", "-",
                               "Exit popup"}));
  EXPECT_TRUE(wallpaper_enabled);
  EXPECT_TRUE(renames_enabled);
  EXPECT_FALSE(programs_visible);
  ASSERT_FALSE(messages_->shown.empty());
  EXPECT_EQ(messages_->shown.back(), 25);
  EXPECT_NE(MainState().FileInfoText.find("rose.pat"), std::string::npos);
  EXPECT_NE(MainState().FileInfoText.find("Size: 1 bytes"), std::string::npos);

  // Below the last line: no menu.
  seen.clear();
  QTest::mouseClick(main.cD0Fil->viewport(), Qt::RightButton, {}, QPoint(20, 60));
  EXPECT_TRUE(seen.isEmpty());
  main.close();
}

TEST(QtProgramStarter, TheScriptGetsExactlyTheFile) {
  TempFolder folder;
  const std::string script = folder.File("record args.sh");
  const std::string out = folder.File("args.txt");
  // The script writes one argument a line to a .part file and renames it when done, so the final
  // name appears only with its full content.
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << out << ".part\"\n"
                        << "mv \"" << out << ".part\" \"" << out << "\"\n";
  ::chmod(script.c_str(), 0755);
  const std::string file = folder.File("My \"best\" rose; $(touch x) `y`.pat");
  QtProgramStarter starter;
  ASSERT_TRUE(starter.StartDetached(script, {file}).Started);
  QElapsedTimer timer;
  // A detached start does not wait for the script, so the result is polled every 20 ms for at most
  // ten seconds.
  timer.start();
  while (!fs::exists(out) && timer.elapsed() < 10000) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ReadWholeFile(out), file + "\n");
  EXPECT_FALSE(fs::exists(folder.File("x")));
  EXPECT_FALSE(starter.StartDetached(folder.File("missing"), {file}).Started);
}

}  // namespace
