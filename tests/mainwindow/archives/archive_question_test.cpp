// The question that opens an archive, on the Qt window offscreen with the
// real 7z: it stands over the archive's highlighted row with nothing left of
// the file shown before, and leaving an extracted archive selects it again
// without asking; Return or a click on it asks.
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>

#include "base/text_fields.h"
#include "commands/forms/options_panel_form.h"
#include "formats/uxs/uxs_format.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/event_turns.h"
#include "kit/model_builder.h"
#include "kit/run_program.h"
#include "archive_window_start.h"
#include "mainwindow/archives.h"
#include "mainwindow/file_browser.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/main_form_browser.h"
#include "mainwindow/info_pages.h"
#include "mainwindow/startup_fixture.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace fs = std::filesystem;

namespace {

class Answering final : public MessagePort {
 public:
  int answer = kAnswerYes;
  std::vector<int> questions;
  std::vector<int> messages;
  std::function<void()> on_question;
  int ShowMessage(int code, ControlHandle) override {
    messages.push_back(code);
    return kAnswerYes;
  }
  int AskQuestion(int code, ControlHandle) override {
    questions.push_back(code);
    if (on_question) on_question();
    return answer;
  }
};

class ArchiveQuestionTest : public ArchiveWindowTest {
 protected:
  void SetUp() override {
    ArchiveWindowTest::SetUp();
    const fs::path source = temp_.Path() / "source";
    fs::create_directories(source);
    WriteChart(source / "Tulip.uxs");
    WriteChart(patterns_ / "Rose.uxs");
    archive_ = temp_.Path() / "set.zip";
    Zip(archive_, {source / "Tulip.uxs"});
  }

  // The window on the patterns folder, Rose.uxs shown.
  void Start(MainForm& main) {
    main.FormLoad(Inputs());
    ShowRoseBesideArchives(main, answers_, patterns_);
    ASSERT_TRUE(MainState().PatternDisplayed);
    ASSERT_TRUE(answers_.questions.empty());
  }

  // A user's click on the row of that name.
  static void ClickRow(MainForm& main, const QString& name) {
    const QList<QListWidgetItem*> found = main.cD0Fil->findItems(name, Qt::MatchFixedString);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    QTest::mouseClick(main.cD0Fil->viewport(), Qt::LeftButton, {},
                      main.cD0Fil->visualItemRect(found.front()).center());
  }

  // A user's double click on the row of that name, as the window system
  // delivers it: press, release, double click, release.
  static void DoubleClickRow(MainForm& main, const QString& name) {
    const QList<QListWidgetItem*> found = main.cD0Fil->findItems(name, Qt::MatchFixedString);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    QWidget* viewport = main.cD0Fil->viewport();
    const QPointF at = main.cD0Fil->visualItemRect(found.front()).center();
    const QPointF global = viewport->mapToGlobal(at);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease}) {
      const bool down = type != QEvent::MouseButtonRelease;
      QMouseEvent event(type, at, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(viewport, &event);
    }
  }

  static std::vector<std::string> SelectedRows(const MainForm& main) {
    std::vector<std::string> rows;
    for (const QListWidgetItem* item : main.cD0Fil->selectedItems()) rows.push_back(item->text().toStdString());
    return rows;
  }

