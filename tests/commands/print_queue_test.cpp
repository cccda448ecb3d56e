// The print panel in the real main window printing to a real CUPS queue,
// the tests' own (cups-pdf writes each job as a PDF that pdfinfo reads):
// the queue is listed in the panel's printer list beside the PDF file
// printer; the chosen page-count entry arrives as that many pages on A4 and
// on Letter; an empty run and a run stopped after its first page send no
// job; no run leaves its spool in the work folder.
#include <gmock/gmock.h>

#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "commands/forms/print_panel_form.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/model_builder.h"
#include "kit/test_print_queue.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "model/print_state.h"
#include "platform/print/qt_printer_backend.h"
#include "print_panel_form_support.h"
#include "printing/print_run.h"
#include "printing/printed_pdf_file.h"
#include "printing/printer_backend.h"
#include "services/message_catalog.h"
#include "services/settings.h"

namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

// Paper codes.
constexpr int kPaperA4 = 9;
constexpr int kPaperLetter = 1;

// The user's choice of an entry in a combo.
void ChooseEntry(QComboBox& combo, int index) {
  ASSERT_GE(index, 0);
  combo.setCurrentIndex(index);
  emit combo.activated(index);
}

// The page-count entry that begins with that count of pages; -1 without one.
int PageCountEntry(const QComboBox& combo, int pages) {
  const QString start = QString::number(pages) + QLatin1Char(' ');
  for (int i = 0; i < combo.count(); ++i)
    if (combo.itemText(i).startsWith(start)) return i;
  return -1;
}

// Refuses the pictures that a print run asks for once its first page is
// done, so the run stops there (the palette pages fail).
class PicturesOfTheFirstPage : public PictureSurfacePort {
 public:
  explicit PicturesOfTheFirstPage(PictureSurfacePort& inner) : inner_(inner) {}
  std::unique_ptr<DrawingSurface> CreatePicture(int width, int height, Color back) override {
    if (PrintRunning() && PrintPage().PageCounter > 1) return nullptr;
    return inner_.CreatePicture(width, height, back);
  }

 private:
  PictureSurfacePort& inner_;
};

class PrintQueueWindow : public PrintPanelWindowTest {
 protected:
  void SetUp() override {
    PrintPanelWindowTest::SetUp();
    ASSERT_FALSE(queue_.Name().empty());
    // Beside the garden (row 1): a chart of no colours at all, whose floss
    // palette has no entry (row 0), and one large enough for an entry of 4
    // pages on A4 and on Letter (row 2).
    ModelBuilder blank;
    blank.Chart(30, 20);
    std::ofstream(patterns_ / "blank.uxs", std::ios::binary) << EncodeUxs(blank.Build(), 2);
    WriteChart(patterns_ / "meadow.uxs", 110, 150);
    SetPrinterBackend(&qt_printers_);
  }

