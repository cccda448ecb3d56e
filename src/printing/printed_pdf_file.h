#pragma once
// The printer that writes PDF files, listed on every machine after the
// print queues: its pages are spooled like any printer's and, when the run
// ends well, kept as a new file in the user's documents folder.
#include <string>

// Its device name in the printer list (and in the PrintDev setting).
inline constexpr char kPdfFilePrinterName[] = "PDF file";

// What the printer has to tell the user of a run's document: message 29
// naming the file kept, or message -74 naming the file that could not be
// written, saying that none was and, where the system says, why. It is told
// once the run has ended and the print panel is back, never while the run
// still holds the panel.
struct PrintedPdfReport {
  int MessageCode = 0;  // 0: nothing to tell
  std::string File;
  std::string Reason;  // for -74: WriteFailureReason, "" when none is told
};

// Moves the spooled document into the user's documents folder, which the
// program never empties (an export that empties its folder first never
// reaches it), as "<pattern name>-print.pdf", or "... (2).pdf" and so on
// when the name is taken, with the mode of any exported file, and notes the
// report: where it went, or, when it could not go there, which file could
// not be written (nothing is left there). Returns the new path, "" on
// failure.
std::string KeepPrintedPdf(const std::string& spool);

// Notes the report of a document that could not be written (the system's
// errno saying why).
void NotePrintedPdfNotWritten(const std::string& file, int error);

// The report of the last document, taken: none is left for the next run.
PrintedPdfReport TakePrintedPdfReport();

// Tells the user (message 29 or -74); nothing for an empty report.
void ShowPrintedPdfReport(const PrintedPdfReport& report);
