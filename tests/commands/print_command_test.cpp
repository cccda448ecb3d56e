// Start printing and Print preview on the fake printers: the question about
// many pages, what a run leaves on the panel, the preview and its Print, and
// what a run keeps out while it lets the event loop turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

#include "commands/print_command.h"
#include "mainwindow/main_layout_run.h"
#include "model/main_state.h"
#include "print_fakes.h"
#include "printing/print_margins.h"
#include "printing/print_run.h"
#include "printing/print_target.h"
#include "printing/printed_pdf_file.h"
#include "services/message_catalog.h"

namespace {

using PL = PrintList;

// After a run the pointer rests on its button and the keys leave it.
const std::string kKeysToFileList = ", keys to the file list";

class PrintCommandTest : public PrintPanelTest {
 protected:
  void SetUp() override {
    PrintPanelTest::SetUp();
    Setting().PrintSpi = 9;  // 8 stitches per inch only
    OpenPanel();
    log_.clear();
  }
  // The chosen page-count entry as if it counted `pages`.
  void ChosenEntryCounts(int pages) {
    PrintPanelState& panel = PrintPanel();
    panel.PageCounts.at(static_cast<std::size_t>(panel.Selected[static_cast<std::size_t>(PL::kPageCount)])).Pages =
        pages;
  }
  static std::string Question3() { return "question " + std::to_string(question_code::kPrintManyPages); }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(log_.begin(), log_.end(), entry));
  }
};

struct ManyPagesCase {
  const char* name;
  int pages;
  std::int16_t flags;
  int answer;
  bool asked;
  bool printed;
};

class PrintManyPages : public PrintCommandTest, public ::testing::WithParamInterface<ManyPagesCase> {};

