#include "kit/test_print_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "kit/run_program.h"

namespace fs = std::filesystem;

namespace {

std::string QueueEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

int LineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The PDF files in a folder, sorted.
std::vector<fs::path> PdfPathsIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.path().extension() == ".pdf") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

TestPrintQueue::TestPrintQueue()
    : name_(QueueEnvironment("TOLVARENNE_PRINT_QUEUE")), out_(QueueEnvironment("TOLVARENNE_PRINT_QUEUE_OUT")) {
  if (name_.empty() || out_.empty() || QueueEnvironment("CUPS_SERVER").empty()) {
    name_.clear();
    ADD_FAILURE() << "no test print queue: run this test through ctest, whose fixture print_queue starts it";
  }
}

int TestPrintQueue::Jobs(const std::string& which) const {
  const ProgramResult jobs = RunProgram({"lpstat", "-W", which, "-o", name_});
  EXPECT_EQ(jobs.Status, 0) << jobs.Errors;
  return LineCount(jobs.Output);
}

std::vector<fs::path> TestPrintQueue::Arrived() const { return PdfPathsIn(out_); }

fs::path TestPrintQueue::WaitForNewPdf(const std::vector<fs::path>& before) const {
  // The job is the queue's once lp has taken it, before the run returns; its
  // file is whole once its backend has ended and the scheduler tells it
  // done. A loaded machine makes that late, never lost: the wait is for
  // the job itself, and ends at once when it ended without a file. The
  // limit is one only a scheduler that hangs meets, well inside the test's
  // own limit under ctest, so that a hang fails with this message.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  while (Jobs("not-completed") > 0) {
    if (std::chrono::steady_clock::now() > limit) {
      ADD_FAILURE() << "the queue's job was not done within 3 minutes";
      return {};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  for (const fs::path& file : Arrived())
    if (std::find(before.begin(), before.end(), file) == before.end()) return file;
  const ProgramResult jobs = RunProgram({"lpstat", "-W", "completed", "-l", "-o", name_});
  ADD_FAILURE() << "the queue's job ended and no PDF arrived in " << out_ << ":\n" << jobs.Output;
  return {};
}

PdfPages ReadPdfPages(const fs::path& pdf) {
  const ProgramResult info = RunProgram({"pdfinfo", pdf.string()});
  if (info.Status != 0) return {};
  return {ReportValue(info.Output, "Pages"), ReportValue(info.Output, "Page size")};
}

std::vector<std::string> PdfFilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::path& file : PdfPathsIn(folder)) names.push_back(file.filename().string());
  return names;
}
