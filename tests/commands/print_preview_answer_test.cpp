// The print preview's answer in the real main window, offscreen, on a fake
// printer: only Print prints. Close, Escape and the window's close print
// nothing, whatever a dialog before the preview (a message closed with OK,
// the many-pages question answered Yes) or inside it (a page export
// answered Yes, then OK) left as the last answer.
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "commands/forms/print_panel_form.h"
#include "commands/print_panel.h"
#include "model/print_state.h"
#include "platform/widgets/print_preview_window.h"
#include "print_panel_form_support.h"
#include "printing/print_run.h"
#include "services/dialog_state.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"

namespace fs = std::filesystem;

namespace {

// Every question answered Yes and every message closed with OK (-1).
class AnsweringYes final : public MessagePort {
 public:
  std::vector<int> questions;
  std::vector<int> messages;
  int ShowMessage(int code, ControlHandle) override {
    messages.push_back(code);
    return kAnswerYes;
  }
  int AskQuestion(int code, ControlHandle) override {
    questions.push_back(code);
    return kAnswerYes;
  }
};

enum class Before { kNothing, kMessageOk, kManyPagesYes, kPageExportYesOk };
enum class Leave { kEscape, kCloseEvent, kClose, kPrint };

struct AnswerCase {
  Before before;
  Leave leave;
};

std::string Name(const AnswerCase& c) {
  static const char* const kBefore[] = {"Nothing", "MessageOk", "ManyPagesYes", "PageExportYesOk"};
  static const char* const kLeave[] = {"Escape", "CloseEvent", "Close", "Print"};
  return std::string(kBefore[static_cast<int>(c.before)]) + "Then" + kLeave[static_cast<int>(c.leave)];
}

// Chooses the page count of fewest pages above those printed without a
// question; false when no entry has that many.
bool ChooseManyPages(PrintPanelForm& panel) {
  const auto& counts = PrintPanel().PageCounts;
  int chosen = -1;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (counts[i].Pages <= kPagesWithoutQuestion) continue;
    if (chosen < 0 || counts[i].Pages < counts[static_cast<std::size_t>(chosen)].Pages) chosen = static_cast<int>(i);
  }
  if (chosen < 0) return false;
  panel.cD5Pag->setCurrentIndex(chosen);
  emit panel.cD5Pag->activated(chosen);
  return true;
}

class PrintPreviewAnswer : public PrintPanelWindowTest, public ::testing::WithParamInterface<AnswerCase> {
 protected:
  void SetUp() override {
    PrintPanelWindowTest::SetUp();
    SetMessagePort(&answers_);
    // A chart of more than nine pages at some density.
    WriteChart(patterns_ / "large.uxs", 260, 260, 2);
    exports_ = temp_.Path() / "exports";
    fs::create_directories(exports_);
  }
  void TearDown() override {
    SetMessagePort(nullptr);
    PrintPanelWindowTest::TearDown();
  }

  AnsweringYes answers_;
  fs::path exports_;
};