TEST_P(PrintManyPages, TenPagesOrMoreAskFirst) {
  const ManyPagesCase& c = GetParam();
  Setting().PrintFlags = c.flags;
  messages_.answers[question_code::kPrintManyPages] = c.answer;
  ChosenEntryCounts(c.pages);
  RunPrintCommand(win_, view(), kStartPrintingButton);
  EXPECT_EQ(Count(Question3()), c.asked ? 1 : 0);
  EXPECT_EQ(printers_.LastDocument.Ended, c.printed);
  if (!c.printed) {
    // No: the pointer back on the button, nothing else.
    EXPECT_EQ(log_, (Log{Question3(), "pointer 12"}));
  } else if (c.asked) {
    EXPECT_TRUE(InOrder({Question3(), "pointer 12", "status beside 12"}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintManyPages,
    ::testing::Values(ManyPagesCase{"NineNoQuestion", 9, 1, kAnswerNo, false, true},
                      ManyPagesCase{"TenAsksYes", 10, 1, kAnswerYes, true, true},
                      ManyPagesCase{"TenAsksNo", 10, 1, kAnswerNo, true, false},
                      ManyPagesCase{"NoChartNoQuestion", 500, 4, kAnswerNo, false, true}),
    [](const ::testing::TestParamInfo<ManyPagesCase>& info) { return std::string(info.param.name); });

TEST_F(PrintCommandTest, ARunLeavesThePanelAsItWas) {
  Setting().PrintFlags = 1 | 2 | 4;
  Printer(0).RefusesLandscape = true;
  PrintPanelWindow& win = win_;
  Choose(PL::kOrientation, 1);
  const auto before = view().lists;
  const int paper = Printer(0).PaperCode;
  for (int button : {kStartPrintingButton, kPrintPreviewButton}) {
    log_.clear();
    RunPrintCommand(win, view(), button);
    EXPECT_EQ(view().status_beside, button);
    EXPECT_EQ(view().status, "");
    EXPECT_EQ(log_.back(), "pointer " + std::to_string(button) + kKeysToFileList) << ::testing::PrintToString(log_);
    for (PL list : {PL::kPaperSize, PL::kOrientation, PL::kPageCount}) {
      EXPECT_EQ(view().List(list).selected, before[static_cast<std::size_t>(list)].selected) << PrintListName(list);
    }
    EXPECT_EQ(Printer(0).PaperCode, paper);
    EXPECT_EQ(Printer(0).Orientation, kPortrait);  // the refused orientation stays refused
  }
  // The clean-up shows the printer again, then the choices made before.
  EXPECT_TRUE(InOrder({"panel off", "panel on", "status ''", "fill paper", "select orientation 0",
                       "select paper 0", "select orientation 1", "select pages 0", "preview"}))
      << ::testing::PrintToString(log_);
  EXPECT_EQ(PrintPage().PrintToPageImages, true);
  EXPECT_GE(PrintPage().PageCounter, 2);
}

// What the PDF file printer has to say of its file, kept or not written,
// comes once the run has given the panel back: never over a panel still held
// with its progress text.
TEST_F(PrintCommandTest, ThePrintedFileIsToldOnceThePanelIsBack) {
  TempFolder documents;
  MainState().DocumentsFolder = documents.Path().string();
  const std::string spool = documents.File("spool.pdf");
  const struct {
    std::function<bool()> deliver;
    int message;
  } cases[] = {
      {[&] {
         std::ofstream(spool) << "%PDF-1.4";
         return !KeepPrintedPdf(spool).empty();
       },
       message_code::kPrintedToFile},
      {[&] {
         NotePrintedPdfNotWritten(spool, ENOSPC);
         return false;
       },
       message_code::kPrintedFileNotWritten},
  };
  for (const auto& c : cases) {
    log_.clear();
    printers_.Deliver = c.deliver;
    view().status = "";
    RunPrintCommand(win_, view(), kStartPrintingButton);
    const std::string told = "message " + std::to_string(c.message);
    EXPECT_EQ(Count(told), 1) << ::testing::PrintToString(log_);
    EXPECT_TRUE(InOrder({"panel off", "panel on", "status ''", told, "pointer 12" + kKeysToFileList}))
        << ::testing::PrintToString(log_);
    // After the panel's choices too: the last thing before the pointer.
    EXPECT_EQ(log_.at(log_.size() - 2), told) << ::testing::PrintToString(log_);
  }
  printers_.Deliver = nullptr;
}

TEST_F(PrintCommandTest, AnEmptyPaletteAloneOutputsNothingAndShowsNoPreview) {
  Setting().PrintFlags = 2;
  Pattern() = ChartWithColours(0, 95, 40);
  for (int button : {kStartPrintingButton, kPrintPreviewButton}) {
    RunPrintCommand(win_, view(), button);
    EXPECT_FALSE(printers_.LastDocument.Ended);
    EXPECT_EQ(Count("preview"), 0);
    EXPECT_EQ(log_.back(), "pointer " + std::to_string(button) + kKeysToFileList);
  }
}

TEST_F(PrintCommandTest, TheCleanUpAsksAboutTheMarginAgain) {
  WriteMargins("STUDIO,5\r\nOffice,3\r\n");
  SetupPrintMargins();  // as the panel's next opening reads it
  Setting().PrMargin = 1;
  RunPrintCommand(win_, view(), kStartPrintingButton);
  EXPECT_TRUE(InOrder({"status ''", "question " + std::to_string(question_code::kRaiseMargin), "point printer",
                       "pointer 12" + kKeysToFileList}))
      << ::testing::PrintToString(log_);
  EXPECT_EQ(Setting().PrMargin, 1);
}

TEST_F(PrintCommandTest, PrintInThePreviewPrintsAgainAndAsksAgain) {
  messages_.answers[question_code::kPrintManyPages] = kAnswerYes;
  ChosenEntryCounts(12);
  win_.preview_answer = kAnswerYes;
  win_.on_preview = [this] {
    EXPECT_TRUE(PrintPage().PrintToPageImages);
    ChosenEntryCounts(12);  // the clean-up planned the pages again
    win_.preview_answer = 0;  // no second preview comes
  };
  RunPrintCommand(win_, view(), kPrintPreviewButton);
  EXPECT_TRUE(InOrder({Question3(), "pointer 17", "status beside 17", "preview", "pointer 12", "refresh", Question3(),
                       "pointer 12", "status beside 12"}))
      << ::testing::PrintToString(log_);
  EXPECT_EQ(Count("preview"), 1);
  EXPECT_TRUE(printers_.LastDocument.Ended);
  EXPECT_FALSE(PrintPage().PrintToPageImages);
}

TEST_F(PrintCommandTest, ClosingThePreviewPrintsNothing) {
  RunPrintCommand(win_, view(), kPrintPreviewButton);
  EXPECT_EQ(Count("preview"), 1);
  EXPECT_EQ(log_.back(), "pointer 17" + kKeysToFileList);
  EXPECT_FALSE(printers_.LastDocument.Ended);
  EXPECT_TRUE(std::filesystem::exists(PageImagePath(1)));
}

TEST_F(PrintCommandTest, WithoutAPageCountNothingStarts) {
  PrintPanel().Selected[static_cast<std::size_t>(PL::kPageCount)] = -1;
  for (int button : {kStartPrintingButton, kPrintPreviewButton}) RunPrintCommand(win_, view(), button);
  EXPECT_TRUE(log_.empty());
  EXPECT_FALSE(printers_.LastDocument.Ended);
}

TEST_F(PrintCommandTest, ARunKeepsEveryCommandOutWhileItTurns) {
  Setting().PrintFlags = 1 | 2 | 4;
  int turns = 0;
  turns_.at_turn = [&] {
    ++turns;
    EXPECT_TRUE(PrintRunning());
    EXPECT_FALSE(view().panel_enabled);
    const std::size_t logged = log_.size();
    for (std::int16_t button : {12, 17, 9, 10}) Click(button);
    EXPECT_EQ(log_.size(), logged);
    EXPECT_TRUE(win_.PanelVisible(5));
    EXPECT_EQ(MainState().OutputTarget, 1);
    // The heartbeat's deferred redraw and layout wait for the run's end.
    MainState().RedrawPending = true;
    EXPECT_FALSE(RedrawOrWatchSize(win_));
    EXPECT_TRUE(MainState().RedrawPending);
  };
  RunPrintCommand(win_, view(), kStartPrintingButton);
  EXPECT_GT(turns, 0);
  EXPECT_TRUE(printers_.LastDocument.Ended);
  EXPECT_TRUE(view().panel_enabled);
  turns_.at_turn = nullptr;
  MainState().RedrawPending = false;
  // Once the run ended the commands work again.
  Click(9);
  EXPECT_FALSE(win_.PanelVisible(5));
}

}  // namespace
