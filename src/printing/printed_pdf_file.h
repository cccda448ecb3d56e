#pragma once
// The printer that writes PDF files, listed on every machine after the
// print queues: its pages are spooled like any printer's and, when the run
// ends well, kept as a new file in the user's documents folder.
#include <string>

// Its device name in the printer list (and in the PrintDev setting).
inline constexpr char kPdfFilePrinterName[] = "PDF file";

// Moves the spooled document into the user's documents folder, which the
// program never empties (an export that empties its folder first never
// reaches it), as "<pattern name>-print.pdf", or "... (2).pdf" and so on
// when the name is taken, with the mode of any exported file, and tells the
// user where it went. On failure no file is left there: the user is told
// which file could not be written and, where the system says, why. Returns
// the new path, "" on failure.
std::string KeepPrintedPdf(const std::string& spool);

// Tells the user that no file was written: the file that could not be
// written and, where the system says (errno), why.
void ReportPrintedPdfNotWritten(const std::string& file, int error);
