// The print preview and the archive question under a window manager
// (openbox, on the test's own X server) with the X server's keyboard and
// pointer (xdotool). Escape and Alt+F4 on the preview print nothing after an
// about box closed with Return, after the many-pages question answered Yes
// and after a page export; Print prints, to the PDF file printer. An
// archive asks before it opens, over its own highlighted row; leaving it
// selects it without asking, and a click or Return on it asks. Each step
// leaves a picture in the build folder (window-walk-preview/).
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "commands/forms/print_panel_form.h"
#include "commands/print_panel.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/model_builder.h"
#include "mainwindow/forms/main_form.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/application.h"
#include "platform/widgets/print_preview_window.h"
#include "platform/widgets/program_locations.h"
#include "printing/print_run.h"
#include "printing/printed_pdf_file.h"
#include "services/dialog_state.h"
#include "services/settings.h"
#include "../mainwindow/startup_fixture.h"
#include "window_manager.h"
#include "window_walk.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> SelectedRows(const QListWidget& list) {
  std::vector<std::string> rows;
  for (const QListWidgetItem* item : list.selectedItems()) rows.push_back(item->text().toStdString());
  return rows;
}

// The documents the PDF file printer kept.
std::vector<std::string> PrintedFiles() {
  std::vector<std::string> files;
  std::error_code error;
  for (const fs::directory_entry& file : fs::directory_iterator(MainState().DocumentsFolder, error))
    if (file.path().extension() == ".pdf") files.push_back(file.path().filename().string());
  return files;
}

