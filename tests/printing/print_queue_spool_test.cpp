// A document printed to a CUPS queue is spooled privately, handed to lp and
// then removed: once lp has taken the job, and when the queue refuses it.
// Without a work folder the spool lies in the system's temporary folder,
// which must not keep it either. The queue is the tests' own (cups-pdf
// writes each job as a PDF, read by pdfinfo).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kit/recording_message_port.h"
#include "kit/run_program.h"
#include "kit/scoped_environment.h"
#include "kit/test_files.h"
#include "kit/test_print_queue.h"
#include "model/print_state.h"
#include "printing/print_run.h"
#include "printing/printer_lists.h"
#include "qt_print_run_support.h"
#include "services/message_catalog.h"
#include "services/system_reasons.h"

namespace {

namespace fs = std::filesystem;

// The queue refuses new jobs for the object's life, as a queue its
// administrator has closed does.
class ClosedQueueScope {
 public:
  explicit ClosedQueueScope(std::string queue) : queue_(std::move(queue)) {
    const ProgramResult closed = RunProgram({"cupsreject", "-r", "closed by a test", queue_});
    EXPECT_EQ(closed.Status, 0) << closed.Errors;
  }
  ~ClosedQueueScope() {
    const ProgramResult open = RunProgram({"cupsaccept", queue_});
    EXPECT_EQ(open.Status, 0) << open.Errors;
  }
  ClosedQueueScope(const ClosedQueueScope&) = delete;
  ClosedQueueScope& operator=(const ClosedQueueScope&) = delete;

 private:
  std::string queue_;
};

class PrintQueueSpool : public QtPrintRunTest {
 protected:
  void SetUp() override {
    QtPrintRunTest::SetUp();
    ASSERT_FALSE(queue_.Name().empty());
    Setting().PrintFlags = 0x01;  // the chart's one page
    fs::create_directories(work_);
    fs::create_directories(temp_);
    // The queue chosen in the printer list, as the print panel does.
    Setting().PrintDev = queue_.Name();
    const PlainList printers = FillPrinterList();
    ASSERT_EQ(printers.Entries.at(static_cast<std::size_t>(printers.Selected)).Text, queue_.Name());
    SelectChosenPrinter();
    ASSERT_EQ(qt_printers_.CurrentPrinterName(), queue_.Name());
  }

  // Prints with the spool in the work folder, then without a work folder
  // (in the system's temporary folder); `check` looks at each run, after
  // which neither folder holds a spool.
  template <class Check>
  void PrintFromEachSpoolFolder(Check check) {
    for (const bool work_folder : {true, false}) {
      SCOPED_TRACE(work_folder ? "spooled in the work folder" : "spooled in the system's temporary folder");
      MainState().InstanceTempFolder = work_folder ? work_.string() : std::string();
      const auto before = queue_.Arrived();
      check(RunPrint(Request(false)), before);
      EXPECT_THAT(PdfFilesIn(work_), ::testing::IsEmpty());
      EXPECT_THAT(PdfFilesIn(temp_), ::testing::IsEmpty());
    }
  }

  TestPrintQueue queue_;
  fs::path work_ = folder_.Path() / "work";
  fs::path temp_ = folder_.Path() / "temp";
  // The system's temporary folder, as Qt tells it.
  ScopedEnvironment system_temp_{"TMPDIR", temp_.string()};
};

TEST_F(PrintQueueSpool, GoesOnceLpHasTakenTheJob) {
  PrintFromEachSpoolFolder([&](const PrintRunResult& run, const std::vector<fs::path>& before) {
    EXPECT_FALSE(run.Stopped);
    EXPECT_EQ(run.Pages, 1);
    const fs::path arrived = queue_.WaitForNewPdf(before);
    EXPECT_EQ(ReadPdfPages(arrived).Pages, "1") << arrived;
  });
}

// The refusal is said, not passed over: the run printed nothing.
TEST_F(PrintQueueSpool, GoesWhenTheQueueRefusesTheJob) {
  const int jobs = queue_.JobCount();
  RecordingMessagePort messages;
  SetMessagePort(&messages);
  ClosedQueueScope closed(queue_.Name());
  PrintFromEachSpoolFolder([&](const PrintRunResult& run, const std::vector<fs::path>& before) {
    EXPECT_TRUE(run.Stopped);
    EXPECT_EQ(run.ErrorState, 3);
    EXPECT_EQ(queue_.Arrived(), before);
  });
  SetMessagePort(nullptr);
  EXPECT_EQ(messages.codes, (std::vector<int>{message_code::kPrintFailed, message_code::kPrintFailed}));
  EXPECT_EQ(queue_.JobCount(), jobs);
}

// A spool the work folder could not hold whole (here a file size limit, as
// a disk that fills up part-way) never reaches the queue, and the run's
// report names the printer, the folder and why.
TEST_F(PrintQueueSpool, CutShortItReachesNoQueueAndIsTold) {
  const int jobs = queue_.JobCount();
  const auto before = queue_.Arrived();
  for (const fs::path& folder : {work_, temp_}) {
    SCOPED_TRACE(folder.string());
    MainState().InstanceTempFolder = folder == work_ ? work_.string() : std::string();
    PrintRunResult run;
    ASSERT_TRUE(RunWithFileSizeLimit(4096, [&] { run = RunPrint(Request(false)); }));
    EXPECT_TRUE(run.Stopped);
    EXPECT_EQ(run.PrintedFile.MessageCode, message_code::kPrintQueueSpoolFailed);
    EXPECT_EQ(run.PrintedFile.File, queue_.Name());
    EXPECT_EQ(fs::path(run.PrintedFile.WorkFolder), folder);
    EXPECT_EQ(run.PrintedFile.Reason, SystemErrorReason(EFBIG));
    EXPECT_THAT(PdfFilesIn(work_), ::testing::IsEmpty());
    EXPECT_THAT(PdfFilesIn(temp_), ::testing::IsEmpty());
  }
  EXPECT_EQ(queue_.JobCount(), jobs);
  EXPECT_EQ(queue_.Arrived(), before);
}

}  // namespace
