#pragma once
// The printer that writes PDF files, listed on every machine after the
// print queues: its pages are spooled like any printer's and, when the run
// ends well, kept as a new file in the export folder.
#include <string>

// Its device name in the printer list (and in the PrintDev setting).
inline constexpr char kPdfFilePrinterName[] = "PDF file";

// Moves the spooled document into the export folder (settled as the export
// panel settles it: a chosen folder that has gone is named and the default
// one used) as "<pattern name>-print.pdf", or "... (2).pdf" and so on when the
// name is taken, and tells the user where it went; on failure says which
// folder could not take it and leaves the spool where it was. Returns the
// new path, "" on failure.
std::string KeepPrintedPdf(const std::string& spool);