  // Pixels of the preview's inside that are not its white background.
  static int PagePixels(MainForm& main) {
    const QImage shown = main.cD0Prv->grab().toImage();
    int count = 0;
    for (int y = 4; y < shown.height() - 4; ++y)
      for (int x = 4; x < shown.width() - 4; ++x) count += (shown.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
    return count;
  }

  fs::path archive_;
  Answering answers_;
};

// The question comes while the user's click is still being handled: the
// archive's row is highlighted already, and the page and caption of the
// file shown before are gone.
TEST_F(ArchiveQuestionTest, TheQuestionStandsOverTheArchivesRowAlone) {
  fs::copy_file(archive_, patterns_ / "set.zip");
  MainForm main;
  Start(main);
  ASSERT_GT(PagePixels(main), 0) << "Rose.uxs shows no page";
  std::vector<std::string> selected_at_question;
  int page_pixels_at_question = -1;
  QString caption_at_question = QStringLiteral("unset");
  answers_.answer = kAnswerNo;
  answers_.on_question = [&] {
    selected_at_question = SelectedRows(main);
    page_pixels_at_question = PagePixels(main);
    caption_at_question = main.eD0Lgd[4]->text();
  };
  ClickRow(main, QStringLiteral("set.zip"));
  ASSERT_EQ(answers_.questions, std::vector<int>{question_code::kOpenArchive});
  EXPECT_EQ(selected_at_question, std::vector<std::string>{"set.zip"});
  EXPECT_EQ(page_pixels_at_question, 0) << "the page of Rose.uxs stands under the question";
  EXPECT_TRUE(caption_at_question.isEmpty()) << caption_at_question.toStdString();
  // No: the archive stays selected with its "not opened" page.
  EXPECT_EQ(SelectedRows(main), std::vector<std::string>{"set.zip"});
  EXPECT_EQ(MainState().InfoPageMode, 9);
}

// After No the archive stays selected with its "not opened" page: the
// user's own click on it, and Return on it, each ask again; the file list
// refilled and the row selected again by code (a rename's listing), the
// versions column filled, and a click refused while a run holds the window
// ask nothing.
TEST_F(ArchiveQuestionTest, AfterNoTheUsersClickAndReturnAskAgainAndARefillDoesNot) {
  fs::copy_file(archive_, patterns_ / "set.zip");
  MainForm main;
  Start(main);
  answers_.answer = kAnswerNo;
  ClickRow(main, QStringLiteral("set.zip"));
  ASSERT_EQ(answers_.questions.size(), 1u);
  const std::string shown = MainState().CurrentPatternPath;
  ASSERT_EQ(shown, (patterns_ / "set.zip").string());
  const auto not_opened = [&](const char* step) {
    EXPECT_EQ(SelectedRows(main), std::vector<std::string>{"set.zip"}) << step;
    EXPECT_EQ(MainState().CurrentPatternPath, shown) << step;
    EXPECT_EQ(MainState().InfoPageMode, 9) << step;
    EXPECT_GT(PagePixels(main), 0) << step << ": the page is not drawn";
    EXPECT_EQ(Setting().ReadPath, patterns_.string()) << step;
  };
  not_opened("No");

  ClickRow(main, QStringLiteral("set.zip"));
  EXPECT_EQ(answers_.questions.size(), 2u) << "a click on the archive asked nothing";
  not_opened("the click");
  main.cD0Fil->setFocus();
  QTest::keyClick(main.cD0Fil, Qt::Key_Return);
  EXPECT_EQ(answers_.questions.size(), 3u) << "Return on the archive asked nothing";
  not_opened("Return");

  const std::size_t asked = answers_.questions.size();
  const int row = main.cD0Fil->currentRow();
  main.ListRenamedFolder();
  main.SelectFileLine(row);
  main.ShowVersionsColumn(true);
  MainState().ShownFileReadRuns = true;
  ClickRow(main, QStringLiteral("Rose.uxs"));
  MainState().ShownFileReadRuns = false;
  TurnEventLoop();
  EXPECT_EQ(answers_.questions.size(), asked) << "a refill or a reselection asked";
  not_opened("the refills");

  // Yes to the user's next click opens it.
  answers_.answer = kAnswerYes;
  ClickRow(main, QStringLiteral("set.zip"));
  EXPECT_EQ(answers_.questions.size(), asked + 1);
  EXPECT_EQ(MainState().PreviousFolder, patterns_.string());
  main.close();
}

// A double click on the archive asks once: from another file, its press
// selects the archive and asks; after No, its first click is the user's
// choice of it again and asks. Neither its release nor the double click's
// activation is a second choice. Yes then opens it once.
TEST_F(ArchiveQuestionTest, ADoubleClickOnADeclinedArchiveAsksOnce) {
  fs::copy_file(archive_, patterns_ / "set.zip");
  MainForm main;
  Start(main);
  answers_.answer = kAnswerNo;
  DoubleClickRow(main, QStringLiteral("set.zip"));
  TurnEventLoop();
  ASSERT_EQ(answers_.questions.size(), 1u) << "the double click from Rose.uxs asked " << answers_.questions.size()
                                           << " times";
  ASSERT_EQ(MainState().InfoPageMode, 9);

  DoubleClickRow(main, QStringLiteral("set.zip"));
  TurnEventLoop();
  EXPECT_EQ(answers_.questions.size(), 2u) << "the double click asked " << answers_.questions.size() - 1 << " times";
  EXPECT_EQ(SelectedRows(main), std::vector<std::string>{"set.zip"});
  EXPECT_EQ(MainState().InfoPageMode, 9);
  EXPECT_EQ(Setting().ReadPath, patterns_.string());

  answers_.answer = kAnswerYes;
  DoubleClickRow(main, QStringLiteral("set.zip"));
  TurnEventLoop();
  EXPECT_EQ(answers_.questions.size(), 3u) << "the double click asked " << answers_.questions.size() - 2 << " times";
  EXPECT_EQ(MainState().PreviousFolder, patterns_.string()) << "Yes did not open the archive";
  main.close();
}

// Leaving the archive lists its folder with the archive selected and asks
// nothing; Return on it, and a click on it, ask and open it again. The
// archive stands after the first file, or before it.
class LeavingAnArchive : public ArchiveQuestionTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LeavingAnArchive, SelectsItWithoutTheQuestion) {
  const std::string name = GetParam();
  const fs::path archive = patterns_ / name;
  fs::copy_file(archive_, archive);
  MainForm main;
  Start(main);
  const int row = main.cD0Fil->row(main.cD0Fil->findItems(QString::fromStdString(name), Qt::MatchFixedString).front());
  const auto leave = [&] {
    ASSERT_EQ(MainState().PreviousFolder, patterns_.string()) << "the archive was not opened";
    main.RunCommand(11);  // "Leave archive"
    ASSERT_EQ(Setting().ReadPath, patterns_.string());
    EXPECT_TRUE(MainState().PreviousFolder.empty());
    EXPECT_EQ(main.cD0Fil->currentRow(), row);
    EXPECT_EQ(SelectedRows(main), std::vector<std::string>{name});
    EXPECT_EQ(main.cD0Ver->currentRow(), row);
    EXPECT_TRUE(MainState().CurrentPatternPath.empty()) << MainState().CurrentPatternPath;
    EXPECT_FALSE(MainState().PatternDisplayed);
    EXPECT_EQ(MainState().InfoPageMode, 9);  // "The archive was not opened."
  };