TEST_P(PrintPreviewAnswer, OnlyPrintPrints) {
  const AnswerCase c = GetParam();
  ClearQuitRequest();
  MainForm main;
  // garden.uxs is row 0 of the folder, large.uxs row 1.
  Start(main, c.before == Before::kManyPagesYes ? 1 : 0);
  Setting().PrintFlags = 1;
  Setting().ExportTo = exports_.string();
  Setting().PPFmtPag = 0;
  Open(main, false);
  PrintPanelForm& panel = Panel(main);
  if (c.before == Before::kManyPagesYes) ASSERT_TRUE(ChooseManyPages(panel)) << "no page count above nine pages";
  if (c.before == Before::kMessageOk) {
    ShowMessage(message_code::kAbout);
    ASSERT_EQ(Dialog().DialogResult, kAnswerYes);
  }

  bool seen = false;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    PrintPreviewWindow* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = dynamic_cast<PrintPreviewWindow*>(w); p != nullptr && p->isVisible()) preview = p;
    if (preview == nullptr || seen) return;
    poll.stop();
    seen = true;
    Pump();
    if (c.before == Before::kPageExportYesOk) {
      QTest::mouseClick(preview->Button(96), Qt::LeftButton);
      EXPECT_EQ(answers_.questions.back(), question_code::kExportPages);
      EXPECT_FALSE(answers_.messages.empty()) << "the export showed no message";
      EXPECT_EQ(Dialog().DialogResult, kAnswerYes);
      EXPECT_TRUE(preview->isVisible());
    }
    switch (c.leave) {
      case Leave::kEscape: QTest::keyClick(preview, Qt::Key_Escape); break;
      case Leave::kCloseEvent: preview->close(); break;
      case Leave::kClose: QTest::mouseClick(preview->Button(99), Qt::LeftButton); break;
      case Leave::kPrint: QTest::mouseClick(preview->Button(0), Qt::LeftButton); break;
    }
    EXPECT_FALSE(preview->isVisible()) << "the preview stayed open";
  });
  poll.start();
  printers_.LastDocument = FakeDocument{};
  QTest::mouseClick(panel.PreviewButton, Qt::LeftButton);
  poll.stop();
  ASSERT_TRUE(seen) << "no preview showed";
  const bool print = c.leave == Leave::kPrint;
  EXPECT_EQ(printers_.LastDocument.Ended, print) << (print ? "Print printed nothing" : "the preview printed");
  EXPECT_EQ(Dialog().DialogResult, print ? kAnswerYes : kAnswerNo);
  if (c.before == Before::kManyPagesYes) {
    EXPECT_EQ(answers_.questions.front(), question_code::kPrintManyPages);
    EXPECT_GT(PrintPage().PageCounter, kPagesWithoutQuestion);
  }
  main.close();
}

std::vector<AnswerCase> AllCases() {
  std::vector<AnswerCase> cases;
  for (Before before : {Before::kNothing, Before::kMessageOk, Before::kManyPagesYes, Before::kPageExportYesOk})
    for (Leave leave : {Leave::kEscape, Leave::kCloseEvent, Leave::kClose, Leave::kPrint})
      cases.push_back({before, leave});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(BeforeAndLeave, PrintPreviewAnswer, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return Name(info.param); });

// Return on Start printing prints; once the run has ended (after the many
// pages' question, Yes) the keys have left the button, and a second Return
// prints nothing and asks nothing.
TEST_F(PrintPanelWindowTest, ASecondReturnAfterAPrintRunPrintsNothing) {
  AnsweringYes answers;
  SetMessagePort(&answers);
  WriteChart(patterns_ / "large.uxs", 260, 260, 2);
  for (const bool many_pages : {false, true}) {
    SCOPED_TRACE(many_pages ? "many pages" : "one page");
    ClearQuitRequest();
    answers.questions.clear();
    MainForm main;
    Start(main, many_pages ? 1 : 0);  // garden.uxs is row 0, large.uxs row 1
    Setting().PrintFlags = 1;
    Open(main, false);
    PrintPanelForm& panel = Panel(main);
    if (many_pages) ASSERT_TRUE(ChooseManyPages(panel)) << "no page count above nine pages";
    panel.StartButton->setFocus();
    Pump();
    printers_.LastDocument = FakeDocument{};
    QTest::keyClick(panel.StartButton, Qt::Key_Return);
    ASSERT_TRUE(printers_.LastDocument.Ended) << "Return on Start printing printed nothing";
    EXPECT_EQ(answers.questions.size(), many_pages ? 1U : 0U);
    Pump();
    EXPECT_NE(main.focusWidget(), panel.StartButton);

    printers_.LastDocument = FakeDocument{};
    QWidget* keys = QApplication::focusWidget();
    QTest::keyClick(keys != nullptr ? keys : &main, Qt::Key_Return);
    Pump();
    EXPECT_FALSE(printers_.LastDocument.Ended) << "the second Return printed again";
    EXPECT_EQ(answers.questions.size(), many_pages ? 1U : 0U);
    main.close();
  }
  SetMessagePort(nullptr);
}

}  // namespace
