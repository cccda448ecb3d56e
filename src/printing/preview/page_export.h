#pragma once
// The print preview's Export button: every page image of the run written to
// the export folder as BMP copies, GIF, JPEG or TIFF pictures, one
// multi-page TIFF, a web page with its pictures, or a PDF document.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "printing/preview/page_picture_writer.h"
#include "services/busy_port.h"

struct PageExportJob {
  std::int16_t Format = 0;  // PPFmtPag, 0..5 (the PDF goes through the PDF export)
  int PageCount = 0;
  std::string Folder;  // the export folder, ending with '/'
  std::string PatternPath;  // names the files
  std::string WebFolder;  // may hold background.png and logo.png
  std::function<std::string(int)> PageImage;  // page n's image
  // What stood at each name the export writes when the user was asked
  // (OldPageExportFiles): the only files it replaces. A name missing here
  // is written only while it is free.
  std::vector<OldFileSeen> OldFiles;
};

// Every name the job writes, with the file there now (none: nullopt).
std::vector<OldFileSeen> OldPageExportFiles(const PageExportJob& job);

struct PageExportResult {
  bool Ok = true;
  std::string FailedPath;  // the file that could not be written
};

// Writes the files of formats 0 to 5 in page order and stops at the first
// failure, keeping what was written: also where a name no longer holds the
// file seen there (another program saved one since, which stays). The web page is written last, only
// when all its pictures were.
PageExportResult WritePageExport(const PageExportJob& job, PagePictureWriter& writer);

// The button: asks question 8, falls back to the default export folder
// (message 6) when the chosen one is gone, writes, and reports message 23,
// or the failure naming the file that could not be written. The files the
// writes may replace are those at the names before the question.
void RunPageExport(ControlHandle owner);