  answers_.questions.clear();
  ClickRow(main, QString::fromStdString(name));
  ASSERT_EQ(answers_.questions, std::vector<int>{question_code::kOpenArchive});
  leave();
  EXPECT_EQ(answers_.questions.size(), 1u) << "leaving the archive asked to open it";

  // Return on the selected archive asks and opens it.
  main.cD0Fil->setFocus();
  QTest::keyClick(main.cD0Fil, Qt::Key_Return);
  ASSERT_EQ(answers_.questions.size(), 2u) << "Return asked nothing";
  leave();
  // So does a click on it.
  ClickRow(main, QString::fromStdString(name));
  ASSERT_EQ(answers_.questions.size(), 3u) << "the click asked nothing";
  leave();
  EXPECT_EQ(answers_.questions.size(), 3u);
  main.close();
}

INSTANTIATE_TEST_SUITE_P(Places, LeavingAnArchive, ::testing::Values("set.zip", "A set.zip"),
                         [](const auto& info) { return std::string(info.param)[0] == 'A' ? "First" : "AfterAFile"; });

// The archive is deleted while its question is up; Yes is told that it is
// gone, and then the list no longer names it: the file that took its row
// (the next, else the one before) is selected and shown, with its caption
// and versions row; another archive there is selected without a second
// question, as not opened.
struct GoneArchiveCase {
  const char* beside;    // a file after the archive, "" for none
  const char* selected;  // the row selected afterwards
  bool shown;            // loaded and shown, else an archive not opened
};

class AnArchiveGoneWhileAsked : public ArchiveQuestionTest,
                                public ::testing::WithParamInterface<GoneArchiveCase> {};

