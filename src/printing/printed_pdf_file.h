#pragma once
// The printer that writes PDF files, listed on every machine after the
// print queues: its pages are spooled like any printer's and, when the run
// ends well, kept as a new file in the user's documents folder.
#include <string>

// Its device name in the printer list (and in the PrintDev setting).
inline constexpr char kPdfFilePrinterName[] = "PDF file";

// What a run has to tell the user of its document once it has ended and
// the print panel is back, never while the run still holds the panel: the
// PDF file printer's message 29 naming the file kept, or message -74 naming
// the file that could not be written, saying that none was and, where the
// system says, why; or, for any printer, that the work folder could not
// hold the pages (-75 naming the PDF file the user would have had, -76 the
// print queue).
struct PrintedPdfReport {
  int MessageCode = 0;     // 0: nothing to tell
  std::string File;        // the file, or the print queue
  std::string Reason;      // SystemErrorReason, "" when the system gave none
  std::string WorkFolder;  // for -75 and -76: the folder of the spool
};

// Moves the spooled document into the user's documents folder, which the
// program never empties (an export that empties its folder first never
// reaches it), or into the home folder when the documents folder has gone
// since the start, as "<pattern name>-print.pdf" (a long pattern name cut
// so that every numbered name fits the system's 255 bytes), or
// "... (2).pdf" and so on when the name is taken, with the mode of any
// exported file, and notes the report: where it went, or, when it could
// not go there, which file could not be written (nothing is left there).
// Root in another account's folder moves it as that account (home_account.h).
// Returns the new path, "" on failure.
std::string KeepPrintedPdf(const std::string& spool);

// Notes the report of a document that could not be written (the system's
// errno saying why).
void NotePrintedPdfNotWritten(const std::string& file, int error);

// Notes the report of a spool the work folder could not hold whole, or not
// even begin, for the PDF file printer (the report names the PDF file the
// user would have had) or for a print queue.
void NotePrintedPdfSpoolFailed(const std::string& work_folder, int error);
void NotePrintQueueSpoolFailed(const std::string& queue, const std::string& work_folder, int error);

// True while a report is noted and not yet taken.
bool PrintedPdfReportNoted();

// The report of the last document, taken: none is left for the next run.
PrintedPdfReport TakePrintedPdfReport();

// Tells the user (message 29 or -74); nothing for an empty report.
void ShowPrintedPdfReport(const PrintedPdfReport& report);
