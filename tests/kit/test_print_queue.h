#pragma once
// The tests' own print queue: a CUPS scheduler of the build folder with one
// queue backed by cups-pdf (tests/printing/print_queue.sh), which CTest's
// fixture print_queue starts before the tests that need it and stops after
// them. CUPS_SERVER points the program (its printer list, lp) at it; the
// queue's name and the folder cups-pdf writes each job into come from the
// environment the fixture's tests are given.
#include <filesystem>
#include <string>
#include <vector>

class TestPrintQueue {
 public:
  // Fails the test (an empty Name) when it does not run under the fixture.
  TestPrintQueue();

  const std::string& Name() const { return name_; }

  // The jobs the scheduler holds for the queue: all, or the completed ones.
  int JobCount() const { return Jobs("all"); }
  int CompletedJobCount() const { return Jobs("completed"); }

  // The PDF files cups-pdf has written so far, sorted.
  std::vector<std::filesystem::path> Arrived() const;

  // Waits for the queue's jobs to be done, however long a loaded machine
  // takes, and returns the PDF that is not among `before`; empty (with a
  // failure) when the jobs ended without one.
  std::filesystem::path WaitForNewPdf(const std::vector<std::filesystem::path>& before) const;

 private:
  int Jobs(const std::string& which) const;

  std::string name_;
  std::filesystem::path out_;
};

// pdfinfo's values of a PDF: its page count and page size (as "595 x 842
// pts (A4)"); both empty when pdfinfo cannot read it.
struct PdfPages {
  std::string Pages;
  std::string PageSize;
};
PdfPages ReadPdfPages(const std::filesystem::path& pdf);

// The PDF files in a folder (the documents a print run spooled there).
std::vector<std::string> PdfFilesIn(const std::filesystem::path& folder);
