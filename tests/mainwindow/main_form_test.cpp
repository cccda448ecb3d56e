// The main window under Qt offscreen: a whole start-up on temporary folders,
// closing it, its key handler, and the symbol fonts under their .tbl names.
#include <sys/stat.h>

#include <QApplication>
#include <QFontDatabase>
#include <QTest>
#include <filesystem>

#include "mainwindow/forms/main_form.h"
#include "model/main_state.h"
#include "platform/render/symbol_fonts.h"
#include "startup_fixture.h"

namespace fs = std::filesystem;

namespace {

using MainFormTest = StartupTest;

// Runs the main form through its life: FormLoad with prepared inputs, the user's actions as Qt
// events or direct calls, then close(). The outcome is read from the form's own controls and from
// the global MainState, where Quitting and the form's Unloaded() tell a close that was carried out
// from one that was refused. Tests that need a loaded form write the DMC tables before FormLoad,
// and the member list test works on a form that was only constructed. The symbol font test needs
// no form and checks Qt's font database directly.
TEST_F(MainFormTest, StartsShowsAndQuitsOnClose) {
  WriteDmcTables();
  MainForm main;
  main.FormLoad(Inputs());
  EXPECT_TRUE(main.isVisible());
  EXPECT_TRUE(MainState().MainWindowReady);
  EXPECT_FALSE(MainState().Quitting);
  EXPECT_EQ(main.windowTitle(), QStringLiteral("Tolvarenne"));
  EXPECT_TRUE(main.cD0Tim->isActive());
  EXPECT_EQ(main.cBtn[0]->text(), QStringLiteral("&Quit"));
  EXPECT_EQ(main.cBtn[10]->text(), QStringLiteral("&General options"));
  EXPECT_EQ(main.cD0Prv->toolTip(), QStringLiteral(" Click for the full-screen view "));
  for (int n = 1; n <= 8; ++n) EXPECT_FALSE(main.Panels[static_cast<std::size_t>(n)]->isVisible()) << n;
  EXPECT_NE(main.findChild<QWidget*>(QStringLiteral("imD4Opt")), nullptr);
  EXPECT_NE(main.findChild<QWidget*>(QStringLiteral("cD0Fil")), nullptr);
  // Copied before the close, because the path is needed afterwards to see that the folder is gone.
  const std::string folder = MainState().InstanceTempFolder;
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  // The mask drops the file type bits; what remains must give access to the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  main.close();
  EXPECT_TRUE(MainState().Quitting);
  EXPECT_TRUE(main.Unloaded());
  EXPECT_FALSE(main.isVisible());
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_TRUE(fs::exists(MainState().SettingsFilePath));
}

// The size the user gives the window is written at Quit and given to the
// window again at the next start.
TEST_F(MainFormTest, TheWindowKeepsItsSizeAcrossARestart) {
  WriteDmcTables();
  // Declared outside the block, since the first form is destroyed at its end, before the second
  // one starts.
  QSize chosen;
  {
    MainForm main;
    main.FormLoad(Inputs());
    const QSize designed = main.size();
    main.resize(designed + QSize(120, 80));
    QApplication::processEvents();
    chosen = main.size();
    // The size is read back after the events have run, not assumed. If the resize had no effect,
    // the comparison at the end would prove nothing, so the test stops here.
    ASSERT_NE(chosen, designed);
    main.close();
    ASSERT_TRUE(main.Unloaded());
  }
  ResetProgramState();
  MainForm again;
  again.FormLoad(Inputs());
  QApplication::processEvents();
  EXPECT_EQ(again.size(), chosen);
  again.close();
}

TEST_F(MainFormTest, RefusedCommandLineNeverShowsTheWindow) {
  WriteDmcTables();
  MainForm main;
  // The named file is never created. The refusal happens within FormLoad: the form is already
  // unloaded when the call returns, without any close().
  main.FormLoad(Inputs((temp_.Path() / "notes.doc").string()));
  EXPECT_FALSE(main.isVisible());
  EXPECT_TRUE(main.Unloaded());
  EXPECT_TRUE(MainState().Quitting);
}

TEST_F(MainFormTest, CloseWhileExportingIsRefused) {
  WriteDmcTables();
  MainForm main;
  main.FormLoad(Inputs());
  // The flag of a running search alone stands for the run here; once it is cleared, the same
  // close() goes through.
  MainState().SearchRunning = true;
  main.close();
  EXPECT_TRUE(main.isVisible());
  EXPECT_FALSE(MainState().Quitting);
  MainState().SearchRunning = false;
  main.close();
  EXPECT_TRUE(main.Unloaded());
}

TEST_F(MainFormTest, AltF10ReachesTheTestMenuAltShiftF10DoesNot) {
  WriteDmcTables();
  MainForm main;
  main.FormLoad(Inputs());
  int opened = 0;
  main.TestMenuOpener = [&] { ++opened; };
  EXPECT_EQ(MainForm::KeyCode(Qt::Key_F10), 121);
  EXPECT_EQ(MainForm::ShiftState(Qt::AltModifier), 4);
  EXPECT_EQ(MainForm::ShiftState(Qt::AltModifier | Qt::ShiftModifier), 5);
  // Alt alone gives 4 and Alt with Shift 5, so the state has to match as a whole: a test for the
  // Alt bit alone would open the menu here too.
  QTest::keyClick(&main, Qt::Key_F10, Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_EQ(opened, 0);
  QTest::keyClick(&main, Qt::Key_F10, Qt::AltModifier);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(MainState().TestMenuOpenedByKey);
  main.close();
}

TEST_F(MainFormTest, MemberListHoldsTheLoadersRows) {
  MainForm main;
  main.ShowMemberList({{"Rose", 1}, {"Tulip", 2}});
  ASSERT_EQ(main.cD0Lib->count(), 2);
  EXPECT_EQ(main.cD0Lib->item(1)->text(), QStringLiteral("Tulip"));
  // The number of a row travels as the item's user data, apart from its visible text, and the
  // first row becomes the current one.
  EXPECT_EQ(main.cD0Lib->item(1)->data(Qt::UserRole).toInt(), 2);
  EXPECT_EQ(main.cD0Lib->currentRow(), 0);
  EXPECT_TRUE(main.cD0Lib->isEnabled());
  main.SetMemberLabel("Library of 2 patterns");
  EXPECT_EQ(main.eD0Lgd[2]->text(), QStringLiteral("Library of 2 patterns"));
  main.ShowMemberList({});
  EXPECT_EQ(main.cD0Lib->count(), 0);
  EXPECT_FALSE(main.cD0Lib->isEnabled());
}

TEST_F(MainFormTest, SymbolFontUnderTblNameIsRegisteredAndWithdrawn) {
  fs::create_directories(Floss());
  fs::copy_file(ProgramFolder() / "Floss/PcsSmb1.tbl", Floss() / "PcsSmb1.tbl");
  // The folder has to be set before the registration, which looks for the .tbl files there.
  MainState().FlossFolder = Floss().string();
  const QString family = QStringLiteral("Tolvarenne Symbols 1");
  RegisterSymbolFonts(true);
  ASSERT_EQ(RegisteredSymbolFontIds().size(), 1u);  // the nine missing files are skipped
  EXPECT_TRUE(QFontDatabase::applicationFontFamilies(RegisteredSymbolFontIds()[0]).contains(family));
  EXPECT_TRUE(QFontDatabase::families().contains(family));
  RegisterSymbolFonts(false);
  EXPECT_TRUE(RegisteredSymbolFontIds().empty());
  EXPECT_FALSE(QFontDatabase::families().contains(family));
}

// No key press quits unless the user chose Quit: after the start-up, an
// activation of the window and a new layout, the pointer may rest on Quit
// but the keys are on the file list, and Space there quits nothing.
TEST_F(MainFormTest, NoKeyPressQuitsUnlessTheUserChoseQuit) {
  WriteDmcTables();
  fs::copy_file(SourceFolder() / "tests/formats/uxs/fixtures/chart.uxs", ProgramDir() / "Samples" / "chart.uxs");
  MainForm main;
  main.FormLoad(Inputs());
  QApplication::setActiveWindow(&main);
  QApplication::processEvents();
  // Without a focused widget this gives "nothing", so a lost focus fails with a readable name
  // instead of a null dereference.
  const auto keys = [] {
    const QWidget* focused = QApplication::focusWidget();
    return focused != nullptr ? focused->objectName().toStdString() : std::string("nothing");
  };
  EXPECT_EQ(keys(), "cD0Fil") << "after the start-up";
  // sendEvent delivers at once and does not take ownership, so both events can live on the stack.
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(&main, &deactivate);
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&main, &activate);
  EXPECT_EQ(keys(), "cD0Fil") << "after an activation";
  // The layout hides every browsing control and shows it again.
  main.LayOutAgain();
  QApplication::processEvents();
  EXPECT_EQ(keys(), "cD0Fil") << "after a layout";
  // Space goes to whichever widget holds the focus; a focused Quit button would be pressed by it.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_FALSE(MainState().Quitting);
  EXPECT_FALSE(main.Unloaded());
  // Quit chosen by the keys quits.
  main.cBtn[0]->setFocus(Qt::TabFocusReason);
  QTest::keyClick(main.cBtn[0], Qt::Key_Space);
  EXPECT_TRUE(MainState().Quitting);
  main.close();
}

}  // namespace