TEST_P(AnArchiveGoneWhileAsked, LeavesTheList) {
  const GoneArchiveCase& c = GetParam();
  const fs::path archive = patterns_ / "set.zip";
  fs::copy_file(archive_, archive);
  if (*c.beside) {
    const bool zip = std::string(c.beside).ends_with(".zip");
    fs::copy_file(zip ? archive_ : patterns_ / "Rose.uxs", patterns_ / c.beside);
  }
  MainForm main;
  Start(main);
  answers_.answer = kAnswerYes;
  answers_.on_question = [&] { fs::remove(archive); };
  ClickRow(main, QStringLiteral("set.zip"));
  answers_.on_question = nullptr;
  TurnEventLoop();

  EXPECT_EQ(answers_.questions, std::vector<int>{question_code::kOpenArchive});
  EXPECT_EQ(answers_.messages, std::vector<int>{message_code::kArchiveNotExtracted});
  EXPECT_TRUE(main.cD0Fil->findItems(QStringLiteral("set.zip"), Qt::MatchFixedString).isEmpty())
      << "the list still names the archive gone";
  EXPECT_EQ(SelectedRows(main), std::vector<std::string>{c.selected});
  EXPECT_EQ(main.cD0Ver->count(), main.cD0Fil->count());
  EXPECT_EQ(main.cD0Ver->currentRow(), main.cD0Fil->currentRow());
  EXPECT_TRUE(MainState().PreviousFolder.empty());
  EXPECT_EQ(Setting().ReadPath, patterns_.string());
  // The status line's caption is the file shown's, or none.
  const std::string caption = main.eD0Lgd[3]->text().toStdString();
  if (c.shown) {
    EXPECT_EQ(MainState().CurrentPatternPath, (patterns_ / c.selected).string());
    EXPECT_TRUE(MainState().PatternDisplayed);
    EXPECT_EQ(caption, "Tolvarenne pattern v1.7 - 4 x 3 stitches - 1 colour");
    EXPECT_GT(PagePixels(main), 0);
  } else {
    EXPECT_TRUE(MainState().CurrentPatternPath.empty()) << MainState().CurrentPatternPath;
    EXPECT_FALSE(MainState().PatternDisplayed);
    EXPECT_EQ(MainState().InfoPageMode, 9);  // "The archive was not opened."
    EXPECT_EQ(caption, "");
  }
  main.close();
}

INSTANTIATE_TEST_SUITE_P(Neighbours, AnArchiveGoneWhileAsked,
                         ::testing::Values(GoneArchiveCase{"Tulip.uxs", "Tulip.uxs", true},
                                           GoneArchiveCase{"", "Rose.uxs", true},
                                           GoneArchiveCase{"zz.zip", "zz.zip", false}),
                         [](const auto& info) {
                           return std::string(info.param.shown ? (*info.param.beside ? "TheNextFile" : "TheFileBefore")
                                                               : "AnotherArchive");
                         });


// An archive whose names its password locks: its page says no default
// password is set. One typed into the wide options panel, and the panel
// closed, leave that page no longer: the archive shows as not opened, and
// the user's click on its row lists it with the password, asks and opens.
TEST_F(ArchiveQuestionTest, APasswordSetInTheOptionsTakesBackThePageThatSaidNoneWasSet) {
  const ProgramResult made = RunProgram({"7z", "a", "-bd", "-psecret", "-mhe=on", "--",
                                         (patterns_ / "locked.7z").string(),
                                         (temp_.Path() / "source" / "Tulip.uxs").string()});
  ASSERT_EQ(made.Status, 0) << made.Output;
  MainForm main;
  Start(main);
  const std::vector<std::string> none_set = LinesOf(GetText(text_key::kPageArchivePasswordNotGiven));
  const auto page_says = [](const std::vector<std::string>& said) {
    const MainWindowState& state = MainState();
    std::vector<std::string> lines;
    for (const InfoLine& line : InfoPageLines(state.LastInfoPageMode, state.PreviewAreaHeight))
      lines.push_back(line.Text);
    return std::search(lines.begin(), lines.end(), said.begin(), said.end()) != lines.end();
  };
  ClickRow(main, QStringLiteral("locked.7z"));
  ASSERT_EQ(MainState().InfoPageMode, 10);
  ASSERT_TRUE(page_says(none_set));
  EXPECT_TRUE(answers_.questions.empty());

  QTest::mouseClick(main.cBtn[10], Qt::LeftButton);
  ASSERT_TRUE(main.Panels[4]->isVisible());
  QLineEdit& box = *main.OptionsForm->cD4Pwd;
  if (!box.isVisible()) QTest::mouseClick(main.cSec[4], Qt::LeftButton);
  ASSERT_TRUE(box.isVisible());
  box.setFocus();
  QTest::keyClicks(&box, QStringLiteral("secret"));
  QTest::keyClick(&box, Qt::Key_Return);
  ASSERT_EQ(Setting().Password, "secret");
  QTest::mouseClick(main.cBtn[10], Qt::LeftButton);
  ASSERT_FALSE(main.Panels[4]->isVisible());
  TurnEventLoop();
  EXPECT_FALSE(page_says(none_set)) << "the page still says no default password is set";
  EXPECT_EQ(MainState().LastInfoPageMode, 9);
  EXPECT_TRUE(answers_.questions.empty());

  answers_.answer = kAnswerYes;
  ClickRow(main, QStringLiteral("locked.7z"));
  EXPECT_EQ(answers_.questions, std::vector<int>{question_code::kOpenArchive});
  EXPECT_EQ(MainState().PreviousFolder, patterns_.string());
  main.close();
}

}  // namespace