class WindowWalkPreviewTest : public testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
      GTEST_SKIP() << "the walk needs an X server: ctest -L window-walk runs it on an X server of its own";
    tree_ = WindowWalk::UsePrivateFolders(temp_.Path());
    for (const char* sample : {"Sampler.uxs", "Flower.uxs", "Loops.uxs"})
      fs::copy_file(ProgramFolder() / "Samples" / sample, tree_ / sample);
    const std::string zip = "cd '" + tree_.string() + "' && 7z a -tzip -bso0 -bsp0 Kit.zip Flower.uxs Loops.uxs";
    ASSERT_EQ(std::system(zip.c_str()), 0);
    // A chart of more than nine pages at some densities, and of fewer at others.
    ModelBuilder chart;
    chart.Chart(260, 260);
    chart.AddColor(1, "DMC", "310", Color{0x203040}).AddColor(2, "DMC", "321", Color{0x4060A0});
    for (int y = 1; y <= 260; ++y)
      for (int x = 1; x <= 260; ++x)
        if ((x + y) % 5 != 0) chart.Full(x, y, 1 + (x / 4 + y / 3) % 2);
    std::ofstream(tree_ / "Large.uxs", std::ios::binary) << EncodeUxs(chart.Build(), 2);
  }
  void TearDown() override { ResetProgramState(); }

  StartupInputs Inputs() const { return WalkStartupInputs(tree_ / "Large.uxs"); }

  // Chooses the page count of the fewest pages above one printed without the
  // many-pages question, or with `many` of the fewest above them.
  static bool ChoosePages(WindowWalk& walk, MainForm& main, bool many, const std::string& what) {
    const std::vector<PageCountListEntry> counts = PrintPanel().PageCounts;
    int chosen = -1;
    for (std::size_t i = 0; i < counts.size(); ++i) {
      const int pages = counts[i].Pages;
      if (many != (pages > kPagesWithoutQuestion) || pages < 2) continue;
      if (chosen < 0 || pages < counts[static_cast<std::size_t>(chosen)].Pages) chosen = static_cast<int>(i);
    }
    EXPECT_GE(chosen, 0) << "no page count for " << what;
    return chosen >= 0 && ChooseEntry(walk, *main.PrintForm->cD5Pag, chosen, what);
  }

  // Opens the preview with Print preview (after the many-pages question
  // answered Yes when `asks`), runs `inside` on it, then presses `key`: the
  // preview closes and nothing is printed.
  void PreviewThenKey(WindowWalk& walk, MainForm& main, bool asks, const QString& key, const std::string& name,
                      const std::function<void(QWidget&)>& inside = {}) {
    const std::vector<std::string> printed_before = PrintedFiles();
    bool closed_by_key = false;
    const auto on_preview = [&](QWidget& preview) {
      EXPECT_NE(dynamic_cast<PrintPreviewWindow*>(&preview), nullptr) << name << ": " << TextsOf(preview);
      WindowWalk::Settle(800);
      walk.Step(name + "_preview");
      if (inside) {
        inside(preview);
        walk.Step(name + "_back_in_preview");
      }
      closed_by_key = WindowWalk::PressKeySoon(key);
    };
    if (asks) {
      walk.WhenShown("the many-pages question (" + name + ")", [&](QWidget& question) {
        walk.Step(name + "_question");
        QPushButton* yes = ButtonCaptioned(question, QStringLiteral("Yes"));
        ASSERT_NE(yes, nullptr) << TextsOf(question);
        walk.WhenShown("the preview (" + name + ")", on_preview, 60);
        walk.Click(*yes, name + ": the question's Yes");
      });
    } else {
      walk.WhenShown("the preview (" + name + ")", on_preview, 60);
    }
    // The click returns once the preview has closed.
    ASSERT_TRUE(walk.Click(*main.PrintForm->PreviewButton, "Print preview (" + name + ")"));
    ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown() && !PrintRunning(); }, 60)) << name;
    EXPECT_TRUE(closed_by_key) << name << ": xdotool failed";
    EXPECT_TRUE(WindowWalk::WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 5))
        << name << ": " << key.toStdString() << " left a window open";
    WindowWalk::Settle(1500);
    EXPECT_EQ(PrintedFiles(), printed_before) << name << ": the preview printed";
    EXPECT_EQ(Dialog().DialogResult, 0) << name;
    walk.Step(name + "_closed");
  }

  // The about box shown with the Information button and closed with Return.
  static void AboutClosedWithReturn(WindowWalk& walk, MainForm& main, const std::string& name) {
    WindowWalk::Settle(800);
    bool pressed = false;
    walk.WhenShown("the about box (" + name + ")", [&walk, &pressed, name](QWidget&) {
      walk.Step(name + "_about");
      pressed = WindowWalk::PressKeySoon(QStringLiteral("Return"));
    });
    // The click returns once the about box has closed.
    ASSERT_TRUE(walk.Click(*main.cBtn[1], "Information (" + name + ")"));
    ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown(); }, 20)) << name;
    ASSERT_TRUE(pressed) << name;
    ASSERT_TRUE(WindowWalk::WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 5)) << name;
    WindowWalk::Settle(800);
    EXPECT_EQ(Dialog().DialogResult, -1) << name << ": the about box was not closed with OK";
  }

  // A page export inside the preview: Export, question 8 answered Yes, the
  // report closed with Return.
  static void ExportPages(WindowWalk& walk, QWidget& preview, const std::string& name) {
    QPushButton* exporting = ButtonCaptioned(preview, QStringLiteral("Export"));
    ASSERT_NE(exporting, nullptr) << TextsOf(preview);
    // The report follows the question within the click on Export: a timer
    // looks for the one dialog that is neither of them. The question is
    // followed to its end: the report may be made where it lay.
    QPointer<QWidget> asked;
    bool reported = false;
    QTimer report;
    report.setInterval(50);
    QObject::connect(&report, &QTimer::timeout, [&] {
      QWidget* shown = QApplication::activeModalWidget();
      if (shown == nullptr || shown == &preview || shown == asked || !shown->isVisible()) return;
      report.stop();
      WindowWalk::Settle(300);
      walk.Step(name + "_export_report");
      reported = WindowWalk::PressKeySoon(QStringLiteral("Return"));
    });
    walk.WhenShown("the page export question (" + name + ")", [&](QWidget& question) {
      asked = &question;
      walk.Step(name + "_export_question");
      QPushButton* yes = ButtonCaptioned(question, QStringLiteral("Yes"));
      ASSERT_NE(yes, nullptr) << TextsOf(question);
      report.start();
      walk.Click(*yes, name + ": the export question's Yes");
    });
    ASSERT_TRUE(walk.Click(*exporting, "the preview's Export (" + name + ")"));
    ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown() && QApplication::activeModalWidget() == &preview; }))
        << name << ": the export's dialogs did not close";
    report.stop();
    EXPECT_TRUE(reported) << name << ": no report showed";
    EXPECT_TRUE(WindowWalk::WaitUntil([&] { return preview.isVisible(); })) << name;
    WindowWalk::Settle(300);  // and let it draw
    EXPECT_EQ(Dialog().DialogResult, -1) << name << ": the report was not closed with OK";
  }

  TempFolder temp_;
  fs::path tree_;
};