  // Starts on the file of that row, opens the panel and picks the queue in
  // its printer list, with a click.
  void OpenOnQueue(MainForm& main, int row) {
    Start(main, row);
    Open(main, false);
    QListWidget& printers = *Panel(main).cD5Dev;
    const auto found = printers.findItems(QString::fromStdString(queue_.Name()), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    QTest::mouseClick(printers.viewport(), Qt::LeftButton, {}, printers.visualItemRect(found.front()).center());
    Pump();
    ASSERT_EQ(qt_printers_.CurrentPrinterName(), queue_.Name());
  }

  // The content boxes ticked as the user ticks them (chart, palette, notes).
  static void Tick(MainForm& main, bool chart, bool palette, bool notes) {
    PrintPanelForm& panel = Panel(main);
    const bool wanted[] = {chart, palette, notes};
    // Ticking first, so that the panel never refuses the last unticking.
    for (const bool tick : {true, false})
      for (std::size_t i = 0; i < 3; ++i)
        if (wanted[i] == tick && panel.cD5Opt[i]->isChecked() != tick)
          QTest::mouseClick(panel.cD5Opt[i], Qt::LeftButton);
    ASSERT_EQ(Setting().PrintFlags & 7, (chart ? 1 : 0) | (palette ? 2 : 0) | (notes ? 4 : 0));
  }

  static std::vector<std::string> SpoolsLeft() { return PdfFilesIn(MainState().InstanceTempFolder); }

  // Start printing, which must send the queue nothing: no job, no file, and
  // no spool left in the work folder.
  void StartPrintingSendsNothing(MainForm& main) {
    const auto before = queue_.Arrived();
    const int jobs = queue_.JobCount();
    QTest::mouseClick(Panel(main).StartButton, Qt::LeftButton);
    Pump();
    EXPECT_EQ(queue_.JobCount(), jobs);
    EXPECT_EQ(queue_.Arrived(), before);
    EXPECT_THAT(SpoolsLeft(), IsEmpty());
  }

  TestPrintQueue queue_;
  QtPrinterBackend qt_printers_;
};

TEST_F(PrintQueueWindow, IsListedBesideThePdfFilePrinter) {
  MainForm main;
  OpenOnQueue(main, 1);
  QListWidget& printers = *Panel(main).cD5Dev;
  EXPECT_EQ(printers.findItems(QString::fromUtf8(kPdfFilePrinterName), Qt::MatchExactly).size(), 1);
  // The queue's own paper sizes are listed, A4 and Letter among them.
  EXPECT_GE(Panel(main).cD5Siz->findData(kPaperA4), 0);
  EXPECT_GE(Panel(main).cD5Siz->findData(kPaperLetter), 0);
  Snapshot(main, "print-queue-listed");
  main.close();
}

TEST_F(PrintQueueWindow, TheChosenPageCountArrivesOnEachPaper) {
  MainForm main;
  OpenOnQueue(main, 2);
  Tick(main, true, false, false);
  PrintPanelForm& panel = Panel(main);
  const struct {
    int code;
    const char* size;
  } papers[] = {{kPaperA4, "595 x 842 pts (A4)"}, {kPaperLetter, "612 x 792 pts (letter)"}};
  for (const auto& paper : papers) {
    SCOPED_TRACE(paper.size);
    ChooseEntry(*panel.cD5Siz, panel.cD5Siz->findData(paper.code));
    ChooseEntry(*panel.cD5Pag, PageCountEntry(*panel.cD5Pag, 4));
    const auto before = queue_.Arrived();
    const int jobs = queue_.CompletedJobCount();
    QTest::mouseClick(panel.StartButton, Qt::LeftButton);
    const fs::path arrived = queue_.WaitForNewPdf(before);
    ASSERT_FALSE(arrived.empty());
    const PdfPages pdf = ReadPdfPages(arrived);
    EXPECT_EQ(pdf.Pages, "4");
    EXPECT_EQ(pdf.PageSize, paper.size);
    EXPECT_EQ(queue_.CompletedJobCount(), jobs + 1);
    EXPECT_THAT(SpoolsLeft(), IsEmpty());
  }
  main.close();
}

TEST_F(PrintQueueWindow, AnEmptyRunSendsNoJob) {
  MainForm main;
  OpenOnQueue(main, 0);
  ASSERT_EQ(Pattern().PatternWidth, 30);  // the chart without colours
  ASSERT_EQ(Pattern().ColorCount, 0);
  Tick(main, false, true, false);
  StartPrintingSendsNothing(main);
  main.close();
}

TEST_F(PrintQueueWindow, ARunStoppedAfterItsFirstPageSendsNoJob) {
  MainForm main;
  OpenOnQueue(main, 1);
  Tick(main, true, true, false);
  PrintPanelForm& panel = Panel(main);
  ChooseEntry(*panel.cD5Pag, PageCountEntry(*panel.cD5Pag, 1));
  PicturesOfTheFirstPage first_page_only(pictures_);
  SetPictureSurfacePort(&first_page_only);
  messages_->shown.clear();
  StartPrintingSendsNothing(main);
  SetPictureSurfacePort(&pictures_);
  // The chart's page was done, then the palette pages failed and said so;
  // the first page went nowhere.
  EXPECT_EQ(PrintPage().PageCounter, 2);
  EXPECT_EQ(messages_->shown, std::vector<int>{message_code::kPrintFailed});
  EXPECT_EQ(PrintPage().PrintErrorState, 3);
  main.close();
}

}  // namespace