TEST_F(WindowWalkPreviewTest, ThePreviewPrintsOnlyWithPrintAndAnArchiveLeftIsNotAskedAbout) {
  const TestWindowManager manager;
  ASSERT_TRUE(manager.Running()) << manager.Failure().toStdString();
  WindowWalk walk(WindowWalk::PicturesFolder(QStringLiteral("window-walk-preview")));
  const ApplicationPorts ports;
  MainForm main;
  main.FormLoad(Inputs());
  ASSERT_TRUE(WindowWalk::WaitForTheWindow(main, true));
  WindowWalk::Settle(1500);
  walk.Step("start");

  // The print panel on the PDF file printer, which keeps what it prints in
  // the documents folder, inside the walk's own folder.
  ASSERT_TRUE(walk.Click(*main.cBtn[9], "Print"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.Panels[5]->isVisible(); }));
  WindowWalk::Settle(300);  // and let it draw
  const QList<QListWidgetItem*> pdf =
      main.PrintForm->cD5Dev->findItems(QString::fromLatin1(kPdfFilePrinterName), Qt::MatchExactly);
  ASSERT_FALSE(pdf.isEmpty());
  ASSERT_TRUE(walk.ClickAt(*main.PrintForm->cD5Dev->viewport(),
                           main.PrintForm->cD5Dev->visualItemRect(pdf.front()).center(), "the PDF file printer"));
  WindowWalk::Settle(800);
  ASSERT_EQ(MainState().DocumentsFolder.rfind(temp_.Path().string(), 0), 0u) << MainState().DocumentsFolder;
  ASSERT_TRUE(PrintedFiles().empty());
  ASSERT_TRUE(ChoosePages(walk, main, false, "a few pages"));
  walk.Step("print_panel");

  for (const QString& key : {QStringLiteral("Escape"), QStringLiteral("alt+F4")}) {
    const std::string k = key == QStringLiteral("Escape") ? "escape" : "alt_f4";
    AboutClosedWithReturn(walk, main, "about_" + k);
    PreviewThenKey(walk, main, false, key, "about_" + k);
    PreviewThenKey(walk, main, false, key, "export_" + k,
                   [&](QWidget& preview) { ExportPages(walk, preview, "export_" + k); });
  }
  ASSERT_TRUE(ChoosePages(walk, main, true, "more than nine pages"));
  for (const QString& key : {QStringLiteral("Escape"), QStringLiteral("alt+F4")}) {
    const std::string k = key == QStringLiteral("Escape") ? "escape" : "alt_f4";
    PreviewThenKey(walk, main, true, key, "many_pages_" + k);
  }

  // Print in the preview prints: the file the printer keeps is seen here.
  ASSERT_TRUE(ChoosePages(walk, main, false, "a few pages again"));
  walk.WhenShown("the preview (print)", [&](QWidget& preview) {
    WindowWalk::Settle(800);
    walk.Step("print_preview");
    QPushButton* print = ButtonCaptioned(preview, QStringLiteral("Print"));
    ASSERT_NE(print, nullptr) << TextsOf(preview);
    walk.WhenShown("the printed file's message", [&](QWidget& message) {
      walk.Step("print_kept");
      EXPECT_TRUE(WindowWalk::PressKeySoon(QStringLiteral("Return")));
      EXPECT_NE(&message, &preview);
    }, 60);
    walk.Click(*print, "the preview's Print");
  }, 60);
  ASSERT_TRUE(walk.Click(*main.PrintForm->PreviewButton, "Print preview (print)"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown() && !PrintRunning(); }, 60));
  WindowWalk::Settle(1000);
  EXPECT_EQ(PrintedFiles(), std::vector<std::string>{"Large-print.pdf"});
  walk.Step("printed");
  ASSERT_TRUE(walk.Click(*main.cBtn[9], "Print (closes)"));
  WindowWalk::Settle(1000);

  // The archive question stands over the archive's highlighted row, the
  // page and caption of Large.uxs gone.
  Setting().Archives = 1;
  QListWidget& files = *main.cD0Fil;
  QListWidgetItem* kit = FileRow(files, QStringLiteral("Kit.zip"));
  ASSERT_NE(kit, nullptr);
  const auto kit_centre = [&] {
    return files.viewport()->mapToGlobal(files.visualItemRect(FileRow(files, QStringLiteral("Kit.zip"))).center());
  };
  walk.WhenShown("the archive question", [&](QWidget& question) {
    walk.Step("archive_question");
    EXPECT_EQ(SelectedRows(files), std::vector<std::string>{"Kit.zip"});
    EXPECT_TRUE(main.eD0Lgd[4]->text().isEmpty()) << main.eD0Lgd[4]->text().toStdString();
    QPushButton* yes = ButtonCaptioned(question, QStringLiteral("Yes"));
    ASSERT_NE(yes, nullptr) << TextsOf(question);
    walk.Click(*yes, "the archive question's Yes");
  });
  ASSERT_TRUE(WindowWalk::PointerClickAt(kit_centre()));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown() && !MainState().PreviousFolder.empty(); }, 30));
  WindowWalk::Settle(1500);
  walk.Step("archive_opened");

  // Leaving it selects it and asks nothing.
  const auto leave = [&](const std::string& name) {
    ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.cBtn[11]->isVisible(); }, 5));
    ASSERT_TRUE(walk.PointerClick(*main.cBtn[11], "Leave archive (" + name + ")"));
    ASSERT_TRUE(WindowWalk::WaitUntil([] { return MainState().PreviousFolder.empty(); }, 10));
    WindowWalk::Settle(3500);  // a question would show by now
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << name << ": leaving the archive asked";
    EXPECT_EQ(SelectedRows(files), std::vector<std::string>{"Kit.zip"}) << name;
    EXPECT_TRUE(MainState().CurrentPatternPath.empty()) << name;
    walk.Step(name);
  };
  leave("archive_left");

  // A click on it asks; Yes opens it again.
  walk.WhenShown("the archive question after a click", [&](QWidget& question) {
    walk.Step("archive_clicked_question");
    QPushButton* yes = ButtonCaptioned(question, QStringLiteral("Yes"));
    ASSERT_NE(yes, nullptr) << TextsOf(question);
    walk.Click(*yes, "the archive question's Yes (click)");
  });
  ASSERT_TRUE(WindowWalk::PointerClickAt(kit_centre()));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown() && !MainState().PreviousFolder.empty(); }, 30));
  WindowWalk::Settle(1500);
  walk.Step("archive_opened_again");
  leave("archive_left_again");

  // Return on it asks too; Escape answers No and the page says so.
  files.setFocus();
  WindowWalk::Settle(300);
  walk.WhenShown("the archive question after Return", [&](QWidget&) {
    walk.Step("archive_return_question");
    EXPECT_TRUE(WindowWalk::PressKeySoon(QStringLiteral("Escape")));
  });
  ASSERT_TRUE(WindowWalk::PressKey(QStringLiteral("Return")));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown(); }, 30));
  ASSERT_TRUE(WindowWalk::WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 5));
  WindowWalk::Settle(1500);
  EXPECT_TRUE(MainState().PreviousFolder.empty());
  EXPECT_EQ(fs::path(MainState().CurrentPatternPath).filename(), "Kit.zip");
  EXPECT_EQ(MainState().InfoPageMode, 9);  // "The archive was not opened."
  walk.Step("archive_not_opened");

  ASSERT_TRUE(walk.PointerClick(*main.cBtn[0], "Quit"));
  EXPECT_TRUE(WindowWalk::WaitUntil([&] { return main.Unloaded(); }));
}

}  // namespace
